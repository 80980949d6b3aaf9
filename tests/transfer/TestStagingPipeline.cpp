/*
 * Runs the staging pipeline end to end and judges it by the files it leaves behind. The
 * concurrency test replaces both outside tools with shell scripts and replays the log they write.
 * The join tests make their audio with the real ffmpeg and go through JoinOne, which runs a
 * pipeline of one item and hands back its state and error text. Samples and Onset then turn a
 * joined file into positions that can be compared with its separately decoded parts. ffmpeg and
 * ffprobe must be on the PATH.
 */
#include "support/TestPens.h"
#include "transfer/AudioFormat.h"
#include "transfer/StagingPipeline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

// The staging pipeline with stand-in tools that record when they run.
class TestStagingPipeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encodesWithinTheBoundInParallel();
    void joinsThousandsOfFilesThroughAList();
    void joinsChaptersOfDifferentFormatsSampleExactly();
    // Qt Test calls the _data function first and then runs the test of the same name once for each
    // row it added.
    void joinInputsThatCannotBeJoined_data();
    void joinInputsThatCannotBeJoined();
};

namespace {

// Returns the path it was given, so a call can stand where the name of a program is wanted.
QString Script(const QString &path, const QByteArray &body)
{
    TestPens::WriteFile(path, "#!/bin/sh\n" + body);
    // Without the execute bit for the owner the script could not be started as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// The log is a trace of starts (+) and ends (-). Its highest number of open starts must equal
// `together` exactly: a lower peak means that encoders waited for each other, a higher one that
// more ran than allowed.
void TestStagingPipeline::encodesWithinTheBoundInParallel()
{
    QTemporaryDir tmp;
    const QString log = tmp.filePath("runs.log");
    // As many encoders at once as the computer has cores, as the jobs ask.
    const int cores = QThread::idealThreadCount();
    const int rows = 6;
    // With 4 cores this is 4; with 16 cores it is 6, since six rows can never start more than six
    // encoders. A larger target would leave each script waiting until its time runs out.
    const int together = qMin(cores, rows);
    // The encoder copies its input (after -i) to its output (the last argument).
    // Each waits until `together` encoders have started (at most 30 s), so the
    // overlap is seen whenever the pipeline allows it, not by chance.
    const QByteArray quotedLog = "'" + log.toUtf8() + "'";
    // When the argument loop ends, `in` holds the word after -i and `out` the last word. An
    // encoder writes its own + before it starts counting, so it counts itself. The appending >>
    // keeps encoders that write at the same time from overwriting each other's marks.
    const QString encoder =
        Script(tmp.filePath("enc"),
               "in=; prev=; for a; do [ \"$prev\" = -i ] && in=$a; prev=$a; out=$a; done\n"
               "echo + >> " +
                   quotedLog +
                   "\n"
                   "i=0; while [ \"$(grep -c + " +
                   quotedLog + ")\" -lt " + QByteArray::number(together) +
                   " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done\n"
                   "cp \"$in\" \"$out\"\necho - >> " +
                   quotedLog + "\n");
    const QString gain = Script(tmp.filePath("gain"), "exit 0\n");
    qputenv("QUPO_FFMPEG", encoder.toLocal8Bit());
    qputenv("QUPO_MP3GAIN", gain.toLocal8Bit());

    QList<StagingPipeline::Item> items;
    for (int row = 0; row < rows; ++row) {
        const QString source = tmp.filePath(QStringLiteral("s%1.wav").arg(row));
        QVERIFY(TestPens::WriteFile(source, QByteArray("pcm ") + QByteArray::number(row)));
        StagingPipeline::Item item;
        // Rows with gaps show that the staged name comes from the row and not from the place in
        // the list: the item at index 2 has row 4 and becomes 5.mp3.
        item.row = row * 2;
        item.file = source;
        items.append(item);
    }
    // The slash at the end matters, because file names are appended to this string directly.
    const QString staging = tmp.filePath("stage/");
    QVERIFY(QDir().mkpath(staging));
    StagingPipeline pipeline({staging, QString(), QStringLiteral("10.0"), cores}, items);
    pipeline.start();
    for (int i = 0; i < items.size(); ++i) {
        // waitFor takes the index in the list. The items are awaited in list order, whichever
        // encoder finishes first.
        QCOMPARE(pipeline.waitFor(i), StagingPipeline::State::Ready);
        const QString mp3 = staging + QString::number(2 * i + 1) + QStringLiteral(".mp3");
        QCOMPARE(pipeline.stagedMp3(i), mp3);
        // Each source has its own text, so outputs swapped between parallel jobs would be noticed.
        QCOMPARE(TestPens::ReadFile(mp3), QByteArray("pcm ") + QByteArray::number(i));
    }
    pipeline.shutdown();
    // The environment belongs to the whole process. Left set, these variables would point later
    // tests at scripts in a temporary directory that is deleted when this function returns.
    qunsetenv("QUPO_FFMPEG");
    qunsetenv("QUPO_MP3GAIN");

    int running = 0;
    int most = 0;
    const QByteArray runs = TestPens::ReadFile(log);
    // The line breaks in the log count as 0. A log of + + - + gives 1, 2, 1, 2 and so a peak of 2.
    for (char c : runs) {
        running += c == '+' ? 1 : c == '-' ? -1 : 0;
        most = qMax(most, running);
    }
    // One start for each row: no file is encoded twice or left out.
    QCOMPARE(runs.count('+'), rows);
    QCOMPARE(most, together);
}

namespace {

// False covers a program that cannot be started, one still running after 60 s and one that ends
// with an error code.
bool Ffmpeg(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-nostdin", "-loglevel", "error", "-y"} + args);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

double Seconds(const QString &file)
{
    // The output format leaves only the bare number, without section marks or a key. If the probe
    // prints nothing, the conversion gives 0.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration",
                                            "-of", "default=nw=1:nk=1", file});
    probe.waitForFinished(60000);
    return probe.readAllStandardOutput().trimmed().toDouble();
}

// The name of the item decides the output, SB0001.mp3 in the staging directory. `error` must not
// be null: it is written after success as well as after failure, and before the pipeline is shut
// down.
StagingPipeline::State JoinOne(const QString &staging, const QStringList &files, QString *error)
{
    StagingPipeline::Item item;
    item.joinFiles = files;
    item.name = QStringLiteral("SB0001");
    StagingPipeline pipeline({staging, QString(), QStringLiteral("0.0"), 1}, {item});
    pipeline.start();
    const StagingPipeline::State state = pipeline.waitFor(0);
    *error = pipeline.error(0);
    pipeline.shutdown();
    return state;
}

// The samples of an audio file decoded alone, mono at 44.1 kHz.
QList<float> Samples(const QString &file)
{
    QProcess decoder;
    // One rate and one channel for all files make their sample counts comparable, so the lengths
    // of chapters recorded at different rates can be added up. Mapping the first audio stream
    // leaves a cover picture out.
    decoder.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", file, "-map", "0:a:0",
                                             "-ac", "1", "-ar", "44100", "-f", "f32le", "-"});
    decoder.waitForFinished(60000);
    const QByteArray bytes = decoder.readAllStandardOutput();
    // Four bytes make one sample, and the division drops an incomplete one at the end. If the
    // decoder gives no output, the list is empty.
    QList<float> samples(bytes.size() / qsizetype(sizeof(float)));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// The first sample in [from, to) that reaches half the loudest one there.
qsizetype Onset(const QList<float> &samples, qsizetype from, qsizetype to)
{
    // The threshold follows the loudest sample, so a change of volume does not move the onset. For
    // 0, 0.1, 0.3, 0.5 the half is 0.25 and the result is index 2.
    float loudest = 0;
    for (qsizetype i = from; i < to && i < samples.size(); ++i)
        loudest = std::max(loudest, std::abs(samples.at(i)));
    for (qsizetype i = from; i < to && i < samples.size(); ++i) {
        if (std::abs(samples.at(i)) >= loudest / 2)
            return i;
    }
    // Reached when the range holds no samples. A range of pure silence returns `from` instead,
    // since 0 is at least half of 0.
    return -1;
}

} // namespace

