#include "online/OnlineSettings.h"

#include "app/Settings.h"

namespace OnlineSettings {

QString ServerBase()
{
    QString base = ReadSetting(Setting::ServerUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ServerUrl(const QString &path)
{
    return ServerBase() + path;
}

QString DownloadPage()
{
    return ReadSetting(Setting::DownloadPage).trimmed();
}

QString BookListUrl()
{
    const QString address = ReadSetting(Setting::BookList).trimmed();
    return address.isEmpty() ? ServerUrl(QStringLiteral("/QUPO/gmp.list")) : address;
}

QString BookCatalogueUrl()
{
    return ReadSetting(Setting::BookCatalogue).trimmed();
}

QString LabPassword()
{
    return ReadSetting(Setting::LabPassword);
}

QString CaFile()
{
    return ReadSetting(Setting::CaFile).trimmed();
}

int StallSeconds()
{
    bool ok = false;
    const int seconds = ReadSetting(Setting::StallSeconds).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 60;
}

} // namespace OnlineSettings
