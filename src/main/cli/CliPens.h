#pragma once

#include <QStringList>
#include <QTextStream>

struct FolderState;

// The pen folders named with --pen: each must be an existing folder; the
// roots are absolute and end in "/". False with a message naming the first
// folder that is not one.
bool PenRootsOf(const QStringList &folders, QStringList *roots, QTextStream &err);

// The pens of `roots` that are still there, for a job's pen discovery.
QStringList PresentPens(const QStringList &roots);

// The backup folder and switch of a command: --backup DIR wins, else dir.ini as
// the window keeps it (the default folder when it names none); --no-backup
// switches automatic backup off. The folder is created. A folder on one of
// `pens` or holding one is refused: false with a message naming it.
bool ApplyBackupChoice(FolderState &folders, const QString &backupOption, bool noBackup,
                       const QStringList &pens, QTextStream &err);
