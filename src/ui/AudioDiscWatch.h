#pragma once

#include <QObject>

class QThread;
class QTimer;

// Whether an audio CD is in the drive, asked every second while the watch runs.
// The drive is probed on a worker thread: a drive spinning up a disc may take
// seconds to answer, and the window must not stall meanwhile.
class AudioDiscWatch : public QObject
{
    Q_OBJECT
public:
    explicit AudioDiscWatch(QObject *parent);
    ~AudioDiscWatch() override;

    void start();
    void stop();

Q_SIGNALS:
    // After every probe.
    void probed(bool audioDisc);

private:
    void probe();

    QTimer *m_timer;
    QThread *m_probe = nullptr;
    bool m_running = false;
};
