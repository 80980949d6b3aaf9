// qupo-cli backup and restore: a full copy as the backup and restore pages start it.
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/OneLine.h"
#include "backup/BackupFolder.h"
#include "backup/BackupJob.h"
#include "backup/CopyPlan.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Backup;

namespace {

// Looks texts up in the "BackupCommand" context; one without a translation comes back as written.
QString Tr(const char *text)
{
    return QCoreApplication::translate("BackupCommand", text);
}

// An empty `pen` or `backup` means not given. Parse refuses the first, while RunCopy replaces the
// second with the saved folder.
struct Options
{
    QString pen;
    QString backup;
    bool all = false;
    bool replaceNewer = false;
};

// Takes options and the pen folder in any order: `P --backup D --all` gives pen P, backup D and
// `all` set. False for an unknown option, a second folder or no folder.
bool Parse(const QStringList &args, Options *options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--all")) {
            options->all = true;
        } else if (arg == QLatin1String("--replace-newer")) {
            options->replaceNewer = true;
        } else if (arg == QLatin1String("--backup")) {
            if (i + 1 >= args.size())
                return false;
            // Stepping past the value here keeps it from being read as the pen folder on the next
            // turn.
            options->backup = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--")) || !options->pen.isEmpty()) {
            return false;
        } else {
            options->pen = arg;
        }
    }
    return !options->pen.isEmpty();
}

int RunCopy(Direction direction, const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options options;
    if (!Parse(args, &options))
        return ExitUsage;

    BackupJob::Request request;
    request.direction = direction;
    request.penRoot = QFileInfo(options.pen).absoluteFilePath() + QLatin1Char('/');
    // Only the folder of the saved choice matters here; its automatic backup switch plays no part
    // in a copy asked for by name.
    request.backupDir = options.backup.isEmpty() ? SavedBackupChoice().dir
                                                 : QFileInfo(options.backup).absoluteFilePath();
    request.recordingsOnly = !options.all;
    request.newerOnPen =
        options.replaceNewer ? BackupJob::NewerOnPen::Replace : BackupJob::NewerOnPen::Keep;
    // Tested before anything is read or copied, and for both directions, since a backup folder
    // overlapping the pen would make source and target the same tree.
    if (BackupFolder::IsOnOrAroundPen(request.backupDir, {request.penRoot})) {
        err << "qupo-cli: " << BackupFolder::PenFolderRefusal(request.backupDir) << Qt::endl;
        return 1;
    }
    // The direction decides which side is read: the pen for a backup, the backup folder for a
    // restore.
    const QString &source = direction == Direction::Backup ? request.penRoot : request.backupDir;
    if (!ReadFolder(source)) {
        err << "qupo-cli: " << Tr("無法讀取資料夾 %1").arg(source) << Qt::endl;
        return 1;
    }
    request.selection = WholeRootSelection(direction, source, request.recordingsOnly);

    // Declared before the console and the job, so it is destroyed after them and the log is
    // printed once the job is gone.
    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    ConsoleInteraction interaction(out, err);
    BackupJob job(interaction);
    job.playFinishSound = [] {};
    // Asked to end: the copy stops between files.
    QObject::connect(&job, &BackupJob::fileCopied, &job, [&out](const QString &relative) {
        // The first character of the relative path is dropped for display. Qt::endl flushes, so a
        // script sees each file as it is copied.
        out << OneLine(relative.mid(1)) << Qt::endl;
    });
    QObject::connect(
        &job, &BackupJob::copyFailed, &job, [&err](const QString &relative, const QString &reason) {
            err << "qupo-cli: " << OneLine(relative.mid(1)) << ": " << reason << Qt::endl;
        });
    QObject::connect(&job, &BackupJob::copySkipped, &job,
                     [&err, direction](const QString &relative, const QString &reason) {
                         err << "qupo-cli: " << OneLine(relative.mid(1)) << ": " << reason;
                         if (direction == Direction::Restore)
                             err << Tr("（要取代請加上 --replace-newer）");
                         err << Qt::endl;
                     });
    const BackupJob::Outcome outcome = job.run(request);
    // A restore that copies 12 files and keeps 2 ends with "copied 12", "failed 0" and "kept 2",
    // separated by tabs, and returns 1.
    out << "copied " << job.copied().size() << "\tfailed " << job.failed().size();
    // Kept newer pen files: what was asked for is not all done.
    const bool keptNewer = direction == Direction::Restore && !job.skipped().isEmpty();
    if (keptNewer)
        out << "\tkept " << job.skipped().size();
    out << Qt::endl;
    return outcome == BackupJob::Outcome::Completed && !keptNewer ? 0 : 1;
}

} // namespace

// Skipped files in this direction are named on the error stream, but neither counted in the totals
// nor turned into exit status 1.
int RunBackup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return RunCopy(Direction::Backup, args, out, err);
}

int RunRestore(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return RunCopy(Direction::Restore, args, out, err);
}
