/*
 * Checks that the MP3 gain steps worked out from ffmpeg's replaygain log match the ones mp3gain
 * finds by analysing the finished MP3. Two table tests cover reading the log and turning decibels
 * into steps. The other two generate sound with ffmpeg, run it through StagingPipeline, and put a
 * recording script in place of mp3gain, which keeps the MP3 as it was and the arguments used.
 * Those records show which way the loudness was found and allow a second analysis of the same MP3.
 * The environment variables that name the tools must be set before the pipeline starts.
 */
#include "support/CdImage.h"
#include "support/TestPens.h"
#include "transfer/Loudness.h"
#include "transfer/StagingPipeline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The loudness steps measured while encoding, against the loudness tool's own analysis.
class TestLoudness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void trackGainFromLog_data();
    void trackGainFromLog();
    void toolSteps_data();
    void toolSteps();
    void measuredStepsAreTheToolsSteps();
    void encoderWithoutTheFilterFallsBackToTheAnalysis();
};

namespace {

// Runs a program to its end, for at most ten minutes, and returns its standard output and error as
// one stream, so callers must pick out the lines they want. A program that crashes reports -1 as
// its exit code.
QByteArray Run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.waitForFinished(600000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAll();
}

QString Script(const QString &path, const QByteArray &body)
{
    TestPens::WriteFile(path, "#!/bin/sh\n" + body);
    // The owner needs the execute right, or the script could not be started as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A loudness tool that keeps a copy of each MP3 as it was given and the
// arguments it was called with, then runs the real tool.
QString RecordingTool(const QString &folder)
{
    // The empty loop leaves the last argument, the MP3 path, in $last. For s0.mp3 the script
    // writes s0-given.mp3 and s0.args. The copy has to come before the real tool, which changes
    // the MP3 in place. With exec, the tool's exit code becomes the script's own.
    return Script(folder + "/mp3gain", "for last; do :; done\n"
                                       "name=$(basename \"$last\" .mp3)\n"
                                       "cp \"$last\" '" +
                                           folder.toUtf8() + "'/\"$name-given.mp3\"\n" +
                                           "echo \"$@\" > '" + folder.toUtf8() +
                                           "'/\"$name.args\"\n" + "exec mp3gain \"$@\"\n");
}

// The steps the tool's own analysis chooses for an MP3 with the user's gain; nothing
// when it refuses the file.
std::optional<int> AnalysedSteps(const QString &mp3, const QString &gain)
{
    // Asks for tab-separated output and for stored tags to be ignored, so the steps come from the
    // sound itself. No option here applies a gain, so the MP3 stays as it was.
    const QList<QByteArray> lines = Run("mp3gain", {"-o", "-s", "s", "-d", gain, mp3}).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        // Only the row for the file begins with a name ending in .mp3; the heading, the album row
        // and any messages in the merged output are passed over. The second field holds the steps.
        if (fields.size() > 2 && fields.first().endsWith(".mp3"))
            return fields.at(1).toInt();
    }
    return std::nullopt;
}

// Speech: a voiced buzz in syllables, with pauses and a slow swell.
QString Speech(int rate, double seconds)
{
    // The gt() term switches the buzz on and off 3.7 times a second, and the last factor moves the
    // level slowly between 0.2 and 1.0. The inner quotes keep the commas from ending the filter in
    // ffmpeg's graph syntax.
    return QStringLiteral("aevalsrc=exprs='0.4*gt(sin(2*PI*3.7*t),0.2)*(sin(2*PI*160*t)+0.5*"
                          "sin(2*PI*320*t+1)+0.3*sin(2*PI*480*t)+0.2*sin(2*PI*2500*t))*(0.6+0.4*"
                          "sin(2*PI*0.37*t))':s=%1:d=%2")
        .arg(rate)
        .arg(seconds);
}

// Music: a chord on each channel and a noise beat between them.
QString Music(int rate, double seconds, double level = 1)
{
    // The bar separates the two channels, so the result is stereo. The noise lasts 0.05 of every
    // 0.5 seconds, and the right channel's beat is shifted by 0.25. The level scales both
    // channels: 0.01 is -40 dB.
    return QStringLiteral(
               "aevalsrc=exprs='%3*(0.25*sin(2*PI*220*t)+0.2*sin(2*PI*277.2*t)+0.2*sin(2*PI*329.6*"
               "t)+0.3*lt(mod(t,0.5),0.05)*(random(0)-0.5))|%3*(0.25*sin(2*PI*220*t+0.5)+0.2*sin("
               "2*PI*330*t)+0.15*sin(2*PI*440*t)+0.3*lt(mod(t+0.25,0.5),0.05)*(random(1)-0.5))':"
               "s=%1:d=%2")
        .arg(rate)
        .arg(seconds)
        .arg(level);
}

// One row of the comparison: the sound, and the way its loudness must be found. The number of
// files picks the kind of pipeline item.
struct Source
{
    QString name;
    QStringList files; // several: one paging book joining them; none: track 2 of the disc
    QString expected;  // how its loudness is found: "measured", "analysed" or "too short"
};

// The output path goes last, as ffmpeg expects, after the options that apply to it. An existing
// file is overwritten without a question, and standard input is left alone.
bool Make(const QString &path, const QStringList &args)
{
    int exitCode = -1;
    Run("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y"} + args + QStringList{path},
        &exitCode);
    return exitCode == 0;
}

