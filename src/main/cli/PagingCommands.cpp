// qupo-cli find-isbn, find-disc and paging: the ISBN page and the paging page without the
// window.
#include "main/cli/CliCommand.h"
#include "main/cli/CliPens.h"
#include "main/cli/ConsoleInteraction.h"
#include "main/cli/PagingBuild.h"

#include "app/AppFolders.h"
#include "app/AppState.h"
#include "app/WorkingFolder.h"
#include "catalogue/BookSelection.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/IsbnLookup.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"
#include "paging/PairingJob.h"
#include "pen/PenFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("PagingCommands", text);
}

// Accepts a run of one or more digits; neither the length nor a check digit is tested, and an
// empty text fails.
bool IsBarcode(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The label database brought up to date as the paging page does, and the lookup on it.
struct Catalogue
{
    Catalogue(QTextStream &out, QTextStream &err, const WorkingFolder &folder)
        : console(out, err)
        , http(folder.download(), &console)
        , database(state.Versions, state.Paging, http, console, folder,
                   AppFolders::SettingsFolder())
        , lookup(state.Paging, state.Catalogue, state.Devices, state.Tracks, console, folder)
    {
        // The settings folder has to exist before UpdateDB runs, as the database was given that
        // path. Constructing a Catalogue therefore already brings the labels up to date, ahead of
        // any lookup.
        QDir().mkpath(AppFolders::SettingsFolder());
        database.UpdateDB(false);
    }

    // The order of these members matters. They are built from top to bottom and each is handed
    // earlier ones: http takes the console, database takes http, and lookup takes the state. They
    // are destroyed in reverse, so none outlives what it was given.
    AppState state;
    ConsoleInteraction console;
    HttpClient http;
    LabDatabase database;
    IsbnLookup lookup;
};

// Numbered from 1, since the user types the number back as --pick.
void ListCandidates(const QList<Candidate> &candidates, QTextStream &stream)
{
    for (qsizetype i = 0; i < candidates.size(); ++i)
        stream << i + 1 << '\t' << candidates.at(i).shown << '\n';
    stream.flush();
}

// The number fields stay text because an empty one means "not given", which RangeProblem and the
// pairing have to tell from a value. A pick of 0 means that no --pick was typed.
struct PagingOptions
{
    QString isbn;
    int pick = 0;
    QString books;
    QString start;
    QString single;
    QString four;
    bool pairOnly = false;
    QString labels; // --labels: where --pair-only puts the prepared label files
    QStringList pens;
    PagingBuildOptions build;
};

bool ParsePaging(const QStringList &args, PagingOptions *options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--pair-only")) {
            options->pairOnly = true;
            continue;
        }
        bool bad = false;
        // Build options are offered first. After a match, i stands on the option's value and the
        // loop increment moves on. What remains below needs a value too, so an unknown word is a
        // usage error whether or not something follows it.
        if (TakeBuildOption(args, &i, &options->build, &bad)) {
            if (bad)
                return false;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString value = args.at(++i);
        if (arg == QLatin1String("--isbn")) {
            options->isbn = value;
        } else if (arg == QLatin1String("--pick")) {
            bool ok = false;
            options->pick = value.toInt(&ok);
            if (!ok || options->pick < 1)
                return false;
        } else if (arg == QLatin1String("--books")) {
            options->books = value;
        } else if (arg == QLatin1String("--start")) {
            options->start = value;
        } else if (arg == QLatin1String("--single")) {
            options->single = value;
        } else if (arg == QLatin1String("--four")) {
            options->four = value;
        } else if (arg == QLatin1String("--pen")) {
            options->pens << value;
        } else if (arg == QLatin1String("--labels")) {
            options->labels = value;
        } else {
            return false;
        }
    }
    // Pens may be left out only with --pair-only, as nothing is written to a pen then. --labels in
    // turn needs --pair-only, and --single and --four exclude each other.
    return IsBarcode(options->isbn) && !options->start.isEmpty() &&
           (options->pairOnly || !options->pens.isEmpty()) &&
           (options->labels.isEmpty() || options->pairOnly) &&
           (options->single.isEmpty() || options->four.isEmpty());
}

// The range checks of the paging page's number fields; empty when the value fits.
QString RangeProblem(const PagingOptions &options)
{
    // The limits differ by field: 10001 passes as --single but fails as --four, which ends at
    // 10000. The texts are references into `options`, so the table must not outlive the call.
    const struct
    {
        const QString &text;
        int high;
        const char *message;
    } fields[] = {
        {options.start, 3000, "智慧分頁設定範圍為 1~3000"},
        {options.single, 20000, "單色填表設定範圍為 1~20000"},
        {options.four, 10000, "四色填表設定範圍為 1~10000"},
    };
    for (const auto &field : fields) {
        // An absent sticker number is no error here; whether one is needed shows only in the
        // pairing, as its NoSticker outcome.
        if (field.text.isEmpty())
            continue;
        const std::optional<int> value = WholeNumber(field.text);
        if (!value || *value < 1 || *value > field.high)
            return Tr(field.message);
    }
    return {};
}

