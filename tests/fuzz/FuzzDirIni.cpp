// The one line of dir.ini that holds the backup folder and the auto-backup switch.
#include "backup/BackupFolder.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = FuzzInput::Text(data, size);
    const BackupFolder::Choice choice = BackupFolder::ParseDirIniLine(line);
    BackupFolder::AbsoluteFolder(line, QStringLiteral("/home/u"));
    // A saved choice reads back the same; a folder holding "=0" cannot be written.
    if (!choice.dir.contains(QLatin1String("=0"))) {
        const BackupFolder::Choice back =
            BackupFolder::ParseDirIniLine(BackupFolder::DirIniLine(choice.dir, choice.autoBackup));
        FuzzInput::Require(back.dir == choice.dir && back.autoBackup == choice.autoBackup);
    }
    return 0;
}
