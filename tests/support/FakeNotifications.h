#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// A private session bus (dbus-daemon with a session configuration of its own, no
// service activation) holding a fake freedesktop notification service that
// records every Notify call. start() points DBUS_SESSION_BUS_ADDRESS at the bus:
// call it before anything in the process reaches the session bus.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call
    {
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    ~FakeNotifications() override;

    // False with `error` when the bus or the service could not be set up.
    bool start(QString *error);
    // Takes or gives up the service's name; without it the bus has no notification
    // service.
    bool setServiceOffered(bool offered);

    QList<Call> calls;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    bool m_connected = false;
};