// The make-mode choice for a set; returns 0, or the exit status of a refusal.
int ChooseBooks(const QString &books, IsbnLookup::Confirmed confirmed, CatalogueSelection &chosen,
                QTextStream &err)
{
    // A set without --books isn't guessed at: the books are listed with the positions that --books
    // accepts, and the usage status asks for a new call.
    if (books.isEmpty()) {
        err << Tr("這是套書，請以 --books 選擇製作方式（this、all 或書的序號）：") << '\n';
        for (qsizetype i = 0; i < chosen.size(); ++i)
            err << i + 1 << '\t' << chosen.ISBN_List_Title.at(i) << '\n';
        return ExitUsage;
    }
    // "this" means the one book behind the ISBN, which doesn't exist when the candidate confirmed
    // was the set itself.
    if (books == QLatin1String("this")) {
        if (confirmed == IsbnLookup::Confirmed::SetChosen) {
            err << Tr("選擇的是整套書，無法只製作本書") << Qt::endl;
            return 1;
        }
        KeepThisBook(chosen);
    } else if (books != QLatin1String("all")) {
        // Flags are collected first and applied after the loop, so one wrong position leaves the
        // selection whole. For a set of three, "1, 3" gives true, false, true; repeating a
        // position changes nothing, and the books keep the order of the set, not the typed one.
        QList<bool> kept(chosen.size(), false);
        for (const QString &position : books.split(QLatin1Char(','))) {
            const std::optional<int> k = WholeNumber(position.trimmed());
            if (!k || *k < 1 || *k > chosen.size()) {
                err << Tr("套書中沒有第 %1 本（共 %2 本）").arg(position).arg(chosen.size())
                    << Qt::endl;
                return 1;
            }
            kept[*k - 1] = true;
        }
        KeepBooks(chosen, kept);
    }
    // Also reached for "all", which leaves the selection as it is.
    return 0;
}

// The label files pairing prepared, copied into `folder` for a later build or a
// look; a pen gets a label only with its book's audio. A book without a label
// file is named and the others' labels are still written; the status is 1 then.
int SavePreparedLabels(const WorkingFolder &work, const QList<PairingJob::Row> &rows,
                       const QStringList &titles, const QString &folder, QTextStream &err)
{
    const QString root = QFileInfo(folder).absoluteFilePath();
    if (!QDir().mkpath(root)) {
        err << Tr("無法建立資料夾 %1").arg(root) << Qt::endl;
        return 1;
    }
    int status = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PairingJob::Row &row = rows.at(i);
        // Labels are found by code name in the staging folder of the workspace, so this must run
        // while the workspace still exists.
        const QString name = row.codeName + QStringLiteral(".lab");
        if (!row.ready) {
            err << Tr("「%1」沒有標記檔，未寫入 %2").arg(titles.value(i), name) << Qt::endl;
            status = 1;
            continue;
        }
        QString error;
        // A failed copy ends the work at once, unlike a missing label above, which is noted and
        // passed over. Labels copied before the failure stay in the folder.
        if (!PenFiles::CopyFile(work.labStaging() + name, root + QLatin1Char('/') + name, &error,
                                nullptr, {root, false, false, false})) {
            err << error << Qt::endl;
            return 1;
        }
    }
    return status;
}

} // namespace

int RunFindIsbn(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || !IsBarcode(args.at(0)))
        return ExitUsage;
    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    // The workspace is declared before the catalogue, so its folder is still there while the
    // catalogue is destroyed. The other two commands keep the same order.
    Catalogue catalogue(out, err, workspace.folder());
    if (catalogue.lookup.find(args.at(0)) != IsbnLookup::Found::Candidates)
        return 1;
    for (const Candidate &candidate : catalogue.lookup.candidates())
        out << candidate.shown << '\n';
    out.flush();
    return 0;
}

int RunFindDisc(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty())
        return ExitUsage;
    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    Catalogue catalogue(out, err, workspace.folder());
    const QList<DiscBook> books = catalogue.lookup.findByDisc();
    for (const DiscBook &book : books)
        out << book.isbn << '\t' << book.title << '\t' << book.discNo << '\t' << book.difference
            << '\n';
    out.flush();
    // Finding no book for the disc is status 1, so a script can tell it from a match without
    // reading the output.
    return books.isEmpty() ? 1 : 0;
}

