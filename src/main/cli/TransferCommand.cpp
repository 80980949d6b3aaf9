// qupo-cli transfer: the convert button's job without the window.
#include "main/cli/CliCommand.h"
#include "main/cli/CliPens.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/AppState.h"
#include "backup/BackupFolder.h"
#include "device/CdDrive.h"
#include "pen/PenNaming.h"
#include "transfer/AudioTools.h"
#include "transfer/CdAudio.h"
#include "transfer/RenumberGrid.h"
#include "transfer/TrackRow.h"
#include "transfer/TransferJob.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The layer strings of the window's layer menu.
bool IsLayerString(const QString &layers)
{
    // Index 0 is left out, so its string is refused unless a later index repeats it.
    for (int index = 1; index < LayerTableSize; ++index) {
        if (layers == LayerStringAt(index))
            return true;
    }
    return false;
}

// What Parse reads from the arguments. The zeros in kind and start don't tell whether the option
// was given; Parse keeps track of that itself and refuses arguments that lack either one.
struct Options
{
    int kind = 0;
    QString layers;
    int start = 0;
    QString gain = QStringLiteral("10.0");
    QString memo;
    QString backup;
    bool noBackup = false;
    bool overwrite = false;
    bool cd = false;   // the disc in the drive instead of files
    QList<int> tracks; // --tracks: the disc's tracks to transfer; empty: all
    QStringList pens;
    QStringList files;
};

// "4,5": track numbers as the disc listing shows them.
bool ParseTracks(const QString &text, QList<int> *tracks)
{
    // Numbers run from 1 to 99, and an empty part, as in "4,,5", is refused. Whether the disc has
    // the track is checked later, in ListDiscRows.
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int track = part.trimmed().toInt(&ok);
        if (!ok || track < 1 || track > 99)
            return false;
        *tracks << track;
    }
    return true;
}

