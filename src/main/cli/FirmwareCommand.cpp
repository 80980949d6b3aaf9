/*
 * Prints the firmware version read from one pen folder, or hands the arguments over to
 * RunFirmwareInstall when --install stands anywhere among them.
 */
#include "main/cli/CliCommand.h"

#include "pen/PenNaming.h"

int RunFirmware(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.contains(QStringLiteral("--install"))) {
        QStringList rest = args;
        rest.removeAll(QStringLiteral("--install"));
        return RunFirmwareInstall(rest, out, err);
    }
    if (args.size() != 1)
        return ExitUsage;
    QString root = args.at(0);
    // ReadFirmwareVersion gets the root with a trailing slash, so "/media/pen" becomes
    // "/media/pen/".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    out << PenNaming::ReadFirmwareVersion(root) << '\n';
    return 0;
}
