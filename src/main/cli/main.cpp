// qupo-cli: the application's jobs without the window, for scripts and support.
#include "main/cli/CliCommand.h"
#include "main/cli/CliHelp.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/QtTranslations.h"
#include "app/Settings.h"
#include "app/TerminationSignals.h"

#include <QCoreApplication>

#include <csignal>
#include <cstring>
#include <iterator>

int main(int argc, char *argv[])
{
    // A write past a file-size limit fails with its error, as on a full disk,
    // instead of ending the process mid-copy.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    // Asked to end (SIGTERM, SIGINT, SIGHUP), every command stops as on cancel:
    // its tools are killed and waited for, nothing partial stays on a pen and
    // the working folder is removed on the way out.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app,
                     &ConsoleInteraction::interruptAll);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Messages and help in the window's language.
    ApplyUiLanguage(SavedUiLanguage());
    // A main thread held in a call the signal cannot end still ends, saying so.
    termination.setLastWords(
        QStringLiteral("qupo-cli: ") +
        QCoreApplication::translate("ConsoleInteraction", "已中斷（信號 %1），未完成"));
    if (const QString problem = SettingsFileProblem(); !problem.isEmpty())
        err << "qupo-cli: " << problem << Qt::endl;
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintUsage(err);
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    if (IsHelpOption(name)) {
        PrintUsage(out);
        return 0;
    }
    for (const CliCommand &command : AllCommands()) {
        if (name == QLatin1String(command.name)) {
            if (args.size() == 1 && IsHelpOption(args.first())) {
                PrintCommandHelp(command, out);
                return 0;
            }
            const int status = command.run(args, out, err);
            if (status == ExitUsage)
                err << "usage: qupo-cli " << command.name << ' ' << command.usage << '\n';
            if (const int signalNumber = ConsoleInteraction::interruptingSignal()) {
                err << "qupo-cli: "
                    << QCoreApplication::translate("ConsoleInteraction",
                                                   "已中斷（信號 %1），未完成")
                           .arg(signalNumber)
                    << Qt::endl;
                return 1;
            }
            // A question no one could answer ended the job: never a success.
            const QString question = ConsoleInteraction::firstUnansweredQuestion();
            if (!question.isEmpty()) {
                err << "qupo-cli: "
                    << QCoreApplication::translate("ConsoleInteraction",
                                                   "命令列無法回答「%1」，已停止")
                           .arg(question)
                    << Qt::endl;
                return 1;
            }
            return status;
        }
    }
    PrintUsage(err);
    return ExitUsage;
}
