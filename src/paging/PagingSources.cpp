// PagingJob's preparation of each book's sources before anything is encoded: the
// data disc's files, the files the user picked, downloaded archives and item lists.
#include "paging/PagingJob.h"

#include "app/AppFolders.h"
#include "app/DeviceState.h"
#include "app/Interaction.h"
#include "app/PagingState.h"
#include "app/ToolRunner.h"
#include "app/WorkingFolder.h"
#include "online/ArchiveEntries.h"
#include "online/HttpClient.h"
#include "paging/PagingRules.h"
#include "pen/PenFiles.h"
#include "transfer/AudioFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>

#include <limits>

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PagingJob)
};

// Where `path` really is, for checking that it stays below `folder`.
bool Inside(const QString &path, const QString &folder)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !real.isEmpty() && !root.isEmpty() && real.startsWith(root + QLatin1Char('/'));
}

// The MP3 files of the first folder an archive unpacked to, found only inside
// it; an error text when there are none or one is no audio.
QString UnpackedMp3s(const QString &unpacked, QStringList *mp3s)
{
    QStringList first = QDir(unpacked).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // What macOS adds beside the book's folder (resource forks, "._" files) is no book.
    first.removeAll(QStringLiteral("__MACOSX"));
    if (first.isEmpty())
        return Tr::tr("無法解開壓縮檔");
    const QString folder = unpacked + first.first();
    const QFileInfo folderInfo(folder);
    if (folderInfo.isDir() && !folderInfo.isSymLink()) {
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral("*.mp3")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &file : files) {
            if (Inside(file.filePath(), unpacked))
                *mp3s << file.filePath();
        }
    }
    if (mp3s->isEmpty())
        return Tr::tr("壓縮檔錯誤");
    // A web page saved under an audio name is no source: it fails, named.
    for (const QString &mp3 : std::as_const(*mp3s)) {
        if (ProbeAudioFile(mp3).sampleRate <= 0)
            return Tr::tr("「%1」不是音檔").arg(QFileInfo(mp3).fileName());
    }
    return {};
}

} // namespace

PagingJob::Outcome PagingJob::prepareDataDisc()
{
    if (discKind() != 2) {
        m_message = Tr::tr("請放入光碟");
        m_interaction.ask(Interaction::Information, m_message);
        return Outcome::Stopped;
    }
    const QString disc = m_devices.CDDir;
    for (int row = 0; row < m_request.books.size(); ++row) {
        const std::optional<QStringList> parts =
            PagingRules::ChooseAlternative(m_sourceFields.at(row), [&disc](const QString &part) {
                return QFileInfo(disc + QLatin1Char('/') + part).isFile();
            });
        if (!parts) {
            m_message = Tr::tr("請放入正確的光碟");
            m_interaction.ask(Interaction::Information, m_message);
            return Outcome::Stopped;
        }
        for (const QString &part : *parts)
            m_sources[row] << disc + QLatin1Char('/') + part;
    }
    return Outcome::Completed;
}

PagingJob::Outcome PagingJob::preparePickedFiles()
{
    for (int row = 0; row < m_request.books.size(); ++row) {
        const Book &book = m_request.books.at(row);
        const QString audio = book.audioFile.trimmed();
        if (audio.isEmpty() || !QFileInfo(audio).isFile() || book.labelFile.trimmed().isEmpty()) {
            m_message = Tr::tr("請填入所有的 Lab 與 mp3 檔案");
            m_interaction.ask(Interaction::Information, m_message);
            return Outcome::Stopped;
        }
        m_sources[row] = {audio};
    }
    return Outcome::Completed;
}

