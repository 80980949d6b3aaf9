#include "app/LastFolder.h"

#include "app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {
const QString Key = QStringLiteral("dialogs/lastFolder");
}

QString FileDialogStartFolder()
{
    return FirstExistingFolder({ReadSetting(Key, nullptr),
                                QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
                                QDir::homePath()});
}

void RememberFileDialogFolder(const QString &pickedFile)
{
    const QString folder = QFileInfo(pickedFile).absolutePath();
    if (!pickedFile.isEmpty() && folder != ReadSetting(Key, nullptr))
        WriteSetting(Key, folder);
}

QString FirstExistingFolder(const QStringList &candidates)
{
    for (const QString &folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}
