/*
 * Updates the label database in a temporary workspace and prints how many pages are loaded
 * afterwards. The settings folder is created first and handed to the database together with the
 * state objects it fills.
 */
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/AppFolders.h"
#include "app/PagingState.h"
#include "app/VersionState.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"

#include <QDir>

int RunUpdateDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    bool force = false;
    // Only a lone --force is accepted; repeated or mixed with anything else it is a usage error.
    if (args == QStringList{QStringLiteral("--force")})
        force = true;
    else if (!args.isEmpty())
        return ExitUsage;

    CliWorkspace workspace(err);
    if (!workspace.isValid())
        return 1;
    const QString settings = AppFolders::SettingsFolder();
    QDir().mkpath(settings);
    VersionState versions;
    PagingState paging;
    ConsoleInteraction console(out, err);
    HttpClient http(workspace.folder().download(), &console);
    LabDatabase database(versions, paging, http, console, workspace.folder(), settings);
    const LabDatabase::UpdateResult result = database.UpdateDB(force);
    out << paging.PagesDB.size() << '\n';
    // No download tried is no failure, as long as the catalogue loaded.
    const bool failed = (result.downloadTried && !result.downloaded) || !result.catalogueLoaded;
    return failed ? 1 : 0;
}
