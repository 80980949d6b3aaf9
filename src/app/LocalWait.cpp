#include "app/LocalWait.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Set once the application has announced it quits, so a wait begun afterwards
// (from a clean-up handler, say) ends at once instead of never.
bool &AppQuitting()
{
    static bool quitting = false;
    return quitting;
}

void WatchApplication(QCoreApplication *app)
{
    static QPointer<QCoreApplication> watched;
    if (watched == app)
        return;
    watched = app;
    AppQuitting() = false;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { AppQuitting() = true; });
}

} // namespace

LocalWait::LocalWait()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    WatchApplication(app);
    m_quitting = AppQuitting();
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
        m_quitting = true;
        m_loop.quit();
    });
}

void LocalWait::finish()
{
    m_finished = true;
    m_loop.quit();
}

WaitEnd LocalWait::exec()
{
    // A nested loop started after the application was told to exit returns at once
    // with a negative code.
    if (!m_finished && !m_quitting && m_loop.exec() < 0)
        m_quitting = true;
    return m_finished ? WaitEnd::Finished : WaitEnd::Quitting;
}
