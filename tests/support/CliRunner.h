#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What one run of qupo-cli gave: its exit status and its two output streams.
// The status is -1 when the program had not ended in the time allowed.
struct CliRun
{
    int status = -1;
    QString out;
    QString err;
};

// The qupo-cli of this build, for a test that drives the process itself.
QString CliProgram();

// Runs qupo-cli with `args` in `environment` and waits at most `seconds` for
// its end; a program still running then is killed.
CliRun RunCli(const QStringList &args,
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
              int seconds = 120);

// The system's environment with a private home in `folder`: HOME is
// `folder`/home with its own data folder, and temporary files go in `folder`.
QProcessEnvironment PrivateHomeEnvironment(const QString &folder);
