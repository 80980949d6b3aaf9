// qupo-cli textbooks: the textbook list as the page shows it, and its install button.
#include "main/cli/CliCommand.h"
#include "main/cli/CliPens.h"
#include "main/cli/ConsoleInteraction.h"

#include "online/HttpClient.h"
#include "tools/BookList.h"
#include "tools/TextbookInstall.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TextbooksCommand", text);
}

// "3,1,7" as row numbers from 1; false for anything else.
bool ParseRows(const QString &text, QList<int> *rows)
{
    // Splitting an empty text still yields one empty part, which is no number, so "" and "3,,1"
    // are both refused. Spaces around a number are trimmed. Rows read before a bad part stay in
    // the list, so the caller must drop it on false.
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int row = part.trimmed().toInt(&ok);
        if (!ok || row < 1)
            return false;
        *rows << row;
    }
    return !rows->isEmpty();
}

} // namespace

int RunTextbooks(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QList<int> wanted;
    QStringList penFolders;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Both options take a value, so an argument in last place is a usage error whatever it is.
        // This also keeps the ++i below inside the list.
        if (i + 1 >= args.size())
            return ExitUsage;
        // A second --install finds the list filled and falls through to the usage error, while
        // --pen may be repeated.
        if (arg == QLatin1String("--install") && wanted.isEmpty()) {
            if (!ParseRows(args.at(++i), &wanted))
                return ExitUsage;
        } else if (arg == QLatin1String("--pen")) {
            penFolders << args.at(++i);
        } else {
            return ExitUsage;
        }
    }
    // Both options or neither: with neither the list is printed, with both the rows are installed.
    if (wanted.isEmpty() != penFolders.isEmpty())
        return ExitUsage;
    QStringList pens;
    if (!PenRootsOf(penFolders, &pens, err))
        return 1;

    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    ConsoleInteraction console(out, err);
    HttpClient http(workspace.folder().download(), &console);
    const BookListFetch fetched = LoadBookList(http);
    const QStringList &lines = fetched.lines;
    // A list without lines is an error even when the fetch names no failure.
    if (!fetched.failure.isEmpty() || lines.isEmpty()) {
        err << "qupo-cli: " << Tr("無法取得教材清單");
        if (!fetched.failure.isEmpty())
            err << Tr("：") << fetched.failure;
        err << Qt::endl;
        return 1;
    }
    if (wanted.isEmpty()) {
        for (int i = 0; i < lines.size(); ++i)
            out << i + 1 << '\t' << BookList::Title(lines.at(i)) << '\n';
        return 0;
    }

    // Row numbers count from 1, the job's rows from 0: 3 becomes index 2 with the text of
    // lines.at(2). Each number is checked before the job is built, so one number past the end
    // installs nothing.
    QList<TextbookInstall::Row> rows;
    for (int number : std::as_const(wanted)) {
        if (number > lines.size()) {
            err << "qupo-cli: " << Tr("教材清單沒有第 %1 項").arg(number) << Qt::endl;
            return 1;
        }
        rows.append({number - 1, lines.at(number - 1)});
    }
    TextbookInstall job(console, http);
    job.findPens = [pens] { return PresentPens(pens); };
    job.backupFolder = SavedBackupChoice().dir;
    QObject::connect(&job, &TextbookInstall::fileInstalled, &job,
                     [&out](const QString &path) { out << path << Qt::endl; });
    return job.run(rows) == TextbookInstall::Outcome::Completed ? 0 : 1;
}
