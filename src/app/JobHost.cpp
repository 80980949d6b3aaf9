#include "app/JobHost.h"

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
        release();
        m_guard = other.m_guard;
        other.m_guard = nullptr;
    }
    return *this;
}

void JobHost::Token::release()
{
    JobHost *guard = m_guard;
    m_guard = nullptr;
    if (guard)
        guard->end();
}

JobHost::Token JobHost::tryStart(std::function<void()> stop)
{
    if (m_busy)
        return Token();
    m_busy = true;
    m_stopRequested = false;
    m_stop = std::move(stop);
    m_startedAt = m_clock();
    return Token(this);
}

void JobHost::end()
{
    m_busy = false;
    m_stopRequested = false;
    m_stop = {};
    if (m_endListener)
        m_endListener();
}

bool JobHost::requestStop()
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

void JobHost::setDefaultStop(std::function<void()> stop)
{
    m_defaultStop = std::move(stop);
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
    return [this] { return findPens(); };
}

void JobHost::setPageAreaEnabled(bool enabled)
{
    Q_EMIT pageAreaEnabledChanged(enabled);
}
