/*
 * Appends time-stamped lines to a log file whose path and listener are shared by the whole
 * process. Until a path is set, a message is dropped and the listener is not called.
 */
#include "app/DebugLog.h"

#include <QDateTime>
#include <QFile>

namespace {
QString g_path;
std::function<void(const QString &)> g_listener;
} // namespace

void SetDebugLogPath(const QString &path)
{
    g_path = path;
}

QString DebugLogPath()
{
    return g_path;
}

void SetDebugLogListener(std::function<void(const QString &path)> listener)
{
    g_listener = std::move(listener);
}

void WriteDebugLog(const QString &message)
{
    if (g_path.isEmpty())
        return;
    if (g_listener)
        g_listener(g_path);
    // Opened and closed for each message, so no handle stays open between writes.
    QFile file(g_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    file.write((stamp + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8());
}
