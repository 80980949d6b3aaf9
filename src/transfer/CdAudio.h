#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "device/CdDrive.h"
#include "transfer/TrackRow.h"

struct TrackState;
class Interaction;
class WorkingFolder;

// Audio CDs in the transfer: the disc listing into the track-list file and the
// grid rows it gives. The disc itself is read through device/CdDrive.
namespace CdAudio {

// The name of the track-list file inside the working folder.
inline constexpr const char *TrackListFileName = "freac_track_list.txt";

// "光碟片讀取錯誤！": the disc could not be listed.
QString ReadErrorText();

// One checked grid row per listed track, numbered in order.
QList<TrackRow> GridRows(const QStringList &trackList, const QStringList &timeList);

} // namespace CdAudio

// Lists the disc: writes the track-list file into the working folder, parses it
// into `state.TrackList` / `state.TimeList` / `state.TrackNumbers` and empties the number records
// when a track was found. With `showReadError` a disc without tracks shows "光碟片讀取錯誤！" and
// waits for the dialog. The CD grid is rebuilt by the caller from the two lists
// (CdAudio::GridRows).
bool ListCD(TrackState &state, const WorkingFolder &folder, Interaction *interaction,
            bool showReadError, const QString &drive = CdDrivePath());

// Ejects the disc of the configured drive.
void EjectCD(const QString &drive = CdDrivePath());