// The output options follow the input, so they act on the encoding: -ac 2, for instance, makes a
// mono graph stereo.
bool Lavfi(const QString &path, const QString &graph, const QStringList &output = {})
{
    return Make(path, QStringList{"-f", "lavfi", "-i", graph} + output);
}

} // namespace

void TestLoudness::trackGainFromLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<double>("gain"); // NaN: no measurement

    // The log of a filter instance that got no sound: the lowest gain with a peak of zero. It must
    // not count as a measurement, nor hide the real one after it.
    const QByteArray checkedGraph = "[Parsed_replaygain_4 @ 0x55a1] track_gain = -24.00 dB\n"
                                    "[Parsed_replaygain_4 @ 0x55a1] track_peak = 0.000000\n";
    // Builds the two lines one filter instance prints. The address tells instances apart, so a
    // second address stands for a second stream.
    const auto real = [](const char *gain, const char *peak, const char *at = "0x55b2") {
        return QByteArray("[Parsed_replaygain_4 @ ") + at + "] track_gain = " + gain +
               " dB\n[Parsed_replaygain_4 @ " + at + "] track_peak = " + peak + "\n";
    };
    // The column holds plain doubles, so NaN marks the rows where no gain may be returned.
    const double none = std::nan("");
    QTest::newRow("checked graph, then the measured one")
        << checkedGraph + real("+6.38", "0.088379") << 6.38;
    QTest::newRow("loud") << checkedGraph + real("-13.99", "1.000000") << -13.99;
    QTest::newRow("alone") << real("+46.81", "0.000183") << 46.81;
    // With two real measurements, nothing tells which belongs to the MP3, so neither is used.
    QTest::newRow("two measured streams")
        << checkedGraph + real("+6.38", "0.08") + real("+7.01", "0.08", "0x55c3") << none;
    QTest::newRow("silence") << checkedGraph + real("+64.00", "0.000000") << none;
    // A gain at either end of the filter's range may have been cut off there, so the true value is
    // unknown even though the peak shows that there was sound.
    QTest::newRow("at the upper limit") << real("+64.00", "0.000183") << none;
    QTest::newRow("at the lower limit") << real("-24.00", "1.000000") << none;
    QTest::newRow("nothing measured") << checkedGraph << none;
    QTest::newRow("not a number") << real("+x.yz", "0.08") << none;
    QTest::newRow("no filter") << QByteArray("[AVFilterGraph @ 0x1] No such filter: "
                                             "'replaygain'\n")
                               << none;
    QTest::newRow("empty") << QByteArray() << none;
}

void TestLoudness::trackGainFromLog()
{
    QFETCH(QByteArray, log);
    QFETCH(double, gain);
    const std::optional<double> measured = Loudness::TrackGainFromLog(log);
    // NaN is unequal even to itself, so the test first asks whether there is a value and compares
    // numbers only when there is one.
    QCOMPARE(measured.has_value(), !std::isnan(gain));
    if (measured)
        QCOMPARE(*measured, gain);
}

