// qupo-cli: the application's jobs without the window, for scripts and support.
#include "main/cli/CliCommand.h"
#include "main/cli/ConsoleInteraction.h"

#include "app/TerminationSignals.h"

#include <QCoreApplication>

#include <csignal>
#include <cstring>
#include <iterator>

namespace {

constexpr CliCommand Commands[] = {
    {"where", "KIND LAYER NUMBER",
     "relative file name and play code of a sticker number (KIND 1-3, LAYER A-D)", RunWhere},
    {"firmware", "PENROOT", "firmware version of a pen folder", RunFirmware},
    {"pens", "", "attached pens: root folder, a tab, firmware version", RunPens},
    {"versions", "", "newest versions announced by the update server", RunVersions},
    {"update-db", "[--force]",
     "bring the label database up to date; prints the number of catalogue lines", RunUpdateDb},
    {"transfer",
     "--kind K [--layers LAYERS] --start N [--gain G] [--memo M] [--backup DIR | --no-backup] "
     "[--overwrite] --pen DIR [--pen DIR ...] (FILE... | --cd [--tracks N,N...])",
     "encode, adjust and copy audio files, or rip the tracks of the disc in the drive "
     "(QUPO_CD_DRIVE), onto pens (folders holding BOOK/OPEN.GMP) under sticker numbers from N; "
     "existing files are replaced only with --overwrite",
     RunTransfer},
    {"textbooks", "[--install N[,N...] --pen DIR [--pen DIR ...]]",
     "the textbook list (number, a tab, title), or install those rows onto pen folders",
     RunTextbooks},
    {"memo",
     "--kind K [--layers LAYERS] START END NUMBER [--overwrite] [--backup DIR | --no-backup] "
     "--pen DIR [--pen DIR ...]",
     "write total-play list NUMBER for sticker numbers START to END onto pen folders", RunMemo},
    {"card", "CARD START END [--overwrite] [--backup DIR | --no-backup] --pen DIR [--pen DIR ...]",
     "write magazine card CARD for single-colour numbers START to END onto pen folders", RunCard},
    {"inspect", "[--json] PENROOT", "what a pen folder holds and which codes play it", RunInspect},
    {"find-isbn", "ISBN",
     "bring the label database up to date and print the books and sets found for a barcode; "
     "several CD books are told apart by the disc in the drive",
     RunFindIsbn},
    {"find-disc", "",
     "bring the label database up to date and print the books whose disc is the audio CD in the "
     "drive, best match first: ISBN, title, disc number and the difference in seconds",
     RunFindDisc},
    {"paging",
     "--isbn ISBN [--pick N] [--books this|all|K,K,...] --start P [--single N | --four N] "
     "(--pair-only [--labels DIR] | --pen DIR [--pen DIR ...]) [--lab K=PATH] [--file K=PATH] "
     "[--folder DIR] [--next-drive IMAGE ...] [--gain G] [--backup DIR | --no-backup]",
     "choose the books of a barcode and pair them: prints paging number, code name and sticker "
     "range per book; --pair-only stops there and puts the prepared label files into --labels "
     "DIR, touching no pen; otherwise builds every book (CDs from the drive setting, "
     "--next-drive at each disc change) onto the pens (folders holding BOOK/OPEN.GMP), each "
     "label with its audio, and prints P and the code name per book written",
     RunPaging},
    {"backup", "PENROOT [--all] [--backup DIR]",
     "copy the pen's recordings (--all: every file) into the backup folder", RunBackup},
    {"restore", "PENROOT [--all] [--replace-newer] [--backup DIR]",
     "copy the backed-up recordings (--all: also .mp3 and .lab files) back onto the pen; a pen "
     "file newer than its differing backup copy is kept and listed unless --replace-newer",
     RunRestore},
    {"log", "trans|page [--find TEXT] [--backup DIR]",
     "transfer or paging history, newest first, fields separated by tabs; --find: the newest "
     "entry holding TEXT",
     RunLog},
};

void PrintUsage(QTextStream &err)
{
    err << "usage: qupo-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const CliCommand &command : Commands) {
        err << "  " << command.name << ' ' << command.usage << "\n      " << command.summary
            << '\n';
    }
}

} // namespace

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
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintUsage(err);
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &command : Commands) {
        if (name == QLatin1String(command.name)) {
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