QString PagingJob::archiveProblem(const QString &archive, const QString &title,
                                  const QString &unpacked, QStringList *names)
{
    names->clear();
    ToolResult listing = RunTool(QStringLiteral("lsar"), {QStringLiteral("-j"), archive},
                                 &m_interaction, {0, MaxListingBytes});
    // Names the lister could not place are read as Windows in Taiwan wrote them.
    if (!listing.outputTooLarge && NamesNeedVendorEncoding(listing.output)) {
        *names = {QStringLiteral("-e"), VendorNameEncoding};
        listing =
            RunTool(QStringLiteral("lsar"), *names + QStringList{QStringLiteral("-j"), archive},
                    &m_interaction, {0, MaxListingBytes});
    }
    if (listing.outputTooLarge)
        return Tr::tr("無法解開壓縮檔");
    qint64 total = 0;
    for (const ArchiveEntry &entry : ArchiveEntries(listing.output)) {
        if (!IsSafeEntryName(entry.name))
            return Tr::tr("壓縮檔內有不安全的檔名，已拒絕解開：%1").arg(entry.name);
        if (qAddOverflow(total, qMax<qint64>(entry.size, 0), &total))
            total = std::numeric_limits<qint64>::max();
    }
    return PagingRules::ArchiveSizeProblem(title, total, QStorageInfo(unpacked).bytesAvailable());
}

PagingJob::Outcome PagingJob::prepareArchives()
{
    const QString zipRoot = m_folder.download() + QStringLiteral("zip/");
    QDir(zipRoot).removeRecursively();
    HttpClient http(m_folder.download(), &m_interaction);
    const auto closeDialog = qScopeGuard([this] { m_interaction.hideDialog(); });
    for (int row = 0; row < m_request.books.size(); ++row) {
        if (cancelled())
            return Outcome::Cancelled;
        const QString &address = m_sourceFields.at(row);
        const QString unpacked = zipRoot + QString::number(row) + QLatin1Char('/');
        QDir().mkpath(unpacked);
        m_interaction.showDialog(Interaction::CancellableDownload,
                                 Tr::tr("資料下載中...") + address.section(QLatin1Char('/'), -1));
        m_interaction.keepAlive();
        const DownloadResult download = http.DownloadFile(address);
        m_interaction.keepAlive();
        if (download.cancelled || cancelled()) {
            m_interaction.requestCancel();
            return Outcome::Cancelled;
        }
        if (download.path.isEmpty()) {
            m_interaction.hideDialog();
            // A download that neither arrived nor failed has nothing to build from.
            return failInBox(download.error.isEmpty() ? Tr::tr("檔案存取錯誤") : download.error);
        }
        if (!QFileInfo(download.path).isFile())
            return failInBox(Tr::tr("檔案存取錯誤"));

        // What the listing says it unpacks to is checked before anything is
        // written; no single file may grow past the bound while unpacking either.
        QStringList names;
        const QString refused =
            archiveProblem(download.path, m_request.books.at(row).title, unpacked, &names);
        if (!refused.isEmpty())
            return failInBox(refused);
        const ToolResult unpack =
            RunTool(QStringLiteral("unar"),
                    names + QStringList{QStringLiteral("-f"), QStringLiteral("-D"),
                                        QStringLiteral("-o"), unpacked, download.path},
                    &m_interaction, {PagingRules::MaxUnpackedBytes, 0});
        if (unpack.cancelled || cancelled())
            return Outcome::Cancelled;
        // A damaged or cut-off archive leaves part of a chapter behind: nothing of
        // it is built, however much came out.
        if (!unpack.started || unpack.exitCode != 0) {
            QDir(unpacked).removeRecursively();
            return failInBox(Tr::tr("「%1」的壓縮檔已損壞或不完整，無法解開")
                                 .arg(m_request.books.at(row).title));
        }
        QStringList mp3s;
        if (const QString problem = UnpackedMp3s(unpacked, &mp3s); !problem.isEmpty())
            return failInBox(problem);
        mp3s.sort();
        m_sources[row] = mp3s;
    }
    return Outcome::Completed;
}

