#include "online/LabDatabase.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/PagingState.h"
#include "app/ToolRunner.h"
#include "app/VersionState.h"
#include "online/HttpClient.h"
#include "online/OnlineSettings.h"
#include "online/VersionManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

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
    return *latestNumber > *keptNumber;
}

QStringList MatchingLabEntries(const QStringList &entries, const QString &key)
{
    const QString pattern = QLatin1Char('/') + key + QLatin1Char('_');
    QStringList matches;
    for (const QString &entry : entries) {
        if (entry.contains(pattern))
            matches.append(entry);
    }
    return matches;
}

QList<ArchiveEntry> ArchiveEntries(const QByteArray &lsarJson)
{
    QList<ArchiveEntry> entries;
    const QJsonArray contents =
        QJsonDocument::fromJson(lsarJson).object().value(QStringLiteral("lsarContents")).toArray();
    for (const QJsonValue &value : contents) {
        const QJsonObject entry = value.toObject();
        entries.append({entry.value(QStringLiteral("XADFileName")).toString(),
                        entry.value(QStringLiteral("XADIndex")).toInteger(-1),
                        entry.value(QStringLiteral("XADIsDirectory")).toInt() != 0});
    }
    return entries;
}

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0))) {
        return false;
    }
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QStringList CatalogueLines(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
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
    if (!m_settingsFolder.endsWith(QLatin1Char('/')))
        m_settingsFolder += QLatin1Char('/');
}

LabDatabase::UpdateResult LabDatabase::UpdateDB(bool force)
{
    WriteDebugLog(force ? QStringLiteral("UpdateDB(TRUE)") : QStringLiteral("UpdateDB(FALSE)"));
    CheckLatestVersions(m_versions, m_http);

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
    if (!needed && !QFile::exists(archivePath())) {
        WriteDebugLog(QStringLiteral("UpdateDB not DoDownload AND not FileExists(") +
                      archivePath() + QLatin1Char(')'));
        needed = true;
    }

    UpdateResult result;
    bool notWritable = false;
    if (force || needed) {
        result.downloadTried = true;
        m_interaction.showDialog(Interaction::ProgressMessage, tr("資料下載中..."));
        m_interaction.keepAlive();
        const DownloadResult download =
            m_http.DownloadFile(OnlineSettings::ServerUrl(QStringLiteral("/QUPO/lab.bin")));
        bool complete = !download.path.isEmpty();
        // A 200 may still carry a cut-short or damaged archive: only one that
        // lists and gives its catalogue replaces the kept copy.
        if (complete && !proveArchive(download.path)) {
            WriteDebugLog(QStringLiteral("UpdateDB downloaded lab.bin does not extract"));
            complete = false;
        }
        if (complete) {
            result.downloaded = installDownload(download.path);
            notWritable = !result.downloaded;
        }
        if (!result.downloaded)
            WriteDebugLog(QStringLiteral("UpdateDB lab.bin download failed."));
        m_interaction.hideDialog();
        WriteDebugLog(QStringLiteral("UpdateDB download done"));
    }

    result.catalogueLoaded = extractCatalogue();

    if (force || needed) {
        if (result.downloaded)
            WriteWhole(versionPath(), m_versions.LatestDBVer.toUtf8() + '\n');
        else if (notWritable)
            m_interaction.ask(Interaction::Information,
                              tr("無法寫入資料夾：%1").arg(m_settingsFolder));
        else
            m_interaction.ask(Interaction::Information, tr("網路連線錯誤"));
    }
    return result;
}

bool LabDatabase::proveArchive(const QString &archive)
{
    const ToolResult listing =
        RunTool(QStringLiteral("lsar"), {QStringLiteral("-j"), archive}, &m_interaction);
    if (!listing.started || listing.cancelled || listing.exitCode != 0 ||
        ArchiveEntries(listing.output).isEmpty()) {
        return false;
    }
    return readCatalogue(archive).has_value();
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

bool LabDatabase::runUnar(const QString &archive, const QStringList &options,
                          const QStringList &selection)
{
    QDir().mkpath(labFolder());
    // -D: no extra containing folder, so entry E lands at lab folder + E.
    QStringList arguments{QStringLiteral("-f"),          QStringLiteral("-D"), QStringLiteral("-p"),
                          OnlineSettings::LabPassword(), QStringLiteral("-o"), labFolder()};
    arguments << options << archive << selection;
    const ToolResult run = RunTool(QStringLiteral("unar"), arguments, &m_interaction);
    if (!run.started)
        WriteDebugLog(QStringLiteral("unar not started: ") + run.errorText);
    WriteWhole(m_working.file(QStringLiteral("unar.out")), run.output);
    return run.started && !run.cancelled && run.exitCode == 0;
}

std::optional<QStringList> LabDatabase::readCatalogue(const QString &archive)
{
    const QString catalogue = labFolder() + QStringLiteral("pages.db");
    QFile::remove(catalogue);
    if (!QFile::exists(archive))
        return std::nullopt;
    const bool extracted = runUnar(archive, {}, {QStringLiteral("pages.db")});
    const QFileInfo info(catalogue);
    // unar leaves an empty or partial file behind when the password is wrong or
    // the archive is damaged; that is no catalogue.
    if (!extracted || info.isSymLink() || !info.isFile()) {
        QFile::remove(catalogue);
        return std::nullopt;
    }
    QFile file(catalogue);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = CatalogueLines(file.readAll());
    file.close();
    QFile::remove(catalogue);
    return lines;
}

bool LabDatabase::extractCatalogue()
{
    const std::optional<QStringList> lines = readCatalogue(archivePath());
    if (lines)
        m_paging.PagesDB = *lines;
    return lines.has_value();
}

QString LabDatabase::ExtractBookLab(const QString &key)
{
    const QString listingFile = m_working.file(QStringLiteral("lsar.out"));
    QFile::remove(listingFile);
    if (!QFile::exists(archivePath()))
        return {};
    const ToolResult listing =
        RunTool(QStringLiteral("lsar"), {QStringLiteral("-j"), archivePath()}, &m_interaction);
    if (!listing.started)
        WriteDebugLog(QStringLiteral("lsar not started: ") + listing.errorText);
    QList<ArchiveEntry> entries = ArchiveEntries(listing.output);
    entries.removeIf([](const ArchiveEntry &entry) { return entry.directory; });
    QStringList names;
    for (const ArchiveEntry &entry : std::as_const(entries))
        names.append(entry.name);
    const QStringList matches = MatchingLabEntries(names, key);
    if (!matches.isEmpty())
        WriteWhole(listingFile, (matches.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (matches.isEmpty())
        return {};

    const QString entryName = matches.constFirst();
    if (!IsSafeEntryName(entryName)) {
        WriteDebugLog(QStringLiteral("ExtractBookLab refused entry outside the lab folder: ") +
                      entryName);
        return {};
    }
    const qint64 index = entries.at(names.indexOf(entryName)).index;
    if (index < 0)
        return {};
    const QString target = labFolder() + entryName;
    RemoveLinksOnTheWay(labFolder(), entryName);
    QFile::remove(target);
    // By index, so that unar does not read the name as a wildcard pattern.
    const bool extracted = runUnar(archivePath(), {QStringLiteral("-i")}, {QString::number(index)});
    const QFileInfo info(target);
    if (!extracted || info.isSymLink() || !info.isFile()) {
        QFile::remove(target);
        return {};
    }
    return target;
}