void TestLoudness::toolSteps_data()
{
    QTest::addColumn<double>("trackGain");
    QTest::addColumn<double>("userGain");
    QTest::addColumn<int>("steps");
    // Steps of 5 log10(2) dB after the tool's 0.24 dB above the filter.
    QTest::newRow("a quiet tone, +10") << 6.29 << 10.0 << 11;
    QTest::newRow("speech, +10") << -6.54 << 10.0 << 2;
    QTest::newRow("loud, +10") << -13.99 << 10.0 << -2;
    QTest::newRow("loud, 0") << -13.99 << 0.0 << -9;
    QTest::newRow("near-silence, -30") << 46.81 << -30.0 << 11;
    // The pair brackets the rounding point: 2.02 + 0.24 = 2.26 dB is 1.501 steps and gives 2,
    // while 2.25 dB is 1.495 and gives 1. The two rows after it do the same below zero, where a
    // half goes away from zero.
    QTest::newRow("just above a half step") << 2.02 << 0.0 << 2;
    QTest::newRow("just below a half step") << 2.01 << 0.0 << 1;
    QTest::newRow("just above a half step down") << -2.50 << 0.0 << -2;
    QTest::newRow("just below a half step down") << -2.49 << 0.0 << -1;
}

void TestLoudness::toolSteps()
{
    QFETCH(double, trackGain);
    QFETCH(double, userGain);
    // QTEST compares with the row's steps column directly, so that column needs no fetch.
    QTEST(Loudness::ToolSteps(trackGain, userGain), "steps");
}

