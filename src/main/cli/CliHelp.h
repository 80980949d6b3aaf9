#pragma once

#include "main/cli/CliCommand.h"

#include <QCoreApplication>

#include <span>

// Exit codes every command shares unless its help names others.
inline constexpr const char *CommonExitCodes =
    QT_TRANSLATE_NOOP("qupo-cli", "0  全部完成\n1  失敗或被拒絕（訊息說明原因）\n2  參數錯誤");

std::span<const CliCommand> AllCommands();

// "--help" or "-h".
bool IsHelpOption(const QString &argument);
// Every command with its summary, and the exit codes.
void PrintUsage(QTextStream &stream);
// One command's usage, summary, options and exit codes.
void PrintCommandHelp(const CliCommand &command, QTextStream &stream);
