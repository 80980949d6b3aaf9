/*
 * Runs one process and folds the ways it can end into a ToolResult. The connections are made
 * before start(), so no early signal is missed. A cancel or too much output only kills the
 * process; the wait then ends through finished(), as in a normal run.
 */
#include "app/ToolRunner.h"

#include "app/Interaction.h"
#include "app/LocalWait.h"

#include <QProcess>

#include <sys/resource.h>

ToolResult RunTool(const QString &program, const QStringList &arguments, Interaction *interaction,
                   const ToolLimits &limits)
{
    ToolResult result;
    QProcess process;
    LocalWait wait;
    wait.finishOn(&process, &QProcess::finished);
    QObject::connect(&process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError error) {
        // A process that never started emits no finished(), so the wait must end here. After other
        // errors, such as a crash, finished() still follows.
        if (error == QProcess::FailedToStart)
            wait.finish();
    });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &wait, [&] {
        result.output += process.readAllStandardOutput();
        if (limits.outputBytes > 0 && result.output.size() > limits.outputBytes) {
            result.outputTooLarge = true;
            result.output.clear();
            process.kill();
        }
    });
    if (interaction) {
        QObject::connect(interaction, &Interaction::cancelled, &wait, [&] {
            result.cancelled = true;
            process.kill();
        });
    }
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (limits.fileBytes > 0) {
        // Set in the child between fork and exec; the kernel refuses a larger write.
        const rlim_t bytes = rlim_t(limits.fileBytes);
        process.setChildProcessModifier([bytes] {
            const rlimit bound{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &bound);
        });
    }
    process.start(program, arguments);
    // Skips the wait when start() has already failed.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        wait.exec();
    if (process.error() == QProcess::FailedToStart) {
        result.errorText = process.errorString();
        return result;
    }
    // The wait also ends when the application quits, with the tool perhaps still running; the exit
    // status below is valid only once it has ended.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    result.started = true;
    if (!result.outputTooLarge)
        result.output += process.readAllStandardOutput();
    // A killed or crashed tool has no meaningful exit code and reports -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}
