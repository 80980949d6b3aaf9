/*
 * Turns setting texts into values the online code can use: addresses are trimmed, and unusable
 * numbers give way to a default. Nothing is kept here between calls.
 */
#include "online/OnlineSettings.h"

#include "app/Settings.h"

namespace OnlineSettings {

QString ServerBase()
{
    // No built-in host: without a setting the application stays offline.
    QString base = ReadSetting(Setting::ServerUrl).trimmed();
    // Paths bring their own leading "/", so "host//" is cut down to "host".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ServerUrl(const QString &path)
{
    const QString base = ServerBase();
    return base.isEmpty() ? QString() : base + path;
}

QString DownloadPage()
{
    return ReadSetting(Setting::DownloadPage).trimmed();
}

QString BookListUrl()
{
    // An address set for the list itself wins over the one built from the server.
    const QString address = ReadSetting(Setting::BookList).trimmed();
    return address.isEmpty() ? ServerUrl(QStringLiteral("/QUPO/gmp.list")) : address;
}

QString BookCatalogueUrl()
{
    return ReadSetting(Setting::BookCatalogue).trimmed();
}

QString LabPassword()
{
    // Returned untrimmed, unlike the addresses: blanks at either end count as part of the
    // password.
    return ReadSetting(Setting::LabPassword);
}

QString CaFile()
{
    return ReadSetting(Setting::CaFile).trimmed();
}

namespace {

int PositiveSetting(const SettingKey &setting, int fallback)
{
    bool ok = false;
    const int value = ReadSetting(setting).trimmed().toInt(&ok);
    // Empty text, "abc", "0" and "-5" all give the fallback, so callers can rely on a value above
    // zero.
    return ok && value > 0 ? value : fallback;
}

} // namespace

int StallSeconds()
{
    return PositiveSetting(Setting::StallSeconds, 60);
}

int FetchSeconds()
{
    return PositiveSetting(Setting::FetchSeconds, 60);
}

int SlowSeconds()
{
    return PositiveSetting(Setting::SlowSeconds, 30);
}

int SlowRate()
{
    return PositiveSetting(Setting::SlowRate, 1024);
}

} // namespace OnlineSettings
