#pragma once

#include <QString>

#include <functional>

// The diagnostic log of one run: debug.log in the working folder.

void SetDebugLogPath(const QString &path);
QString DebugLogPath();

// Called with the log path on every write, before the file is opened; the
// settings page fills its empty log-path field from it.
void SetDebugLogListener(std::function<void(const QString &path)> listener);

// Appends "yyyy/mm/dd hh:nn:ss message" as one line. Failures are swallowed.
void WriteDebugLog(const QString &message);
