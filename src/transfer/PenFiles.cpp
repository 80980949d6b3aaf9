/*
 * Writes files so that the final name only appears once the data is complete. CopyFile and
 * WriteFile hand a producer to WriteAtomically, which creates the folder, fills a temporary file,
 * flushes it to the device and renames it. CopyFileWaiting runs the same copy on a worker thread
 * while the caller's event loop goes on.
 */
#include "transfer/PenFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace PenFiles {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("PenFiles", text);
}

// Returns false in every case, so a caller can report and leave in one statement; `error` may be
// null.
bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Writes what `produce` delivers into the temporary file, then renames it into place.
template <typename Producer>
bool WriteAtomically(const QString &destination, QString *error, Producer produce)
{
    const QFileInfo info(destination);
    if (!QDir().mkpath(info.path()))
        return Fail(error, Tr("無法建立資料夾 %1").arg(info.path()));
    // The temporary file lies in the destination's own folder, because rename() cannot move a file
    // to another file system.
    const QString temporary = TemporaryName(destination);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(error, Tr("無法寫入 %1：%2").arg(destination, out.errorString()));
    QString problem;
    const bool produced = produce(out, &problem);
    // flush() hands Qt's buffer to the system and fsync() sends it on to the device. Both must
    // come before close(), which gives up the handle, and before the rename, or the final name
    // could point at data not yet written.
    const bool flushed = produced && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (!flushed) {
        QFile::remove(temporary);
        // `problem` is filled when the producer knows the cause, such as an unreadable source;
        // otherwise the destination is reported.
        return Fail(error, problem.isEmpty()
                               ? Tr("無法寫入 %1：%2").arg(destination, out.errorString())
                               : problem);
    }
    // rename() replaces an existing destination in one step.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        // The reason is taken before the removal, which may overwrite errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return Fail(error, Tr("無法寫入 %1：%2").arg(destination, reason));
    }
    return true;
}

} // namespace

QString TemporaryName(const QString &destination)
{
    const QFileInfo info(destination);
    // "/pen/a.mp3" gives "/pen/~a.mp3.part".
    return info.path() + QStringLiteral("/~") + info.fileName() + QStringLiteral(".part");
}

bool CopyFile(const QString &source, const QString &destination, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(error, Tr("無法讀取 %1：%2").arg(source, in.errorString()));
    return WriteAtomically(destination, error, [&](QFile &out, QString *problem) {
        QByteArray buffer;
        while (!(buffer = in.read(1 << 20)).isEmpty()) {
            if (out.write(buffer) != buffer.size())
                return false;
        }
        // An empty read means either the end of the source or a read error. Without this test a
        // source that fails halfway would be renamed into place cut short.
        if (in.error() != QFile::NoError) {
            *problem = Tr("無法讀取 %1：%2").arg(source, in.errorString());
            return false;
        }
        return true;
    });
}

bool WriteFile(const QString &destination, const QByteArray &data, QString *error)
{
    return WriteAtomically(destination, error,
                           [&](QFile &out, QString *) { return out.write(data) == data.size(); });
}

bool CopyFileWaiting(const QString &source, const QString &destination, QString *error)
{
    bool ok = false;
    // The lambda refers to this function's variables, so the function must not return before the
    // thread has ended.
    QThread *thread = QThread::create([&] { ok = CopyFile(source, destination, error); });
    QEventLoop loop;
    // Connected before the start, so a very short copy cannot finish unnoticed. The loop belongs
    // to this thread, so the quit is queued and still arrives if the copy ends before exec().
    // Other events run meanwhile, and the caller must expect them.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // finished() is sent just before the thread really ends; waiting here comes before deleting it
    // and reading `ok`.
    thread->wait();
    delete thread;
    return ok;
}

} // namespace PenFiles
