#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct DeviceState;
class Interaction;

// The steps every job shares when it writes onto the pens.
namespace PenWriting {

// Runs pen discovery (`findPens`) and asks "QUPO未接上！請接上QUPO後繼續" until a
// pen is found. Returns the roots, each ending in "/", for the job to keep as its
// own (also shown in devices.QupoPath); none when the user cancels.
QStringList WaitForPen(DeviceState &devices, Interaction &interaction,
                       const std::function<QStringList()> &findPens);

// Which roots carry the pen's marker file now.
QList<bool> MarkerPresence(const QStringList &roots);

// A pen that is pulled out leaves its mount folder behind, empty: a root that had
// the marker must still have it, so a copy never lands on the computer's own disk.
bool StillAttached(const QString &root, bool hadMarker);

} // namespace PenWriting
