#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct AudioFormat;

// The outside audio tools and their argument lists. Tools are found on PATH
// unless a setting names them (tools/ffmpeg, tools/mp3gain, with the
// environment overrides QUPO_FFMPEG, QUPO_MP3GAIN).
namespace AudioTools {

QString Ffmpeg();
QString Mp3Gain();

// Any audio input to MP3 with LAME at 192 kbit/s constant bit rate: the first
// audio stream only, no cover picture, no tags, no chapters, at the MPEG-1 rate
// that Mp3SampleRate gives for `source`; mono stays mono, anything else becomes
// stereo. With `measure` the same pass measures the ReplayGain of what it
// encodes (see Loudness). ffmpeg reports its position in "out_time_us=" lines on
// standard output and the measurement on standard error.
QStringList EncodeArguments(const QString &input, const QString &output, const AudioFormat &source,
                            bool measure);

// A gain the loudness tool may get: a finite number from -30 to 30. On success
// `text` receives it with one digit after the point ("10.0").
bool ParseGain(const QString &input, QString *text);
QString GainRangeMessage(); // "音量調整請輸入 -30 ~ 30 的數字"

// The inputs of a join as ffmpeg's concat list: one line per file, however many
// there are, so that no command line grows with them. Nothing when a name holds
// a line break, which the list cannot carry.
std::optional<QByteArray> JoinList(const QStringList &inputs);

// The files of `list` (JoinList), in order, joined into one MP3 with the same
// settings at 44.1 kHz stereo. They must share one format: MP3 files, or a CD's
// WAV files.
QStringList JoinArguments(const QString &list, const QString &output, bool measure);

// The encoder's log says that it has no replaygain filter.
bool LacksMeasuringFilter(const QByteArray &log);

// A tool's output says that the disk it wrote to is full: the encoder's "No
// space left on device" (it may still exit 0 with a cut-off file), or the
// loudness tool's "Not enough temp space on disk".
bool ReportsFullDisk(const QByteArray &output);

// In-place loudness adjustment after the tool's own analysis: -r -c -d GAIN FILE.
QStringList GainArguments(const QString &gain, const QString &mp3);
// In-place adjustment by a known number of 1.5 dB steps, without analysis: -g STEPS FILE.
QStringList ApplyGainArguments(int steps, const QString &mp3);

} // namespace AudioTools
