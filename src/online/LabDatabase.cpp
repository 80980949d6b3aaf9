/*
 * Keeps a local copy of the label archive current and takes files out of it on demand. UpdateDB
 * compares versions, downloads when needed, proves the download by reading pages.db from it, and
 * only then replaces the kept archive and writes ver.txt. ExtractBookLabs works on the kept
 * archive later, so it depends on an earlier update having installed one. Both get names, sizes
 * and indices from lsar before unar unpacks by index, and both unpack into the same lab folder.
 */
#include "online/LabDatabase.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/PagingState.h"
#include "app/ToolRunner.h"
#include "app/VersionState.h"
#include "online/CatalogueFile.h"
#include "online/HttpClient.h"
#include "online/OnlineSettings.h"
#include "online/VersionManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// A label file holds a few words per code; anything this large is none.
constexpr qint64 MaxLabelBytes = 16 << 20;

// Blanks around the number are accepted, so " 105 " gives 105. An empty text, "1.05" or a number
// beyond 64 bits gives nothing.
std::optional<qint64> WholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool WriteWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The write's result needs no check: QSaveFile remembers a failed write and commit() then
    // returns false, leaving an existing file at `path` as it was.
    file.write(data);
    return file.commit();
}

// Removes links planted below `folder` on the way to `relative`, so that an
// extraction cannot be steered out of the folder by an earlier entry.
void RemoveLinksOnTheWay(const QString &folder, const QString &relative)
{
    QString path = folder;
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // `folder` must end in "/", as the first part is appended directly. For "a/b.lab" the loop
        // tests folder + "a", then folder + "a/b.lab", so the last part is checked too.
        path += parts.at(i);
        if (QFileInfo(path).isSymLink())
            QFile::remove(path);
        path += QLatin1Char('/');
    }
}

} // namespace

bool IsNewerDatabase(const QString &latest, const QString &kept)
{
    const std::optional<qint64> latestNumber = WholeNumber(latest);
    const std::optional<qint64> keptNumber = WholeNumber(kept);
    if (!latestNumber || !keptNumber)
        return true;
    // Compared as numbers, because as text "999" would beat "1000". Equal versions are not newer,
    // so an unchanged announcement causes no download.
    return *latestNumber > *keptNumber;
}

LabDatabase::LabDatabase(VersionState &versions, PagingState &paging, HttpClient &http,
                         Interaction &interaction, const WorkingFolder &working,
                         const QString &settingsFolder)
    : m_versions(versions)
    , m_paging(paging)
    , m_http(http)
    , m_interaction(interaction)
    , m_working(working)
    , m_settingsFolder(settingsFolder)
{
    // archivePath() and versionPath() append bare file names, so without the slash they would name
    // files beside the folder.
    if (!m_settingsFolder.endsWith(QLatin1Char('/')))
        m_settingsFolder += QLatin1Char('/');
}

