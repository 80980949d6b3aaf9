/*
 * Runs one paging build from start to end: run() resets the per-run state and splits each record,
 * then build() checks the rows and pens and picks a branch by the first book's type. CD books go
 * disc by disc through buildFromCds and buildDiscRun; the other kinds are prepared first and then
 * go through encodeAndWrite. Both paths feed a StagingPipeline and end in writeStaged and
 * writeBook, one book at a time. Lists such as m_types and m_sources run parallel to the request's
 * books and are indexed by row.
 */
#include "paging/PagingJob.h"

#include "app/DebugLog.h"
#include "app/DeviceState.h"
#include "app/FolderState.h"
#include "app/Interaction.h"
#include "app/PagingState.h"
#include "app/TrackState.h"
#include "app/WorkingFolder.h"
#include "catalogue/BookSelection.h"
#include "catalogue/CatalogueRecord.h"
#include "device/CdDrive.h"
#include "device/PenDetection.h"
#include "history/HistoryLog.h"
#include "paging/PagingRules.h"
#include "pen/FinishStep.h"
#include "pen/PenFiles.h"
#include "pen/PenMarker.h"
#include "pen/PenNaming.h"
#include "pen/PenWait.h"
#include "transfer/AudioTools.h"
#include "transfer/CdAudio.h"
#include "transfer/StagingPipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

using PagingRules::RunKind;

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PagingJob)
};

// A prepared label file shorter than this cannot hold the words the pen reads.
constexpr qint64 MinimumLabelSize = 10;

} // namespace

