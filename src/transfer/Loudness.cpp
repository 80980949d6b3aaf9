/*
 * Reads the track gain from the encoder's log and turns it into the number of steps that the
 * loudness tool applies. TrackGainFromLog collects gain and peak per filter instance and accepts a
 * result only when it is unambiguous; ToolSteps then adds the tool's offset and the user's value.
 */
#include "transfer/Loudness.h"

#include <QList>
#include <QMap>

#include <cmath>

namespace Loudness {

namespace {

// What one filter instance reported. Gain and peak arrive on separate lines, so they are gathered
// here before being judged together.
struct Report
{
    std::optional<double> gain;
    double peak = 0;
};

// "[Parsed_replaygain_3 @ 0x55d0] track_gain = +6.38 dB" gives "+6.38" for "track_gain".
std::optional<double> Value(const QByteArray &line, const QByteArray &key)
{
    const qsizetype at = line.indexOf(key + " = ");
    if (at < 0)
        return std::nullopt;
    QByteArray text = line.mid(at + key.size() + 3).trimmed();
    if (text.endsWith(" dB"))
        text.chop(3);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> TrackGainFromLog(const QByteArray &log)
{
    // Each filter instance names itself before its lines.
    QMap<QByteArray, Report> reports;
    for (const QByteArray &line : log.split('\n')) {
        // A line without "]" gives an empty name, because indexOf returns -1, and is skipped.
        const QByteArray instance = line.left(line.indexOf(']') + 1);
        if (!instance.contains("replaygain"))
            continue;
        if (const std::optional<double> gain = Value(line, "track_gain"))
            reports[instance].gain = gain;
        else if (const std::optional<double> peak = Value(line, "track_peak"))
            reports[instance].peak = *peak;
    }
    std::optional<double> measured;
    int heard = 0;
    for (const Report &report : std::as_const(reports)) {
        if (report.peak > 0 && report.gain) {
            measured = report.gain;
            ++heard;
        }
    }
    // The count is tested first, so `measured` is only read when it holds a value. With two
    // instances that heard audio, nothing tells which one measured the MP3.
    if (heard != 1 || *measured <= -24.0 || *measured >= 64.0)
        return std::nullopt;
    return measured;
}

int ToolSteps(double trackGain, double userGain)
{
    const double step = 5.0 * std::log10(2.0); // one step of the global gain, 1.505 dB
    // A track gain of 6.38 and a user value of 10 give 16.62 dB; divided by 1.505 that is 11.04,
    // so 11 steps.
    return int(std::lround((trackGain + ToolOffsetDb + userGain) / step));
}

bool TooShortForAnalysis(const QByteArray &toolOutput)
{
    return toolOutput.contains("Not enough samples");
}

} // namespace Loudness
