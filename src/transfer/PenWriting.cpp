#include "transfer/PenWriting.h"

#include "app/PenWait.h"

#include "app/DeviceState.h"
#include "app/Interaction.h"
#include "transfer/PenFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace PenWriting {

namespace {
} // namespace

bool WaitForPen(DeviceState &devices, Interaction &interaction,
                const std::function<QStringList()> &findPens)
{
    // The one pen wait that every job shares.
    devices.QupoPath = ::WaitForPen(interaction, findPens);
    return !devices.QupoPath.isEmpty();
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

} // namespace PenWriting
