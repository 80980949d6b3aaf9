#include "online/OnlineSettings.h"

#include "app/Settings.h"

namespace OnlineSettings {

QString ServerBase()
{
    // No built-in host: without a setting the application stays offline.
    QString base = ReadSetting(QStringLiteral("server/url"), "QUPO_SERVER").trimmed();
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
    return ReadSetting(QStringLiteral("server/downloadPage"), "QUPO_DOWNLOAD_PAGE").trimmed();
}

QString BookListUrl()
{
    return ReadSetting(QStringLiteral("server/bookList"), "QUPO_BOOK_LIST",
                       ServerUrl(QStringLiteral("/QUPO/gmp.list")))
        .trimmed();
}

QString LabPassword()
{
    // The real value is supplied with the build's qupo.ini; this placeholder only
    // keeps the shape (32 letters and digits).
    return ReadSetting(QStringLiteral("server/labPassword"), "QUPO_LAB_PASSWORD",
                       QStringLiteral("QupoLabArchivePlaceholder0000000"));
}

QString CaFile()
{
    return ReadSetting(QStringLiteral("server/caFile"), "QUPO_CA_FILE").trimmed();
}

namespace {

int PositiveSetting(const QString &key, const char *envName, int fallback)
{
    bool ok = false;
    const int value = ReadSetting(key, envName).trimmed().toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

int StallSeconds()
{
    return PositiveSetting(QStringLiteral("network/stallSeconds"), "QUPO_STALL_SECONDS", 60);
}

int FetchSeconds()
{
    return PositiveSetting(QStringLiteral("network/fetchSeconds"), "QUPO_FETCH_SECONDS", 60);
}

} // namespace OnlineSettings
