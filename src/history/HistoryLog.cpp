#include "history/HistoryLog.h"

#include "app/BoundedRead.h"
#include "app/OneLine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryLog)
};
} // namespace

namespace HistoryLog {
QString FileName(int kind)
{
    return kind == Transfer ? QStringLiteral("QupoTransLog.csv")
                            : QStringLiteral("QupoPageLog.csv");
}
} // namespace HistoryLog

bool AppendHistoryLog(const QString &backupDir, int kind, const QString &name, const QString &stk,
                      const QString &layerPage, const QString &sb, const QString &range,
                      QString *error)
{
    const QString path = backupDir + QLatin1Char('/') + HistoryLog::FileName(kind);
    QFile file;
    QString problem;
    if (!OpenRegularFileToAppend(file, path, &problem)) {
        if (error)
            *error = problem;
        return false;
    }
    const QString time =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // The file has no quoting: a comma inside a field becomes a full-width one and
    // a line break "\n", so every reader finds one record of six fields per line.
    QStringList fields{time, name, stk, layerPage, sb, range};
    for (QString &field : fields)
        field = OneLine(field).replace(QLatin1Char(','), QChar(0xFF0C));
    const QString line = fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written && error)
        *error = Tr::tr("無法寫入 %1：%2").arg(path, file.errorString());
    return written;
}
