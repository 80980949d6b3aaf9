/*
 * Makes the scratch folder of one run and clears away those of dead runs. create() sweeps `parent`
 * first, then makes a fresh folder, writes the process id into it and adds the sub-folders. That
 * id is what a later run's sweep relies on, so a folder without a readable one is left alone.
 */
#include "app/WorkingFolder.h"

#include "app/BoundedRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// A working folder left by a run that was killed outright: one of ours by name,
// a real folder of this user, naming an owner process that no longer exists.
bool IsAbandoned(const QFileInfo &folder)
{
    // isDir() follows links, so links are ruled out separately. The owner test spares other users'
    // folders in a shared temporary folder.
    if (folder.isSymLink() || !folder.isDir() || folder.ownerId() != ::getuid())
        return false;
    const QString owner = folder.filePath() + QLatin1Char('/') + WorkingFolder::OwnerFileName();
    if (QFileInfo(owner).isSymLink())
        return false;
    const std::optional<QByteArray> text = ReadRegularFile(owner, 32);
    if (!text)
        return false;
    bool ok = false;
    const qint64 pid = text->trimmed().toLongLong(&ok);
    // kill() takes zero and negative numbers as process groups, so they must not reach it.
    if (!ok || pid <= 0 || pid == ::getpid())
        return false;
    // Signal 0 delivers nothing and only tests for the process. ESRCH alone proves it gone; a
    // refusal for lack of permission means it lives.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void RemoveAbandoned(const QString &parent)
{
    // The six question marks match the characters that replace XXXXXX in create().
    const QFileInfoList folders =
        QDir(parent).entryInfoList({QStringLiteral("qupo-??????")}, QDir::Dirs | QDir::Hidden);
    for (const QFileInfo &folder : folders) {
        if (IsAbandoned(folder))
            QDir(folder.filePath()).removeRecursively();
    }
}

} // namespace

bool WorkingFolder::create(const QString &parent, QString *error)
{
    RemoveAbandoned(parent);
    // Created by mkdtemp: a fresh name, readable by its owner only (0700).
    m_root.clear();
    QTemporaryDir dir(parent + QStringLiteral("/qupo-XXXXXX"));
    if (!dir.isValid()) {
        if (error)
            *error = QCoreApplication::translate("WorkingFolder",
                                                 "無法在暫存資料夾 %1 建立工作資料夾：%2")
                         .arg(parent, dir.errorString());
        return false;
    }
    // Otherwise QTemporaryDir would delete the folder when `dir` goes out of scope at the end of
    // this method.
    dir.setAutoRemove(false);
    m_root = dir.path() + QLatin1Char('/');
    QFile owner(m_root + OwnerFileName());
    if (owner.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        owner.write(QByteArray::number(qint64(::getpid())) + '\n');
    for (const char *sub : {"tracks", "download", "db"}) {
        if (!QDir().mkpath(m_root + QLatin1String(sub))) {
            if (error)
                *error = QCoreApplication::translate("WorkingFolder", "無法建立資料夾 %1")
                             .arg(m_root + QLatin1String(sub));
            // Removes the half-made folder and empties m_root, so isValid() turns false.
            remove();
            return false;
        }
    }
    return true;
}

void WorkingFolder::remove()
{
    if (m_root.isEmpty())
        return;
    QDir(m_root).removeRecursively();
    m_root.clear();
}
