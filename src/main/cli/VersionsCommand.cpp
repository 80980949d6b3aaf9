#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/AppState.h"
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
        AppState state;
        HttpClient http(workspace.folder().download(), nullptr);
        if (!CheckLatestVersions(state, http)) {
            err << "qupo-cli: no version manifest from " << OnlineSettings::ServerBase() << '\n';
            status = 1;
        }
        out << "LatestDBVer=" << state.LatestDBVer << '\n'
            << "LatestFwVer=" << state.LatestFwVer << '\n'
            << "LatestFwUrl=" << state.LatestFwUrl << '\n'
            << "LatestAppVer=" << state.LatestAppVer << '\n'
            << "LatestAppUrl=" << state.LatestAppUrl << '\n';
    }
    return status;
}
