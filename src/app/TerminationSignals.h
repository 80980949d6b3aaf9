#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP delivered as a Qt signal on the event loop while an
// object of this class lives, so a running job stops cleanly (tools killed and
// waited for, nothing partial on a pen, the working folder removed) instead of
// the process dying mid-copy. The previous handlers come back when it is destroyed.
//
// A main thread blocked in a call that the signal does not end (an open that
// waits for ever) never runs the event loop: when it has not taken a signal
// within the grace time, a watchdog thread writes the last words to standard
// error and ends the process with status 1. The working folder stays; the next
// run removes it, as after a crash.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultGraceMs = 5000;

    explicit TerminationSignals(QObject *parent = nullptr, int graceMs = DefaultGraceMs);
    ~TerminationSignals() override;

    // The last signal that arrived, 0 when none.
    int lastSignal() const { return m_last; }

    // What a forced end writes, "%1" being the signal's number; a line break follows.
    void setLastWords(const QString &text);

Q_SIGNALS:
    void received(int signalNumber);

private:
    struct Watchdog;

    QSocketNotifier *m_notifier = nullptr;
    std::unique_ptr<Watchdog> m_watchdog;
    int m_last = 0;
};
