/*
 * Gives each non-empty batch of paths its own worker thread, keeps it in m_threads until it ends,
 * and frees it on the owner's thread or in the destructor, whichever comes first.
 */
#include "transfer/SourceProbes.h"

#include "transfer/AudioFormat.h"

#include <QThread>

SourceProbes::SourceProbes(QObject *parent)
    : QObject(parent)
{
}

SourceProbes::~SourceProbes()
{
    // Set before the waits, so that each thread leaves before its next path.
    m_stop = true;
    for (QThread *thread : std::as_const(m_threads)) {
        thread->wait();
        delete thread;
    }
}

void SourceProbes::probe(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QThread *thread = QThread::create([this, paths] {
        for (const QString &path : paths) {
            if (m_stop)
                return;
            const SourceProbe answer = ProbeSource(path);
            Q_EMIT probed(path, answer.readable, answer.seconds);
        }
    });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread] {
        m_threads.removeOne(thread);
        thread->wait(); // finished() comes a moment before the thread's end
        delete thread;
    });
    thread->start();
}
