#pragma once

#include "device/MountTable.h"
#include "device/PenOnUsb.h"

#include <QString>
#include <QStringList>

#include <optional>

struct DeviceState;

// Where pen and disc detection look. The defaults read the real system; tests
// replace each part.
struct DeviceSources
{
    UsbProbe usbProbe;  // empty: the USB library is missing
    QString mountTable; // a file; empty: run `mount` and read its listing
    MountTableFormat format = MountTableFormat::MountInfo;
    // A folder that counts as an attached pen on its own mount (QUPO_SIMULATED_PEN).
    QString simulatedPen;
    QString cdDrive; // device or disc image
};

// The real system: libusb, /proc/self/mountinfo on Linux and the `mount` listing
// elsewhere (QUPO_MOUNT_TABLE names another mountinfo file), QUPO_SIMULATED_PEN, and
// the CD drive setting.
DeviceSources DefaultDeviceSources();

// The lines of the mount table, or nothing when it cannot be read.
std::optional<QStringList> ReadMountTable(const DeviceSources &sources);

enum class Visibility
{
    Unchanged,
    Shown,
    Hidden,
};

// What a detection does to the settings page. Unset fields leave their control as it is.
struct PenDisplay
{
    std::optional<QString> FirmwareLabel;
    std::optional<QString> UpgradeFirmwareBtnCaption;
    std::optional<int> UpgradeFirmwareBtnTag; // 0 check again, 1 download the update
    Visibility UpgradeFirmwareBtn = Visibility::Unchanged;
    Visibility ChargeWarningLabel = Visibility::Unchanged;
    Visibility UpgradeAppBtn = Visibility::Unchanged;
};

struct PenDetection
{
    int Count = 0;                // pens found, the size of QupoPath
    QStringList FirmwareVersions; // one per pen, read only when the display is updated
    PenDisplay Display;
};

// The settings-page decision from the firmware versions of the pens found (empty:
// no pen) and the latest announced version. Versions are compared as whole numbers;
// one that is not a whole number is passed over.
PenDisplay DecidePenDisplay(bool UpdateDisplay, const QStringList &versions,
                            const QString &LatestFwVer);

// Finds the attached pens: fills devices.QupoPath with their folders (each ending
// in "/", in mount-table order) and, when UpdateDisplay is set, reads their
// firmware versions. Returns the count and what to show on the settings page.
PenDetection DetectPen(DeviceState &devices, bool UpdateDisplay, const QString &LatestFwVer,
                       const DeviceSources &sources);
PenDetection DetectPen(DeviceState &devices, bool UpdateDisplay, const QString &LatestFwVer = {});

// The disc in the drive: 1 an audio CD (devices.CDDir becomes the drive, as nothing
// is mounted), 2 a mounted ISO 9660 or UDF data disc (devices.CDDir becomes its
// folder), 0 none (devices.CDDir unchanged).
int DetectCD(DeviceState &devices, const DeviceSources &sources);
int DetectCD(DeviceState &devices);
