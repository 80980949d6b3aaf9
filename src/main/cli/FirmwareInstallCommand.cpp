// qupo-cli firmware --install: the settings page's firmware update without the window.
#include "main/cli/CliCommand.h"
#include "main/cli/CliPens.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/DeviceState.h"
#include "app/VersionState.h"
#include "device/PenDetection.h"
#include "device/PenOnUsb.h"
#include "online/FirmwareUpdate.h"
#include "online/HttpClient.h"
#include "online/VersionManifest.h"

namespace {

// The charge question is answered by --charged alone: an update on a weak
// battery leaves a pen that no longer starts.
class FirmwareConsole : public ConsoleInteraction
{
public:
    FirmwareConsole(bool charged, QTextStream &out, QTextStream &err)
        : ConsoleInteraction(out, err)
        , m_charged(charged)
    {
    }

    Answer ask(DlgKind kind, const QString &message) override
    {
        // With --charged the dialog is still shown, so the question stays visible in the output.
        // Other kinds of question, and this one without --charged, go to the base class.
        if (kind == YesNoWithNote && m_charged) {
            showDialog(kind, message);
            return Answer::Left;
        }
        return ConsoleInteraction::ask(kind, message);
    }

private:
    bool m_charged;
};

} // namespace

int RunFirmwareInstall(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList folders;
    bool charged = false;
    // A --pen in last place has no value left and falls through to the usage error; otherwise ++i
    // consumes the folder so that it isn't read as an option.
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--charged"))
            charged = true;
        else if (args.at(i) == QLatin1String("--pen") && i + 1 < args.size())
            folders << args.at(++i);
        else
            return ExitUsage;
    }
    QStringList roots;
    if (!PenRootsOf(folders, &roots, err))
        return 1;

    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    FirmwareConsole console(charged, out, err);
    HttpClient http(workspace.folder().download(), &console);
    VersionState versions;
    int answer = 0;
    CheckLatestVersions(versions, http, &answer);
    FirmwareUpdate update(versions, console, http);
    // Held until the function returns, so it spans update.run() and each pen search made in it.
    const UsbLibraryScope usb;
    // Looks for pens anew at each call. Folders named with --pen take the place of USB detection
    // entirely. `roots` is captured by reference, which holds because run() is called before this
    // function ends.
    update.findPens = [&roots] {
        if (!roots.isEmpty())
            return PresentPens(roots);
        DeviceState devices;
        DetectPen(devices, false);
        return devices.QupoPath;
    };
    const FirmwareUpdate::Outcome outcome = update.run();
    for (const QString &pen : update.updatedPens())
        out << "updated\t" << pen << '\n';
    for (const QString &pen : update.failedPens())
        out << "failed\t" << pen << '\n';
    // With two pens, one updated and one failed, the outcome alone isn't enough and the status is
    // 1. Nothing to update counts as success.
    const bool done =
        (outcome == FirmwareUpdate::Outcome::Updated && update.failedPens().isEmpty()) ||
        outcome == FirmwareUpdate::Outcome::UpToDate;
    return done ? 0 : 1;
}
