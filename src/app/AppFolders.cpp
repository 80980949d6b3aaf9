/*
 * Works out folder paths from the environment, the user database and Qt's own locations. Nothing
 * is created or checked for existence here.
 */
#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace AppFolders {

QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return QDir::homePath();
}

QString SystemTempFolder()
{
    for (const char *name : {"TMP", "TMPDIR", "TEMP"}) {
        QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            // Trailing slashes go, but a lone one is kept: /var/tmp// becomes /var/tmp, while /
            // stays /.
            while (value.size() > 1 && value.endsWith(QLatin1Char('/')))
                value.chop(1);
            return value;
        }
    }
    return QStringLiteral("/tmp");
}

QString SettingsFolder()
{
    // Ends in a slash, so a file name can be appended directly.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/QUPO/");
}

QString DefaultBackupDir(const QString &home)
{
    return home + QStringLiteral("/Documents/QUPO/QUPOBackup");
}

QString ExecutableFolder()
{
    // applicationDirPath needs the QCoreApplication object to exist already.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

} // namespace AppFolders
