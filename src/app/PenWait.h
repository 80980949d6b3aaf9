#pragma once

#include <QStringList>

#include <functional>

class Interaction;

// The pen wait of every job that writes to the pen: asks "QUPO未接上！請接上QUPO後繼續"
// until `findPens` finds a pen. Returns the roots found, each ending in "/", or
// nothing when the user cancelled or the dialog closed without an answer.
QStringList WaitForPen(Interaction &interaction, const std::function<QStringList()> &findPens);

// "QUPO未接上！請接上QUPO後繼續".
QString PenMissingText();

// The file that marks a folder as a pen's root, relative to that root.
inline constexpr QLatin1String PenMarker("BOOK/OPEN.GMP");

// Whether `root` still holds the pen's marker file: a pen pulled out leaves its
// mount folder behind, and nothing may land on the computer's own disk there.
bool PenStillAttached(const QString &root);
