#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class Interaction;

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
// the page area a job disables while it writes, and the interaction whose one
// cancel every job heeds. A job starts uncancelled; the window closing asks the
// running job to stop through the host, which cancels it through that same
// interaction; the window hears when the job has ended.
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
    [[nodiscard]] Token tryStart();
    bool isBusy() const { return m_busy; }

    // The interaction jobs talk through: a start clears its cancel, a stop requests it.
    void setInteraction(Interaction *interaction);
    // Asks the running job to stop: the stop's own steps (what the window shows),
    // then the job's cancel. False when none runs.
    bool requestStop();
    void setStop(std::function<void()> stop);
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
    qint64 m_startedAt = 0;
    Interaction *m_interaction = nullptr;
    std::function<qint64()> m_clock;
    std::function<void()> m_stop;
    std::function<void()> m_endListener;
    std::function<QStringList()> m_penFinder;
};
