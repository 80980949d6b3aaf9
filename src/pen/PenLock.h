#pragma once

#include "pen/FolderHandle.h"

#include <QString>
#include <QStringList>

#include <vector>

// One job at a time on a pen, whichever process runs it: a job holds the lock
// of each pen it works on until it ends. The lock is taken on the pen root
// folder's own descriptor, so nothing is left on the pen, and the system lets
// it go when the process ends, a crash included.
class PenLock
{
public:
    // Locks each of `roots` not held yet. False with a message naming the pen
    // when another job holds one; the pens locked so far stay held. A root that
    // cannot be opened is left to the job's own pen checks.
    bool take(const QStringList &roots, QString *error);
    // Lets every pen go.
    void release() { m_held.clear(); }

private:
    // Whether `folder` is held already, under this path or another.
    bool holds(const FolderHandle &folder) const;

    std::vector<FolderHandle> m_held;
};
