#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Writes a small audio CD image (disc.bin + disc.cue) into `folder`: one sine-tone
// track per entry of `seconds`, with the CD-Text titles of `titles` (an empty
// title leaves that track without one). Returns the path of the .cue file, which
// libcdio opens as a drive.
// With `dataSession` an enhanced CD: after the audio, the 11400-sector gap of a
// second session (as index 0 of the next track) and a short data track.
QString MakeAudioCdImage(const QString &folder, const QList<int> &seconds,
                         const QStringList &titles = {}, const QString &album = {},
                         bool dataSession = false);
