#pragma once

#include <QObject>
#include <QString>

struct VersionState;
class HttpClient;

// What the update server's manifest announces.
struct LatestVersions
{
    QString DBVer;
    QString FwVer;
    QString FwUrl;
    QString AppVer;
    QString AppUrl;

    bool operator==(const LatestVersions &) const = default;
};

// Reads a manifest over `current`: only the fields its lines name change.
// `downloadPage` becomes the installer address of an "app" entry without one.
// `entries`, when given, receives the number of "db", "fw" and "app" lines.
LatestVersions ReadVersionManifest(const QString &text, LatestVersions current,
                                   const QString &downloadPage, int *entries = nullptr);

LatestVersions LatestVersionsOf(const VersionState &state);
void SetLatestVersions(VersionState &state, const LatestVersions &versions);

// Fetches "/QUPO/vers.txt" from the update server and reads it into the state.
// An unreachable server, or an answer without a single entry, changes nothing
// and returns false.
// `status` receives the HTTP status of the answer, 0 when none came.
bool CheckLatestVersions(VersionState &state, HttpClient &http, int *status = nullptr);

// The manifest read for start-up: `start` returns at once, so the window shows
// while the server is slow or away; `checked` follows when the answer is in and
// the state's fields are updated (`read` false when nothing arrived).
class VersionCheck : public QObject
{
    Q_OBJECT
public:
    VersionCheck(VersionState &state, HttpClient &http, QObject *parent = nullptr);
    void start();

Q_SIGNALS:
    void checked(bool read);

private:
    VersionState &m_versions;
    HttpClient &m_http;
};
