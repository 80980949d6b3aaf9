/*
 * Reads the server's manifest, lines of key=value, into the latest-version fields of VersionState.
 * CheckLatestVersions waits for the answer, while VersionCheck gets it through a callback and
 * reports by signal. Both end in ApplyManifest, which reads over a copy of the current fields and
 * stores it back if an entry was found.
 */
#include "online/VersionManifest.h"

#include "app/VersionState.h"
#include "online/HttpClient.h"
#include "online/OnlineSettings.h"

#include <QRegularExpression>

LatestVersions ReadVersionManifest(const QString &text, LatestVersions current,
                                   const QString &downloadPage, int *entries)
{
    if (entries)
        *entries = 0;
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    // A CR LF pair splits twice, and the empty part between is skipped.
    for (const QString &line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        // Counted before the value is looked at, so "db=" is an entry too. When a key repeats,
        // each line counts and the last one wins.
        if (entries && (key == QLatin1String("db") || key == QLatin1String("fw") ||
                        key == QLatin1String("app")))
            ++*entries;
        if (key == QLatin1String("db")) {
            current.DBVer = value;
        } else if (key == QLatin1String("fw")) {
            if (colon < 0) {
                // No image address: nothing to download, whatever the version.
                current.FwVer = QStringLiteral("000000000");
            } else {
                // Split at the first colon, so later ones stay in the address:
                // "120:srv:8080/a.bin" gives "120" and "srv:8080/a.bin".
                current.FwVer = value.left(colon);
                current.FwUrl = value.mid(colon + 1);
            }
        } else if (key == QLatin1String("app")) {
            if (colon < 0) {
                current.AppVer = value;
                current.AppUrl = downloadPage;
            } else {
                current.AppVer = value.left(colon);
                QString address = value.mid(colon + 1);
                const qsizetype plus = address.indexOf(QLatin1Char('+'));
                // Everything up to the first "+" is dropped: "x+y/z.exe" becomes "y/z.exe".
                if (plus >= 0)
                    address = address.mid(plus + 1);
                current.AppUrl = address;
            }
        }
    }
    return current;
}

LatestVersions LatestVersionsOf(const VersionState &state)
{
    // Filled by position: the order must follow the fields of LatestVersions, and as all are
    // strings the compiler would not notice a swap.
    return {state.LatestDBVer, state.LatestFwVer, state.LatestFwUrl, state.LatestAppVer,
            state.LatestAppUrl};
}

void SetLatestVersions(VersionState &state, const LatestVersions &versions)
{
    state.LatestDBVer = versions.DBVer;
    state.LatestFwVer = versions.FwVer;
    state.LatestFwUrl = versions.FwUrl;
    state.LatestAppVer = versions.AppVer;
    state.LatestAppUrl = versions.AppUrl;
}

namespace {

// A text without a single entry (an error page, a captive portal's greeting) is
// no manifest and announces nothing.
bool ApplyManifest(VersionState &state, const QString &body)
{
    int entries = 0;
    const LatestVersions read = ReadVersionManifest(body.trimmed(), LatestVersionsOf(state),
                                                    OnlineSettings::DownloadPage(), &entries);
    if (entries == 0)
        return false;
    SetLatestVersions(state, read);
    return true;
}

QString ManifestUrl()
{
    return OnlineSettings::ServerUrl(QStringLiteral("/QUPO/vers.txt"));
}

} // namespace

bool CheckLatestVersions(VersionState &state, HttpClient &http, int *status)
{
    const TextAnswer answer = http.fetchText(ManifestUrl());
    if (status)
        *status = answer.status;
    return ApplyManifest(state, answer.body);
}

VersionCheck::VersionCheck(VersionState &state, HttpClient &http, QObject *parent)
    : QObject(parent)
    , m_versions(state)
    , m_http(http)
{
}

void VersionCheck::start()
{
    // Passing `this` as context drops the callback if this object is destroyed first. The state
    // and the client are held by reference and must outlive it.
    m_http.HttpGetAsync(ManifestUrl(), this, [this](const QString &body) {
        Q_EMIT checked(ApplyManifest(m_versions, body));
    });
}