void TestStagingPipeline::joinsChaptersOfDifferentFormatsSampleExactly()
{
    // A book's chapters as they come: each a quarter second of silence, then a tone.
    QTemporaryDir tmp;
    const QString cover = tmp.filePath("cover.png");
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x64", "-frames:v", "1", cover}));
    // The delay moves the tone back by 250 ms in all channels, so 2.3 s of tone make a chapter of
    // about 2.55 s. The silence gives Onset a clear edge to find, near sample 11025 at 44.1 kHz.
    const auto tone = [](int frequency, double seconds) {
        return QStringLiteral("sine=f=%1:d=%2,adelay=250:all=1").arg(frequency).arg(seconds);
    };
    const QStringList chapters{tmp.filePath("1 cbr 44.1 kHz.mp3"),
                               tmp.filePath("2 mono 22.05 kHz.mp3"),
                               tmp.filePath("3 vbr 48 kHz.mp3"), tmp.filePath("4 cover.mp3")};
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", tone(440, 2.3), "-ac", "2", "-ar", "44100", "-b:a", "128k",
                    chapters.at(0)}));
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", tone(550, 2.1), "-ac", "1", "-ar", "22050", "-b:a", "32k",
                    chapters.at(1)}));
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", tone(660, 1.9), "-ac", "2", "-ar", "48000", "-q:a", "4",
                    chapters.at(2)}));
    // The second input becomes an attached picture, which adds a video stream and a tag that the
    // joined file must not carry over.
    QVERIFY(Ffmpeg({"-f",
                    "lavfi",
                    "-i",
                    tone(770, 2.2),
                    "-i",
                    cover,
                    "-map",
                    "0:a",
                    "-map",
                    "1:v",
                    "-c:v",
                    "png",
                    "-disposition:v",
                    "attached_pic",
                    "-metadata",
                    "title=第四課",
                    "-ar",
                    "44100",
                    "-b:a",
                    "128k",
                    chapters.at(3)}));
    const QString staging = tmp.filePath("stage/");
    QVERIFY(QDir().mkpath(staging));
    QString error;
    QCOMPARE(JoinOne(staging, chapters, &error), StagingPipeline::State::Ready);
    const QString joined = staging + "SB0001.mp3";

    // A pen's MP3: MPEG-1 Layer III at 192 kbit/s in every frame, no tag, no cover.
    QVERIFY(ProbeAudioFile(joined).penMp3);
    QFile file(joined);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(Id3v2Size(file), qint64(0));
    // The signature at the start of a PNG image contains these three letters, so finding them
    // would mean that the cover was copied along.
    QVERIFY(!file.readAll().contains("PNG"));

    // As long as the chapters decoded one by one, and each starts where the ones
    // before it end.
    const QList<float> samples = Samples(joined);
    // `start` grows by the lengths of the chapters decoded alone, not by the positions found.
    // Padding left at the joins would therefore add up from chapter to chapter and show.
    qsizetype start = 0;
    for (const QString &chapter : chapters) {
        const QList<float> alone = Samples(chapter);
        QVERIFY(!alone.isEmpty());
        const qsizetype expected = start + Onset(alone, 0, alone.size());
        const qsizetype found = Onset(samples, start, start + alone.size());
        // 44 samples are 1 ms at 44.1 kHz. An MPEG-1 Layer III frame has 1152 samples, so even one
        // surplus frame before a chapter is too much.
        QVERIFY2(
            std::abs(found - expected) <= 44,
            qPrintable(
                QStringLiteral("%1 starts at %2, not %3").arg(chapter).arg(found).arg(expected)));
        start += alone.size();
    }
    QVERIFY2(std::abs(samples.size() - start) <= 8,
             qPrintable(QStringLiteral("%1 samples, not %2").arg(samples.size()).arg(start)));
}

