// qupo-cli app-update: the settings page's application update without the window.
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/Version.h"
#include "app/VersionState.h"
#include "online/AppUpdate.h"
#include "online/HttpClient.h"
#include "online/VersionManifest.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Running the command is the wish to download; nothing is opened or closed
// afterwards, so the closing question is answered no.
class AppUpdateConsole : public ConsoleInteraction
{
public:
    using ConsoleInteraction::ConsoleInteraction;

    Answer ask(DlgKind kind, const QString &message) override
    {
        // Other kinds of question keep the base class's handling and do not advance the count.
        if (kind != OkCancel)
            return ConsoleInteraction::ask(kind, message);
        showDialog(kind, message);
        return m_asked++ == 0 ? Answer::Left : Answer::Right;
    }

private:
    // OkCancel questions answered so far. The first gets Left and later ones Right, so the answers
    // depend on the order in which AppUpdate asks.
    int m_asked = 0;
};

} // namespace

// Takes no arguments or exactly `--folder` and a path; anything else returns ExitUsage. Success
// returns 0 after one tab-separated line starting with "current", "saved" or "page"; failure
// returns 1.
int RunAppUpdate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (args.size() == 2 && args.at(0) == QLatin1String("--folder"))
        folder = QFileInfo(args.at(1)).absoluteFilePath();
    else if (!args.isEmpty())
        return ExitUsage;

    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    AppUpdateConsole console(out, err);
    HttpClient http(workspace.folder().download(), &console);
    VersionState versions;
    int answer = 0;
    // A check that succeeds without naming an application version is also a failure, as there is
    // nothing to compare.
    if (!CheckLatestVersions(versions, http, &answer) || versions.LatestAppVer.isEmpty()) {
        err << "qupo-cli: "
            << QCoreApplication::translate("AppUpdateCommand", "更新伺服器沒有公告新版本")
            << Qt::endl;
        return 1;
    }
    // Whatever is not newer than the running version counts as up to date, which is a success.
    if (!IsNewerVersion(versions.LatestAppVer, ApplicationVersion())) {
        out << "current\t" << ApplicationVersion() << '\n';
        return 0;
    }
    AppUpdate update(versions, console, http);
    update.downloadFolder = folder;
    QString opened;
    // Records the address instead of opening it. The lambda refers to the local `opened`, so it
    // must not be called after this function returns.
    update.open = [&opened](const QUrl &url) { opened = url.toString(); };
    const AppUpdate::Outcome outcome = update.run();
    if (outcome == AppUpdate::Outcome::Saved) {
        out << "saved\t" << update.savedPackage() << '\n';
        return 0;
    }
    if (outcome == AppUpdate::Outcome::OpenedInBrowser) {
        // No browser here: the page to download from is the result.
        out << "page\t" << opened << '\n';
        return 0;
    }
    // The remaining outcomes are failures, and nothing is added to `out` for them here.
    return 1;
}
