#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

#include "transfer/TrackRow.h"

struct AppState;
class Interaction;
class WorkingFolder;

// Audio CDs through libcdio: the table of contents with CD-Text titles, the
// listing into the track-list file, ripping one track and ejecting the disc.
// A drive is a device such as /dev/sr0 or a .cue disc image.
namespace CdAudio {

// Setting "cd/drive" (environment QUPO_CD_DRIVE), default /dev/sr0.
QString DriveSetting();

struct Track
{
    int number = 0;
    QString title; // CD-Text title, empty when the disc has none
    int seconds = 0;
};

// Sectors between the audio session and the data session of an enhanced CD
// (lead-out 6750, lead-in 4500, pregap 150).
inline constexpr int SessionGapSectors = 11400;

// The last sector of an audio track. `tableLast` is the table of contents' answer
// (the sector before the next track); `nextPregap` is where the next track's
// pregap (index 0) begins, or a negative number when unknown; a next track that
// opens a later session (`nextOpensSession`) lies a session gap further on.
// Neither gap belongs to the track's audio.
int AudioTrackLastSector(int start, int tableLast, int nextPregap, bool nextOpensSession);

// The audio tracks of the disc in `drive`; false when no audio disc can be read.
bool ReadToc(const QString &drive, QList<Track> *tracks);

// The name of the track-list file inside the working folder.
inline constexpr const char *TrackListFileName = "freac_track_list.txt";

// One checked grid row per listed track, numbered in order.
QList<TrackRow> GridRows(const QStringList &trackList, const QStringList &timeList);

// Reads PCM of track `track` through cd-paranoia into a 44.1 kHz 16-bit stereo WAV
// file. `cancel` is polled between sectors. False with a message on failure
// (the partial file is removed).
bool RipTrackToWav(const QString &drive, int track, const QString &wavPath,
                   const std::atomic_bool *cancel, QString *error);

// Opens the tray of a real drive; an image has none (false).
bool Eject(const QString &drive);

} // namespace CdAudio

// Lists the disc: writes the track-list file into the working folder, parses it
// into `state.TrackList` / `state.TimeList` and empties the number records when
// a track was found. With `showReadError` a disc without tracks shows
// "光碟片讀取錯誤！" and waits for the dialog. The CD grid is rebuilt by the caller
// from the two lists (CdAudio::GridRows).
bool ListCD(AppState &state, const WorkingFolder &folder, Interaction *interaction,
            bool showReadError, const QString &drive = CdAudio::DriveSetting());

// Ejects the disc of the configured drive.
void EjectCD(const QString &drive = CdAudio::DriveSetting());
