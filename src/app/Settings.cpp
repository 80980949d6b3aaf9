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

QString ReadSetting(const QString &key, const char *envName, const QString &fallback)
{
    if (envName && qEnvironmentVariableIsSet(envName))
        return qEnvironmentVariable(envName);
    const QSettings ini(SettingsFile(), QSettings::IniFormat);
    return ini.value(key, fallback).toString();
}

void WriteSetting(const QString &key, const QString &value)
{
    QSettings ini(SettingsFile(), QSettings::IniFormat);
    ini.setValue(key, value);
}