// Returns an empty string when the arguments parse, "usage" for wrong shapes,
// or a message for values out of range.
QString Parse(const QStringList &args, Options *options)
{
    bool haveKind = false;
    bool haveStart = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it again as an option or a file. The value is taken as it stands, even when it
        // begins with "--". At the end of the list it returns false and leaves the target
        // untouched.
        const auto value = [&](QString *into) {
            if (i + 1 >= args.size())
                return false;
            *into = args.at(++i);
            return true;
        };
        QString text;
        if (arg == QLatin1String("--")) {
            // Everything after "--" is a file, which lets a file name that itself begins with "--"
            // through.
            options->files += args.mid(i + 1);
            break;
        } else if (arg == QLatin1String("--kind")) {
            bool ok = false;
            // The comma expression stores the number first and then tests ok, so text that is no
            // number is refused before IsValidKind is asked about the 0 it left behind.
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
            if (!value(&text))
                return QStringLiteral("usage");
            // A gain that doesn't parse returns a message of its own instead of "usage", so the
            // user is told the range rather than the command's shape.
            if (!AudioTools::ParseGain(text, &options->gain))
                return AudioTools::GainRangeMessage();
        } else if (arg == QLatin1String("--memo")) {
            if (!value(&options->memo))
                return QStringLiteral("usage");
        } else if (arg == QLatin1String("--backup")) {
            if (!value(&options->backup))
                return QStringLiteral("usage");
        } else if (arg == QLatin1String("--no-backup")) {
            options->noBackup = true;
        } else if (arg == QLatin1String("--overwrite")) {
            options->overwrite = true;
        } else if (arg == QLatin1String("--cd")) {
            options->cd = true;
        } else if (arg == QLatin1String("--tracks")) {
            if (!value(&text) || !ParseTracks(text, &options->tracks))
                return QStringLiteral("usage");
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
    // Files, or the disc with --cd (--tracks only with it).
    const bool sourceOk = options->cd ? options->files.isEmpty()
                                      : !options->files.isEmpty() && options->tracks.isEmpty();
    // These checks wait for the end of the loop because the options may come in any order. Naming
    // a backup folder together with --no-backup is a contradiction and counts as wrong usage.
    if (!haveKind || !haveStart || options->pens.isEmpty() || !sourceOk ||
        (options->noBackup && !options->backup.isEmpty()))
        return QStringLiteral("usage");
    // The range depends on the kind, which may follow --start on the command line, so the start
    // number can't be checked where it is read.
    const PenNaming::NumberRange range = PenNaming::StickerRange(options->kind);
    if (options->start < range.low || options->start > range.high) {
        return QCoreApplication::translate("TransferCommand", "請輸入 %1 ~ %2 的數字")
            .arg(range.low)
            .arg(range.high);
    }
    // Layers given for this kind are dropped without an error, so the request and the renumbering
    // both see an empty layer string.
    if (options->kind == PenNaming::MusicPlayer)
        options->layers.clear();
    return {};
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("TransferCommand", text);
}

// Files already on a pen, or an existing total-play list, are replaced only with
// --overwrite, which answers the job's overwrite question yes; otherwise it is
// answered no, naming them.
class TransferConsole : public ConsoleInteraction
{
public:
    TransferConsole(QTextStream &out, QTextStream &err, bool overwrite)
        : ConsoleInteraction(out, err)
        , m_err(err)
        , m_overwrite(overwrite)
    {
    }

    // Set by RunTransfer once the job exists, since the job itself needs this console to be
    // constructed. While it is empty no file counts as existing, and each question goes to the
    // base class.
    std::function<QStringList()> existingTargets;
    bool refusedOverwrite() const { return m_refused; }

    // The overwrite question is recognised by its circumstances, not its text: an OkCancel
    // question asked while target files exist. Another OkCancel question asked in that state would
    // get the same answer. Left is yes and Right is no; a no is also remembered, so that
    // RunTransfer can explain why nothing was written.
    Answer ask(DlgKind kind, const QString &message) override
    {
        const QStringList existing = existingTargets ? existingTargets() : QStringList();
        if (kind != OkCancel || existing.isEmpty())
            return ConsoleInteraction::ask(kind, message);
        showDialog(kind, message);
        if (m_overwrite)
            return Answer::Left;
        for (const QString &path : existing)
            m_err << Tr("已存在：") << path << Qt::endl;
        m_refused = true;
        return Answer::Right;
    }

private:
    QTextStream &m_err;
    bool m_overwrite;
    bool m_refused = false;
};

// The CD page's rows: the disc in the drive listed as the page lists it, the
// tracks asked for checked. False with a message when there is nothing to rip.
bool ListDiscRows(const Options &options, AppState &state, const WorkingFolder &folder,
                  ConsoleInteraction &interaction, TransferJob::Request *request, QTextStream &err)
{
    // Goes from the drive to the track list to the request: without an audio disc nothing is
    // listed, and the request is filled only after every track asked for was found.
    const QString drive = CdDrivePath();
    if (!HasAudioDisc(drive)) {
        err << "qupo-cli: " << Tr("請放入光碟") << " (" << drive << ')' << Qt::endl;
        return false;
    }
    if (!ListCD(state.Tracks, folder, &interaction, true, drive))
        return false;
    // One missing track refuses the whole command instead of transferring the rest.
    for (int track : options.tracks) {
        if (!state.Tracks.TrackNumbers.contains(track)) {
            err << "qupo-cli: " << Tr("光碟上沒有音軌 %1").arg(track) << Qt::endl;
            return false;
        }
    }
    request->fromCd = true;
    request->drive = drive;
    request->cdTracks = state.Tracks.TrackNumbers;
    request->rows = CdAudio::GridRows(state.Tracks.TrackList, state.Tracks.TimeList);
    // rows and cdTracks run in parallel, the same index meaning the same track. On a disc with
    // tracks 1, 2 and 3, "--tracks 2" checks only rows[1]; without --tracks every row is checked.
    for (qsizetype i = 0; i < request->rows.size(); ++i) {
        request->rows[i].checked =
            options.tracks.isEmpty() || options.tracks.contains(request->cdTracks.at(i));
    }
    return true;
}

} // namespace

