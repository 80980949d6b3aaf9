#include "app/Settings.h"

#include "app/AppFolders.h"

#include <QSettings>

namespace {
QString g_file;
}

void SetSettingsFile(const QString &path)
{
    g_file = path;
}

QString SettingsFile()
{
    return g_file.isEmpty() ? AppFolders::SettingsFolder() + QStringLiteral("qupo.ini") : g_file;
}

QString ReadSetting(const SettingKey &setting)
{
    if (qEnvironmentVariableIsSet(setting.envName))
        return qEnvironmentVariable(setting.envName);
    const QSettings ini(SettingsFile(), QSettings::IniFormat);
    return ini.value(QLatin1String(setting.key), QString::fromUtf8(setting.fallback)).toString();
}

void WriteSetting(const SettingKey &setting, const QString &value)
{
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    ini.setValue(QLatin1String(setting.key), value);
    ini.sync();
}
