#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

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
            while (value.size() > 1 && value.endsWith(QLatin1Char('/')))
                value.chop(1);
            return value;
        }
    }
    return QStringLiteral("/tmp");
}

QString SettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/QUPO/");
}

QString DefaultBackupDir(const QString &home)
{
    return home + QStringLiteral("/Documents/QUPO/QUPOBackup");
}

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

} // namespace AppFolders

bool WorkingFolder::create(const QString &parent, QString *error)
{
    // Created by mkdtemp: a fresh name, readable by its owner only (0700).
    m_root.clear();
    QTemporaryDir dir(parent + QStringLiteral("/qupo-XXXXXX"));
    if (!dir.isValid()) {
        if (error)
            *error = QCoreApplication::translate("WorkingFolder",
                                                 "無法在暫存資料夾 %1 建立工作資料夾：%2")
                         .arg(parent, dir.errorString());
        return false;
    }
    dir.setAutoRemove(false);
    m_root = dir.path() + QLatin1Char('/');
    for (const char *sub : {"tracks", "download", "db"}) {
        if (!QDir().mkpath(m_root + QLatin1String(sub))) {
            if (error)
                *error = QCoreApplication::translate("WorkingFolder", "無法建立資料夾 %1")
                             .arg(m_root + QLatin1String(sub));
            remove();
            return false;
        }
    }
    return true;
}

void WorkingFolder::remove()
{
    if (m_root.isEmpty())
        return;
    QDir(m_root).removeRecursively();
    m_root.clear();
}
