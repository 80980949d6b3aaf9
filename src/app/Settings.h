#pragma once

#include <QString>

// Settings of the build and of support, read at run time: the environment
// variable `envName` wins, then `key` in qupo.ini in the settings folder, then
// `fallback`. Secrets read here must never be logged or shown.
QString ReadSetting(const QString &key, const char *envName, const QString &fallback = {});
// Keeps a value the program remembers for the user in qupo.ini; other keys stay as they are.
void WriteSetting(const QString &key, const QString &value);

// Where qupo.ini is read from (tests point it elsewhere).
void SetSettingsFile(const QString &path);
QString SettingsFile();