LabDatabase::UpdateResult LabDatabase::UpdateDB(bool force)
{
    WriteDebugLog(force ? QStringLiteral("UpdateDB(TRUE)") : QStringLiteral("UpdateDB(FALSE)"));
    // The return value is not needed: without a usable answer LatestDBVer keeps its earlier value,
    // and the decision below works with that.
    CheckLatestVersions(m_versions, m_http);

    // Stays true when no version is known or ver.txt is missing, so both cases lead to a download
    // attempt.
    bool needed = true;
    if (!m_versions.LatestDBVer.isEmpty() && QFile::exists(versionPath())) {
        QFile file(versionPath());
        QString kept;
        const bool opened = file.open(QIODevice::ReadOnly);
        if (opened)
            kept = QString::fromUtf8(file.readLine())
                       .remove(QLatin1Char('\r'))
                       .remove(QLatin1Char('\n'));
        WriteDebugLog(QStringLiteral("UpdateDB LatestDBVer = ") + m_versions.LatestDBVer +
                      QStringLiteral(", OldDBVer = ") + kept);
        needed = !opened || IsNewerDatabase(m_versions.LatestDBVer, kept);
    }
    // A current ver.txt is worth nothing without the archive it describes, so a missing lab.bin
    // overrides the version comparison.
    if (!needed && !QFile::exists(archivePath())) {
        WriteDebugLog(QStringLiteral("UpdateDB not DoDownload AND not FileExists(") +
                      archivePath() + QLatin1Char(')'));
        needed = true;
    }

    UpdateResult result;
    bool notWritable = false;
    // Why the download was turned away for its size or rate, not for the network.
    QString refused;
    std::optional<QStringList> fresh;
    if (force || needed) {
        result.downloadTried = true;
        m_interaction.showDialog(Interaction::ProgressMessage, tr("資料下載中..."));
        m_interaction.keepAlive();
        const DownloadResult download =
            m_http.DownloadFile(OnlineSettings::ServerUrl(QStringLiteral("/QUPO/lab.bin")));
        // A 200 may still carry a cut-short or damaged archive: only one that
        // gives its catalogue replaces the kept copy, and that catalogue is loaded.
        refused = download.givenUp;
        if (!download.path.isEmpty()) {
            fresh = readCatalogue(download.path, &refused);
            if (!fresh)
                WriteDebugLog(QStringLiteral("UpdateDB downloaded lab.bin does not extract"));
        }
        // A failed copy is remembered apart from a failed download, because the user is then told
        // about the folder and not the network.
        if (fresh) {
            result.downloaded = installDownload(download.path);
            notWritable = !result.downloaded;
        }
        if (!result.downloaded)
            WriteDebugLog(QStringLiteral("UpdateDB lab.bin download failed."));
        m_interaction.hideDialog();
        WriteDebugLog(QStringLiteral("UpdateDB download done"));
    }

    // `fresh` holds a value here, since `downloaded` is set only after it was read. If installing
    // failed, the catalogue comes from the kept archive instead, so that PagesDB matches the
    // archive ExtractBookLabs will read.
    if (result.downloaded) {
        m_paging.PagesDB = *fresh;
        result.catalogueLoaded = true;
    } else {
        result.catalogueLoaded = extractCatalogue();
    }

    // ver.txt is written last: were it written before the archive was replaced, a failure in
    // between would mark the old archive as current. An empty LatestDBVer leaves a blank line,
    // which counts as out of date at the next update.
    if (force || needed) {
        if (result.downloaded)
            WriteWhole(versionPath(), m_versions.LatestDBVer.toUtf8() + '\n');
        else if (notWritable)
            m_interaction.ask(Interaction::Information,
                              tr("無法寫入資料夾：%1").arg(m_settingsFolder));
        else if (!refused.isEmpty())
            m_interaction.ask(Interaction::Information, tr("無法更新資料庫：%1").arg(refused));
        else
            m_interaction.ask(Interaction::Information, tr("網路連線錯誤"));
    }
    return result;
}

bool LabDatabase::installDownload(const QString &downloaded)
{
    QFile source(downloaded);
    if (downloaded.isEmpty() || !source.open(QIODevice::ReadOnly))
        return false;
    QDir().mkpath(m_settingsFolder);
    // Written under a temporary name and renamed, so a failed copy keeps the old archive.
    QSaveFile target(archivePath());
    if (!target.open(QIODevice::WriteOnly)) {
        WriteDebugLog(QStringLiteral("UpdateDB cannot write ") + archivePath() +
                      QStringLiteral(": ") + target.errorString());
        return false;
    }
    // Copied in blocks of 1 MiB, so memory use does not grow with the archive. An empty block
    // before the end means a read error. cancelWriting() makes the commit() below fail, so read
    // and write errors share one way out.
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || target.write(block) != block.size()) {
            target.cancelWriting();
            break;
        }
    }
    if (!target.commit()) {
        WriteDebugLog(QStringLiteral("UpdateDB cannot write ") + archivePath() +
                      QStringLiteral(": ") + target.errorString());
        return false;
    }
    WriteDebugLog(QStringLiteral("UpdateDB Copy ") + downloaded + QStringLiteral(" to ") +
                  archivePath());
    return true;
}