PagingJob::Outcome PagingJob::prepareFileLists()
{
    QDir(m_folder.download() + QStringLiteral("rows")).removeRecursively();
    HttpClient http(m_folder.download(), &m_interaction);
    // The run's failure is kept here: no dialog answer may clear it.
    bool failed = false;
    for (int row = 0; row < m_request.books.size(); ++row) {
        bool local = false;
        const QStringList items = PagingRules::SourceItems(m_sourceFields.at(row), &local);
        for (int item = 0; item < items.size(); ++item) {
            if (cancelled())
                return Outcome::Cancelled;
            QString error;
            if (prepareItem(row, items, item, local, http, &error))
                continue;
            m_interaction.hideDialog();
            if (cancelled()) {
                m_interaction.requestCancel();
                return Outcome::Cancelled;
            }
            failed = true;
            m_message = error.isEmpty() ? Tr::tr("檔案存取錯誤") : error;
            m_interaction.messageBox(m_message);
            break;
        }
    }
    m_interaction.hideDialog();
    return failed ? Outcome::Failed : Outcome::Completed;
}

// An item of a file-list book from the source folder, asked for until it holds
// the file; copied into the item's own download folder.
bool PagingJob::copyLocalItem(int row, const QStringList &items, const QString &name,
                              const QString &target, QString *error)
{
    if (!IsSafeEntryName(name)) {
        *error = Tr::tr("檔名不安全，已拒絕：%1").arg(name);
        return false;
    }
    for (;;) {
        const QFileInfo item(m_paging.SelDirFolder + QLatin1Char('/') + name);
        // Found, but nothing to read as a file: say which, rather than ask again.
        if (item.isSymLink()) {
            *error = Tr::tr("「%1」是連結，不是一般檔案").arg(item.filePath());
            return false;
        }
        if (item.isFile())
            break;
        if (item.exists()) {
            *error = Tr::tr("「%1」不是一般檔案").arg(item.filePath());
            return false;
        }
        // One dialog at a time: the reading or download notice makes way.
        m_interaction.hideDialog();
        if (!m_interaction.askSourceFolder(m_request.books.at(row).title, items,
                                           &m_paging.SelDirFolder))
            return false;
        while (m_paging.SelDirFolder.endsWith(QLatin1Char('/')) && m_paging.SelDirFolder.size() > 1)
            m_paging.SelDirFolder.chop(1);
    }
    const QString source = m_paging.SelDirFolder + QLatin1Char('/') + name;
    m_interaction.showDialog(Interaction::ProgressMessage,
                             Tr::tr("資料讀取中...") + QFileInfo(source).fileName());
    m_interaction.keepAlive();
    const QString copy = target + name;
    QDir().mkpath(QFileInfo(copy).path());
    QFile::remove(copy);
    // Opened as a regular file only: one swapped for a FIFO meanwhile is refused.
    if (!PenFiles::CopyFile(source, copy, error))
        return false;
    m_sources[row] << copy;
    return true;
}

bool PagingJob::prepareItem(int row, const QStringList &items, int item, bool local,
                            HttpClient &http, QString *error)
{
    const QString &name = items.at(item);
    const QString target = PagingRules::ItemFolder(m_folder.download(), row, item);
    if (local)
        return copyLocalItem(row, items, name, target, error);

    const Book &book = m_request.books.at(row);
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_interaction.showDialog(Interaction::CancellableDownload,
                                 book.title + Tr::tr(" 擷取中..."));
        m_interaction.keepAlive();
        if (cancelled())
            return false;
        const DownloadResult download = http.DownloadFile(name);
        m_interaction.keepAlive();
        if (!download.path.isEmpty()) {
            if (!QFileInfo(download.path).isFile())
                return false;
            // Downloads arrive under the address's last segment; each item moves
            // to a folder of its own so that equal names never meet.
            const QString kept = target + QFileInfo(download.path).fileName();
            QDir().mkpath(target);
            QFile::remove(kept);
            if (!QFile::rename(download.path, kept))
                return false;
            if (ProbeAudioFile(kept).sampleRate <= 0) {
                *error = Tr::tr("「%1」不是音檔").arg(QFileInfo(kept).fileName());
                return false;
            }
            m_sources[row] << kept;
            return true;
        }
        if (download.cancelled) {
            m_interaction.requestCancel();
            return false;
        }
        if (!download.error.isEmpty()) {
            *error = download.error;
            return false;
        }
    }
    return false;
}
