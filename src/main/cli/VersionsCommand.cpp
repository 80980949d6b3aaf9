/*
 * Asks the update server for the latest versions and prints them as name=value lines. Problems go
 * to the error stream and set the exit code.
 */
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/VersionState.h"
#include "online/HttpClient.h"
#include "online/OnlineSettings.h"
#include "online/VersionManifest.h"

int RunVersions(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty())
        return ExitUsage;
    int status = 0;
    {
        CliWorkspace workspace(err);
        if (!workspace.isValid())
            return 1;
        VersionState state;
        HttpClient http(workspace.folder().download(), nullptr);
        int answer = 0;
        const bool read = CheckLatestVersions(state, http, &answer);
        // The order decides which message appears: no server set, then an HTTP status other than
        // 200, then a manifest that couldn't be read. A status of 0, the initial value, passes the
        // second test and is left to the third.
        if (OnlineSettings::ServerBase().isEmpty()) {
            err << "qupo-cli: no update server is set\n";
            status = 1;
        } else if (answer != 200 && answer != 0) {
            // An error page is no manifest, whatever text it carries.
            err << "qupo-cli: the update server answered " << answer << " for "
                << OnlineSettings::ServerUrl(QStringLiteral("/QUPO/vers.txt")) << '\n';
            status = 1;
        } else if (!read) {
            err << "qupo-cli: no version manifest from " << OnlineSettings::ServerBase() << '\n';
            status = 1;
        }
        // Printed after an error too, so scripts find the same five names and must look at the
        // exit code.
        out << "LatestDBVer=" << state.LatestDBVer << '\n'
            << "LatestFwVer=" << state.LatestFwVer << '\n'
            << "LatestFwUrl=" << state.LatestFwUrl << '\n'
            << "LatestAppVer=" << state.LatestAppVer << '\n'
            << "LatestAppUrl=" << state.LatestAppUrl << '\n';
    }
    return status;
}
