/*
 * Builds the command lines for the encoder and the loudness tool and recognises a few messages in
 * their output; it starts no process itself. A single file needs only EncodeArguments. A join is
 * cut into runs by JoinRuns, a run is listed by JoinList and decoded to raw PCM by
 * DecodeToPcmArguments, and EncodePcmArguments encodes that PCM. Both encoding paths share the
 * output options and the end of the filter graph, so joined and single files get the same MP3
 * settings.
 */
#include "transfer/AudioTools.h"

#include "app/Settings.h"
#include "transfer/AudioFormat.h"
#include "transfer/Loudness.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace AudioTools {

QString Ffmpeg()
{
    return ReadSetting(Setting::Ffmpeg);
}

QString Mp3Gain()
{
    return ReadSetting(Setting::Mp3gain);
}

namespace {

// LAME at 192 kbit/s CBR into a bare MP3 stream: no tags, no cover, no chapters.
QStringList Mp3Output(const QString &output)
{
    // These options must follow the input, since ffmpeg applies them to the output named after
    // them; the path therefore comes last. Dropping the metadata is not enough for a bare stream:
    // the muxer would still write a tag header of its own, which version 0 turns off. The format
    // is forced, so the output name needs no .mp3 ending.
    return {QStringLiteral("-map_metadata"),
            QStringLiteral("-1"),
            QStringLiteral("-map_chapters"),
            QStringLiteral("-1"),
            QStringLiteral("-vn"),
            QStringLiteral("-sn"),
            QStringLiteral("-dn"),
            QStringLiteral("-c:a"),
            QStringLiteral("libmp3lame"),
            QStringLiteral("-b:a"),
            QStringLiteral("192k"),
            QStringLiteral("-id3v2_version"),
            QStringLiteral("0"),
            QStringLiteral("-write_id3v1"),
            QStringLiteral("0"),
            QStringLiteral("-f"),
            QStringLiteral("mp3"),
            output};
}

// The filter reports at the info level; the position goes to standard output.
QStringList QuietOverwrite()
{
    // With standard input closed to ffmpeg nobody can answer its overwrite question, so -y has to
    // answer it. A lower log level would hide the lines that Loudness::TrackGainFromLog reads.
    return {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
            QStringLiteral("-nostats"), QStringLiteral("-loglevel"),
            QStringLiteral("info"),     QStringLiteral("-progress"),
            QStringLiteral("pipe:1"),   QStringLiteral("-y")};
}

// The end of a filter graph whose audio so far is `chain`: [mp3] is encoded and,
// with `measure`, a copy is measured as the loudness tool would hear the MP3 (a
// mono MP3 on both channels, behind the decoder's delay).
QString EncodedAndMeasured(const QString &chain, bool mono, bool measure)
{
    // Here the graph does not name the replaygain filter at all, so it also runs on an encoder
    // that LacksMeasuringFilter reports.
    if (!measure)
        return chain + QStringLiteral("[mp3]");
    // Both branches must end somewhere: [mp3] is left for the caller's -map, while the measured
    // copy ends in anullsink. For mono the second branch starts
    // "[rg]pan=stereo|c0=c0|c1=c0,adelay=1105S:all=1,", where the S counts the delay in samples
    // and not in milliseconds.
    return chain +
           QStringLiteral(",asplit=2[mp3][rg];[rg]%1adelay=%2S:all=1,"
                          "aformat=sample_fmts=flt:channel_layouts=stereo,replaygain,anullsink")
               .arg(mono ? QStringLiteral("pan=stereo|c0=c0|c1=c0,") : QString())
               .arg(Loudness::DecodedDelaySamples);
}

} // namespace

// The range is tested on the typed value, before rounding: "-30.04" is refused although it would
// print as "-30.0". On failure `text` stays as it was.
bool ParseGain(const QString &input, QString *text)
{
    bool ok = false;
    const double gain = input.trimmed().toDouble(&ok);
    // "nan" parses, and fails every comparison: test finiteness first.
    if (!ok || !std::isfinite(gain) || gain < -30 || gain > 30)
        return false;
    // `text` may be null when only the check is wanted. " 10 " gives "10.0", always with a point,
    // whatever the user's locale.
    if (text)
        *text = QString::number(gain, 'f', 1);
    return true;
}

QString GainRangeMessage()
{
    return QCoreApplication::translate("AudioTools", "音量調整請輸入 -30 ~ 30 的數字");
}

