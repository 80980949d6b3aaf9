// qupo-cli log: the history viewer's table as text.
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/BoundedRead.h"
#include "history/HistoryLog.h"
#include "history/LogTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int RunLog(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty())
        return ExitUsage;
    int kind = 0;
    if (args.first() == QLatin1String("trans"))
        kind = HistoryLog::Transfer;
    else if (args.first() == QLatin1String("page"))
        kind = HistoryLog::Paging;
    else
        return ExitUsage;
    QString find;
    QString backup;
    bool finding = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if ((arg != QLatin1String("--find") && arg != QLatin1String("--backup")) ||
            i + 1 >= args.size())
            return ExitUsage;
        finding = finding || arg == QLatin1String("--find");
        (arg == QLatin1String("--find") ? find : backup) = args.at(++i);
    }
    // As in the viewer, a search for blanks is no search.
    find = find.trimmed();
    if (finding && find.isEmpty())
        return ExitUsage;

    const QString folder =
        backup.isEmpty() ? SavedBackupChoice().dir : QFileInfo(backup).absoluteFilePath();
    const QString path = folder + QLatin1Char('/') + HistoryLog::FileName(kind);
    // No file is no history yet; one that cannot be read is said so.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        QFile file;
        QString error =
            QCoreApplication::translate("LogCommand", "無法讀取 %1：這是連結").arg(path);
        if (info.isSymLink() || !OpenRegularFile(file, path, &error)) {
            err << "qupo-cli: " << error << Qt::endl;
            return 1;
        }
    }
    const auto print = [&out](QByteArrayView line) {
        out << LogTable::Cells(QString::fromUtf8(line)).join(QLatin1Char('\t')) << '\n';
    };
    // The whole file, a part at a time from its end, so memory stays bounded.
    if (find.isEmpty()) {
        LogTable::ForEachLineNewestFirst(path, print);
        return 0;
    }
    const LogTable::Window newest = LogTable::ReadWindow(path);
    const auto [window, found] = LogTable::FindInFile(path, newest, find, newest.lineCount() - 1);
    if (found < 0) {
        err << QCoreApplication::translate("LogCommand", "找不到關於 \"%1\" 的任何紀錄").arg(find)
            << Qt::endl;
        return 1;
    }
    print(window.line(found));
    return 0;
}