void TestStagingPipeline::joinsThousandsOfFilesThroughAList()
{
    // More files than one argument (128 KiB) or the open-file limit would take.
    QTemporaryDir tmp;
    const QString one = tmp.filePath("one.mp3");
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.05", "-b:a", "32k", one}));
    QStringList files;
    for (int i = 0; i < 2500; ++i) {
        // The apostrophe and the spaces are characters that a list of file names has to quote or
        // escape. The number is padded to four digits, from 0000 to 2499.
        files << tmp.filePath(QStringLiteral("book's part %1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        QVERIFY(QFile::copy(one, files.last()));
    }
    // One input that is no MP3 is converted first, so that all share one format.
    QVERIFY(
        Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=1", tmp.filePath("one.wav")}));
    // Half of the MP3 files come before the WAV file and half after it.
    files.insert(1250, tmp.filePath("one.wav"));
    const QString staging = tmp.filePath("stage/");
    QVERIFY(QDir().mkpath(staging));
    QString error;
    QCOMPARE(JoinOne(staging, files, &error), StagingPipeline::State::Ready);
    // Rounding allows half a second over 2501 inputs. Each short file has 2205 samples but needs
    // at least two frames, 2304 samples; keeping whole frames would add more than 5 s.
    QCOMPARE(qRound(Seconds(staging + "SB0001.mp3")), 126); // 2500 times 0.05 s, and 1 s
    // What was made on the way is gone.
    QCOMPARE(QDir(staging).entryList(QDir::Files), QStringList{"SB0001.mp3"});
}

void TestStagingPipeline::joinInputsThatCannotBeJoined_data()
{
    QTest::addColumn<QString>("name");
    // "missing" has no branch in the test, so no file is made. "copy" gives a sound MP3, which
    // leaves the name as the only reason to refuse it.
    QTest::addColumn<QString>("kind"); // "missing", "empty", "fifo", "link"
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "gone.mp3"
                             << "missing"
                             << "找不到音檔：";
    QTest::newRow("empty") << "empty.mp3"
                           << "empty"
                           << "音檔是空的：";
    QTest::newRow("FIFO") << "fifo.mp3"
                          << "fifo"
                          << "音檔不是一般檔案：";
    QTest::newRow("link") << "link.mp3"
                          << "link"
                          << "音檔不是一般檔案：";
    QTest::newRow("line break in the name") << "two\nlines.mp3"
                                            << "copy"
                                            << "檔名含有換行，無法合併：";
}

void TestStagingPipeline::joinInputsThatCannotBeJoined()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir tmp;
    const QString good = tmp.filePath("good.mp3");
    // The first input can be joined, so a failure has to come from the second.
    QVERIFY(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.1", good}));
    const QString bad = tmp.filePath(name);
    // Opening a FIFO for reading blocks until something writes to it, so the pipeline has to
    // refuse it by its type. The link points at the good file: it is refused for being a link, not
    // for its content.
    if (kind == QLatin1String("empty"))
        QVERIFY(TestPens::WriteFile(bad, {}));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(good, bad));
    else if (kind == QLatin1String("copy"))
        QVERIFY(QFile::copy(good, bad));
    const QString staging = tmp.filePath("stage/");
    QVERIFY(QDir().mkpath(staging));
    QString got;
    QCOMPARE(JoinOne(staging, {good, bad}, &got), StagingPipeline::State::Failed);
    // The message shows a line break in the path as a backslash and an n, which keeps the error on
    // one line.
    const QString named = QString(bad).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    QCOMPARE(got, error + named);
    // A refused join leaves neither a partial result nor a working file behind.
    QCOMPARE(QDir(staging).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestStagingPipeline)
#include "TestStagingPipeline.moc"
