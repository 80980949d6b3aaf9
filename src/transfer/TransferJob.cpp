/*
 * Brings the checked rows of a grid onto every pen found as MP3 files, with optional copies in a
 * backup folder and an optional total-play list. run() clears the results of the last run and
 * calls transfer(), which makes the checks and asks the questions; copyRows() then takes staged
 * files from a StagingPipeline one row at a time, and endRows() writes the list and reports the
 * end. The steps share m_pens, which waitForPen() replaces and m_penLock must cover before files
 * are copied. The two replace flags turn true only after an overwrite question, and copyToPen()
 * gets them from its callers.
 */
#include "transfer/TransferJob.h"

#include "app/DebugLog.h"
#include "app/DeviceState.h"
#include "app/FolderState.h"
#include "app/Interaction.h"
#include "app/LocalWait.h"
#include "app/OffThread.h"
#include "app/WorkingFolder.h"
#include "history/HistoryLog.h"
#include "pen/CodeListWrite.h"
#include "pen/FinishStep.h"
#include "pen/PenFiles.h"
#include "pen/PenMarker.h"
#include "pen/PenNaming.h"
#include "pen/PenWait.h"
#include "transfer/AudioFormat.h"
#include "transfer/AudioTools.h"
#include "transfer/CdAudio.h"
#include "transfer/StagingPipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <cerrno>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TransferJob)
};

// Only the first character of the layer counts; a row without a layer gives a null QChar, which
// goes on to PenNaming like a letter.
QChar LayerLetter(const TrackRow &row)
{
    return row.layer.isEmpty() ? QChar() : row.layer.at(0);
}

// Spaces around the number are ignored, so " 12 " gives 12; empty text or anything that is not an
// integer gives -1.
int StickerNumber(const TrackRow &row)
{
    bool ok = false;
    const int number = row.number.trimmed().toInt(&ok);
    return ok ? number : -1;
}

// Gives grid indexes in grid order, not rows. Later steps need both the index, to reach the row
// and its source, and its position in this list, to reach its pipeline item.
QList<int> CheckedRows(const QList<TrackRow> &rows)
{
    QList<int> checked;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).checked)
            checked << i;
    }
    return checked;
}

// The sticker, layers and loudness of the request, checked in the order the user
// meets them; empty when they may be used, with the loudness in `gain`.
QString RequestProblem(const TransferJob::Request &request, QString *gain)
{
    const int kind = request.stickerKind;
    if (kind == 0)
        return Tr::tr("請先選擇貼紙");
    if ((kind == PenNaming::SingleColour || kind == PenNaming::FourColour) &&
        request.layerString.isEmpty()) {
        return Tr::tr("請先選擇分層");
    }
    if (!AudioTools::ParseGain(request.gainText, gain))
        return AudioTools::GainRangeMessage();
    return {};
}

// The total-play number `memo` (empty: no list) for `checkedCount` rows.
QString TotalPlayProblem(const TransferJob::Request &request, const QString &memo, int checkedCount)
{
    // The window shows the range label for numbers outside 1 to 468; a number that
    // is not one at all must never reach MEMO/00000.memo, which holds the firmware version.
    bool memoOk = true;
    // An empty memo also fails toInt(), so the test below looks at memoOk only when a list is
    // wanted: "0", "469" and "12a" are refused, "1" and "468" pass.
    const int memoNumber = memo.toInt(&memoOk);
    if (request.totalPlayRangeLabelVisible ||
        (!memo.isEmpty() && (!memoOk || memoNumber < 1 || memoNumber > 468))) {
        return Tr::tr("請更正總播放號碼");
    }
    // A list file holds at most 255 codes: refuse before anything is written.
    if (!memo.isEmpty() && checkedCount > PenNaming::MaxListCodes) {
        return Tr::tr("總播放最多只能有 %1 首，目前勾選了 %2 首。請減少勾選的項目。")
            .arg(PenNaming::MaxListCodes)
            .arg(checkedCount);
    }
    return {};
}

