#pragma once

#include <QStringList>

#include <functional>

class Interaction;

// The pen wait of every job that writes to the pen: asks "QUPO未接上！請接上QUPO後繼續"
// until `findPens` finds a pen. Returns the roots found, each ending in "/", for the
// job to keep as its own, or nothing when the user cancelled or the dialog closed
// without an answer.
QStringList WaitForPen(Interaction &interaction, const std::function<QStringList()> &findPens);

// "QUPO未接上！請接上QUPO後繼續".
QString PenMissingText();
