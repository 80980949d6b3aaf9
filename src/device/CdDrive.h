#pragma once

#include <QList>
#include <QString>

#include <cdio/cdio.h>

#include <atomic>
#include <memory>

// All disc access through libcdio: the drive, its disc mode, the table of contents
// with CD-Text titles, ripping a track and ejecting.

// The CD drive: a device (/dev/sr0) or a disc image (.cue, .toc, .nrg) that libcdio
// reads as a drive (the cd/drive setting).
QString CdDrivePath();

struct CdioCloser
{
    void operator()(CdIo_t *cdio) const { cdio_destroy(cdio); }
};
using CdDrive = std::unique_ptr<CdIo_t, CdioCloser>;

// Opens the drive for reading; null when it is missing or cannot be read.
// A .toc image finds its data files in its own folder.
CdDrive OpenCdDrive(const QString &drive = CdDrivePath());

// Whether the disc in the drive is an audio CD: a CD with at least one audio
// track. That takes plain CD-DA discs, enhanced CDs (audio first, data session
// last) and mixed-mode discs (a data track first, audio after it).
bool HasAudioDisc(CdIo_t *cdio);
bool HasAudioDisc(const QString &drive);

struct CdTrack
{
    int number = 0;
    QString title; // CD-Text title, empty when the disc has none
    int seconds = 0;
};

// Sectors between the audio session and the data session of an enhanced CD
// (lead-out 6750, lead-in 4500, pregap 150).
inline constexpr int SessionGapSectors = 11400;

// The last sector of an audio track. `tableLast` is the table of contents' answer
// (the sector before the next track's index 1), so the audio of the next track's
// pregap (index 0) closes this track, as rippers have it. Only a next data track
// (`nextIsData`) takes its gap away: `nextPregap` is where its pregap begins, or a
// negative number when unknown, and one that opens a later session
// (`nextOpensSession`) lies a session gap further on. Neither gap is audio.
int AudioTrackLastSector(int start, int tableLast, int nextPregap, bool nextIsData,
                         bool nextOpensSession);

// The audio tracks of the disc in `drive`; false when no audio disc can be read.
bool ReadCdToc(const QString &drive, QList<CdTrack> *tracks);

// Reads PCM of track `track` through cd-paranoia into a 44.1 kHz 16-bit stereo WAV
// file. `cancel` is polled between sectors. False with a message on failure
// (the partial file is removed).
bool RipTrackToWav(const QString &drive, int track, const QString &wavPath,
                   const std::atomic_bool *cancel, QString *error);

// Opens the tray of a real drive; an image has none (false).
bool EjectDisc(const QString &drive);
