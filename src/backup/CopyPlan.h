#pragma once

#include "backup/BrowserItems.h"

#include <QStringList>

namespace Backup {

// What a backup or restore copies. Paths are relative to both roots, written
// with a leading "/" ("/REC/A/A001/x.wav").
struct CopyPlan
{
    QStringList files;      // in copy order
    QStringList unreadable; // source folders that could not be read
    // Files whose names are not UTF-8, escaped ("\xNN"): they cannot be named
    // here, so they are counted as failures, never left out silently.
    QStringList undecodable;
    // Links met where the copy takes everything (a pen's REC linked elsewhere):
    // never followed, each a failure named.
    QStringList links;
};

// The checked entries of the browser's columns: checked files, the shown
// contents of selected folders, and every other checked folder whole (with the
// direction's filter). `sourceRoot` is the pen root on backup and the backup
// folder on restore.
CopyPlan PlanCopy(Direction direction, const QString &sourceRoot, const BrowserSelection &selection,
                  bool recordingsOnly);

// A full copy as the page starts it: every entry of column 1 checked, nothing selected.
BrowserSelection WholeRootSelection(Direction direction, const QString &sourceRoot,
                                    bool recordingsOnly);

// The path of `relative` below `root` (with or without its trailing "/").
QString SidePath(const QString &root, const QString &relative);

} // namespace Backup
