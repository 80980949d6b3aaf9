#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

struct VersionState;
class HttpClient;
class Interaction;

// Whether the announced application address is an installer package (".pkg"
// or ".deb", in any case) that is downloaded, rather than a page for the browser.
bool IsInstallerPackage(const QString &address);

// A name in `folder` (ending in "/") for `fileName` that no file has yet:
// the name itself, else "name (2).ext", "name (3).ext", ...
QString UnusedFileName(const QString &folder, const QString &fileName);

// The application update of the settings page. Downloaded code is never run by
// this program: a package is saved to the user's download folder, which is then
// opened for the user to install it; any other address opens in the browser.
class AppUpdate : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        NotWanted,
        OpenedInBrowser,
        NotOpened, // the address is no web address; told so
        DownloadFailed,
        Saved, // the package is in the download folder
        SaveFailed,
    };

    AppUpdate(const VersionState &versions, Interaction &interaction, HttpClient &http,
              QObject *parent = nullptr);

    // Where the package is saved ("/" at the end).
    QString downloadFolder;
    // Hands an address or folder to the desktop.
    std::function<void(const QUrl &)> open;

    Outcome run();
    QString savedPackage() const { return m_saved; }

Q_SIGNALS:
    // The user chose to close the program now.
    void closeRequested();

private:
    const VersionState &m_versions;
    Interaction &m_interaction;
    HttpClient &m_http;
    QString m_saved;
};
