#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Interaction;

struct ToolResult
{
    bool started = false;
    bool cancelled = false;
    int exitCode = -1;
    QByteArray output; // standard output
    QString errorText; // why it did not start
};

// Runs an outside tool with an argument list (never through a shell) and waits
// on a local event loop, so the window stays live. When `interaction` signals a
// cancel, the tool is stopped at once.
ToolResult RunTool(const QString &program, const QStringList &arguments,
                   Interaction *interaction = nullptr);