// Every checked row numbered, with a valid target inside the kind's range.
QString RowNumberProblem(const QList<TrackRow> &rows, const QList<int> &checkedRows, int kind)
{
    // A pass of its own, so that a blank number anywhere is reported before an invalid number in
    // an earlier row.
    for (int i : checkedRows) {
        if (rows.at(i).number.trimmed().isEmpty())
            return Tr::tr("勾選項目有未填寫音樂號碼！");
    }
    const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
    for (int i : checkedRows) {
        const TrackRow &row = rows.at(i);
        const int number = StickerNumber(row);
        // An empty target name is how PenNaming reports a number or layer it cannot use. The
        // message counts rows from 1, so index 0 is shown as row 1.
        if (PenNaming::TargetName(kind, LayerLetter(row), number).isEmpty())
            return Tr::tr("第 %1 列的音樂號碼或分層無效：%2 %3")
                .arg(i + 1)
                .arg(row.layer, row.number);
        // Counted past the kind's last number, a code belongs to other stickers.
        if (number < range.low || number > range.high) {
            return Tr::tr("音樂號碼 %1 超出%2的範圍 %3 ~ %4，請更正後再轉換")
                .arg(number)
                .arg(PenNaming::KindName(kind))
                .arg(range.low)
                .arg(range.high);
        }
    }
    return {};
}

// The checked rows' files that the encoder cannot read, every one of them, found
// before anything is written: a file that fails halfway would leave the rows
// before it on the pens.
QStringList UnreadableSources(const QStringList &sources, const QList<int> &checkedRows)
{
    QStringList files;
    for (int i : checkedRows)
        files << sources.value(i);
    QStringList unreadable;
    // The lambda fills `unreadable` by reference and the list is returned right after, so this
    // call must not come back before the probing is over.
    RunOffThread([&] {
        for (const QString &file : std::as_const(files)) {
            if (!ProbeSource(file).readable)
                unreadable << (QFileInfo::exists(file) ? file : MissingSourceMessage(file));
        }
    });
    return unreadable;
}

// Item k belongs to checkedRows.at(k); copyRows() relies on this order when it asks the pipeline
// for result k. value() gives 0 or an empty string for an index outside the list, where at() would
// assert.
QList<StagingPipeline::Item> StagingItems(const TransferJob::Request &request,
                                          const QList<int> &checkedRows)
{
    QList<StagingPipeline::Item> items;
    for (int i : checkedRows) {
        StagingPipeline::Item item;
        item.row = i;
        item.fromCd = request.fromCd;
        if (request.fromCd)
            item.tracks = {request.cdTracks.value(i)};
        else
            item.file = request.files.value(i);
        items.append(item);
    }
    return items;
}

} // namespace

