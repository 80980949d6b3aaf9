/*
 * Lists an audio CD into a text file in the working folder and fills the TrackState lists by
 * parsing that file again. The lists therefore hold what the file says and not the drive's direct
 * answer, and GridRows turns such lists into grid rows. A failed read or eject goes to the debug
 * log; only the listing can also tell the user.
 */
#include "transfer/CdAudio.h"

#include "app/DebugLog.h"
#include "app/Interaction.h"
#include "app/TrackState.h"
#include "app/WorkingFolder.h"
#include "device/CdDrive.h"
#include "transfer/TrackListFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace CdAudio {

QString ReadErrorText()
{
    return QCoreApplication::translate("CdAudio", "光碟片讀取錯誤！");
}

QList<TrackRow> GridRows(const QStringList &trackList, const QStringList &timeList)
{
    QList<TrackRow> rows;
    for (qsizetype i = 0; i < trackList.size(); ++i) {
        TrackRow row;
        row.title = trackList.at(i);
        // A time list shorter than the track list leaves the length empty instead of reading past
        // its end.
        row.length = timeList.value(i);
        rows.append(row);
    }
    return rows;
}

} // namespace CdAudio

bool ListCD(TrackState &state, const WorkingFolder &folder, Interaction *interaction,
            bool showReadError, const QString &drive)
{
    const QString listFile = folder.file(QLatin1String(CdAudio::TrackListFileName));
    QDir().mkpath(folder.root());
    // The old list goes before the disc is read. Otherwise a failed read would leave the previous
    // disc's file to be parsed below as if it were this one's.
    QFile::remove(listFile);

    // The listing writes the same file the ripping tool used to leave behind, so
    // the disc recognition reads it unchanged.
    QList<CdTrack> tracks;
    if (ReadCdToc(drive, &tracks)) {
        QStringList lines;
        for (const CdTrack &track : std::as_const(tracks))
            lines << TrackListFile::FormatLine(track.number, track.title, track.seconds);
        // This QFile ends with its block, which flushes and closes it before the same path is
        // opened for reading.
        QFile file(listFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    } else {
        WriteDebugLog(QStringLiteral("ListCD: no audio tracks in ") + drive);
    }

    // Cleared even when no file can be opened, so after a failure the state holds no tracks of an
    // earlier disc.
    state.TrackList.clear();
    state.TimeList.clear();
    state.TrackNumbers.clear();
    QFile file(listFile);
    if (file.open(QIODevice::ReadOnly)) {
        const TrackListFile::Tracks parsed =
            TrackListFile::Parse(QString::fromUtf8(file.readAll()));
        state.TrackList = parsed.titles;
        state.TimeList = parsed.times;
        state.TrackNumbers = parsed.numbers;
    }
    if (!state.TrackList.isEmpty()) {
        // A count of zero is enough to drop the sticker numbers, since LabelRecords only looks at
        // the first LabelRecCount entries. A failed listing leaves them alone.
        state.LabelRecCount = 0;
        return true;
    }
    if (showReadError && interaction)
        interaction->ask(Interaction::Information, CdAudio::ReadErrorText());
    return false;
}

void EjectCD(const QString &drive)
{
    if (!EjectDisc(drive))
        WriteDebugLog(QStringLiteral("EjectCD: the drive did not open: ") + drive);
}
