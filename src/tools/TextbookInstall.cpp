/*
 * Fetches the textbook list and puts the audio files of chosen entries onto the attached pens.
 * run() hands the rows one by one to installRow(), which downloads each address, checks the file's
 * name and content, and copies it to each pen. A problem with one file is collected and the job
 * goes on; a failed lock or copy, or a cancel request, ends it with m_message already set. The pen
 * lock is taken in installRow() but released by run(). finish() is the common exit that stores,
 * logs, reports and shows the result.
 */
#include "tools/TextbookInstall.h"

#include "app/BoundedRead.h"
#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "online/HttpClient.h"
#include "online/OnlineSettings.h"
#include "pen/FatName.h"
#include "pen/PenFiles.h"
#include "pen/PenMarker.h"
#include "pen/PenWait.h"
#include "tools/BookList.h"
#include "transfer/AudioFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

namespace {

// Lends the "TextbookInstall" translation context to LoadBookList() as well, which is no member
// and has no tr() of its own.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TextbookInstall)
};

} // namespace

namespace {

// The suffixes of audio a pen plays from BOOK, its own textbook format ".gmp" among them.
const QStringList AudioSuffixes{QStringLiteral("gmp"), QStringLiteral("mp3"), QStringLiteral("wav"),
                                QStringLiteral("wma"), QStringLiteral("m4a"), QStringLiteral("aac"),
                                QStringLiteral("ogg")};

bool OpensAsMp3(const QByteArray &head)
{
    // ParseMp3FrameHeader() reads four bytes without asking for a length, so the size test must
    // come first.
    return head.startsWith("ID3") ||
           (head.size() >= 4 &&
            ParseMp3FrameHeader(reinterpret_cast<const unsigned char *>(head.constData())));
}

// The first bytes of an audio file of one of the suffixes.
bool OpensAsAudio(const QByteArray &head)
{
    // mid() past the end gives a short or empty array, so a tiny file simply fails these
    // comparisons. "RIFF" alone is not enough, as other formats share it; the type stands at byte
    // 8.
    return OpensAsMp3(head) || (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") ||
           head.mid(4, 4) == "ftyp" || head.startsWith("OggS") ||
           head.startsWith("\x30\x26\xB2\x75\x8E\x66\xCF\x11");
}

} // namespace

bool IsTextbookAudio(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    // All tests below look at these first bytes only, so a large file costs no more than a small
    // one.
    const QByteArray head = file.read(1024);
    // The suffix is taken from the name as FAT stores it, the same one installRow() gives the
    // copy, so the file is judged by what it will be called on the pen.
    const QString suffix =
        QFileInfo(FatName::Stored(QFileInfo(path).fileName())).suffix().toLower();
    if (suffix == QLatin1String("mp3"))
        return OpensAsMp3(head);
    // A suffix outside the list says nothing about the content, so the first bytes must prove it.
    // The listed ones other than mp3 only have to pass the markup test below.
    if (!AudioSuffixes.contains(suffix))
        return OpensAsAudio(head);
    // An error page served as the file: markup after blanks and a byte-order mark.
    QByteArray start = head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head;
    // A byte-order mark, a line break and "<html>" trim down to "<html>" and are refused; an empty
    // file, or one opening with 1024 blanks, is refused as empty.
    start = start.trimmed();
    return !start.isEmpty() && !start.startsWith('<');
}

BookListFetch LoadBookList(HttpClient &http)
{
    WriteDebugLog(QStringLiteral("Download gmp.list"));
    const TextAnswer answer = http.fetchText(OnlineSettings::BookListUrl());
    WriteDebugLog(QStringLiteral("gmp.list = ") + answer.body);
    BookListFetch fetched{{}, {}, answer.status};
    // Anything outside 200 to 299 counts as a failure, redirects included, and leaves `lines`
    // empty with `failure` set.
    if (answer.status == 0)
        fetched.failure = Tr::tr("網路連線錯誤");
    else if (answer.status < 200 || answer.status > 299)
        fetched.failure = Tr::tr("網路連線錯誤（HTTP %1）").arg(answer.status);
    else
        fetched.lines = BookList::Lines(answer.body);
    return fetched;
}

QString TextbookInstall::InstalledText()
{
    return Tr::tr("已安裝");
}

// Only references are kept, so both services must outlive this object.
TextbookInstall::TextbookInstall(Interaction &interaction, HttpClient &http, QObject *parent)
    : QObject(parent)
    , m_interaction(interaction)
    , m_http(http)
{
}

TextbookInstall::Outcome TextbookInstall::run(const QList<Row> &rows)
{
    m_message.clear();
    // Covers every return below. It runs after finish() has returned, so the pens stay locked
    // until then, and also when no pen was ever taken.
    const auto unlock = qScopeGuard([this] { m_penLock.release(); });
    if (rows.isEmpty())
        return finish(Outcome::NothingTicked, Tr::tr("請先勾選要安裝的教材音檔"));
    QStringList failures;
    for (const Row &row : rows) {
        Outcome stop = Outcome::Completed;
        if (!installRow(row, &failures, &stop)) {
            m_interaction.hideDialog();
            return finish(stop, m_message);
        }
    }
    m_interaction.hideDialog();
    if (!failures.isEmpty())
        return finish(Outcome::Incomplete,
                      Tr::tr("以下教材音檔未安裝：\n%1").arg(failures.join(QLatin1Char('\n'))));
    return finish(Outcome::Completed, Tr::tr("教材音檔安裝完成"));
}

// In the loop, `continue` gives up one file, `break` the rest of the row and `return false` the
// whole job. Each false return sets both *stop and m_message, which run() passes to finish().
bool TextbookInstall::installRow(const Row &row, QStringList *failures, Outcome *stop)
{
    const QString title = BookList::Title(row.line);
    const QStringList addresses = BookList::Addresses(row.line);
    if (addresses.isEmpty()) {
        Q_EMIT rowStatusChanged(row.index, Tr::tr("沒有下載位址"));
        *failures << Tr::tr("%1：沒有下載位址").arg(title);
        return true;
    }
    if (!backupFolder.isEmpty())
        PenFiles::MakeFolder(backupFolder + QStringLiteral("/BOOK"), {backupFolder});
    QStringList problems;
    for (const QString &address : addresses) {
        // Looked at before each file, so a copy under way is finished first. A download that was
        // itself cancelled is only a problem of that file.
        if (m_interaction.cancelRequested()) {
            *stop = Outcome::Stopped;
            m_message = Tr::tr("教材音檔安裝已停止");
            return false;
        }
        Q_EMIT rowStatusChanged(row.index, Tr::tr("下載中..."));
        m_interaction.showDialog(Interaction::CancellableDownload,
                                 Tr::tr("教材音檔下載中... ") + title);
        m_interaction.keepAlive();
        const DownloadResult download = m_http.DownloadFile(address);
        m_interaction.keepAlive();
        const QString name = DownloadFileName(QUrl(address));
        if (download.path.isEmpty() || !QFileInfo(download.path).isFile()) {
            WriteDebugLog(QStringLiteral("Textbook download failed: ") + address +
                          QStringLiteral(": ") + download.error);
            // An address that yields no file name is shown whole.
            problems << (download.cancelled ? Tr::tr("已取消下載 %1") : Tr::tr("下載失敗 %1"))
                            .arg(name.isEmpty() ? address : name);
            continue;
        }

        const QString installing = Tr::tr("教材音檔安裝中... ") + title;
        m_interaction.showDialog(Interaction::ProgressMessage, installing);
        // The pens are looked up anew for each file, after its download, so one plugged in between
        // two files gets the later ones.
        const QStringList pens = WaitForPen(m_interaction, findPens);
        if (pens.isEmpty()) {
            // No pen for this row: its remaining files wait for another install.
            problems << Tr::tr("未接上點讀筆，已略過");
            break;
        }
        // Taken again with the current pens for each file and not released in between.
        if (!m_penLock.take(pens, &m_message)) {
            *stop = Outcome::CopyFailed;
            return false;
        }
        m_interaction.showDialog(Interaction::ProgressMessage, installing);
        m_interaction.keepAlive();
        // The name is the address's last segment, already refused by the download
        // when it could leave the folder; on the pen it is what FAT keeps of it.
        const QString fileName = FatName::Stored(QFileInfo(download.path).fileName());
        // The original name is tested here, while the marker test and the copy use the stored one:
        // a name that only becomes the marker's through FAT's changes is caught too.
        if (!FatName::CanStore(QFileInfo(download.path).fileName())) {
            problems << Tr::tr("%1 的檔名無法存到點讀筆").arg(QFileInfo(download.path).fileName());
            continue;
        }
        // The pen's marker is never replaced by a download, and a web page is no audio.
        if (PenFiles::IsProtectedPenFile(QStringLiteral("BOOK/") + fileName)) {
            problems << Tr::tr("%1 是點讀筆的標記檔，不可覆寫").arg(fileName);
            continue;
        }
        if (!IsTextbookAudio(download.path)) {
            WriteDebugLog(QStringLiteral("Textbook file is no audio: ") + address);
            problems << Tr::tr("%1 不是音檔").arg(fileName);
            continue;
        }
        for (const QString &pen : pens) {
            QString error;
            // A pen root must end in "/", since BOOK is appended directly: "E:/" gives
            // "E:/BOOK/a.mp3".
            const QString destination = pen + QStringLiteral("BOOK/") + fileName;
            if (!PenStillAttached(pen))
                error = Tr::tr("無法寫入 %1：找不到點讀筆 %2").arg(destination, pen);
            else if (PenFiles::CopyFileWaiting(download.path, destination, &error, nullptr,
                                               {pen, true, false, false}))
                Q_EMIT fileInstalled(destination);
            // Unlike a failed download, a failed copy ends the job for the remaining pens, files
            // and rows. Pens served earlier keep their copies.
            if (!error.isEmpty()) {
                Q_EMIT rowStatusChanged(row.index, Tr::tr("複製失敗"));
                m_message = Tr::tr("「%1」安裝失敗，已停止安裝。\n%2").arg(title, error);
                *stop = Outcome::CopyFailed;
                return false;
            }
            m_interaction.keepAlive();
        }
    }
    Q_EMIT rowStatusChanged(row.index,
                            problems.isEmpty() ? InstalledText() : problems.join(Tr::tr("、")));
    for (const QString &problem : std::as_const(problems))
        *failures << Tr::tr("%1：%2").arg(title, problem);
    return true;
}

TextbookInstall::Outcome TextbookInstall::finish(Outcome outcome, const QString &message)
{
    // `message` may be m_message itself, passed in by run(); assigning a QString to itself is
    // harmless.
    m_message = message;
    if (outcome != Outcome::Completed)
        WriteDebugLog(QStringLiteral("Textbook install: ") + message);
    // With nothing ticked no job has begun, so no job end is reported, though the message is still
    // shown.
    if (outcome != Outcome::NothingTicked)
        m_interaction.reportJobEnd(JobKind::TextbookInstall,
                                   outcome == Outcome::Completed    ? JobResult::Completed
                                   : outcome == Outcome::Incomplete ? JobResult::Incomplete
                                   : outcome == Outcome::Stopped    ? JobResult::Cancelled
                                                                    : JobResult::Failed,
                                   message);
    m_interaction.ask(Interaction::Information, message);
    return outcome;
}
