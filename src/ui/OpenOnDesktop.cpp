/*
 * Opens a target on the desktop, treating it as an address when it contains "://".
 */
#include "ui/OpenOnDesktop.h"

#include <QDesktopServices>
#include <QUrl>

void OpenOnDesktop(const QString &target)
{
    const QUrl url =
        target.contains(QLatin1String("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}
