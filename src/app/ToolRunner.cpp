#include "app/ToolRunner.h"

#include "app/Interaction.h"
#include "app/LocalWait.h"

#include <QProcess>

ToolResult RunTool(const QString &program, const QStringList &arguments, Interaction *interaction)
{
    ToolResult result;
    QProcess process;
    LocalWait wait;
    wait.finishOn(&process, &QProcess::finished);
    QObject::connect(&process, &QProcess::errorOccurred, &wait, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            wait.finish();
    });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &wait,
                     [&] { result.output += process.readAllStandardOutput(); });
    if (interaction) {
        QObject::connect(interaction, &Interaction::cancelPressed, &wait, [&] {
            result.cancelled = true;
            process.kill();
        });
    }
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        wait.exec();
    if (process.error() == QProcess::FailedToStart) {
        result.errorText = process.errorString();
        return result;
    }
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    result.started = true;
    result.output += process.readAllStandardOutput();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}
