/*
 * Lets one job run at a time by handing out a move-only token. tryStart marks the guard busy and
 * stores the job's stop; releasing or destroying the token calls end, which resets that state and
 * tells the listener.
 */
#include "app/JobGuard.h"

#include <chrono>

JobGuard::JobGuard()
    : m_clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
}

JobGuard::Token &JobGuard::Token::operator=(Token &&other) noexcept
{
    if (this != &other) {
        // A job this token already holds ends before the other one is taken over.
        release();
        m_guard = other.m_guard;
        other.m_guard = nullptr;
    }
    return *this;
}

void JobGuard::Token::release()
{
    JobGuard *guard = m_guard;
    // Cleared before end runs, so a second release, or the destructor after it, does nothing.
    m_guard = nullptr;
    if (guard)
        guard->end();
}

JobGuard::Token JobGuard::tryStart(std::function<void()> stop)
{
    if (m_busy)
        return Token();
    m_busy = true;
    m_stopRequested = false;
    m_stop = std::move(stop);
    m_startedAt = m_clock();
    return Token(this);
}

void JobGuard::end()
{
    m_busy = false;
    m_stopRequested = false;
    m_stop = {};
    // Told last, when the guard is free again, so the listener can already start another job.
    if (m_endListener)
        m_endListener();
}

bool JobGuard::requestStop()
{
    if (!m_busy)
        return false;
    m_stopRequested = true;
    if (m_stop)
        m_stop();
    else if (m_defaultStop)
        m_defaultStop();
    return true;
}

void JobGuard::setDefaultStop(std::function<void()> stop)
{
    m_defaultStop = std::move(stop);
}

void JobGuard::setEndListener(std::function<void()> listener)
{
    m_endListener = std::move(listener);
}

qint64 JobGuard::runningMs() const
{
    return m_busy ? m_clock() - m_startedAt : 0;
}

void JobGuard::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}
