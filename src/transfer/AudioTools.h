#pragma once

#include <QByteArray>
#include <QList>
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

// The inputs of a join cut into runs that one decoder reads in a row: neighbours
// with the same non-empty `keys` entry (their decoded format) share a run, any
// other input is a run of its own. ffmpeg drops the samples its resampler holds
// where the format changes midway, about a frame at each such join.
QList<QStringList> JoinRuns(const QStringList &inputs, const QStringList &keys);

// The files of `list` (JoinList, one run) decoded in order into raw PCM at
// `pcm`: 32-bit float, 44.1 kHz, stereo, the first audio stream only.
QStringList DecodeToPcmArguments(const QString &list, const QString &pcm);

// Raw PCM as DecodeToPcmArguments writes it, read from `pcm` to its end and
// encoded with the same settings as EncodeArguments, at 44.1 kHz stereo.
QStringList EncodePcmArguments(const QString &pcm, const QString &output, bool measure);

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
