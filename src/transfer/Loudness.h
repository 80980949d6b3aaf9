#pragma once

#include <QByteArray>

#include <optional>

// The loudness adjustment of a staged MP3. The loudness tool (mp3gain) changes an
// MP3's global gain in steps of 1.5 dB: with -r it first decodes and analyses the
// MP3 and applies its ReplayGain suggestion plus the user's value; with -g it
// applies a number of steps without any analysis. The encoder measures the same
// ReplayGain while it encodes (ffmpeg's replaygain filter), so the steps are known
// when the MP3 is made and the tool only applies them.
namespace Loudness {

// Samples before the source's first one when the tool decodes an MP3 made by
// LAME: the encoder's delay (576) and the decoder's (529). The measurement is
// shifted by as much, so that its 50 ms windows are the tool's.
inline constexpr int DecodedDelaySamples = 1105;

// On the same audio the tool's analysis suggests 0.24 dB more than the filter
// (their reference levels differ): measured within 0.03 dB over noise, tones,
// speech- and music-like sources, mono and stereo, from 8 to 96 kHz.
inline constexpr double ToolOffsetDb = 0.24;

// Shorter encodes are analysed by the tool: their encoder delay and padding are a
// large part of the MP3, and analysing them costs little.
inline constexpr double MinimumMeasuredSeconds = 1.0;

// The filter's track gain in the encoder's log. Nothing unless exactly one filter
// saw audio (a graph that ffmpeg only builds to check it reports a peak of 0), or
// when the value sits at the filter's limit (-24 or +64 dB: the real one is unknown).
std::optional<double> TrackGainFromLog(const QByteArray &log);

// The steps the tool's -r -c -d `userGain` would apply to the MP3 whose
// measurement is `trackGain` (rounded half away from zero, as the tool does).
int ToolSteps(double trackGain, double userGain);

// The tool refused to analyse a file for want of one whole 50 ms window.
bool TooShortForAnalysis(const QByteArray &toolOutput);

} // namespace Loudness
