#pragma once

#include <QStringList>
#include <QTextStream>

// One sub-command of qupo-cli. `run` gets the arguments after the command name
// and returns the exit status: 0 done, 1 failed, 2 wrong arguments.
struct CliCommand
{
    const char *name;
    const char *usage;   // arguments, e.g. "KIND LAYER NUMBER"
    const char *summary; // translated in the context "qupo-cli"
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
    const char *options; // one option a line, or null
    const char *exits;   // exit codes when they differ from the common ones, or null
};

inline constexpr int ExitUsage = 2;

int RunWhere(const QStringList &args, QTextStream &out, QTextStream &err);
int RunFirmware(const QStringList &args, QTextStream &out, QTextStream &err);
int RunFirmwareInstall(const QStringList &args, QTextStream &out, QTextStream &err);
int RunPens(const QStringList &args, QTextStream &out, QTextStream &err);
int RunVersions(const QStringList &args, QTextStream &out, QTextStream &err);
int RunUpdateDb(const QStringList &args, QTextStream &out, QTextStream &err);
int RunTransfer(const QStringList &args, QTextStream &out, QTextStream &err);
int RunTextbooks(const QStringList &args, QTextStream &out, QTextStream &err);
int RunMemo(const QStringList &args, QTextStream &out, QTextStream &err);
int RunCard(const QStringList &args, QTextStream &out, QTextStream &err);
int RunInspect(const QStringList &args, QTextStream &out, QTextStream &err);
int RunFindIsbn(const QStringList &args, QTextStream &out, QTextStream &err);
int RunFindDisc(const QStringList &args, QTextStream &out, QTextStream &err);
int RunPaging(const QStringList &args, QTextStream &out, QTextStream &err);
int RunBackup(const QStringList &args, QTextStream &out, QTextStream &err);
int RunRestore(const QStringList &args, QTextStream &out, QTextStream &err);
int RunLog(const QStringList &args, QTextStream &out, QTextStream &err);
int RunCheck(const QStringList &args, QTextStream &out, QTextStream &err);
int RunAppUpdate(const QStringList &args, QTextStream &out, QTextStream &err);
