#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP delivered as a Qt signal on the event loop while an
// object of this class lives, so a running job stops cleanly (tools killed and
// waited for, nothing partial on a pen, the working folder removed) instead of
// the process dying mid-copy. The previous handlers come back when it is destroyed.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // The last signal that arrived, 0 when none.
    int lastSignal() const { return m_last; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
    int m_last = 0;
};