PagingJob::PagingJob(DeviceState &devices, const FolderState &folders, PagingState &paging,
                     TrackState &tracks, Interaction &interaction, const WorkingFolder &folder,
                     QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_folders(folders)
    , m_paging(paging)
    , m_tracks(tracks)
    , m_interaction(interaction)
    , m_folder(folder)
{
}

PagingJob::~PagingJob() = default;

// Text that is not a whole number of at least 1 gives an empty name, which build() takes as a book
// not yet paired and refuses the run.
QString PagingJob::CodeName(const Book &book)
{
    bool ok = false;
    const int number = book.pageNumber.trimmed().toInt(&ok);
    if (!ok || number < 1)
        return {};
    return QStringLiteral("SB") + PenNaming::Pad4(number);
}

PagingJob::Outcome PagingJob::run(const Request &request)
{
    m_request = request;
    m_message.clear();
    // The lock taken in writeBook is kept from book to book and given back here on every way out
    // of the run.
    const auto unlock = qScopeGuard([this] { m_penLock.release(); });
    m_written.clear();
    m_notes.clear();
    // One empty list per book, so a row is a valid index even before a preparation has filled it.
    m_sources = QList<QStringList>(request.books.size());
    m_types.clear();
    m_sourceFields.clear();
    m_trackCounts.clear();
    for (const Book &book : request.books) {
        const QStringList fields = SplitRecord(book.record);
        m_types << RecordValue(fields, RecordField::Type);
        m_sourceFields << RecordValue(fields, RecordField::Source);
        m_trackCounts << RecordValue(fields, RecordField::TrackCount);
    }
    // A cancel can come while writeStaged waits for the encoder, so it is passed on to the
    // pipeline. m_pipeline is null except while a pipeline is in use, hence the test.
    const QMetaObject::Connection cancelConnection =
        connect(&m_interaction, &Interaction::cancelled, this, [this] {
            if (m_pipeline)
                m_pipeline->cancel();
        });
    const Outcome outcome = build();
    disconnect(cancelConnection);
    return outcome;
}

bool PagingJob::cancelled() const
{
    return m_interaction.cancelRequested();
}

int PagingJob::rowPercent(int row, double encoded) const
{
    // The bar is full only once the run has ended and its finished state shows.
    const int total = int(m_request.books.size());
    // Finished rows plus the fraction of the current one: row 1 of 4 at 0.5 gives 1.5 * 100 / 4,
    // cut to 37. The total is not zero here because build() turns away an empty request.
    return qMin(99, int((row + encoded) * 100 / total));
}

void PagingJob::showRowProgress(int row, double encoded)
{
    m_interaction.showProgress(row + 1, int(m_request.books.size()), rowPercent(row, encoded));
    m_interaction.keepAlive();
}

QString PagingJob::drive() const
{
    return m_request.drive.isEmpty() ? CdDrivePath() : m_request.drive;
}

// Compares the record with the track list file in the working folder, so that file must describe
// the disc now in the drive. buildFromCds asks only after ListCD has succeeded.
bool PagingJob::discMatches(int row) const
{
    return MatchDiscToRecord(
        m_request.books.at(row).record,
        ReadTrackListLines(m_folder.file(QLatin1String(CdAudio::TrackListFileName))));
}

int PagingJob::discKind()
{
    if (detectDisc)
        return detectDisc(drive());
    // The request's drive replaces the default one, so the disc that is detected is the one that
    // will be listed and ripped.
    DeviceSources sources = DefaultDeviceSources();
    sources.cdDrive = drive();
    return DetectCD(m_devices, sources);
}

PagingJob::Outcome PagingJob::fail(const QString &message)
{
    m_message = message;
    WriteDebugLog(QStringLiteral("Paging failed: ") + message);
    m_interaction.hideProgress();
    m_interaction.reportJobEnd(JobKind::PagingBuild, JobResult::Failed, message);
    m_interaction.ask(Interaction::Information, message);
    return Outcome::Failed;
}

// Ends the job as fail() does, but through messageBox and without hiding the progress; build()
// hides it for each outcome other than Completed.
PagingJob::Outcome PagingJob::failInBox(const QString &message)
{
    m_message = message;
    WriteDebugLog(QStringLiteral("Paging failed: ") + message);
    m_interaction.reportJobEnd(JobKind::PagingBuild, JobResult::Failed, message);
    m_interaction.messageBox(message);
    return Outcome::Failed;
}

PagingJob::Outcome PagingJob::build()
{
    const QList<Book> &books = m_request.books;
    if (books.isEmpty())
        return Outcome::Stopped;
    QList<PagingRules::RowCheck> checks;
    for (qsizetype i = 0; i < books.size(); ++i)
        checks.append(
            {books.at(i).title, m_types.at(i), m_sourceFields.at(i), m_trackCounts.at(i)});
    QString refusal = PagingRules::CheckRows(checks);
    // Code names are tested only when CheckRows found nothing, and the loop ends at the first book
    // without one, so the user gets a single refusal.
    for (qsizetype i = 0; refusal.isEmpty() && i < books.size(); ++i) {
        if (CodeName(books.at(i)).isEmpty())
            refusal = Tr::tr("「%1」還沒有智慧分頁號碼，請先配對").arg(books.at(i).title);
    }
    if (!refusal.isEmpty()) {
        m_message = refusal;
        m_interaction.ask(Interaction::Information, refusal);
        return Outcome::Stopped;
    }

    m_pens = findPens ? findPens() : QStringList();
    m_devices.QupoPath = m_pens;
    if (m_pens.isEmpty()) {
        m_message = Tr::tr("QUPO未接上！");
        m_interaction.ask(Interaction::Information, m_message);
        return Outcome::Stopped;
    }
    const QString staging = m_folder.staging();
    // Staged files are named by code name, so one left from an earlier run could be mistaken for a
    // book of this run.
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    Q_EMIT pageAreaEnabledChanged(false);
    // The guard fires when build() is left, which on success is after the finished overlay and the
    // showHomePage signal.
    const auto enableAgain = qScopeGuard([this] { Q_EMIT pageAreaEnabledChanged(true); });

    Outcome outcome = Outcome::Stopped;
    switch (PagingRules::RunKindOf(m_types.first())) {
    case RunKind::None:
        return Outcome::Stopped;
    case RunKind::CdBooks:
        outcome = buildFromCds();
        break;
    case RunKind::DataDisc:
        outcome = prepareDataDisc();
        if (outcome == Outcome::Completed)
            outcome = encodeAndWrite(true);
        break;
    case RunKind::PickedFiles:
        outcome = preparePickedFiles();
        if (outcome == Outcome::Completed)
            outcome = encodeAndWrite(false);
        break;
    case RunKind::Archive:
        outcome = prepareArchives();
        if (outcome == Outcome::Completed)
            outcome = encodeAndWrite(false);
        break;
    case RunKind::FileList:
        outcome = prepareFileLists();
        if (outcome == Outcome::Completed)
            outcome = encodeAndWrite(false);
        break;
    }

    if (outcome != Outcome::Completed) {
        // fail() and failInBox() report their own job end, so only a cancel is reported here;
        // Stopped goes back without a report.
        m_interaction.hideProgress();
        if (outcome == Outcome::Cancelled)
            m_interaction.reportJobEnd(JobKind::PagingBuild, JobResult::Cancelled);
        return outcome;
    }
    m_interaction.reportJobEnd(JobKind::PagingBuild, JobResult::Completed);
    if (!m_notes.isEmpty())
        m_interaction.ask(Interaction::Information, m_notes.join(QLatin1Char('\n')));
    ShowFinished(m_interaction, int(books.size()), playFinishSound);
    Q_EMIT showHomePage();
    return Outcome::Completed;
}

void PagingJob::announceDiscs()
{
    const QList<Book> &books = m_request.books;
    // The notice follows the grid's disc column, which any book numbering its discs shows.
    if (std::any_of(m_types.cbegin(), m_types.cend(),
                    [](const QString &type) { return HasDiscNumbers(type.toUpper()); })) {
        QStringList discs;
        // Blank entries and repeats are dropped and the order of first appearance is kept: entries
        // 2, 2, blank, 1 are announced as 2,1.
        for (const Book &book : books) {
            const QString disc = book.discEntry.trimmed();
            if (!disc.isEmpty() && !discs.contains(disc))
                discs << disc;
        }
        if (!discs.isEmpty()) {
            m_interaction.ask(Interaction::Information,
                              Tr::tr("請準備第 %1 號光碟！").arg(discs.join(QLatin1Char(','))));
        }
    }
}

// The books from `*row` on that the disc in the drive holds: ripped one after the
// other while the earlier ones are encoded and copied. `*row` moves past each
// book written.
PagingJob::Outcome PagingJob::buildDiscRun(int *row)
{
    const QList<Book> &books = m_request.books;
    QList<StagingPipeline::Item> items;
    // The starting row was just matched by buildFromCds and is not tested again. The run ends at
    // the first book from another disc, even if a later one would match: with rows on discs 1, 1,
    // 2, 1 the first call takes two books.
    for (int r = *row; r < books.size(); ++r) {
        if (r > *row && !discMatches(r))
            break;
        StagingPipeline::Item item;
        item.row = r;
        item.fromCd = true;
        item.tracks = PagingRules::ExpandTrackList(m_sourceFields.at(r), m_trackCounts.at(r));
        item.name = CodeName(books.at(r));
        items.append(item);
    }
    StagingPipeline pipeline(
        {m_folder.staging(), drive(), m_request.gainText, QThread::idealThreadCount()}, items);
    m_pipeline = &pipeline;
    // Declared after the pipeline, so it runs before the pipeline is destroyed: the work is shut
    // down and the pointer used by the cancel connection is cleared while the object still exists.
    const auto forget = qScopeGuard([this, &pipeline] {
        pipeline.shutdown();
        m_pipeline = nullptr;
    });
    pipeline.start();
    for (int k = 0; k < items.size(); ++k) {
        // The bar of the first book was already drawn by buildFromCds.
        if (k > 0)
            showRowProgress(*row, pipeline.encoded(k));
        const Outcome written = writeStaged(pipeline, k, *row);
        if (written != Outcome::Completed)
            return written;
        // k counts within this disc's pipeline and *row within the whole request. Both advance
        // only after a written book, so on an early return *row still names the unfinished one.
        ++*row;
    }
    return Outcome::Completed;
}

PagingJob::Outcome PagingJob::buildFromCds()
{
    const QList<Book> &books = m_request.books;
    announceDiscs();

    // listed means that the track list file describes the disc in the drive; it is cleared when a
    // disc is ejected, so the next round detects and lists again. writtenFromDisc only selects the
    // wording: a plain request to change a disc that has been used, or a notice that the wrong one
    // was inserted.
    bool listed = false;
    bool writtenFromDisc = false;
    int row = 0;
    while (row < books.size()) {
        showRowProgress(row);
        if (cancelled())
            return Outcome::Cancelled;
        if (!listed) {
            if (discKind() != 1) {
                m_interaction.hideProgress();
                // Answer::Right is the cancel button here. Any other answer starts the round again
                // and looks at the drive afresh, without a limit on tries.
                if (m_interaction.ask(Interaction::OkCancel, Tr::tr("請放入光碟")) == Answer::Right)
                    return Outcome::Stopped;
                continue;
            }
            listed = ListCD(m_tracks, m_folder, nullptr, false, drive());
            if (!listed) {
                m_interaction.hideProgress();
                if (m_interaction.ask(Interaction::OkCancel, Tr::tr("光碟片讀取錯誤！")) ==
                    Answer::Right)
                    return Outcome::Stopped;
                continue;
            }
        }
        if (!discMatches(row)) {
            m_interaction.hideProgress();
            EjectCD(drive());
            const Book &book = books.at(row);
            const QString disc = book.discEntry.trimmed();
            const QString wanted = disc.isEmpty() ? Tr::tr("「%1」的 CD").arg(book.title)
                                                  : Tr::tr("第 %1 CD").arg(disc);
            const QString question = writtenFromDisc
                                         ? Tr::tr("請更換%1").arg(wanted)
                                         : Tr::tr("使用的 CD 不正確，請更換%1").arg(wanted);
            writtenFromDisc = false;
            listed = false;
            if (m_interaction.ask(Interaction::OkCancel, question) == Answer::Right)
                return Outcome::Stopped;
            continue;
        }

        const Outcome written = buildDiscRun(&row);
        if (written != Outcome::Completed)
            return written;
        writtenFromDisc = true;
    }
    return Outcome::Completed;
}

PagingJob::Outcome PagingJob::writeStaged(StagingPipeline &pipeline, int index, int row)
{
    // A long book moves the bar while it is encoded. The bar only: the window's
    // events are not run from inside the pipeline's own signal.
    const QMetaObject::Connection progress =
        connect(&pipeline, &StagingPipeline::encodeProgressed, this, [&](int item) {
            // The pipeline also reports on items other than the awaited one, and their progress
            // must not move this row's bar.
            if (item == index) {
                m_interaction.showProgress(row + 1, int(m_request.books.size()),
                                           rowPercent(row, pipeline.encoded(index)));
            }
        });
    const StagingPipeline::State state = pipeline.waitFor(index);
    // The lambda refers to this call's parameters and must not stay connected after the return.
    disconnect(progress);
    // Cancel is tested before the error state, so an item that failed because of or after a cancel
    // ends as Cancelled and shows no failure message.
    if (cancelled() || state == StagingPipeline::State::Cancelled)
        return Outcome::Cancelled;
    if (state != StagingPipeline::State::Ready) {
        return fail(
            Tr::tr("「%1」製作失敗：%2").arg(m_request.books.at(row).title, pipeline.error(index)));
    }
    if (!pipeline.note(index).isEmpty())
        m_notes << pipeline.note(index);
    return writeBook(row, pipeline.stagedMp3(index), pipeline.encoded(index));
}

// Copies one book in a fixed order: audio to the backup, audio to the pens, label to the backup,
// label to the pens. A label is therefore not copied to a place before the audio it belongs to has
// arrived there.
PagingJob::Outcome PagingJob::writeBook(int row, const QString &mp3, double encoded)
{
    const Book &book = m_request.books.at(row);
    const QString code = CodeName(book);
    const QString label = m_folder.labStaging() + code + QStringLiteral(".lab");
    // Nothing of a book reaches a pen unless both of its files are good, so an
    // old book's label never ends up beside a new book's audio.
    if (QFileInfo(mp3).size() <= 0)
        return fail(Tr::tr("「%1」的 MP3 檔沒有產生").arg(book.title));
    const QFileInfo labelInfo(label);
    // A label of 9 bytes is refused and one of 10 bytes passes.
    if (!labelInfo.isFile() || labelInfo.size() < MinimumLabelSize)
        return fail(Tr::tr("「%1」的標記檔不存在或已損壞，請重新配對").arg(book.title));

    // These names are appended to a pen's root without a separator, so findPens must deliver roots
    // that end in one. The backup folder gets its slash added below.
    const QString markMp3 = QStringLiteral("MARK/") + code + QStringLiteral(".mp3");
    const QString markLab = QStringLiteral("MARK/") + code + QStringLiteral(".lab");
    const bool backupOn = m_folders.AutoBackup && !m_folders.BackupDir.isEmpty();
    const QString backup = m_folders.BackupDir + QLatin1Char('/');
    QString error;
    const PenFiles::WriteOptions inBackup{m_folders.BackupDir, false, false, false};
    if (backupOn && !PenFiles::CopyFileWaiting(mp3, backup + markMp3, &error, nullptr, inBackup))
        return fail(Tr::tr("「%1」無法備份：%2").arg(book.title, error));
    m_interaction.keepAlive();

    // Pens may have been changed since the last book, so they are looked for again. The list found
    // here serves for both files of this book.
    m_pens = WaitForPen(m_interaction, findPens);
    m_devices.QupoPath = m_pens;
    if (m_pens.isEmpty())
        return Outcome::Stopped;
    // A refused lock ends the run with the text left in busy, before this book has touched a pen.
    if (QString busy; !m_penLock.take(m_pens, &busy))
        return fail(busy);
    showRowProgress(row, encoded);
    // The last cancel test before the pens are written: from here on this method goes through with
    // both files, so a cancel does not leave a book half copied.
    if (cancelled())
        return Outcome::Cancelled;

    // Taken once before the first copy and in the order of m_pens, so that StillAttached can
    // compare each pen with its earlier state before every copy.
    const QList<bool> hadMarker = MarkerPresence(m_pens);
    // Serves the pens in turn and stops at the first failure, so earlier pens may already hold the
    // file when it returns false. The reason is left in error for the caller's message.
    const auto copyToPens = [&](const QString &source, const QString &relative) {
        for (int p = 0; p < m_pens.size(); ++p) {
            const QString &pen = m_pens.at(p);
            if (!StillAttached(pen, hadMarker.value(p))) {
                error = Tr::tr("找不到點讀筆 %1").arg(pen);
                return false;
            }
            if (!PenFiles::CopyFileWaiting(source, pen + relative, &error, nullptr,
                                           {pen, true, false, false}))
                return false;
            m_interaction.keepAlive();
        }
        return true;
    };
    if (!copyToPens(mp3, markMp3))
        return fail(Tr::tr("「%1」無法寫入點讀筆：%2").arg(book.title, error));
    if (backupOn && !PenFiles::CopyFileWaiting(label, backup + markLab, &error, nullptr, inBackup))
        return fail(Tr::tr("「%1」無法備份：%2").arg(book.title, error));
    if (!copyToPens(label, markLab))
        return fail(Tr::tr("「%1」無法寫入點讀筆：%2").arg(book.title, error));

    // The history needs only a backup folder; it is also written when auto backup is off.
    if (!m_folders.BackupDir.isEmpty()) {
        // The book is on the pens: a lost history line is said, not a failure.
        QString error;
        if (!AppendHistoryLog(m_folders.BackupDir, HistoryLog::Paging, book.title,
                              PagingRules::StickerKindName(m_request.singleColourField),
                              book.pageNumber.trimmed(), code, book.stickerRange, &error))
            m_notes << Tr::tr("使用紀錄未寫入：%1").arg(error);
    }
    // Reached only after both files are on all pens, so the list holds complete books even if a
    // later one fails.
    m_written << code;
    Q_EMIT bookWritten(row, code);
    return Outcome::Completed;
}

PagingJob::Outcome PagingJob::encodeAndWrite(bool dataDisc)
{
    const QList<Book> &books = m_request.books;
    QList<StagingPipeline::Item> items;
    // One item per book in request order, so pipeline index and row are the same number here,
    // unlike in buildDiscRun, where the index starts at 0 for each disc.
    for (int row = 0; row < books.size(); ++row) {
        StagingPipeline::Item item;
        item.row = row;
        item.joinFiles = m_sources.at(row);
        item.name = CodeName(books.at(row));
        items.append(item);
    }
    // No drive is given because these items join the files in m_sources instead of ripping tracks.
    StagingPipeline pipeline(
        {m_folder.staging(), QString(), m_request.gainText, QThread::idealThreadCount()}, items);
    m_pipeline = &pipeline;
    const auto forget = qScopeGuard([this, &pipeline] {
        pipeline.shutdown();
        m_pipeline = nullptr;
    });
    pipeline.start();
    // The loop header has no step: row moves on only after its book is written, so a round that
    // had to ask for the disc comes back to the same book.
    for (int row = 0; row < books.size();) {
        showRowProgress(row, pipeline.encoded(row));
        if (cancelled())
            return Outcome::Cancelled;
        // A data disc run checks before each book that a disc of kind 2 is in the drive. The
        // progress hidden for the question is drawn again by the next round.
        if (dataDisc && discKind() != 2) {
            m_interaction.hideProgress();
            if (m_interaction.ask(Interaction::OkCancel, Tr::tr("請放入光碟")) == Answer::Right)
                return Outcome::Stopped;
            continue;
        }
        const Outcome written = writeStaged(pipeline, row, row);
        if (written != Outcome::Completed)
            return written;
        ++row;
        // Tested after the last book too, so a cancel during its copying ends the run as Cancelled
        // although that book is written and listed in m_written.
        if (cancelled())
            return Outcome::Cancelled;
    }
    return Outcome::Completed;
}
