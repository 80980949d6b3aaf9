/*
 * Checks on disk, at each call, whether a root is still there.
 */
#include "pen/PenMarker.h"

#include <QFileInfo>

bool PenStillAttached(const QString &root)
{
    // Joined without a separator, so `root` must end in a slash.
    return QFileInfo(root + PenMarker).isFile();
}

QList<bool> MarkerPresence(const QStringList &roots)
{
    QList<bool> present;
    for (const QString &root : roots)
        present << PenStillAttached(root);
    return present;
}

bool StillAttached(const QString &root, bool hadMarker)
{
    return QFileInfo(root).isDir() && (!hadMarker || PenStillAttached(root));
}
