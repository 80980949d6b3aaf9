/*
 * Finds connected pens and the disc in the drive, and decides what the window shows about pen
 * firmware. DetectPen first asks the USB probe, then walks the mount table and keeps the folders
 * that hold the marker file; the firmware versions read from them go to DecidePenDisplay. DetectCD
 * tries the drive for audio first and falls back to the mount table. Both leave their findings in
 * DeviceState, and both take their inputs as DeviceSources, so a caller can replace the probe, the
 * table and the drive.
 */
#include "device/PenDetection.h"

#include "app/BoundedRead.h"
#include "app/DebugLog.h"
#include "app/DeviceState.h"
#include "app/Settings.h"
#include "device/CdDrive.h"
#include "pen/PenMarker.h"
#include "pen/PenNaming.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace {

// Supplies tr() with the PenDetection context for the free functions in this unit.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(PenDetection)
};

// A probe that reports a match whatever pair of numbers it is given. DetectPen uses it in place of
// the real one when a simulated pen is set.
bool OnlyTrue(quint16, quint16)
{
    return true;
}

// Accepts both line endings and drops the empty piece after a final line feed: "a\r\nb\n" gives
// "a" and "b", and empty text gives an empty list.
QStringList SplitLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// Logs what is wrong with a mounted folder and adds it to `found` when it is a pen.
void CheckPenFolder(const QString &folder, QStringList &found)
{
    if (!QFileInfo::exists(folder))
        WriteDebugLog(QStringLiteral("QUPO Path: ") + folder + QStringLiteral(" not found."));
    const QString marker = folder + QStringLiteral("/") + PenMarker;
    if (!QFileInfo(marker).isFile()) {
        WriteDebugLog(QStringLiteral("GMP File: ") + marker + QStringLiteral(" not found"));
        return;
    }
    // Entries of `found` end with a slash. The duplicate check in DetectPen compares against that
    // form, so the two must stay in step.
    found.append(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool IsWholeNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// An empty mount table setting means the output of `mount` is read, and the format is chosen by
// the same test. Source and format have to change together, or the lines would be parsed by the
// wrong rules.
DeviceSources DefaultDeviceSources()
{
    DeviceSources sources;
    sources.usbProbe = LibUsbProbe();
    sources.mountTable = ReadSetting(Setting::MountTable);
    sources.format =
        sources.mountTable.isEmpty() ? MountTableFormat::Listing : MountTableFormat::MountInfo;
    sources.simulatedPen = qEnvironmentVariable("QUPO_SIMULATED_PEN");
    sources.cdDrive = CdDrivePath();
    return sources;
}

// Returns the lines of the table, or nothing when it could not be read, which callers can tell
// apart from a table without lines.
std::optional<QStringList> ReadMountTable(const DeviceSources &sources)
{
    if (sources.mountTable.isEmpty()) {
        // Read from the pipe, not through a file in a shared temporary folder.
        QProcess mount;
        mount.start(QStringLiteral("mount"), QStringList{});
        // The wait also fails when the command cannot be started, so a system without `mount` ends
        // here and not with an empty table. The limit is ten seconds.
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return SplitLines(QString::fromUtf8(mount.readAllStandardOutput()));
    }
    // Thousands of mounts fit easily; a device or a FIFO named here is refused.
    constexpr qint64 MaxMountTableBytes = 8 * 1024 * 1024;
    const std::optional<QByteArray> data = ReadRegularFile(sources.mountTable, MaxMountTableBytes);
    if (!data)
        return std::nullopt;
    return SplitLines(QString::fromUtf8(*data));
}

// Three cases: no display wanted hides the controls, no versions asks the user to connect the pen,
// and otherwise the versions are listed, one per line. Fields not set here keep the defaults of
// PenDisplay. The button tag tells the two button meanings apart: 0 to check again, 1 to download
// an update.
PenDisplay DecidePenDisplay(bool UpdateDisplay, const QStringList &versions,
                            const QString &LatestFwVer)
{
    PenDisplay display;
    if (!UpdateDisplay) {
        display.UpgradeFirmwareBtn = Visibility::Hidden;
        display.ChargeWarningLabel = Visibility::Hidden;
        display.UpgradeAppBtn = Visibility::Hidden;
        return display;
    }
    if (versions.isEmpty()) {
        display.FirmwareLabel = Text::tr("QUPO未接上。請接上後重新檢查");
        display.UpgradeFirmwareBtnCaption = Text::tr("重新檢查");
        display.UpgradeFirmwareBtnTag = 0;
        display.ChargeWarningLabel = Visibility::Hidden;
        return display;
    }
    display.FirmwareLabel = versions.join(QStringLiteral("\r\n"));
    display.UpgradeFirmwareBtn = Visibility::Hidden;
    display.ChargeWarningLabel = Visibility::Hidden;
    qint64 latest = 0;
    // Without a numeric latest version there is nothing to compare, so the versions are shown and
    // no update is offered.
    if (LatestFwVer.isEmpty() || !IsWholeNumber(LatestFwVer, &latest))
        return display;
    for (const QString &version : versions) {
        qint64 number = 0;
        // The comparison is by number, so "0105" equals 105. A version that is not a number is
        // passed over, and one pen that differs is enough to offer the update.
        if (IsWholeNumber(version, &number) && number != latest) {
            display.UpgradeFirmwareBtnCaption = Text::tr("下載更新...");
            display.UpgradeFirmwareBtnTag = 1;
            display.UpgradeFirmwareBtn = Visibility::Shown;
            display.ChargeWarningLabel = Visibility::Shown;
            break;
        }
    }
    return display;
}

PenDetection DetectPen(DeviceState &devices, bool UpdateDisplay, const QString &LatestFwVer,
                       const DeviceSources &sources)
{
    // Emptied before the probe, so after a pen is unplugged its old folder does not linger in the
    // shared state.
    devices.QupoPath.clear();
    const bool simulated = !sources.simulatedPen.isEmpty();
    const bool onUsb = PenOnUsb(simulated ? UsbProbe(OnlyTrue) : sources.usbProbe);
    if (onUsb) {
        // A table that cannot be read shows no pen.
        const QStringList lines = ReadMountTable(sources).value_or(QStringList{});
        for (const QString &line : lines) {
            WriteDebugLog(line);
            const QString folder = PenCandidateFolder(line, sources.format);
            if (!folder.isNull())
                CheckPenFolder(folder, devices.QupoPath);
        }
        if (simulated) {
            QString folder = sources.simulatedPen;
            // Trailing slashes are removed so that "/tmp/pen//" is compared as "/tmp/pen/", the
            // form CheckPenFolder stores. A lone "/" is kept.
            while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
                folder.chop(1);
            // A simulated pen that the mount table lists too is still one pen.
            if (!devices.QupoPath.contains(folder + QLatin1Char('/')))
                CheckPenFolder(folder, devices.QupoPath);
        }
    }

    PenDetection result;
    result.Count = int(devices.QupoPath.size());
    // Reading firmware versions touches each pen, so it is done only for a display update;
    // otherwise callers get just the count and the paths.
    if (UpdateDisplay) {
        if (devices.QupoPath.isEmpty())
            WriteDebugLog(QStringLiteral("No QupoPath found"));
        for (const QString &root : std::as_const(devices.QupoPath))
            result.FirmwareVersions.append(PenNaming::ReadFirmwareVersion(root));
    }
    result.Display = DecidePenDisplay(UpdateDisplay, result.FirmwareVersions, LatestFwVer);
    return result;
}

PenDetection DetectPen(DeviceState &devices, bool UpdateDisplay, const QString &LatestFwVer)
{
    return DetectPen(devices, UpdateDisplay, LatestFwVer, DefaultDeviceSources());
}

int DetectCD(DeviceState &devices, const DeviceSources &sources)
{
    DiscMount found;
    // The audio check comes first, since an audio CD may not appear in the mount table at all. In
    // this case the stored place is the drive path itself, not a mount folder.
    if (HasAudioDisc(sources.cdDrive)) {
        found = {1, sources.cdDrive};
    } else if (const std::optional<QStringList> lines = ReadMountTable(sources)) {
        found = FindDiscMount(*lines, sources.format);
    }
    // CDDir is written only when a disc was found; with result 0 it keeps its earlier value, so
    // callers must look at the result before using it.
    if (found.result > 0)
        devices.CDDir = found.folder;
    return found.result;
}

int DetectCD(DeviceState &devices)
{
    return DetectCD(devices, DefaultDeviceSources());
}
