#pragma once

#include <QObject>

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. Without a bus or without
// the service nothing is shown; the diagnostic log says why.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends the notice and returns at once; the service's answer is not awaited.
    // The session bus is reached at the first notice, not at start-up.
    void notify(const QString &summary, const QString &body);
};
