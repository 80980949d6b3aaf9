/*
 * Looks a setting up by precedence and keeps QSettings away from a qupo.ini that is not a regular
 * file. Reading and writing both ask SettingsFileUsable() on each call, so a file replaced during
 * the run is judged afresh.
 */
#include "app/Settings.h"

#include "app/AppFolders.h"
#include "app/BoundedRead.h"
#include "app/DebugLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
QString g_file;
}

void SetSettingsFile(const QString &path)
{
    g_file = path;
}

// An empty g_file means the default place, so SetSettingsFile({}) undoes an override.
QString SettingsFile()
{
    return g_file.isEmpty() ? AppFolders::SettingsFolder() + QStringLiteral("qupo.ini") : g_file;
}

QString SettingsFileProblem()
{
    const QString path = SettingsFile();
    const QFileInfo info(path);
    // A dangling link does not "exist" but is still a link: it goes on to the check instead of
    // passing as a missing file.
    if (!info.exists() && !info.isSymLink())
        return {};
    QFile file;
    QString error;
    return OpenRegularFile(file, path, &error, false) ? QString() : error;
}

namespace {
// QSettings opens the file itself, blocking on a FIFO: it is given only a regular file.
bool SettingsFileUsable()
{
    const QString problem = SettingsFileProblem();
    if (!problem.isEmpty())
        WriteDebugLog(QStringLiteral("qupo.ini not used: ") + problem);
    return problem.isEmpty();
}
} // namespace

QString ReadSetting(const SettingKey &setting)
{
    // A variable that is set but empty counts too and hides the value in qupo.ini.
    if (qEnvironmentVariableIsSet(setting.envName))
        return qEnvironmentVariable(setting.envName);
    if (!SettingsFileUsable())
        return QString::fromUtf8(setting.fallback);
    const QSettings ini(SettingsFile(), QSettings::IniFormat);
    return ini.value(QLatin1String(setting.key), QString::fromUtf8(setting.fallback)).toString();
}

void WriteSetting(const SettingKey &setting, const QString &value)
{
    if (!SettingsFileUsable())
        return;
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    ini.setValue(QLatin1String(setting.key), value);
    ini.sync();
}
