#include "online/OnlineSettings.h"

#include "app/Settings.h"

namespace OnlineSettings {

QString ServerBase()
{
    QString base = ReadSetting(QStringLiteral("server/url"), "QUPO_SERVER",
                               QStringLiteral("https://update.qupo.com.tw"))
                       .trimmed();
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
    return ReadSetting(QStringLiteral("server/downloadPage"), "QUPO_DOWNLOAD_PAGE",
                       QStringLiteral("https://www.qupo.com.tw/download/linux"))
        .trimmed();
}

QString BookListUrl()
{
    return ReadSetting(QStringLiteral("server/bookList"), "QUPO_BOOK_LIST",
                       ServerUrl(QStringLiteral("/QUPO/gmp.list")))
        .trimmed();
}

QString BookCatalogueUrl()
{
    return ReadSetting(QStringLiteral("server/bookCatalogue"), "QUPO_BOOK_CATALOGUE",
                       QStringLiteral("https://www.qupo.com.tw/booklist"))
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

int StallSeconds()
{
    bool ok = false;
    const int seconds = ReadSetting(QStringLiteral("network/stallSeconds"), "QUPO_STALL_SECONDS",
                                    QStringLiteral("60"))
                            .trimmed()
                            .toInt(&ok);
    return ok && seconds > 0 ? seconds : 60;
}

} // namespace OnlineSettings
