/*
 * Opens a target on the desktop, treating it as an address when it contains "://".
 */
#include "ui/Misc.h"

#include <QDesktopServices>
#include <QUrl>

void TMisc::Open(const QString &target)
{
    const QUrl url =
        target.contains(QLatin1String("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}