std::optional<QList<ArchiveEntry>> LabDatabase::listEntries(const QString &archive)
{
    const ToolResult listing = RunTool(QStringLiteral("lsar"), {QStringLiteral("-j"), archive},
                                       &m_interaction, {0, MaxListingBytes});
    if (!listing.started)
        WriteDebugLog(QStringLiteral("lsar not started: ") + listing.errorText);
    if (listing.outputTooLarge)
        WriteDebugLog(QStringLiteral("lsar: the listing of %1 is over %2 bytes")
                          .arg(archive)
                          .arg(MaxListingBytes));
    if (!listing.started || listing.cancelled || listing.outputTooLarge || listing.exitCode != 0)
        return std::nullopt;
    // Dropping the folders shifts positions in the list, so an entry is named to unar by its
    // `index` field and not by its place here.
    QList<ArchiveEntry> entries = ArchiveEntries(listing.output);
    entries.removeIf([](const ArchiveEntry &entry) { return entry.directory; });
    return entries;
}

// `indices` must not be empty, because unar without a selection unpacks the whole archive. True
// means that unar reported success; the callers still check the unpacked files themselves.
bool LabDatabase::extractEntries(const QString &archive, const QList<qint64> &indices,
                                 qint64 maxBytes)
{
    QDir().mkpath(labFolder());
    // -D: no extra containing folder, so entry E lands at lab folder + E. By
    // index, so that unar does not read a name as a wildcard pattern.
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("-D"),
                          QStringLiteral("-p"), OnlineSettings::LabPassword(),
                          QStringLiteral("-o"), labFolder(),
                          QStringLiteral("-i"), archive};
    for (qint64 index : indices)
        arguments << QString::number(index);
    const ToolResult run =
        RunTool(QStringLiteral("unar"), arguments, &m_interaction, {maxBytes, 0});
    if (!run.started)
        WriteDebugLog(QStringLiteral("unar not started: ") + run.errorText);
    // Written after failed runs too, and replaced by each run, so the file shows the last one.
    WriteWhole(m_working.file(QStringLiteral("unar.out")), run.output);
    return run.started && !run.cancelled && run.exitCode == 0;
}

std::optional<QStringList> LabDatabase::readCatalogue(const QString &archive, QString *tooLarge)
{
    const QString catalogue = labFolder() + QStringLiteral("pages.db");
    // Removed first, so that a pages.db left by an earlier run cannot pass for the content of this
    // archive.
    QFile::remove(catalogue);
    if (!QFile::exists(archive))
        return std::nullopt;
    const std::optional<QList<ArchiveEntry>> entries = listEntries(archive);
    if (!entries)
        return std::nullopt;
    // The whole entry name must match: a pages.db inside a folder of the archive is not taken.
    const auto entry = std::find_if(entries->begin(), entries->end(), [](const ArchiveEntry &e) {
        return e.name == QLatin1String("pages.db");
    });
    if (entry == entries->end())
        return std::nullopt;
    // The listing tells what the entry unpacks to before anything is written.
    if (entry->special) {
        WriteDebugLog(QStringLiteral("UpdateDB pages.db in %1 is not a regular file").arg(archive));
        return std::nullopt;
    }
    if (entry->size > CatalogueFile::MaxBytes) {
        WriteDebugLog(QStringLiteral("UpdateDB pages.db in %1 unpacks to %2 bytes, over %3")
                          .arg(archive)
                          .arg(entry->size)
                          .arg(CatalogueFile::MaxBytes));
        // Shifting by 20 gives whole MB rounded down: 5767168 bytes, which is 5.5 MB, shows as 5.
        if (tooLarge) {
            *tooLarge = tr("pages.db 解開後有 %1 MB，超過 %2 MB")
                            .arg(entry->size >> 20)
                            .arg(CatalogueFile::MaxBytes >> 20);
        }
        return std::nullopt;
    }
    // The limit is handed on as well, so the bound does not rest on the size in the listing alone.
    const bool extracted = extractEntries(archive, {entry->index}, CatalogueFile::MaxBytes);
    // unar leaves an empty or partial file behind when the password is wrong or
    // the archive is damaged; that is no catalogue.
    QString error;
    std::optional<QStringList> lines;
    if (extracted)
        lines = CatalogueFile::Read(catalogue, &error);
    // The lines are in memory by now, so the unpacked file goes whether or not it could be read.
    QFile::remove(catalogue);
    // A special entry some formats do not mark (a FIFO in a tar) unpacks empty:
    // a catalogue without a line is none.
    if (lines && lines->isEmpty()) {
        error = QStringLiteral("pages.db in %1 holds no line").arg(archive);
        lines.reset();
    }
    if (extracted && !lines)
        WriteDebugLog(QStringLiteral("UpdateDB pages.db refused: ") + error);
    return lines;
}

