#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, writes beyond `bytes` into any file fail with EFBIG, as on a
// full pen or disk; SIGXFSZ is ignored so the write returns instead of killing
// the test. Outside tools started meanwhile inherit the limit.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_before{};
    void (*m_previous)(int) = nullptr;
    bool m_active = false;
};
