#include "device/CdDrive.h"

#include "app/Settings.h"

#include <QFileInfo>

QString CdDrivePath()
{
    return ReadSetting(QStringLiteral("cd/drive"), "QUPO_CD_DRIVE", QStringLiteral("/dev/sr0"));
}

CdDrive OpenCdDrive(const QString &drive)
{
    // Checked first so that a missing drive costs nothing and libcdio prints nothing.
    const QFileInfo info(drive);
    if (drive.isEmpty() || !info.exists() || !info.isReadable())
        return {};
    const QString suffix = info.suffix().toLower();
    driver_id_t driver = DRIVER_DEVICE;
    if (suffix == QLatin1String("cue"))
        driver = DRIVER_BINCUE;
    else if (suffix == QLatin1String("toc"))
        driver = DRIVER_CDRDAO;
    else if (suffix == QLatin1String("nrg"))
        driver = DRIVER_NRG;
    return CdDrive(cdio_open(QFile::encodeName(drive).constData(), driver));
}

bool HasAudioDisc(CdIo_t *cdio)
{
    if (!cdio)
        return false;
    switch (cdio_get_discmode(cdio)) {
    case CDIO_DISC_MODE_CD_DA:
    case CDIO_DISC_MODE_CD_DATA:
    case CDIO_DISC_MODE_CD_XA:
    case CDIO_DISC_MODE_CD_MIXED:
        break;
    default:
        return false; // no disc, a DVD or a Blu-ray
    }
    const track_t first = cdio_get_first_track_num(cdio);
    if (first == CDIO_INVALID_TRACK || cdio_get_num_tracks(cdio) == CDIO_INVALID_TRACK ||
        cdio_get_num_tracks(cdio) == 0) {
        return false;
    }
    return cdio_get_track_format(cdio, first) == TRACK_FORMAT_AUDIO;
}

bool HasAudioDisc(const QString &drive)
{
    const CdDrive cdio = OpenCdDrive(drive);
    return HasAudioDisc(cdio.get());
}
