#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

// A pen with one of each fault the pen check knows, and a backup folder that
// holds about half of what the pen lacks. Audio is made by ffmpeg.
namespace FaultyPen {

// A short MPEG-1 Layer III tone at 44.1 kHz (`sampleRate` 22050 gives MPEG-2),
// or a WAV recording when `path` ends in ".wav".
bool MakeAudio(const QString &path, int sampleRate = 44100);

// `mp3` with every frame header kept and every frame body overwritten by noise:
// the frame check passes, the decoder fails.
QByteArray Garbled(const QByteArray &mp3);

// Fills `pen` (a pen folder from TestPens::MakePen) and `backup`. What the
// check finds, by fault key: label-without-audio 1 (MARK/SB0001.lab),
// audio-without-label 1 (MARK/SB0002.mp3), code-without-audio 3 (codes 4, 5, 6
// of MEMO/00001.memo), damaged-list 2 (MEMO/00002.memo short, MEMO/00003.memo
// with code 61000), not-mpeg1-layer3 1 (REC/A/A001/00002.mp3), undecodable 1
// (REC/A/A001/00003.mp3), no-naming-rule 1 (REC/A/A001/song.mp3),
// stale-temporary 1 (StaleTemporary()). The backup holds MARK/SB0001.mp3,
// REC/A/A001/00004.mp3 and the recording REC/B/B001/00006.wav, and other
// versions of files the pen has. The pen's MARK/SB0003.MP3 and .lab are sound:
// names are read without regard to letter case.
bool Make(const QString &pen, const QString &backup);
QString StaleTemporary();
// A temporary named as today's copies name theirs, in `folder` (relative), whose
// writer has ended: the next copy into that folder sweeps it.
QString SweptTemporary(const QString &folder);

struct FileState
{
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState &) const = default;
};
// Every file below `root` (relative path) with its bytes and time.
QMap<QString, FileState> Snapshot(const QString &root);

} // namespace FaultyPen
