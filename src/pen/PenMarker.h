#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

// The file that marks a folder as a pen's root, relative to that root.
inline constexpr QLatin1String PenMarker("BOOK/OPEN.GMP");

// Whether `root` still holds the pen's marker file: a pen pulled out leaves its
// mount folder behind, and nothing may land on the computer's own disk there.
bool PenStillAttached(const QString &root);

// Which roots carry the marker now, taken when a job starts writing.
QList<bool> MarkerPresence(const QStringList &roots);

// A root that had the marker when the job started must still have it; one that
// never had it (a plain folder given on the command line) must still exist.
bool StillAttached(const QString &root, bool hadMarker);
