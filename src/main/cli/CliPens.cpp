/*
 * Prepares the folders a command works with before its job starts. Pen folders are validated and
 * turned into absolute roots, a later call filters out roots that have gone, and the backup
 * settings are written into FolderState. The backup step takes the pens too, because it must
 * refuse a folder that overlaps one.
 */
#include "main/cli/CliPens.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/FolderState.h"
#include "backup/BackupFolder.h"
#include "pen/PenMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool PenRootsOf(const QStringList &folders, QStringList *roots, QTextStream &err)
{
    // Roots are appended as they pass, so after a false result the list may hold the earlier ones.
    for (const QString &folder : folders) {
        if (!QFileInfo(folder).isDir()) {
            err << QCoreApplication::translate("TransferCommand", "找不到點讀筆資料夾 %1")
                       .arg(folder)
                << Qt::endl;
            return false;
        }
        // Only a pen's volume is written to, never just any folder.
        if (!QFileInfo(QDir(folder).filePath(PenMarker)).isFile()) {
            err << QCoreApplication::translate("TransferCommand",
                                               "%1 不是點讀筆：找不到 BOOK/OPEN.GMP")
                       .arg(folder)
                << Qt::endl;
            return false;
        }
        QString root = QFileInfo(folder).absoluteFilePath();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        *roots << root;
    }
    return true;
}

// Looks at the disk on each call, so a pen unplugged since is left out.
QStringList PresentPens(const QStringList &roots)
{
    QStringList present;
    for (const QString &root : roots) {
        if (QFileInfo(root).isDir())
            present << root;
    }
    return present;
}

bool ApplyBackupChoice(FolderState &folders, const QString &backupOption, bool noBackup,
                       const QStringList &pens, QTextStream &err)
{
    if (!backupOption.isEmpty()) {
        folders.BackupDir = QFileInfo(backupOption).absoluteFilePath();
        // A named folder switches automatic backup on, even when `noBackup` is set.
        folders.AutoBackup = true;
    } else {
        const BackupFolder::Choice choice = SavedBackupChoice();
        folders.BackupDir = choice.dir;
        folders.AutoBackup = choice.autoBackup && !noBackup;
    }
    // `folders` has been changed by now, so it is not to be used after a refusal.
    if (BackupFolder::IsOnOrAroundPen(folders.BackupDir, pens)) {
        err << "qupo-cli: " << BackupFolder::PenFolderRefusal(folders.BackupDir) << Qt::endl;
        return false;
    }
    QDir().mkpath(folders.BackupDir);
    return true;
}
