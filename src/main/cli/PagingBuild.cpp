/*
 * Carries the build half of the paging command: option parsing, the request for a PagingJob and
 * its exit status. The caller offers arguments one by one to TakeBuildOption, which collects them
 * in a PagingBuildOptions, and later passes that to RunPagingBuild with the paired rows. Rows and
 * the lists of the catalogue selection are joined by position, so both must have the same order.
 * While the job runs, BuildConsole answers its disc questions from the images named on the command
 * line.
 */
#include "main/cli/PagingBuild.h"

#include "main/cli/CliPens.h"

#include "main/cli/ConsoleInteraction.h"

#include "app/AppState.h"
#include "catalogue/CatalogueRecord.h"
#include "paging/PagingJob.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The console user of a build: a change-disc question is answered by loading the
// next disc image named on the command line; without one no one can answer it.
class BuildConsole : public ConsoleInteraction
{
public:
    BuildConsole(QTextStream &out, QTextStream &err, QStringList nextDrives)
        : ConsoleInteraction(out, err)
        , m_nextDrives(std::move(nextDrives))
    {
    }

    Answer ask(DlgKind kind, const QString &message) override
    {
        // Disc questions are recognised by their opening words alone, so these two texts must stay
        // equal to those the job asks with. A reworded question would go to the base class and
        // leave the next image unused.
        const bool changeDisc = message.startsWith(QStringLiteral("請更換")) ||
                                message.startsWith(QStringLiteral("使用的 CD 不正確"));
        if (!changeDisc || m_nextDrives.isEmpty())
            return ConsoleInteraction::ask(kind, message);
        showDialog(kind, message);
        // The variable is set for the whole process, and before the answer is returned, so the new
        // image is in place when the asker goes on. Each image serves once: with two --next-drive
        // options, a third disc question goes to the base class.
        qputenv("QUPO_CD_DRIVE", QFile::encodeName(m_nextDrives.takeFirst()));
        return Answer::Left;
    }

private:
    QStringList m_nextDrives;
};

// "K=PATH" with K a row number from 1.
bool ParseRowPath(const QString &text, QMap<int, QString> *map)
{
    // Splits at the first "=", so the path may contain more: "2=/a=b.mp3" gives row 2 and
    // "/a=b.mp3". Without any "=", eq is -1 and left() returns the whole text, which is why eq < 1
    // is tested even when a row number was read. A repeated row keeps its last path.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const std::optional<int> row = WholeNumber(text.left(eq));
    if (eq < 1 || !row || *row < 1 || eq + 1 == text.size())
        return false;
    map->insert(*row, text.mid(eq + 1));
    return true;
}

} // namespace

// The result only says whether the argument was recognised; a recognised one with a faulty value
// still returns true. *bad is set but not reset here, so the caller must start it at false.
bool TakeBuildOption(const QStringList &args, int *i, PagingBuildOptions *options, bool *bad)
{
    const QString &arg = args.at(*i);
    if (arg == QLatin1String("--no-backup")) {
        options->noBackup = true;
        *bad = *bad || !options->backup.isEmpty();
        return true;
    }
    const bool known = arg == QLatin1String("--next-drive") || arg == QLatin1String("--file") ||
                       arg == QLatin1String("--lab") || arg == QLatin1String("--folder") ||
                       arg == QLatin1String("--gain") || arg == QLatin1String("--backup");
    if (!known)
        return false;
    if (*i + 1 >= args.size()) {
        *bad = true;
        return true;
    }
    // *i is left on the value, not after it; the caller's loop increment makes the last step. The
    // check above guarantees that this element exists.
    const QString value = args.at(++*i);
    if (arg == QLatin1String("--next-drive"))
        options->nextDrives << value;
    else if (arg == QLatin1String("--file"))
        *bad = *bad || !ParseRowPath(value, &options->files);
    else if (arg == QLatin1String("--lab"))
        *bad = *bad || !ParseRowPath(value, &options->labs);
    else if (arg == QLatin1String("--folder"))
        options->folder = value;
    else if (arg == QLatin1String("--gain"))
        options->gain = value;
    else
        options->backup = value;
    *bad = *bad || (options->noBackup && !options->backup.isEmpty());
    return true;
}

int RunPagingBuild(AppState &state, const WorkingFolder &folder, const QList<PairingJob::Row> &rows,
                   const PagingBuildOptions &options, const QStringList &pens,
                   const QString &single, QTextStream &out, QTextStream &err)
{
    const CatalogueSelection &chosen = state.Catalogue;
    PagingJob::Request request;
    request.singleColourField = single;
    request.gainText = options.gain;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        PagingJob::Book book;
        book.title = chosen.ISBN_List_Title.value(i);
        book.pageNumber = QString::number(rows.at(i).paging);
        book.stickerRange = rows.at(i).range;
        book.discEntry = chosen.ISBN_List_CD.value(i);
        book.labelFile = rows.at(i).labPath;
        // Rows are counted from 1 on the command line and from 0 here, so the first book looks up
        // key 1. A row without --file gets an empty path.
        book.audioFile = options.files.value(int(i) + 1);
        book.record = chosen.ISBN_List_Str.value(i);
        request.books << book;
    }
    // Must come before the run, since it settles the backup folder in state.Folders, which the job
    // is given below. The same holds for SelDirFolder in state.Paging.
    if (!ApplyBackupChoice(state.Folders, options.backup, options.noBackup, pens, err))
        return 1;
    if (!options.folder.isEmpty())
        state.Paging.SelDirFolder = QFileInfo(options.folder).absoluteFilePath();

    BuildConsole console(out, err, options.nextDrives);
    PagingJob job(state.Devices, state.Folders, state.Paging, state.Tracks, console, folder);
    job.findPens = [pens] { return PresentPens(pens); };
    // An empty function, so the job has something to call but no sound is played.
    job.playFinishSound = [] {};
    QObject::connect(&job, &PagingJob::bookWritten,
                     [&out](int, const QString &code) { out << "P\t" << code << Qt::endl; });
    const PagingJob::Outcome outcome = job.run(request);
    // Completed alone isn't success: with three rows and two written books the status is 1.
    if (outcome == PagingJob::Outcome::Completed && job.writtenBooks().size() == rows.size())
        return 0;
    if (outcome == PagingJob::Outcome::Cancelled)
        err << QCoreApplication::translate("PagingBuild", "已取消") << Qt::endl;
    else if (!job.message().isEmpty())
        err << job.message() << Qt::endl;
    return 1;
}
