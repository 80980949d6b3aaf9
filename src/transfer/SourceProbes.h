#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>

class QThread;

// Probes audio files (ProbeSource) on worker threads, one file after the other,
// so the window stays live while the audio-file grid learns its lengths. Each
// answer arrives as probed() on the owner's thread. Deleting it stops after the
// probe that is running, which its own time bounds, and waits for that.
class SourceProbes : public QObject
{
    Q_OBJECT
public:
    explicit SourceProbes(QObject *parent = nullptr);
    ~SourceProbes() override;

    void probe(const QStringList &paths);

Q_SIGNALS:
    void probed(const QString &path, bool readable, double seconds);

private:
    std::atomic_bool m_stop{false};
    QList<QThread *> m_threads;
};
