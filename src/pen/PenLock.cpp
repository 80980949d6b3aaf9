/*
 * Takes an exclusive flock on each root folder without waiting, and keeps the handle in m_held
 * because closing the descriptor drops the lock.
 */
#include "pen/PenLock.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/file.h>

bool PenLock::take(const QStringList &roots, QString *error)
{
    for (const QString &root : roots) {
        FolderHandle folder = FolderHandle::Open(root);
        // Checked before flock: a second descriptor on a folder already held here would conflict
        // with this object's own lock.
        if (!folder.isValid() || holds(folder))
            continue;
        // A file system without locks leaves the pen unlocked rather than the job refused.
        if (::flock(folder.fd(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                continue;
            if (error)
                *error = QCoreApplication::translate(
                             "PenLock", "點讀筆 %1 正由另一個工作使用中，請等它結束後再試。")
                             .arg(root);
            return false;
        }
        m_held.push_back(std::move(folder));
    }
    return true;
}

bool PenLock::holds(const FolderHandle &folder) const
{
    for (const FolderHandle &held : m_held) {
        if (held.isSameAs(folder))
            return true;
    }
    return false;
}
