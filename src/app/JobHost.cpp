/*
 * Runs the window's jobs one at a time through a move-only token and passes their shared services
 * on. tryStart clears the old cancel and starts the clock, requestStop cancels through the
 * interaction, and releasing the token frees the host and tells the end listener. A stop request
 * leaves the host busy until that release.
 */
#include "app/JobHost.h"

#include "app/Interaction.h"

#include <chrono>

JobHost::JobHost(QObject *parent)
    : QObject(parent)
    , m_clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
}

JobHost::Token &JobHost::Token::operator=(Token &&other) noexcept
{
    if (this != &other) {
        // Ends the job this token still holds, if it has one, before taking the other's.
        release();
        m_guard = other.m_guard;
        other.m_guard = nullptr;
    }
    return *this;
}

void JobHost::Token::release()
{
    JobHost *guard = m_guard;
    // Emptied first, so that end runs once for each started job however often release is called.
    m_guard = nullptr;
    if (guard)
        guard->end();
}

JobHost::Token JobHost::tryStart()
{
    if (m_busy)
        return Token();
    m_busy = true;
    // A cancel of an earlier job, or one pressed between jobs, is not this job's.
    if (m_interaction)
        m_interaction->clearCancel();
    m_startedAt = m_clock();
    return Token(this);
}

void JobHost::end()
{
    m_busy = false;
    // The host is no longer busy here, so the listener sees isBusy as false and may start the next
    // job.
    if (m_endListener)
        m_endListener();
}

void JobHost::setInteraction(Interaction *interaction)
{
    m_interaction = interaction;
}

bool JobHost::requestStop()
{
    if (!m_busy)
        return false;
    if (m_stop)
        m_stop();
    if (m_interaction)
        m_interaction->requestCancel();
    return true;
}

void JobHost::setStop(std::function<void()> stop)
{
    m_stop = std::move(stop);
}

void JobHost::setEndListener(std::function<void()> listener)
{
    m_endListener = std::move(listener);
}

qint64 JobHost::runningMs() const
{
    return m_busy ? m_clock() - m_startedAt : 0;
}

void JobHost::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void JobHost::setPenFinder(std::function<QStringList()> finder)
{
    m_penFinder = std::move(finder);
}

QStringList JobHost::findPens() const
{
    return m_penFinder ? m_penFinder() : QStringList();
}

std::function<QStringList()> JobHost::penFinder() const
{
    // Captures the host, not the present finder: a finder set later is used too, and the host must
    // outlive the returned function.
    return [this] { return findPens(); };
}

void JobHost::setPageAreaEnabled(bool enabled)
{
    Q_EMIT pageAreaEnabledChanged(enabled);
}
