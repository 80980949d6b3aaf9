#pragma once

#include <QString>

// The CSV history files in the backup folder: one line per piece of audio written.
namespace HistoryLog {
inline constexpr int Transfer = 1;
inline constexpr int Paging = 2;

// "QupoTransLog.csv" for the transfer kind, "QupoPageLog.csv" for any other.
QString FileName(int kind);
} // namespace HistoryLog

// Appends "time,name,stk,layerPage,sb,range" and a line feed to the log of `kind`
// in `backupDir`, opening and closing the file for this one line. Fields are
// written as they are, except that a comma in a field becomes "，" and a line
// break "\n" (a backslash "\\", as OneLine writes them). Appends only to a
// regular file, never through a link and without blocking on a FIFO. Returns
// false when the line was lost, with `error` naming the file and why; never
// creates the backup folder and never raises.
bool AppendHistoryLog(const QString &backupDir, int kind, const QString &name, const QString &stk,
                      const QString &layerPage, const QString &sb, const QString &range,
                      QString *error = nullptr);
