/*
 * Sets up a private D-Bus daemon and answers on it as the desktop's notification service, so a
 * test can read what was sent. start() writes the daemon's configuration, launches it, reads the
 * address it prints, publishes that address in the environment and then registers this object and
 * the service name. Each step depends on the one before. Incoming Notify calls land in the public
 * list `calls`.
 */
#include "support/FakeNotifications.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QFile>

namespace {

const QString ConnectionName = QStringLiteral("fake-notifications");
const QString ServiceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

// Leaves the bus before stopping the daemon. The members go afterwards in reverse order, so the
// folder with the configuration is removed last.
FakeNotifications::~FakeNotifications()
{
    if (m_connected)
        QDBusConnection::disconnectFromBus(ConnectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

bool FakeNotifications::start(QString *error)
{
    const QString config = m_folder.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ") + config;
        return false;
    }
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(m_folder.path())
                   .toUtf8());
    // Closing flushes the configuration to disk before the daemon reads it.
    file.close();
    // Without forking, the daemon stays the direct child of m_daemon, so terminate() in the
    // destructor reaches it. The address goes to standard output, which is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) {
        *error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    // Output may arrive in pieces, so this waits for a whole line. It also ends when nothing comes
    // for 10 seconds or the daemon exits.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (address.isEmpty()) {
        *error = QStringLiteral("dbus-daemon printed no address: ") +
                 QString::fromUtf8(m_daemon.readAllStandardError());
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    // A named connection of its own, separate from the shared session bus connection that other
    // code in the process would use.
    QDBusConnection bus = QDBusConnection::connectToBus(address, ConnectionName);
    m_connected = true;
    // The object is registered before the name is taken, so whoever sees the service can already
    // call it.
    if (!bus.isConnected() ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                            QDBusConnection::ExportAllSlots) ||
        !setServiceOffered(true)) {
        *error = QStringLiteral("cannot offer the service: ") + bus.lastError().message();
        return false;
    }
    return true;
}

bool FakeNotifications::setServiceOffered(bool offered)
{
    QDBusConnection bus(ConnectionName);
    return offered ? bus.registerService(ServiceName) : bus.unregisterService(ServiceName);
}

uint FakeNotifications::Notify(const QString &appName, uint, const QString &appIcon,
                               const QString &summary, const QString &body, const QStringList &,
                               const QVariantMap &hints, int)
{
    calls.append({appName, appIcon, summary, body, hints});
    // Ids count from 1, since 0 is not a valid notification id. A request to replace an earlier
    // notification is recorded as one more call.
    return uint(calls.size());
}