void TestLoudness::measuredStepsAreTheToolsSteps()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QLatin1Char('/');
    // The paths must match the files generated below. The rows cover sample rates, channels,
    // lengths and levels, plus a joined book and a CD track. The last text of a row fixes the way
    // its loudness is found, so a measurement that quietly fell back to analysis would fail even
    // with the right steps.
    const QList<Source> sources{
        {"speech, mono 16 kHz, 20 s", {dir + "speech.wav"}, "measured"},
        {"music, stereo 44.1 kHz AAC, 30 s", {dir + "music.m4a"}, "measured"},
        {"quiet music, -40 dB, stereo 48 kHz, 10 s", {dir + "quiet.wav"}, "measured"},
        {"near-silence, stereo 44.1 kHz, 10 s", {dir + "hush.wav"}, "analysed"},
        {"clipped and loud, stereo 48 kHz, 10 s", {dir + "clipped.wav"}, "measured"},
        {"noise, mono 8 kHz, 20 s", {dir + "noise8k.wav"}, "measured"},
        {"music, stereo 96 kHz FLAC, 10 s", {dir + "music96k.flac"}, "measured"},
        {"brown noise, stereo 22.05 kHz, 15 s", {dir + "brown.wav"}, "measured"},
        {"tone, mono 32 kHz, 15 s", {dir + "tone32k.wav"}, "measured"},
        {"speech, mono 11.025 kHz MP3 at 32 kbit/s, 10 s", {dir + "speech11k.mp3"}, "measured"},
        {"speech, stereo 44.1 kHz, 1.5 s", {dir + "phrase.wav"}, "measured"},
        {"2 ms, stereo 44.1 kHz", {dir + "blip44.wav"}, "analysed"},
        {"2 ms, stereo 48 kHz", {dir + "blip48.wav"}, "too short"},
        {"music, stereo 44.1 kHz FLAC, 10 minutes", {dir + "long.flac"}, "measured"},
        {"a book joining speech and music", {dir + "speech.wav", dir + "music.m4a"}, "measured"},
        {"CD track, 3 s", {}, "measured"},
    };
    // Track 2 lasts 3 seconds, and the CD row at the end of the table reads it.
    const QString disc = MakeAudioCdImage(dir + "disc", {1, 3});
    QVERIFY(!disc.isEmpty());
    QVERIFY(Lavfi(dir + "speech.wav", Speech(16000, 20)));
    QVERIFY(Lavfi(dir + "music.m4a", Music(44100, 30), {"-c:a", "aac", "-b:a", "128k"}));
    QVERIFY(Lavfi(dir + "quiet.wav", Music(48000, 10, 0.01)));
    QVERIFY(
        Lavfi(dir + "hush.wav", "anoisesrc=color=pink:amplitude=0.0003:duration=10", {"-ac", "2"}));
    // The sum can reach 9, so the limits at -1 and 1 flatten most of the wave.
    QVERIFY(Lavfi(dir + "clipped.wav",
                  "aevalsrc=exprs='max(-1,min(1,6*sin(2*PI*200*t)+3*sin(2*PI*1230*t)))':s=48000:"
                  "d=10",
                  {"-ac", "2"}));
    QVERIFY(Lavfi(dir + "noise8k.wav",
                  "anoisesrc=color=pink:amplitude=0.3:duration=20:sample_rate=8000"));
    QVERIFY(Lavfi(dir + "music96k.flac", Music(96000, 10)));
    QVERIFY(Lavfi(dir + "brown.wav",
                  "anoisesrc=color=brown:amplitude=0.5:duration=15:sample_rate=22050",
                  {"-ac", "2"}));
    QVERIFY(Lavfi(dir + "tone32k.wav", "sine=frequency=100:duration=15:sample_rate=32000"));
    QVERIFY(Lavfi(dir + "speech11k.mp3", Speech(11025, 10), {"-b:a", "32k"}));
    QVERIFY(Lavfi(dir + "phrase.wav", Speech(44100, 1.5), {"-ac", "2"}));
    // 2 ms is about 88 samples here and 96 at 48 kHz. The table expects these two to part ways:
    // this one can still be analysed, the other is too short.
    QVERIFY(Lavfi(dir + "blip44.wav", "sine=frequency=440:duration=0.002:sample_rate=44100",
                  {"-ac", "2"}));
    QVERIFY(Lavfi(dir + "blip48.wav", "sine=frequency=440:duration=0.002:sample_rate=48000",
                  {"-ac", "2"}));
    // Two ten-minute tones are mixed, and eval=frame works out the volume anew for each frame, so
    // the level keeps moving between 0.3 and 1.0 instead of staying at its first value.
    QVERIFY(Make(dir + "long.flac",
                 {"-f", "lavfi", "-i", "sine=frequency=220:duration=600", "-f", "lavfi", "-i",
                  "sine=frequency=331:duration=600", "-filter_complex",
                  "[0][1]amix=inputs=2,volume='0.3+0.7*abs(sin(2*PI*0.7*t))':eval=frame,"
                  "aformat=channel_layouts=stereo"}));

    const QString records = dir + "records";
    QVERIFY(QDir().mkpath(records));
    // Set before the pipeline starts, so its calls go through the recorder. AnalysedSteps still
    // runs mp3gain by its plain name and leaves no records.
    qputenv("QUPO_MP3GAIN", RecordingTool(records).toLocal8Bit());
    QList<StagingPipeline::Item> items;
    for (const Source &source : sources) {
        StagingPipeline::Item item;
        // The staged MP3 takes this name, and the recorder names its files after the MP3, so s0
        // leads from an item to its records.
        item.name = QStringLiteral("s%1").arg(items.size());
        item.fromCd = source.files.isEmpty();
        if (item.fromCd)
            item.tracks = {2};
        else if (source.files.size() == 1)
            item.file = source.files.first();
        else
            item.joinFiles = source.files;
        items.append(item);
    }
    const QString staging = dir + "stage/";
    QVERIFY(QDir().mkpath(staging));
    const QString gain = QStringLiteral("10.0");
    StagingPipeline pipeline({staging, disc, gain, 2}, items);
    pipeline.start();
    int equal = 0;
    int measured = 0;
    qInfo("%-48s %-10s %8s %8s", "source", "found by", "applied", "tool's");
    for (int i = 0; i < items.size(); ++i) {
        // The records of an item exist only once its staging has finished, so they are read after
        // this wait.
        QCOMPARE(pipeline.waitFor(i), StagingPipeline::State::Ready);
        const QString name = items.at(i).name;
        const QByteArray args = TestPens::ReadFile(records + "/" + name + ".args").trimmed();
        // Works on the copy made before the gain was applied; the staged MP3 already has the gain
        // in it and would give other steps.
        const std::optional<int> tools = AnalysedSteps(records + "/" + name + "-given.mp3", gain);
        QString method;
        std::optional<int> applied;
        // With -g the tool applies a given number of steps without analysing, so these arguments
        // prove that the measurement was used: "-g 2 ..." means 2 steps.
        if (args.startsWith("-g ")) {
            method = "measured";
            applied = args.split(' ').value(1).toInt();
        } else if (!pipeline.note(i).isEmpty()) {
            // The pipeline leaves a note for such an item, and no steps are applied. The tool's
            // analysis must then refuse the MP3 as well, which the has_value comparison below
            // checks.
            method = "too short";
        } else {
            QCOMPARE(args, QByteArray("-r -c -d 10.0 " + pipeline.stagedMp3(i).toUtf8()));
            method = "analysed";
            // Here the tool chose the steps itself, so they are taken from the repeated analysis
            // and agree by definition. Only the measured rows really test the numbers.
            applied = tools;
        }
        const auto text = [](std::optional<int> steps) {
            return steps ? QByteArray::number(*steps) : QByteArray("none");
        };
        qInfo("%-48s %-10s %8s %8s", qPrintable(sources.at(i).name), qPrintable(method),
              text(applied).constData(), text(tools).constData());
        QCOMPARE(method, sources.at(i).expected);
        QCOMPARE(applied.has_value(), tools.has_value());
        // Filter and tool may round to different sides of a half step, so one step of difference
        // is allowed for a source.
        if (applied)
            QVERIFY2(qAbs(*applied - *tools) <= 1, qPrintable(sources.at(i).name));
        // Two empty values are equal too, so a source refused by both counts as a match.
        equal += applied == tools;
        measured += method == QLatin1String("measured");
    }
    qunsetenv("QUPO_MP3GAIN");
    qInfo("equal on %d of %d sources, %d of them measured", equal, int(items.size()), measured);
    // With 16 sources, equal * 10 must reach 144, so at least 15 have to match exactly and at most
    // one may be a step off.
    QVERIFY(equal * 10 >= items.size() * 9);
}