// Only references are kept, so the four objects must outlive the job.
TransferJob::TransferJob(DeviceState &devices, const FolderState &folders, Interaction &interaction,
                         const WorkingFolder &folder, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_folders(folders)
    , m_interaction(interaction)
    , m_folder(folder)
{
}

TransferJob::Outcome TransferJob::run(const Request &request)
{
    m_message.clear();
    m_existing.clear();
    m_notes.clear();
    m_replaceRows = false;
    m_replaceList = false;
    // Releases the pens whichever way transfer() returns. The guard also covers the second take()
    // in writeTotalPlayList().
    const auto unlock = qScopeGuard([this] { m_penLock.release(); });
    return transfer(request);
}

// Keeps the text for message() in either case. `inform` is false after a declined overwrite
// question, because the user has just read that same text.
TransferJob::Outcome TransferJob::stop(const QString &message, bool inform)
{
    m_message = message;
    if (inform)
        m_interaction.ask(Interaction::Information, message);
    return Outcome::Stopped;
}

// Called once at the start and again before the total-play list, so the set of pens may change in
// between. Each caller therefore takes the lock on the new m_pens afterwards.
bool TransferJob::waitForPen()
{
    m_pens = WaitForPen(m_interaction, findPens);
    m_devices.QupoPath = m_pens;
    return !m_pens.isEmpty();
}

bool TransferJob::copyToPen(const QString &source, const QString &pen, const QString &relative,
                            bool replace, QString *error)
{
    // A pen that is pulled out leaves its mount folder behind, empty: a copy must
    // never land on the computer's own disk.
    if (!StillAttached(pen, m_markedPens.contains(pen))) {
        *error = Tr::tr("無法寫入 %1：找不到點讀筆 %2").arg(pen + relative, pen);
        return false;
    }
    PenFiles::WriteOptions options;
    options.root = pen;
    options.pen = true;
    options.replaceExisting = replace;
    // The error number is needed only to recognise a full pen, whose message then names the pen
    // and the file. For other failures the text from CopyFileWaiting stays.
    int errorNumber = 0;
    if (PenFiles::CopyFileWaiting(source, QDir(pen).filePath(relative), error, &errorNumber,
                                  options))
        return true;
    if (errorNumber == ENOSPC)
        *error = Tr::tr("點讀筆 %1 的空間已滿，無法寫入 %2").arg(pen, relative);
    return false;
}

bool TransferJob::copyStagedRow(const QString &staged, const TrackRow &row, const Request &request,
                                QString *error)
{
    // TargetName gives no extension. It cannot be empty here, since RowNumberProblem() has refused
    // such rows before the copying began.
    const QString relative =
        PenNaming::TargetName(request.stickerKind, LayerLetter(row), StickerNumber(row)) +
        QStringLiteral(".mp3");
    // Without a backup folder nothing may be written relative to "/".
    if (m_folders.AutoBackup && !m_folders.BackupDir.isEmpty()) {
        // The backup comes first: if it fails, this row reaches no pen and the caller ends the
        // job.
        PenFiles::WriteOptions inBackup;
        inBackup.root = m_folders.BackupDir;
        if (!PenFiles::CopyFileWaiting(staged, QDir(inBackup.root).filePath(relative), error,
                                       nullptr, inBackup))
            return false;
    }
    // The first pen that fails ends the row; pens earlier in the list keep the file they have just
    // received.
    for (const QString &pen : std::as_const(m_pens)) {
        if (!copyToPen(staged, pen, relative, m_replaceRows, error))
            return false;
        m_interaction.keepAlive();
    }
    if (!m_folders.BackupDir.isEmpty()) {
        // The audio is on the pens: a lost history line is said, not a failure.
        QString error;
        // Depends on the backup folder alone, so history is written even with AutoBackup off. The
        // inner `error` hides the parameter, which keeps a history problem out of the caller's
        // error text.
        if (!AppendHistoryLog(m_folders.BackupDir, HistoryLog::Transfer, row.title,
                              request.stickerLabel, row.layer, row.number, QString(), &error))
            m_notes << Tr::tr("使用紀錄未寫入：%1").arg(error);
    }
    return true;
}

// The order matters: choices that need no pen are checked first, then the pens are found and
// locked, and only then are they searched for existing files. Row numbers are checked last, on the
// rows as renumbered.
TransferJob::Outcome TransferJob::transfer(const Request &request)
{
    const int kind = request.stickerKind;
    QString gain;
    if (const QString problem = RequestProblem(request, &gain); !problem.isEmpty())
        return stop(problem, true);
    if (!waitForPen())
        return stop(PenMissingText(), false);
    if (QString busy; !m_penLock.take(m_pens, &busy))
        return stop(busy, true);

    // The window renumbers its grid here: the rest works on the rows as renumbered.
    QList<TrackRow> rows = request.rows;
    // The callback may change `rows`, so the checked rows are collected after it. The direct
    // lookup needs that collection, which is why it stands below instead of in an else branch
    // here.
    bool existing = existingFiles && existingFiles(&rows);
    const QList<int> checkedRows = CheckedRows(rows);
    if (!existingFiles)
        existing = lookUpExisting(rows, checkedRows, kind);
    if (existing) {
        const QString question = Tr::tr("點讀筆中有相同編號的檔案。確定要覆蓋？");
        // Answer::Right is the refusal. Without an agreement m_replaceRows stays false, and the
        // copies are made without leave to replace.
        if (m_interaction.ask(Interaction::OkCancel, question) == Answer::Right)
            return stop(question, false);
        m_replaceRows = true;
    }

    // From here on an empty memo means that no list is wanted, whether the box is unticked or the
    // field is blank.
    const QString memo = request.totalPlayChecked ? request.totalPlayNumber.trimmed() : QString();
    if (const QString problem = TotalPlayProblem(request, memo, int(checkedRows.size()));
        !problem.isEmpty()) {
        return stop(problem, true);
    }
    // Before the first write, which may be the total-play list's folder.
    if (const QStringList unreadable =
            request.fromCd ? QStringList() : UnreadableSources(request.files, checkedRows);
        !unreadable.isEmpty()) {
        return stop(Tr::tr("下列音檔無法讀取，沒有寫入任何檔案。請從清單移除後再轉換：\n%1")
                        .arg(unreadable.join(QLatin1Char('\n'))),
                    true);
    }
    // toInt() cannot fail here: TotalPlayProblem() has let through only numbers from 1 to 468.
    const QString listName = memo.isEmpty() ? QString() : PenNaming::MemoName(memo.toInt());
    if (!memo.isEmpty()) {
        const QString question = Tr::tr("點讀筆中有相同的總播放號碼。您要以新的內容覆蓋舊的嗎？");
        if (listOnAPen(listName)) {
            if (m_interaction.ask(Interaction::OkCancel, question) == Answer::Right)
                return stop(question, false);
            m_replaceList = true;
        }
    }

    if (rows.isEmpty())
        return Outcome::Stopped;
    if (const QString problem = RowNumberProblem(rows, checkedRows, kind); !problem.isEmpty())
        return stop(problem, true);
    return copyRows(request, rows, checkedRows, gain, listName);
}

bool TransferJob::lookUpExisting(const QList<TrackRow> &rows, const QList<int> &checkedRows,
                                 int kind)
{
    for (int i : checkedRows) {
        const QString target =
            PenNaming::TargetName(kind, LayerLetter(rows.at(i)), StickerNumber(rows.at(i)));
        // Rows without a valid target are passed over here; RowNumberProblem() reports them later.
        if (!target.isEmpty())
            m_existing += PenNaming::ExistingTargets(m_pens, target);
    }
    // Two rows with the same number and layer find the same files, which should be listed once.
    m_existing.removeDuplicates();
    return !m_existing.isEmpty();
}

// Stops at the first pen that has the list, so later pens are not looked at and m_existing gains
// at most one path. Paths are joined without a separator because each root ends in "/".
bool TransferJob::listOnAPen(const QString &listName)
{
    for (const QString &pen : std::as_const(m_pens)) {
        PenFiles::MakeFolder(pen + QStringLiteral("MEMO"), {pen, true});
        if (QFileInfo::exists(pen + listName)) {
            m_existing << pen + listName;
            return true;
        }
    }
    return false;
}

TransferJob::Outcome TransferJob::copyRows(const Request &request, const QList<TrackRow> &rows,
                                           const QList<int> &checkedRows, const QString &gain,
                                           const QString &listName)
{
    const int kind = request.stickerKind;
    const int total = int(checkedRows.size());
    const QString staging = m_folder.staging();
    // Clears what an earlier run left in the folder. The folder itself goes too, so it has to be
    // made again before the pipeline writes into it.
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    Q_EMIT pageAreaEnabledChanged(false);
    // Stays armed through endRows(), so the page area is enabled only after that has returned.
    auto enableAgain = qScopeGuard([this] { Q_EMIT pageAreaEnabledChanged(true); });
    WriteDebugLog(QStringLiteral("Transfer: %1 rows to %2 pens").arg(total).arg(m_pens.size()));

    m_markedPens.clear();
    // Recorded before the first copy, because copyToPen() tells StillAttached() for each pen
    // whether it had its marker at this point.
    for (const QString &pen : std::as_const(m_pens)) {
        if (PenStillAttached(pen))
            m_markedPens << pen;
    }

    StagingPipeline pipeline({staging, request.drive.isEmpty() ? CdDrivePath() : request.drive,
                              gain, QThread::idealThreadCount()},
                             StagingItems(request, checkedRows));
    // Connected before the test below, so that a cancel is either seen by the test or arrives
    // through the signal.
    const QMetaObject::Connection cancelConnection =
        connect(&m_interaction, &Interaction::cancelled, &pipeline, &StagingPipeline::cancel);
    const auto cancelled = [this] { return m_interaction.cancelRequested(); };
    if (cancelled())
        pipeline.cancel(); // cancelled before the pipeline existed
    // Ends the pipeline before any message opens. The guard is dismissed and the signal sent by
    // hand so that the page area is enabled before the question, and only once.
    const auto failRows = [&](const QString &message) {
        disconnect(cancelConnection);
        pipeline.shutdown();
        m_message = message;
        WriteDebugLog(QStringLiteral("Transfer failed: ") + message);
        m_interaction.hideProgress();
        enableAgain.dismiss();
        Q_EMIT pageAreaEnabledChanged(true);
        m_interaction.reportJobEnd(JobKind::Transfer, JobResult::Failed, message);
        m_interaction.ask(Interaction::Information, message);
        return Outcome::Failed;
    };
    pipeline.start();

    int done = 0;
    bool complete = true;
    for (int k = 0; k < total; ++k) {
        const int i = checkedRows.at(k);
        const TrackRow &row = rows.at(i);
        // With 4 rows and 2 done this shows row 3 of 4 at 50 percent. The division is sound
        // because the loop body runs only when total is at least 1.
        m_interaction.showProgress(done + 1, total, done * 100 / total);
        m_interaction.keepAlive();
        const StagingPipeline::State state = pipeline.waitFor(k);
        // Tested before the state: a cancelled pipeline may have no ready file, and that must end
        // as Cancelled, not as Failed.
        if (cancelled()) {
            complete = false;
            break;
        }
        if (state != StagingPipeline::State::Ready)
            return failRows(pipeline.error(k));
        m_interaction.keepAlive();
        // A cancel that came in during keepAlive() is caught here, before this row is written
        // anywhere.
        if (cancelled()) {
            complete = false;
            break;
        }

        if (!pipeline.note(k).isEmpty()) {
            m_notes << pipeline.note(k);
            WriteDebugLog(QStringLiteral("Transfer note: ") + pipeline.note(k));
        }
        QString error;
        if (!copyStagedRow(pipeline.stagedMp3(k), row, request, &error))
            return failRows(error);
        Q_EMIT rowTransferred(i);
        ++done;
    }
    disconnect(cancelConnection);
    pipeline.shutdown();

    // Rows copied before the cancel stay on the pens, and the total-play list is not written.
    if (!complete) {
        m_interaction.hideProgress();
        m_interaction.reportJobEnd(JobKind::Transfer, JobResult::Cancelled);
        return Outcome::Cancelled;
    }
    return endRows(rows, kind, checkedRows, listName);
}

TransferJob::Outcome TransferJob::endRows(const QList<TrackRow> &rows, int kind,
                                          const QList<int> &checkedRows, const QString &listName)
{
    const int total = int(checkedRows.size());
    Outcome outcome = Outcome::Completed;
    QString listError;
    // A false result with an empty listError means that no pen was found: the user has been told
    // already, and the outcome stays Completed because the rows themselves were transferred. With
    // an error text the outcome becomes Failed.
    if (!listName.isEmpty() && !writeTotalPlayList(rows, kind, checkedRows, listName, &listError) &&
        !listError.isEmpty()) {
        m_message = listError;
        outcome = Outcome::Failed;
    }
    m_interaction.reportJobEnd(
        JobKind::Transfer, outcome == Outcome::Completed ? JobResult::Completed : JobResult::Failed,
        m_message);
    if (outcome == Outcome::Failed)
        m_interaction.ask(Interaction::Information, m_message);
    if (!m_notes.isEmpty())
        m_interaction.ask(Interaction::Information, m_notes.join(QLatin1Char('\n')));
    // Runs after a failed list too, since all the rows have been copied by then.
    finish(total);
    return outcome;
}

bool TransferJob::writeTotalPlayList(const QList<TrackRow> &rows, int kind,
                                     const QList<int> &checkedRows, const QString &listName,
                                     QString *error)
{
    if (!waitForPen()) {
        m_message = Tr::tr("總播放號碼未完成設定！");
        m_interaction.ask(Interaction::Information, m_message);
        return false;
    }
    // On failure the reason goes into `error`, which makes endRows() report the job as failed.
    if (!m_penLock.take(m_pens, error))
        return false;
    m_interaction.showDialog(Interaction::ProgressMessage, Tr::tr("總播放號碼設定中... "));
    m_interaction.keepAlive();
    const auto closeDialog = qScopeGuard([this] { m_interaction.hideDialog(); });

    CodeListFile list{listName, {}};
    // The codes follow the grid order of the checked rows. Their number was held to MaxListCodes
    // before the copying began.
    for (int i : checkedRows) {
        const TrackRow &row = rows.at(i);
        list.codes << PenNaming::PlayCode(kind, LayerLetter(row), StickerNumber(row));
    }
    // Sends the list through copyToPen(), so the check for a pulled-out pen and the message for a
    // full one apply here as well, with the list's own replace flag.
    const PenCopy copy = [this](const QString &built, const QString &pen, const QString &relative,
                                QString *copyError) {
        const bool copied = copyToPen(built, pen, relative, m_replaceList, copyError);
        m_interaction.keepAlive();
        return copied;
    };
    const bool ok = WriteCodeListsToPens(
        {list}, ChooseListBuild(m_folders.AutoBackup, m_folders.BackupDir, m_folder.root()), m_pens,
        copy, error);
    if (!ok)
        WriteDebugLog(QStringLiteral("Total-play list failed: ") + *error);
    return ok;
}

void TransferJob::finish(int total)
{
    ShowFinished(m_interaction, total, playFinishSound);
    Q_EMIT showSubFunctionPage();
}
