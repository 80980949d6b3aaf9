/*
 * Waits for pens and stores their roots in the device state, then tells whether a root is still a
 * pen by looking for the marker file that MarkerPresence may have seen there.
 */
#include "transfer/PenWriting.h"

#include "app/PenWait.h"

#include "app/DeviceState.h"
#include "app/Interaction.h"
#include "transfer/PenFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace PenWriting {

QStringList WaitForPen(DeviceState &devices, Interaction &interaction,
                       const std::function<QStringList()> &findPens)
{
    // The one pen wait that every job shares.
    const QStringList pens = ::WaitForPen(interaction, findPens);
    devices.QupoPath = pens;
    return pens;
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
    // A root that had no marker to begin with passes as long as its folder exists.
    return QFileInfo(root).isDir() && (!hadMarker || PenStillAttached(root));
}

} // namespace PenWriting
