#pragma once

#include "paging/PairingJob.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

struct AppState;
class WorkingFolder;

// What `qupo-cli paging` needs besides the pairing to build the books.
struct PagingBuildOptions
{
    QStringList nextDrives;   // --next-drive IMAGE, one per disc change
    QMap<int, QString> files; // --file K=PATH: the picked audio file of row K (1-based)
    QMap<int, QString> labs;  // --lab K=PATH: the picked label file of row K
    QString folder;           // --folder DIR: where local file-list items lie
    QString gain = QStringLiteral("10.0");
    // The backup folder as for a transfer: --backup DIR, else the one of dir.ini;
    // --no-backup leaves the backup copies out. The paging log goes there always.
    QString backup;
    bool noBackup = false;
};

// Takes the build option at args[*i] with its value and moves *i past it. False
// when args[*i] is no build option; *bad is set when its value is malformed.
bool TakeBuildOption(const QStringList &args, int *i, PagingBuildOptions *options, bool *bad);

// The make button after a pairing that enabled it: builds every row onto `pens`,
// printing "P", a tab and the code name for each written row. 0 only when every
// row reached every pen.
int RunPagingBuild(AppState &state, const WorkingFolder &folder, const QList<PairingJob::Row> &rows,
                   const PagingBuildOptions &options, const QStringList &pens,
                   const QString &single, QTextStream &out, QTextStream &err);
