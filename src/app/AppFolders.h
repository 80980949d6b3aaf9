#pragma once

#include <QString>

// The folders of one run. Paths are absolute and end in "/" where noted.
namespace AppFolders {

// HOME, or the user's home from the password database when HOME is empty.
QString HomeFolder();

// TMP, else TMPDIR, else TEMP, else "/tmp"; without a trailing "/".
QString SystemTempFolder();

// The user's data folder followed by "/QUPO/".
QString SettingsFolder();

// home + "/Documents/QUPO/QUPOBackup".
QString DefaultBackupDir(const QString &home);

// The folder of the running executable, ending in "/".
QString ExecutableFolder();

} // namespace AppFolders
