/*
 * Starts the command-line program as a child process, waits for its end and hands back its exit
 * status and output, optionally with a home folder of its own.
 */
#include "support/CliRunner.h"

#include <QProcess>

QString CliProgram()
{
    return qEnvironmentVariable("QUPO_BIN_DIR") + QStringLiteral("/qupo-cli");
}

CliRun RunCli(const QStringList &args, const QProcessEnvironment &environment, int seconds)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(CliProgram(), args);
    // This also fails when the program could not be started, so that too gives status -1 and empty
    // output.
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        // Collects the killed process before the QProcess object goes away.
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QProcessEnvironment PrivateHomeEnvironment(const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       folder + QStringLiteral("/home/.local/share"));
    environment.insert(QStringLiteral("TMPDIR"), folder);
    return environment;
}
