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
    // CD-Text as a pressed disc carries it: a binary text file (CDTEXTFILE) of
    // title packs holding these bytes, track 1 first, under `packCharCode`
    // (0x00 ISO 8859-1, 0x01 ASCII, 0x80 MS-JIS, whose characters are two bytes:
    // there the album's Latin-1 bytes must come in pairs too).
    // Used instead of `titles` when not empty.
    QList<QByteArray> packTitles;
    int packCharCode = 0x00;
    int firstTrack = 1; // the number of the disc's first track
    // A mixed-mode disc: a short data track first, the audio after its 2-second gap.
    bool dataTrackFirst = false;
    // An enhanced CD: after the audio, the 11400-sector gap of a second session
    // (as index 0 of the next track) and a short data track.
    bool dataSession = false;
    // Seconds of pregap (index 0) before every audio track but the first, holding
    // a tone of its own, as live and gapless discs have them.
    int pregapSeconds = 0;
    // Writes disc.toc (cdrdao) instead of disc.cue, naming disc.bin relative to
    // it; audio only, without titles.
    bool toc = false;
};

// The CD-Text packs of `titles` (track `firstTrack` on) with the album title
// `album`: title packs, then the three size packs that name the character code,
// each with its CRC.
QByteArray CdTextPacks(const QByteArray &album, const QList<QByteArray> &titles, int firstTrack,
                       int charCode);

// Writes a small CD image (disc.bin and its disc.cue or disc.toc) into `folder`
// and returns the path of the .cue or .toc file, which libcdio opens as a drive.
QString MakeCdImage(const QString &folder, const CdImageSpec &disc);

// An audio CD image whose tracks are numbered from 1.
QString MakeAudioCdImage(const QString &folder, const QList<int> &seconds,
                         const QStringList &titles = {}, const QString &album = {},
                         bool dataSession = false);
