#pragma once

#include <QtGlobal>

#include <functional>

// One job at a time: a download, a transfer, a paging run, an install, a backup
// or a restore share the download fields and the staging folders, so a second
// one must not start while one runs. A start asks for a token; while a token
// lives every further request is refused:
//
//     const JobGuard::Token job = jobs.tryStart();
//     if (!job)
//         return; // another job runs
//
// The window closing asks the running job to stop through the guard: the job's
// own stop, or the guard's default one, ends its tools and waits; the window
// hears when the job has ended.
class JobGuard
{
public:
    class Token
    {
    public:
        Token() = default;
        Token(Token &&other) noexcept
            : m_guard(other.m_guard)
        {
            other.m_guard = nullptr;
        }
        Token &operator=(Token &&other) noexcept;
        Token(const Token &) = delete;
        Token &operator=(const Token &) = delete;
        ~Token() { release(); }

        explicit operator bool() const { return m_guard != nullptr; }
        // Ends the job before the token goes out of scope.
        void release();

    private:
        friend class JobGuard;
        explicit Token(JobGuard *guard)
            : m_guard(guard)
        {
        }
        JobGuard *m_guard = nullptr;
    };

    JobGuard();
    JobGuard(const JobGuard &) = delete;
    JobGuard &operator=(const JobGuard &) = delete;

    // A token that holds the guard, or an empty one when a job runs already.
    // `stop` asks this job to end early; without one the default stop is used.
    [[nodiscard]] Token tryStart(std::function<void()> stop = {});
    bool isBusy() const { return m_busy; }

    // Asks the running job to stop; false when none runs.
    bool requestStop();
    // Whether the running job was asked to stop.
    bool stopRequested() const { return m_stopRequested; }
    // The stop of jobs that bring none.
    void setDefaultStop(std::function<void()> stop);
    // Told each time a job has ended (its token released).
    void setEndListener(std::function<void()> listener);

    // Milliseconds since the running job started; 0 when none runs.
    qint64 runningMs() const;
    // The clock jobs are timed by, in milliseconds: a steady clock unless a test
    // sets its own.
    void setClock(std::function<qint64()> clock);

private:
    void end();

    bool m_busy = false;
    bool m_stopRequested = false;
    qint64 m_startedAt = 0;
    std::function<qint64()> m_clock;
    std::function<void()> m_stop;
    std::function<void()> m_defaultStop;
    std::function<void()> m_endListener;
};
