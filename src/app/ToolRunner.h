#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Interaction;

struct ToolResult
{
    bool started = false;
    bool cancelled = false;
    bool outputTooLarge = false; // stopped for writing more than its output bound
    int exitCode = -1;
    QByteArray output; // standard output
    QString errorText; // why it did not start
};

// Bounds on what a tool may produce from outside input; 0 leaves one off.
struct ToolLimits
{
    qint64 fileBytes = 0;   // the largest file it may write; a larger write fails
    qint64 outputBytes = 0; // standard output; past it the tool is stopped
};

// Runs an outside tool with an argument list (never through a shell) and waits
// on a local event loop, so the window stays live. When `interaction` signals a
// cancel, the tool is stopped at once.
ToolResult RunTool(const QString &program, const QStringList &arguments,
                   Interaction *interaction = nullptr, const ToolLimits &limits = {});