void TestLoudness::encoderWithoutTheFilterFallsBackToTheAnalysis()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QLatin1Char('/');
    QVERIFY(Lavfi(dir + "speech.wav", Speech(22050, 5)));
    // An ffmpeg built without the replaygain filter.
    const QString encoder = dir + "ffmpeg";
    // Renames the filter in the arguments so that the real ffmpeg does not know it, then puts the
    // name back in the error text, so the log reads as if replaygain were absent. Descriptor 3
    // carries normal output around sed, and pipefail passes on ffmpeg's exit code. The arrays and
    // the replacement syntax need bash, not sh.
    QVERIFY(TestPens::WriteFile(
        encoder, "#!/bin/bash\nset -o pipefail\nargs=()\n"
                 "for a; do args+=(\"${a//replaygain/nosuchmeasure}\"); done\n"
                 "{ ffmpeg \"${args[@]}\" 2>&1 1>&3 3>&- | sed s/nosuchmeasure/replaygain/ >&2; } "
                 "3>&1\n"));
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString records = dir + "records";
    QVERIFY(QDir().mkpath(records));
    qputenv("QUPO_FFMPEG", encoder.toLocal8Bit());
    qputenv("QUPO_MP3GAIN", RecordingTool(records).toLocal8Bit());
    StagingPipeline::Item item;
    item.file = dir + "speech.wav";
    item.name = "speech";
    const QString staging = dir + "stage/";
    QVERIFY(QDir().mkpath(staging));
    StagingPipeline pipeline({staging, QString(), QStringLiteral("10.0"), 1}, {item});
    pipeline.start();
    // The result is kept until both variables are cleared: a failing QCOMPARE returns at once, and
    // later tests would then run with these scripts.
    const StagingPipeline::State state = pipeline.waitFor(0);
    qunsetenv("QUPO_FFMPEG");
    qunsetenv("QUPO_MP3GAIN");
    QCOMPARE(state, StagingPipeline::State::Ready);
    // The arguments must be those of the tool's own analysis, with no -g, and the item is Ready
    // all the same: an encoder without the filter costs the measurement, not the MP3.
    QCOMPARE(TestPens::ReadFile(records + "/speech.args").trimmed(),
             QByteArray("-r -c -d 10.0 " + pipeline.stagedMp3(0).toUtf8()));
    // The tool writes tags with MP3GAIN in their names, so finding that text shows that it really
    // worked on the staged MP3 and was not merely called.
    QVERIFY(TestPens::ReadFile(pipeline.stagedMp3(0)).contains("MP3GAIN"));
}

QTEST_GUILESS_MAIN(TestLoudness)
#include "TestLoudness.moc"
