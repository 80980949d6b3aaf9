#pragma once

#include <QEventLoop>

#include <functional>

// Why a wait ended. Only Finished means the awaited thing happened.
enum class WaitEnd
{
    Finished,
    Quitting,
};

// A local event loop: the window keeps repainting while a job waits. It ends when
// finish() is called, when a chosen signal arrives, or when the application quits.
class LocalWait : public QObject
{
    Q_OBJECT
public:
    LocalWait();

    // Ends the wait when `sender` emits `signal` (its arguments are ignored).
    template <typename Sender, typename Signal> void finishOn(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, [this] { finish(); });
    }
    void finish();

    // Runs the loop unless the wait is over already.
    WaitEnd exec();

private:
    QEventLoop m_loop;
    bool m_finished = false;
    bool m_quitting = false;
};

// Waits until `sender` emits `signal`, unless `done` says there is nothing to wait for.
template <typename Sender, typename Signal>
WaitEnd WaitForSignal(const Sender *sender, Signal signal, const std::function<bool()> &done = {})
{
    LocalWait wait;
    wait.finishOn(sender, signal);
    if (done && done())
        wait.finish();
    return wait.exec();
}