int RunPaging(const QStringList &args, QTextStream &out, QTextStream &err)
{
    PagingOptions options;
    if (!ParsePaging(args, &options))
        return ExitUsage;
    // Ranges and pen folders are checked before the workspace and catalogue are set up, so a
    // typing mistake is reported without waiting for the label database.
    if (const QString problem = RangeProblem(options); !problem.isEmpty()) {
        err << problem << Qt::endl;
        return 1;
    }
    QStringList pens;
    if (!PenRootsOf(options.pens, &pens, err))
        return 1;

    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    Catalogue catalogue(out, err, workspace.folder());
    IsbnLookup &lookup = catalogue.lookup;
    if (lookup.find(options.isbn) != IsbnLookup::Found::Candidates)
        return 1;
    const qsizetype count = lookup.candidates().size();
    // With a single candidate --pick may be left out. With three, a missing pick or a 4 prints the
    // list and ends with the usage status.
    if (options.pick > count || (count > 1 && options.pick == 0)) {
        err << Tr("請以 --pick 選擇其中一項：") << '\n';
        ListCandidates(lookup.candidates(), err);
        return ExitUsage;
    }
    // Turns the 1-based pick into an index: both 0, which can only mean a lone candidate by now,
    // and 1 give 0, while 3 gives 2.
    const IsbnLookup::Confirmed confirmed = lookup.confirm(qMax(options.pick, 1) - 1);
    if (confirmed == IsbnLookup::Confirmed::NotFound)
        return 1;
    // A reference to the selection in the shared state, not a copy: what ChooseBooks keeps is what
    // settleKeptBooks, the pairing and the build work on afterwards.
    CatalogueSelection &chosen = catalogue.state.Catalogue;
    // A lone book has nothing to choose from, so --books is ignored for it.
    if (confirmed != IsbnLookup::Confirmed::LoneBook) {
        if (const int status = ChooseBooks(options.books, confirmed, chosen, err))
            return status;
    }
    if (!lookup.settleKeptBooks())
        return 1;
    // The window disables both sticker fields for a book that carries printed codes.
    if (chosen.BooksCarryPrintedCodes && (!options.single.isEmpty() || !options.four.isEmpty())) {
        err << Tr("這本書印有點讀碼，不需填寫貼紙起始號：請拿掉 --single 或 --four") << Qt::endl;
        return 1;
    }

    // Column 4 of each row: a label file named on the command line.
    QStringList labPaths;
    // Each book gets an entry, an empty one where no --lab was given, so that positions stay
    // aligned. With three books and "--lab 2=x.lab" only the middle entry is filled. Rows count
    // the selection as it stands after --books was applied.
    for (qsizetype row = 0; row < chosen.size(); ++row) {
        const QString lab = options.build.labs.value(int(row) + 1);
        labPaths << (lab.isEmpty() ? QString() : QFileInfo(lab).absoluteFilePath());
    }
    PairingJob job(chosen, catalogue.console, workspace.folder());
    // Lets the pairing fetch labels from the database without knowing it. The catalogue is
    // captured by reference and outlives the job.
    job.extractBookLabs = [&catalogue](const QStringList &keys) {
        return catalogue.database.ExtractBookLabs(keys);
    };
    const PairingJob::Result result =
        job.run({options.start, options.single, options.four, labPaths});
    // Only adds the hint; control goes on, prints whatever rows there are and ends in status 1
    // because the outcome isn't Paired.
    if (result.outcome == PairingJob::Outcome::NoSticker)
        err << Tr("請以 --single 或 --four 填寫貼紙起始號") << Qt::endl;
    for (const PairingJob::Row &row : result.rows)
        out << row.paging << '\t' << row.codeName << '\t' << row.range << '\n';
    out.flush();
    // Paired alone isn't enough to build: makeEnabled must be set too, as the make button is what
    // RunPagingBuild stands for.
    const bool paired = result.outcome == PairingJob::Outcome::Paired && result.makeEnabled;
    // Labels are saved even when makeEnabled is false, but the status is then 1 however well the
    // copying went.
    if (options.pairOnly && !options.labels.isEmpty() &&
        result.outcome == PairingJob::Outcome::Paired) {
        const int saved = SavePreparedLabels(workspace.folder(), result.rows,
                                             chosen.ISBN_List_Title, options.labels, err);
        return paired ? saved : 1;
    }
    if (!paired)
        return 1;
    if (options.pairOnly)
        return 0;
    // The iterator is not const, so the paths are replaced within the map. The --lab paths were
    // made absolute before the pairing and now travel in the rows.
    for (auto it = options.build.files.begin(); it != options.build.files.end(); ++it)
        it.value() = QFileInfo(it.value()).absoluteFilePath();
    return RunPagingBuild(catalogue.state, workspace.folder(), result.rows, options.build, pens,
                          options.single, out, err);
}