QStringList EncodeArguments(const QString &input, const QString &output, const AudioFormat &source,
                            bool measure)
{
    const int rate = Mp3SampleRate(source.sampleRate);
    const bool mono = source.channels == 1;
    QString chain = QStringLiteral("[0:a:0]");
    // A resampler enters the graph only when the rate has to change. The chain must end without a
    // comma, because EncodedAndMeasured appends either a label or its own ",asplit".
    if (source.sampleRate != rate)
        chain += QStringLiteral("aresample=%1,").arg(rate);
    chain += mono ? QStringLiteral("aformat=channel_layouts=mono")
                  : QStringLiteral("aformat=channel_layouts=stereo");
    return QuietOverwrite() +
           QStringList{QStringLiteral("-i"),
                       input,
                       QStringLiteral("-filter_complex"),
                       EncodedAndMeasured(chain, mono, measure),
                       QStringLiteral("-map"),
                       QStringLiteral("[mp3]")} +
           Mp3Output(output);
}

// An empty input list gives just the header line. One bad name refuses the whole list, so no file
// is silently left out of the join.
std::optional<QByteArray> JoinList(const QStringList &inputs)
{
    QByteArray list = "ffconcat version 1.0\n";
    for (const QString &input : inputs) {
        if (input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r')))
            return std::nullopt;
        // Quoted whole; a quote inside closes, is escaped and opens again.
        QString path = QFileInfo(input).absoluteFilePath();
        // A file /a/it's.mp3 becomes 'file:/a/it'\''s.mp3' in the list.
        path.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        // The "file:" prefix keeps a colon in the name from being read as a protocol. The name is
        // written in the file system's encoding, as ffmpeg opens it byte for byte.
        list += "file 'file:" + QFile::encodeName(path) + "'\n";
    }
    return list;
}

// Keys A, A, B, A give the runs {0, 1}, {2}, {3}: only neighbours are joined, so the order of the
// inputs is kept.
QList<QStringList> JoinRuns(const QStringList &inputs, const QStringList &keys)
{
    QList<QStringList> runs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // A `keys` list shorter than `inputs` yields empty keys here, and an empty key puts its
        // input in a run of its own.
        const QString key = keys.value(i);
        if (i > 0 && !key.isEmpty() && key == keys.value(i - 1))
            runs.last() << inputs.at(i);
        else
            runs << QStringList{inputs.at(i)};
    }
    return runs;
}

// The sample format, rate and channel count written here must match what EncodePcmArguments
// declares, as raw PCM carries no header to tell them. "-safe 0" is needed because the concat
// reader otherwise refuses the absolute paths of JoinList.
QStringList DecodeToPcmArguments(const QString &list, const QString &pcm)
{
    // Only local files, whatever the list names.
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-protocol_whitelist"),
            QStringLiteral("file"),
            QStringLiteral("-f"),
            QStringLiteral("concat"),
            QStringLiteral("-safe"),
            QStringLiteral("0"),
            QStringLiteral("-i"),
            list,
            QStringLiteral("-map"),
            QStringLiteral("0:a:0"),
            QStringLiteral("-af"),
            QStringLiteral("aresample=44100,aformat=sample_fmts=flt:channel_layouts=stereo"),
            QStringLiteral("-f"),
            QStringLiteral("f32le"),
            QStringLiteral("-y"),
            QStringLiteral("file:") + pcm};
}

QStringList EncodePcmArguments(const QString &pcm, const QString &output, bool measure)
{
    const QString chain = QStringLiteral("[0:a:0]aformat=channel_layouts=stereo");
    // The format, rate and channel options stand before -i because they describe the input. The
    // mono flag is false since the PCM has two channels even when the sources were mono.
    return QuietOverwrite() +
           QStringList{QStringLiteral("-f"),
                       QStringLiteral("f32le"),
                       QStringLiteral("-ar"),
                       QStringLiteral("44100"),
                       QStringLiteral("-ac"),
                       QStringLiteral("2"),
                       QStringLiteral("-i"),
                       QStringLiteral("file:") + pcm,
                       QStringLiteral("-filter_complex"),
                       EncodedAndMeasured(chain, false, measure),
                       QStringLiteral("-map"),
                       QStringLiteral("[mp3]")} +
           Mp3Output(output);
}

// The encoder logs this when the graph of EncodedAndMeasured names a filter it was built without.
// The same encode with `measure` false does not need that filter.
bool LacksMeasuringFilter(const QByteArray &log)
{
    return log.contains("No such filter: 'replaygain'");
}

bool ReportsFullDisk(const QByteArray &output)
{
    return output.contains("No space left on device") ||
           output.contains("Not enough temp space on disk");
}

// -r applies the tool's own track gain, -d adds `gain` to that suggestion, and -c keeps a clipping
// warning from holding up the change. `gain` is passed as text, in the form ParseGain gives.
QStringList GainArguments(const QString &gain, const QString &mp3)
{
    return {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("-d"), gain, mp3};
}

// `steps` counts steps of the global gain, as Loudness::ToolSteps computes them; a negative number
// makes the MP3 quieter.
QStringList ApplyGainArguments(int steps, const QString &mp3)
{
    return {QStringLiteral("-g"), QString::number(steps), mp3};
}

} // namespace AudioTools
