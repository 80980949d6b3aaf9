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
        release();
        m_guard = other.m_guard;
        other.m_guard = nullptr;
    }
    return *this;
}

void JobGuard::Token::release()
{
    if (m_guard)
        m_guard->m_busy = false;
    m_guard = nullptr;
}

JobGuard::Token JobGuard::tryStart()
{
    if (m_busy)
        return Token();
    m_busy = true;
    m_startedAt = m_clock();
    return Token(this);
}

qint64 JobGuard::runningMs() const
{
    return m_busy ? m_clock() - m_startedAt : 0;
}

void JobGuard::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}
