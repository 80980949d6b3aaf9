// qupo-cli transfer: the convert button's job without the window.
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/AppFolders.h"
#include "app/AppState.h"
#include "app/BackupFolder.h"
#include "transfer/PenNaming.h"
#include "transfer/RenumberGrid.h"
#include "transfer/TrackRow.h"
#include "transfer/TransferJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The layer strings of the window's layer menu.
bool IsLayerString(const QString &layers)
{
    for (int index = 1; index < LayerTableSize; ++index) {
        if (layers == LayerStringAt(index))
            return true;
    }
    return false;
}

struct Options
{
    int kind = 0;
    QString layers;
    int start = 0;
    QString gain = QStringLiteral("10.0");
    QString memo;
    QString backup;
    bool noBackup = false;
    QStringList pens;
    QStringList files;
};

// Returns an empty string when the arguments parse, "usage" for wrong shapes,
// or a message for values out of range.
QString Parse(const QStringList &args, Options *options)
{
    bool haveKind = false;
    bool haveStart = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&](QString *into) {
            if (i + 1 >= args.size())
                return false;
            *into = args.at(++i);
            return true;
        };
        QString text;
        if (arg == QLatin1String("--")) {
            options->files += args.mid(i + 1);
            break;
        } else if (arg == QLatin1String("--kind")) {
            bool ok = false;
            if (!value(&text) || (options->kind = text.toInt(&ok), !ok) ||
                !PenNaming::IsValidKind(options->kind))
                return QStringLiteral("usage");
            haveKind = true;
        } else if (arg == QLatin1String("--layers")) {
            if (!value(&options->layers) || !IsLayerString(options->layers))
                return QStringLiteral("usage");
        } else if (arg == QLatin1String("--start")) {
            bool ok = false;
            if (!value(&text) || (options->start = text.trimmed().toInt(&ok), !ok))
                return QStringLiteral("usage");
            haveStart = true;
        } else if (arg == QLatin1String("--gain")) {
            bool ok = false;
            if (!value(&text))
                return QStringLiteral("usage");
            const double gain = text.toDouble(&ok);
            if (!ok || gain < -30 || gain > 30)
                return QCoreApplication::translate("TransferCommand",
                                                   "音量調整請輸入 -30 ~ 30 的數字");
            options->gain = QString::number(gain, 'f', 1);
        } else if (arg == QLatin1String("--memo")) {
            if (!value(&options->memo))
                return QStringLiteral("usage");
        } else if (arg == QLatin1String("--backup")) {
            if (!value(&options->backup))
                return QStringLiteral("usage");
        } else if (arg == QLatin1String("--no-backup")) {
            options->noBackup = true;
        } else if (arg == QLatin1String("--pen")) {
            if (!value(&text))
                return QStringLiteral("usage");
            options->pens << text;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("usage");
        } else {
            options->files << arg;
        }
    }
    if (!haveKind || !haveStart || options->pens.isEmpty() || options->files.isEmpty() ||
        (options->noBackup && !options->backup.isEmpty()))
        return QStringLiteral("usage");
    const PenNaming::NumberRange range = PenNaming::StickerRange(options->kind);
    if (options->start < range.low || options->start > range.high) {
        return QCoreApplication::translate("TransferCommand", "請輸入 %1 ~ %2 的數字")
            .arg(range.low)
            .arg(range.high);
    }
    if (options->kind == PenNaming::MusicPlayer)
        options->layers.clear();
    return {};
}

} // namespace

int RunTransfer(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options options;
    const QString problem = Parse(args, &options);
    if (problem == QLatin1String("usage"))
        return ExitUsage;
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return 1;
    }

    AppState state;
    for (QString pen : std::as_const(options.pens)) {
        if (!QFileInfo(pen).isDir()) {
            err << QCoreApplication::translate("TransferCommand", "找不到點讀筆資料夾 %1").arg(pen)
                << Qt::endl;
            return 1;
        }
        pen = QFileInfo(pen).absoluteFilePath();
        if (!pen.endsWith(QLatin1Char('/')))
            pen += QLatin1Char('/');
        state.QupoPath << pen;
    }
    if (!options.backup.isEmpty()) {
        state.BackupDir = QFileInfo(options.backup).absoluteFilePath();
        state.AutoBackup = true;
    } else {
        bool exists = false;
        const QString line = BackupFolder::ReadDirIniLine(
            AppFolders::SettingsFolder() + QStringLiteral("dir.ini"), &exists);
        BackupFolder::Choice choice;
        if (exists)
            choice = BackupFolder::ParseDirIniLine(line);
        if (choice.dir.isEmpty())
            choice = {AppFolders::DefaultBackupDir(AppFolders::HomeFolder()), choice.autoBackup};
        state.BackupDir = choice.dir;
        state.AutoBackup = choice.autoBackup && !options.noBackup;
    }
    QDir().mkpath(state.BackupDir);

    // The job's diagnostic log, where a failure says why, ends on the error stream.
    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;

    TransferJob::Request request;
    request.stickerKind = options.kind;
    request.layerString = options.layers;
    request.stickerLabel = PenNaming::KindName(options.kind);
    request.gainText = options.gain;
    request.totalPlayChecked = !options.memo.isEmpty();
    request.totalPlayNumber = options.memo;
    const int memo = options.memo.trimmed().toInt();
    request.totalPlayRangeLabelVisible =
        !options.memo.isEmpty() && (memo < 1 || memo > 468 || options.memo.trimmed().size() > 3);
    for (const QString &file : std::as_const(options.files)) {
        const QFileInfo info(file);
        request.files << info.absoluteFilePath();
        TrackRow row;
        row.title = info.fileName();
        request.rows << row;
    }
    // As in the grid: --start typed into the first row, the sequential question
    // answered yes. The job looks for existing files itself.
    const TLabelRec start{0, options.start, true};
    request.rows =
        RenumberGrid(request.rows, std::span(&start, 1), options.kind, options.layers, {}, false)
            .rows;

    ConsoleInteraction interaction(out, err);
    TransferJob job(state, interaction, workspace.folder());
    const QStringList pens = state.QupoPath;
    job.playFinishSound = [] {}; // scripts and benchmarks run quietly
    job.findPens = PresentPens(pens);
    const TransferJob::Outcome outcome = job.run(request);
    if (outcome == TransferJob::Outcome::Completed && job.message().isEmpty())
        return 0;
    if (outcome == TransferJob::Outcome::Completed || outcome == TransferJob::Outcome::Failed ||
        outcome == TransferJob::Outcome::Stopped) {
        if (!job.message().isEmpty())
            err << "qupo-cli: " << job.message() << Qt::endl;
    }
    return 1;
}
