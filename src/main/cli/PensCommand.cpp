/*
 * Runs one pen detection and prints a line per root found, the root, a tab and its firmware
 * version; finding no pen is an error with exit code 1.
 */
#include "main/cli/CliCommand.h"

#include "app/DeviceState.h"
#include "device/PenDetection.h"
#include "pen/PenNaming.h"

#include <QCoreApplication>

int RunPens(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty())
        return ExitUsage;
    // Declared ahead of the detection, so it stays alive until the function returns.
    const UsbLibraryScope usb;
    DeviceState devices;
    DetectPen(devices, false);
    if (devices.QupoPath.isEmpty()) {
        err << QCoreApplication::translate("PenDetection", "QUPO未接上。請接上後重新檢查") << '\n';
        return 1;
    }
    for (const QString &root : std::as_const(devices.QupoPath))
        out << root << '\t' << PenNaming::ReadFirmwareVersion(root) << '\n';
    return 0;
}
