#pragma once

#include <QEventLoop>
#include <QThread>

// Runs `work` on a worker thread and waits on a local event loop, so slow file
// work on a pen does not freeze the window.
template <typename Work> void RunOffThread(Work work)
{
    QThread *thread = QThread::create(work);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
}
