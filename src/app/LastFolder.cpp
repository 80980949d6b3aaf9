/*
 * Remembers the folder last used in a file dialog and offers it as the next start folder. The
 * stored value goes first, then the music folder, then home, and the first that still exists wins.
 * While SettingsFileProblem reports something, the settings file is neither read nor written here.
 */
#include "app/LastFolder.h"

#include "app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {
// Kept in qupo.ini beside the settings; no environment variable overrides it.
const QString Key = QStringLiteral("dialogs/lastFolder");

QString Remembered()
{
    if (!SettingsFileProblem().isEmpty())
        return {};
    return QSettings(SettingsFile(), QSettings::IniFormat).value(Key).toString();
}
} // namespace

QString FileDialogStartFolder()
{
    return FirstExistingFolder({Remembered(),
                                QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
                                QDir::homePath()});
}

void RememberFileDialogFolder(const QString &pickedFile)
{
    if (!pickedFile.isEmpty())
        RememberPickedFolder(QFileInfo(pickedFile).absolutePath());
}

void RememberPickedFolder(const QString &folder)
{
    // Made absolute and cleaned before comparing, so "/a/b/" and "/a/b" count as the same folder
    // and cause no second write.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!folder.isEmpty() && path != Remembered() && SettingsFileProblem().isEmpty())
        QSettings(SettingsFile(), QSettings::IniFormat).setValue(Key, path);
}

QString FirstExistingFolder(const QStringList &candidates)
{
    for (const QString &folder : candidates) {
        // A remembered folder may have been deleted or unmounted since, so it is checked again on
        // each call.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}
