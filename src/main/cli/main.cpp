// qupo-cli: the application's jobs without the window, for scripts and support.
#include "main/cli/CliCommand.h"

#include <QCoreApplication>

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
     "[--overwrite] --pen DIR [--pen DIR ...] FILE...",
     "encode, adjust and copy audio files onto pens (folders holding BOOK/OPEN.GMP) under "
     "sticker numbers from N; existing files are replaced only with --overwrite",
     RunTransfer},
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
    QCoreApplication app(argc, argv);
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
            return status;
        }
    }
    PrintUsage(err);
    return ExitUsage;
}
