#pragma once

#include <QString>

// Where copies of the pens' files are kept, and whether they are kept at all.
struct FolderState
{
    QString DefaultBackupDir;
    QString BackupDir;
    // Mirrors AutoBackupCheckBox so that jobs without the window can read it.
    bool AutoBackup = true;
};
