#include "history/HistoryLog.h"

#include "app/OneLine.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace HistoryLog {
QString FileName(int kind)
{
    return kind == Transfer ? QStringLiteral("QupoTransLog.csv")
                            : QStringLiteral("QupoPageLog.csv");
}
} // namespace HistoryLog

bool AppendHistoryLog(const QString &backupDir, int kind, const QString &name, const QString &stk,
                      const QString &layerPage, const QString &sb, const QString &range)
{
    QFile file(backupDir + QLatin1Char('/') + HistoryLog::FileName(kind));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // The file has no quoting: a comma inside a field becomes a full-width one and
    // a line break "\n", so every reader finds one record of six fields per line.
    QStringList fields{time, name, stk, layerPage, sb, range};
    for (QString &field : fields)
        field = OneLine(field).replace(QLatin1Char(','), QChar(0xFF0C));
    const QString line = fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    return file.flush() && written;
}
