#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

// Where every job of the window starts and ends. One job at a time: a download,
// a transfer, a paging run, an install, a backup or a restore share the download
// fields and the staging folders, so a second one must not start while one runs.
// A start asks for a token; while a token lives every further request is refused:
//
//     const JobHost::Token job = jobs.tryStart();
//     if (!job)
//         return; // another job runs
//
// The host also holds what every job shares: the pen finder its pen wait asks,
// and the page area a job disables while it writes. The window closing asks the
// running job to stop through the host: the job's own stop, or the host's
// default one, ends its tools and waits; the window hears when the job has ended.
class JobHost : public QObject
{
    Q_OBJECT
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
        friend class JobHost;
        explicit Token(JobHost *guard)
            : m_guard(guard)
        {
        }
        JobHost *m_guard = nullptr;
    };

    explicit JobHost(QObject *parent = nullptr);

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

    // The pens attached now, each root as the device check found it: what every
    // job's pen wait asks. None until the window sets its finder.
    void setPenFinder(std::function<QStringList()> finder);
    QStringList findPens() const;
    // The finder as a job takes it.
    std::function<QStringList()> penFinder() const;

    // A job's page-area signal goes here; the window's page area follows it.
    void setPageAreaEnabled(bool enabled);

Q_SIGNALS:
    void pageAreaEnabledChanged(bool enabled);

private:
    void end();

    bool m_busy = false;
    bool m_stopRequested = false;
    qint64 m_startedAt = 0;
    std::function<qint64()> m_clock;
    std::function<void()> m_stop;
    std::function<void()> m_defaultStop;
    std::function<void()> m_endListener;
    std::function<QStringList()> m_penFinder;
};