int RunTransfer(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options options;
    // Three results come back in one string: empty goes on, "usage" makes main print the usage
    // line, and other text is a message for the user with exit code 1.
    const QString problem = Parse(args, &options);
    if (problem == QLatin1String("usage"))
        return ExitUsage;
    if (!problem.isEmpty()) {
        err << problem << Qt::endl;
        return 1;
    }

    // The pen roots are resolved first because the backup choice below is given them. Both steps
    // come before the workspace is made, so a wrong pen or backup folder ends the command early.
    AppState state;
    if (!PenRootsOf(options.pens, &state.Devices.QupoPath, err))
        return 1;
    if (!ApplyBackupChoice(state.Folders, options.backup, options.noBackup, state.Devices.QupoPath,
                           err))
        return 1;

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
    // Text that is no number becomes 0 and so falls below the range tested next.
    const int memo = options.memo.trimmed().toInt();
    // Carries the out-of-range state to the job along with the text. "468" is in range, "469" is
    // not, and "0007" is not either: its value is 7, but it has four characters.
    request.totalPlayRangeLabelVisible =
        !options.memo.isEmpty() && (memo < 1 || memo > 468 || options.memo.trimmed().size() > 3);
    // Declared before the job, which holds on to it for its questions, so that it is destroyed
    // after the job.
    TransferConsole interaction(out, err, options.overwrite);
    if (options.cd &&
        !ListDiscRows(options, state, workspace.folder(), interaction, &request, err)) {
        return 1;
    }
    // With --cd this list is empty, as Parse made sure, so the rows come either from the disc or
    // from here. Files and rows are appended together and keep the same index; the path is made
    // absolute, the title is the bare file name.
    for (const QString &file : std::as_const(options.files)) {
        const QFileInfo info(file);
        request.files << info.absoluteFilePath();
        TrackRow row;
        row.title = info.fileName();
        request.rows << row;
    }
    // As in the grid: --start typed into the first checked row, the sequential
    // question answered yes. The job looks for existing files itself.
    qsizetype first = 0;
    // Unchecked rows are skipped so that the start number lands on a row that is transferred. With
    // "--tracks 3" on a disc of tracks 1 to 5, first stops at index 2.
    while (first < request.rows.size() && !request.rows.at(first).checked)
        ++first;
    // A named variable because the span below only points at it; it has to live through the
    // RenumberGrid call.
    const TLabelRec start{qint32(first), options.start, true};
    request.rows =
        RenumberGrid(request.rows, std::span(&start, 1), options.kind, options.layers, {}, false)
            .rows;

    TransferJob job(state.Devices, state.Folders, interaction, workspace.folder());
    // Must be set before run(), where the overwrite question comes up. The lambda refers to the
    // job, so it may be called only while the job lives.
    interaction.existingTargets = [&job] { return job.existingTargets(); };
    const QStringList pens = state.Devices.QupoPath;
    job.playFinishSound = [] {}; // scripts and benchmarks run quietly
    // The roots are captured by value, so the job keeps asking about the pens named on the command
    // line whatever happens to the device state meanwhile.
    job.findPens = [pens] { return PresentPens(pens); };
    // The result is judged in a fixed order: a signal first, then a refused overwrite, then the
    // job's own outcome. The first two have their own explanation, so the job's message isn't
    // printed for them.
    const TransferJob::Outcome outcome = job.run(request);
    // Asked to end (SIGTERM, SIGINT, SIGHUP): the job stopped as on cancel;
    // main says so.
    if (ConsoleInteraction::interruptingSignal() != 0)
        return 1;
    if (interaction.refusedOverwrite()) {
        err << "qupo-cli: " << Tr("沒有寫入任何檔案；要覆蓋請加上 --overwrite") << Qt::endl;
        return 1;
    }
    // A completed job that left a message isn't a plain success: the message is printed below and
    // the exit code is 1.
    if (outcome == TransferJob::Outcome::Completed && job.message().isEmpty())
        return 0;
    // Other outcomes end with exit code 1 and no further text from here.
    if (outcome == TransferJob::Outcome::Completed || outcome == TransferJob::Outcome::Failed ||
        outcome == TransferJob::Outcome::Stopped) {
        if (!job.message().isEmpty())
            err << "qupo-cli: " << job.message() << Qt::endl;
    }
    return 1;
}
