#include "app/JobGuard.h"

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
    return Token(this);
}
