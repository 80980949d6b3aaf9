#pragma once

#include <QString>

// The long jobs whose end the user is told of when they look elsewhere.
enum class JobKind
{
    Transfer,
    PagingBuild,
    Backup,
    Restore,
    TextbookInstall,
    FirmwareInstall,
};

enum class JobResult
{
    Completed,
    Incomplete, // done, but some items failed
    Failed,
    Cancelled,
};

// How a job ended: what it was, its result and, for a failure, the job's own
// message (its first line is told).
struct JobEnd
{
    JobKind kind = JobKind::Transfer;
    JobResult result = JobResult::Completed;
    QString message;
};

// A job that ran this long is worth telling about when it ends.
inline constexpr qint64 NoticeAfterMs = 10000;

// Whether a job's end is told on the desktop: it ran more than ten seconds and
// the window is not the active window.
bool ShouldTellJobEnd(qint64 runningMs, bool windowActive);

// The notice: the job's name and its result in one line.
QString JobEndTitle(JobKind kind);
QString JobEndLine(const JobEnd &end);
