#pragma once

#include <QString>

#include <cdio/cdio.h>

#include <memory>

// The CD drive: a device (/dev/sr0) or a disc image (.cue, .toc, .nrg) that libcdio
// reads as a drive. Set by "cd/drive" in qupo.ini or QUPO_CD_DRIVE.
QString CdDrivePath();

struct CdioCloser
{
    void operator()(CdIo_t *cdio) const { cdio_destroy(cdio); }
};
using CdDrive = std::unique_ptr<CdIo_t, CdioCloser>;

// Opens the drive for reading; null when it is missing or cannot be read.
CdDrive OpenCdDrive(const QString &drive = CdDrivePath());

// Whether the disc in the drive is an audio CD: a CD whose first track is audio.
// That takes plain CD-DA discs and enhanced CDs (audio first, data session last),
// but not mixed-mode discs whose first track holds data.
bool HasAudioDisc(CdIo_t *cdio);
bool HasAudioDisc(const QString &drive);
