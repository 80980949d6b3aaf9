#pragma once

#include "app/WorkingFolder.h"
#include "online/ArchiveEntries.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct PagingState;
struct VersionState;
class HttpClient;
class Interaction;

// Whether the announced database version `latest` replaces the kept one, given
// the first line of ver.txt. Anything that is not a whole number on either side
// counts as out of date.
bool IsNewerDatabase(const QString &latest, const QString &kept);

// The label database: the password-protected archive lab.bin and its version
// ver.txt, kept in the settings folder, the catalogue loaded into PagesDB and the
// label files extracted on demand into the working folder's lab folder.
class LabDatabase
{
    Q_DECLARE_TR_FUNCTIONS(LabDatabase)

public:
    struct UpdateResult
    {
        bool downloadTried = false;
        bool downloaded = false; // lab.bin was replaced by a fresh copy
        bool catalogueLoaded = false;
    };

    // `working` must exist already; `settingsFolder` ends in "/".
    LabDatabase(VersionState &versions, PagingState &paging, HttpClient &http,
                Interaction &interaction, const WorkingFolder &working,
                const QString &settingsFolder);

    // Brings lab.bin up to date when the server announces a newer one, when none
    // is kept, or always when `force` is set; then reloads PagesDB from it. A
    // download replaces the kept archive only once it is proved to extract.
    UpdateResult UpdateDB(bool force);

    // Extracts the first label file of each book in `keys` (book numbers without
    // leading zeros) in one pass over the archive; returns each found book's
    // path below the lab folder. Books without a usable label file are left out.
    QMap<QString, QString> ExtractBookLabs(const QStringList &keys);

    QString archivePath() const { return m_settingsFolder + QStringLiteral("lab.bin"); }
    QString versionPath() const { return m_settingsFolder + QStringLiteral("ver.txt"); }
    QString labFolder() const { return m_working.lab(); }

private:
    // Extracts pages.db from `archive` and returns its lines; nothing when the
    // archive does not give it (missing, damaged, wrong password, a pages.db
    // that is no regular file or too large), which the log says. `tooLarge`,
    // when given, receives the user's words for a pages.db refused for its size.
    std::optional<QStringList> readCatalogue(const QString &archive, QString *tooLarge = nullptr);
    bool extractCatalogue();
    bool installDownload(const QString &downloaded);
    // The archive's entries without folders; nothing when it cannot be listed.
    std::optional<QList<ArchiveEntry>> listEntries(const QString &archive);
    // Extracts the entries numbered `indices` into the lab folder, no file
    // larger than `maxBytes`.
    bool extractEntries(const QString &archive, const QList<qint64> &indices, qint64 maxBytes);

    VersionState &m_versions;
    PagingState &m_paging;
    HttpClient &m_http;
    Interaction &m_interaction;
    WorkingFolder m_working;
    QString m_settingsFolder;
};
