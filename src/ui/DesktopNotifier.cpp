/*
 * Sends one D-Bus method call for each notice and writes a log line when it fails. notify() gives
 * up at once without a bus; otherwise it leaves a watcher behind, whose handler looks at the
 * answer later from the event loop.
 */
#include "ui/DesktopNotifier.h"

#include "app/DebugLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

void DesktopNotifier::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        WriteDebugLog(QStringLiteral("Desktop notice not shown, no session bus: ") + summary);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application name, no notice to replace, the icon and desktop entry of the
    // installed application, no actions, the service's own display time.
    call << QStringLiteral("QUPO") << uint(0) << QStringLiteral("qupo") << summary << body
         << QStringList() << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("qupo")}}
         << int(-1);
    // As a child of the notifier, a watcher whose answer is still outstanding is deleted along
    // with it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [summary](QDBusPendingCallWatcher *answer) {
                // The watcher is still emitting its signal here, so its deletion is put off; it
                // stays valid for the error check below.
                answer->deleteLater();
                if (answer->isError()) {
                    WriteDebugLog(QStringLiteral("Desktop notice not shown, ") +
                                  answer->error().message() + QStringLiteral(": ") + summary);
                }
            });
}
