#include "app/ToolRunner.h"

#include "app/Interaction.h"

#include <QEventLoop>
#include <QProcess>

ToolResult RunTool(const QString &program, const QStringList &arguments, Interaction *interaction)
{
    ToolResult result;
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop,
                     [&] { result.output += process.readAllStandardOutput(); });
    if (interaction) {
        QObject::connect(interaction, &Interaction::cancelPressed, &loop, [&] {
            result.cancelled = true;
            process.kill();
        });
    }
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec();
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
