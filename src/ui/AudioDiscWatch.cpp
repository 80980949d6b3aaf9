/*
 * Looks for an audio disc on a worker thread, reports each result through probed(), and starts a
 * one-second single-shot timer for the next look until stop() is called.
 */
#include "ui/AudioDiscWatch.h"

#include "device/CdDrive.h"

#include <QThread>
#include <QTimer>

#include <memory>

AudioDiscWatch::AudioDiscWatch(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &AudioDiscWatch::probe);
}

AudioDiscWatch::~AudioDiscWatch()
{
    // A QThread must not be destroyed while it runs, so a probe under way is waited for.
    if (m_probe) {
        m_probe->wait();
        delete m_probe;
    }
}

void AudioDiscWatch::start()
{
    m_running = true;
    probe();
}

void AudioDiscWatch::stop()
{
    m_running = false;
    m_timer->stop();
}

void AudioDiscWatch::probe()
{
    // The next probe is timed from the end of this one, so probes never overlap.
    if (m_probe || !m_running)
        return;
    auto found = std::make_shared<bool>(false);
    m_probe = QThread::create([drive = CdDrivePath(), found] { *found = HasAudioDisc(drive); });
    connect(m_probe, &QThread::finished, this, [this, found] {
        m_probe->wait();
        delete m_probe;
        // Cleared before the signal, so a slot that calls start() can begin a new probe.
        m_probe = nullptr;
        Q_EMIT probed(*found);
        if (m_running)
            m_timer->start();
    });
    m_probe->start();
}