// When the kept archive gives no catalogue, PagesDB keeps what it held before.
bool LabDatabase::extractCatalogue()
{
    const std::optional<QStringList> lines = readCatalogue(archivePath());
    if (lines)
        m_paging.PagesDB = *lines;
    return lines.has_value();
}

// Works in three steps: choose one entry per book and clear its place, unpack the chosen entries
// together, then return the books whose file is really there. A listing that fails is treated as
// an empty one and gives an empty map.
QMap<QString, QString> LabDatabase::ExtractBookLabs(const QStringList &keys)
{
    const QString listingFile = m_working.file(QStringLiteral("lsar.out"));
    QFile::remove(listingFile);
    if (!QFile::exists(archivePath()))
        return {};
    const QList<ArchiveEntry> entries = listEntries(archivePath()).value_or(QList<ArchiveEntry>());
    // `names` runs parallel to `entries`, so a position found in one is valid in the other.
    QStringList names;
    for (const ArchiveEntry &entry : entries)
        names.append(entry.name);

    QMap<QString, QString> targets; // book number -> where its label file lands
    QList<qint64> indices;
    QStringList listed;
    for (const QString &key : keys) {
        const QStringList matches = MatchingLabEntries(names, key);
        // A book number given twice is handled once.
        if (matches.isEmpty() || targets.contains(key))
            continue;
        listed << matches;
        const QString entryName = matches.constFirst();
        const ArchiveEntry &entry = entries.at(names.indexOf(entryName));
        // The first match alone is considered: when it is refused, the book is left out even if it
        // has further matches.
        if (!IsSafeEntryName(entryName) || entry.special || entry.size > MaxLabelBytes ||
            entry.index < 0) {
            WriteDebugLog(QStringLiteral("ExtractBookLab refused entry: ") + entryName);
            continue;
        }
        const QString target = labFolder() + entryName;
        // Links go before the old file does; otherwise the removal below could follow a linked
        // folder and delete a file outside the lab folder.
        RemoveLinksOnTheWay(labFolder(), entryName);
        QFile::remove(target);
        targets.insert(key, target);
        // Two books may lead to the same entry. Its index is then passed once, while both keys
        // keep their target.
        if (!indices.contains(entry.index))
            indices << entry.index;
    }
    // Holds every match of the books handled, including entries that were refused above.
    if (!listed.isEmpty())
        WriteWhole(listingFile, (listed.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (indices.isEmpty())
        return {};
    // All at once; when one damaged entry fails the run, each is tried alone.
    if (!extractEntries(archivePath(), indices, MaxLabelBytes)) {
        // Clears what the failed run unpacked before the single runs start. With three entries
        // this makes four runs of unar in all.
        for (const QString &target : std::as_const(targets))
            QFile::remove(target);
        for (qint64 index : std::as_const(indices))
            extractEntries(archivePath(), {index}, MaxLabelBytes);
    }
    QMap<QString, QString> found;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        const QFileInfo info(it.value());
        // isFile() follows links, so a link to a regular file would pass without the first test.
        // Removing such a path deletes the link and not what it points to.
        if (!info.isSymLink() && info.isFile())
            found.insert(it.key(), it.value());
        else
            QFile::remove(it.value());
    }
    return found;
}
