#pragma once

#include <QString>

#include <optional>

class QIODevice;

// What is known of an audio source before it is encoded; 0 where unknown.
struct AudioFormat
{
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
    // An MP3 that may go to a pen as it is: MPEG-1 Layer III at 192 kbit/s in
    // every frame, nothing but tags after the last one.
    bool penMp3 = false;
};

// One MPEG audio frame header.
struct Mp3FrameHeader
{
    int version = 0;    // 1, 2, or 25 for MPEG 2.5
    int layer = 0;      // 1 to 3
    int bitrate = 0;    // kbit/s; 0 is free format, whose frames cannot be walked
    int sampleRate = 0; // Hz
    int channels = 0;   // 1 mono, 2 any two-channel mode
    int length = 0;     // bytes of the whole frame
    int samples = 0;    // per channel
};

// The four header bytes of a frame; nothing when they are not one.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const unsigned char *bytes);

// The frames of an MP3 file, walked from the first one after an ID3v2 tag.
struct Mp3Stream
{
    std::optional<Mp3FrameHeader> first; // the first audio frame
    qint64 audioFrames = 0;              // without a leading Xing or Info frame
    bool uniform = true;                 // every audio frame has the first one's format
    bool wholeFile = false;              // nothing but tags after the last frame
};
Mp3Stream ReadMp3Stream(QIODevice &device);

// Bytes of an ID3v2 tag at the start of `device`, header and footer included; 0
// when there is none.
qint64 Id3v2Size(QIODevice &device);

// Rate, channels and length from a RIFF WAVE header; nothing for anything else.
std::optional<AudioFormat> ReadWavFormat(QIODevice &device);

// The rate of the MP3 made from a source at `sourceRate` (0 unknown). Pens play
// MPEG-1 only: 32, 44.1 and 48 kHz stay, 64 and 96 kHz (multiples of 8 kHz)
// become 48 kHz, everything else 44.1 kHz.
int Mp3SampleRate(int sourceRate);

// The format of an audio file: WAV and MP3 are read here, anything else is asked
// of ffprobe. All zero when nothing could be learnt.
AudioFormat ProbeAudioFile(const QString &path);

// Whether the encoder can read a source, known before anything is written: ffprobe
// decodes its first audio frame (a header alone proves nothing: a WAV may hold a
// format no decoder knows). The length comes with the same answer. A regular file
// only; a probe that does not answer within its time is unreadable.
struct SourceProbe
{
    bool readable = false;
    double seconds = 0;
};
SourceProbe ProbeSource(const QString &path);
