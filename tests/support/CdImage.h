#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a generated disc looks: one sine-tone audio track per entry of `seconds`.
struct CdImageSpec
{
    QList<int> seconds;
    QStringList titles; // CD-Text titles; an empty title leaves that track without one
    QString album;
    int firstTrack = 1; // the number of the disc's first track
    // A mixed-mode disc: a short data track first, the audio after its 2-second gap.
    bool dataTrackFirst = false;
    // An enhanced CD: after the audio, the 11400-sector gap of a second session
    // (as index 0 of the next track) and a short data track.
    bool dataSession = false;
    // Writes disc.toc (cdrdao) instead of disc.cue, naming disc.bin relative to
    // it; audio only, without titles.
    bool toc = false;
};

// Writes a small CD image (disc.bin and its disc.cue or disc.toc) into `folder`
// and returns the path of the .cue or .toc file, which libcdio opens as a drive.
QString MakeCdImage(const QString &folder, const CdImageSpec &spec);

// An audio CD image whose tracks are numbered from 1.
QString MakeAudioCdImage(const QString &folder, const QList<int> &seconds,
                         const QStringList &titles = {}, const QString &album = {},
                         bool dataSession = false);
