/*
 * Checks how the transfer reads MP3 and WAV headers, and then what the staging writes, measured
 * with the same MP3 reader. The builders in the unnamed namespace make the bytes in memory, so the
 * parser tests need no files. The encode test has ffmpeg make a tone, runs it through
 * StagingPipeline and walks each staged MP3, so its verdict rests on ReadMp3Stream, which the
 * walksFrames rows pin down. Qt Test runs a slot once for each row of the slot with the same name
 * plus _data.
 */
#include "support/TestPens.h"
#include "transfer/AudioFormat.h"
#include "transfer/StagingPipeline.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// The MP3 frame reader, and the format of every MP3 the staging makes.
class TestMp3Format : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frameHeaders_data();
    void frameHeaders();
    void walksFrames_data();
    void walksFrames();
    void wavHeaders_data();
    void wavHeaders();
    void mpeg1Rates_data();
    void mpeg1Rates();
    void everyEncodeIsMpeg1At192_data();
    void everyEncodeIsMpeg1At192();
};

namespace {

QByteArray Header(quint32 bits)
{
    // MP3 headers are stored most significant byte first, so 0xfffbb000 becomes the bytes FF FB B0
    // 00 on any host.
    QByteArray bytes(4, '\0');
    qToBigEndian(bits, bytes.data());
    return bytes;
}

// A frame of zeros behind `header`, as long as the header says.
QByteArray Frame(quint32 header)
{
    const QByteArray head = Header(header);
    const auto parsed = ParseMp3FrameHeader(reinterpret_cast<const uchar *>(head.constData()));
    // The length counts the four header bytes too: 0xfffbb000 gives 626, so 622 zeros follow. The
    // caller must pass a header that parses and has a length of at least 4; a free-format header
    // reports 0 and can't be used here.
    return head + QByteArray(parsed->length - 4, '\0');
}

Mp3Stream Walk(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadMp3Stream(buffer);
}

// Builds a 16-bit PCM WAV. dataField is the size written in the data chunk and dataBytes the
// number of bytes that really follow, so a test can make the two disagree. The RIFF size stays 0,
// so the valid rows also show that the reader doesn't depend on it.
QByteArray Wav(int channels, int rate, qint64 dataBytes, quint32 dataField)
{
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(quint16(channels), fmt.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
    qToLittleEndian<quint32>(quint32(rate * channels * 2), fmt.data() + 8);
    qToLittleEndian<quint16>(quint16(channels * 2), fmt.data() + 12);
    qToLittleEndian<quint16>(16, fmt.data() + 14);
    QByteArray size(4, '\0');
    QByteArray bytes = "RIFF" + size + "WAVE";
    qToLittleEndian<quint32>(16, size.data());
    bytes += "fmt " + size + fmt;
    // A chunk of odd length is padded to an even one.
    qToLittleEndian<quint32>(3, size.data());
    // The size says 3 although four bytes follow. A reader that skips just 3 lands on the zero and
    // misses the data chunk's name by one byte.
    bytes += "LIST" + size + "abc" + '\0';
    qToLittleEndian<quint32>(dataField, size.data());
    return bytes + "data" + size + QByteArray(dataBytes, '\0');
}

// Writes a one-second tone. With no codec options ffmpeg picks the format from the ending of the
// file name, so .wav gives a WAV. Returns false when ffmpeg can't start, needs more than 60
// seconds or exits with an error.
bool MakeTone(const QString &path, int rate, int channels, const QStringList &codec = {})
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                       QStringLiteral("sine=frequency=300:duration=1:"
                                                      "sample_rate=%1")
                                           .arg(rate),
                                       "-ac", QString::number(channels)} +
                               codec + QStringList{path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

} // namespace

void TestMp3Format::frameHeaders_data()
{
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("fields"); // version, layer, kbit/s, Hz, channels, length, samples

    // An MPEG-1 Layer III frame is 144 * bit rate / sample rate bytes long, rounded down: 144 *
    // 192000 / 44100 = 626.9, so 626.
    QTest::newRow("MPEG-1 III 192k 44.1 kHz mono")
        << 0xfffbb0c4u << true << QList<int>{1, 3, 192, 44100, 1, 626, 1152};
    QTest::newRow("MPEG-1 III 128k 44.1 kHz joint stereo, padded")
        << 0xfffb9264u << true << QList<int>{1, 3, 128, 44100, 2, 418, 1152};
    // The last bit of 0xfffa is clear, which announces a CRC. The checksum lies within the frame,
    // so the length is still 144 * 192000 / 48000 = 576.
    QTest::newRow("MPEG-1 III 192k 48 kHz, CRC")
        << 0xfffab400u << true << QList<int>{1, 3, 192, 48000, 2, 576, 1152};
    QTest::newRow("MPEG-1 III 192k 32 kHz")
        << 0xfffbb800u << true << QList<int>{1, 3, 192, 32000, 2, 864, 1152};
    // These Layer III frames hold 576 samples, half as many as MPEG-1, so the factor is 72: 72 *
    // 64000 / 24000 = 192.
    QTest::newRow("MPEG-2 III 64k 24 kHz mono")
        << 0xfff384c4u << true << QList<int>{2, 3, 64, 24000, 1, 192, 576};
    QTest::newRow("MPEG-2 III 160k 22.05 kHz")
        << 0xfff3e000u << true << QList<int>{2, 3, 160, 22050, 2, 522, 576};
    QTest::newRow("MPEG-2.5 III 8k 8 kHz mono")
        << 0xffe318c4u << true << QList<int>{25, 3, 8, 8000, 1, 72, 576};
    QTest::newRow("MPEG-1 II 192k 48 kHz")
        << 0xfffda400u << true << QList<int>{1, 2, 192, 48000, 2, 576, 1152};
    QTest::newRow("MPEG-1 I 32k 32 kHz")
        << 0xffff1800u << true << QList<int>{1, 1, 32, 32000, 2, 48, 384};
    // Bit rate index 0 is valid but states no rate. The header parses with bit rate and length 0,
    // so the length can't lead to the next frame.
    QTest::newRow("free format") << 0xfffb0000u << true << QList<int>{1, 3, 0, 44100, 2, 0, 1152};
    QTest::newRow("reserved version") << 0xffebb000u << false << QList<int>{};
    QTest::newRow("reserved layer") << 0xfff9b000u << false << QList<int>{};
    QTest::newRow("bad bit rate") << 0xfffbf000u << false << QList<int>{};
    QTest::newRow("reserved rate") << 0xfffbbc00u << false << QList<int>{};
    QTest::newRow("no sync") << 0xfefbb000u << false << QList<int>{};
    QTest::newRow("eleven sync bits only") << 0xffdbb000u << false << QList<int>{};
}

void TestMp3Format::frameHeaders()
{
    QFETCH(quint32, bits);
    QFETCH(bool, valid);
    QFETCH(QList<int>, fields);
    const QByteArray bytes = Header(bits);
    const std::optional<Mp3FrameHeader> header =
        ParseMp3FrameHeader(reinterpret_cast<const uchar *>(bytes.constData()));
    QCOMPARE(header.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE((QList<int>{header->version, header->layer, header->bitrate, header->sampleRate,
                         header->channels, header->length, header->samples}),
             fields);
}

void TestMp3Format::walksFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<bool>("uniform");
    QTest::addColumn<bool>("wholeFile");
    QTest::addColumn<int>("sampleRate");

    const QByteArray f192 = Frame(0xfffbb000u);
    const QByteArray f128 = Frame(0xfffb9000u);
    // The last four bytes of the ID3v2 header give the size of what follows it, here 10, so the
    // audio starts at byte 20. The literal contains zero bytes and needs its length spelled out.
    QByteArray id3 = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + QByteArray(10, 'x');
    QByteArray info = f192;
    // The Info tag sits behind the 4 header bytes and the side information, which takes 32 bytes
    // in an MPEG-1 stereo frame.
    info.replace(4 + 32, 4, "Info");
    QTest::newRow("tag, frames, ID3v1") << id3 + f192 + f192 + f192 + "TAG" + QByteArray(125, ' ')
                                        << qint64(3) << true << true << 44100;
    QTest::newRow("Info frame not counted")
        << info + f192 + f192 << qint64(2) << true << true << 44100;
    QTest::newRow("APE tag at the end")
        << f192 + f192 + "APETAGEX" + QByteArray(24, '\0') << qint64(2) << true << true << 44100;
    QTest::newRow("junk before the first frame")
        << QByteArray(100, 'j') + f192 + f192 << qint64(2) << true << true << 44100;
    // A new bit rate clears uniform but doesn't stop the walk, so all 3 frames are counted and the
    // file is still whole.
    QTest::newRow("bit rate changes") << f192 + f128 + f192 << qint64(3) << false << true << 44100;
    QTest::newRow("junk after the frames")
        << f192 + f192 + QByteArray(50, 'j') << qint64(2) << true << false << 44100;
    QTest::newRow("last frame cut")
        << f192 + f192 + f192.left(300) << qint64(2) << true << false << 44100;
    QTest::newRow("MPEG-2 frames")
        << Frame(0xfff3e000u) + Frame(0xfff3e000u) << qint64(2) << true << true << 22050;
    // With no frames uniform stays true, so it says something only when audioFrames isn't 0.
    QTest::newRow("no frames") << QByteArray(4000, 'x') << qint64(0) << true << false << 0;
}

void TestMp3Format::walksFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, frames);
    QFETCH(bool, uniform);
    QFETCH(bool, wholeFile);
    QFETCH(int, sampleRate);
    const Mp3Stream stream = Walk(bytes);
    QCOMPARE(stream.audioFrames, frames);
    QCOMPARE(stream.uniform, uniform);
    QCOMPARE(stream.wholeFile, wholeFile);
    QCOMPARE(stream.first ? stream.first->sampleRate : 0, sampleRate);
}

void TestMp3Format::wavHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("seconds");

    QTest::newRow("stereo 44.1 kHz, one second")
        << Wav(2, 44100, 176400, 176400) << true << 44100 << 2 << 1.0;
    QTest::newRow("mono 8 kHz, half a second")
        << Wav(1, 8000, 8000, 8000) << true << 8000 << 1 << 0.5;
    // The size field holds no real length here, so the duration comes from the bytes present:
    // 16000 / (16000 Hz * 2 bytes) = 0.5 second.
    QTest::newRow("streamed: the file ends the data")
        << Wav(1, 16000, 16000, 0xffffffffu) << true << 16000 << 1 << 0.5;
    QTest::newRow("not RIFF") << QByteArray("RIFX0000WAVE") << false << 0 << 0 << 0.0;
    QTest::newRow("no data chunk") << Wav(2, 44100, 0, 0).chopped(8) << false << 0 << 0 << 0.0;
}

void TestMp3Format::wavHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<AudioFormat> format = ReadWavFormat(buffer);
    QCOMPARE(format.has_value(), valid);
    if (!valid)
        return;
    QTEST(format->sampleRate, "sampleRate");
    QTEST(format->channels, "channels");
    QTEST(format->seconds, "seconds");
}

void TestMp3Format::mpeg1Rates_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("mp3");
    // The result isn't simply the nearest MPEG-1 rate: 50000 goes to 44100, while 64000 goes to
    // 48000. A rate of 0 also gives 44100.
    for (const int rate : {0, 8000, 11025, 12000, 16000, 22050, 24000, 37800, 50000, 88200, 176400})
        QTest::addRow("%d", rate) << rate << 44100;
    for (const int rate : {32000, 44100, 48000})
        QTest::addRow("%d", rate) << rate << rate;
    for (const int rate : {64000, 96000, 192000})
        QTest::addRow("%d", rate) << rate << 48000;
}

void TestMp3Format::mpeg1Rates()
{
    QFETCH(int, source);
    QTEST(Mp3SampleRate(source), "mp3");
}

void TestMp3Format::everyEncodeIsMpeg1At192_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QStringList>("codec"); // how the source is stored; none: WAV
    QTest::addColumn<int>("mp3Rate");
    for (const int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000}) {
        for (const int channels : {1, 2}) {
            QTest::addRow("%d Hz %s", rate, channels == 1 ? "mono" : "stereo")
                << rate << channels << QStringList() << (rate < 32000 ? 44100 : qMin(rate, 48000));
        }
    }
    // MP3 sources that a pen may not play are encoded again.
    QTest::newRow("MPEG-2 MP3 at 22.05 kHz") << 22050 << 1 << QStringList{"-b:a", "64k"} << 44100;
    QTest::newRow("MP3 at 128 kbit/s") << 48000 << 2 << QStringList{"-b:a", "128k"} << 48000;
}

void TestMp3Format::everyEncodeIsMpeg1At192()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QStringList, codec);
    QFETCH(int, mp3Rate);
    // Declared before the pipeline and the opened files, so it is destroyed after them and the
    // folder goes last.
    QTemporaryDir tmp;
    const QString source = tmp.filePath(codec.isEmpty() ? "source.wav" : "source.mp3");
    QVERIFY(MakeTone(source, rate, channels, codec));

    // The transfer's file row, a paging book of this one file, and a book joining it twice.
    QList<StagingPipeline::Item> items(3);
    items[0].file = source;
    items[0].name = "transfer";
    items[1].joinFiles = {source};
    items[1].name = "book";
    items[2].joinFiles = {source, source};
    items[2].name = "joined";
    const QString staging = tmp.filePath("stage/");
    QVERIFY(QDir().mkpath(staging));
    StagingPipeline pipeline({staging, QString(), QStringLiteral("10.0"), 2}, items);
    pipeline.start();
    // A single source keeps its channel count and gets the rate from the table, whether it comes
    // as file or as a join of one. Two joined parts come out in stereo at 44100 Hz, even from a 48
    // kHz mono source.
    const QList<int> expectedChannels{channels, channels, 2};
    const QList<int> expectedRates{mp3Rate, mp3Rate, 44100};
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(pipeline.waitFor(i), StagingPipeline::State::Ready);
        QFile mp3(pipeline.stagedMp3(i));
        QVERIFY(mp3.open(QIODevice::ReadOnly));
        const Mp3Stream stream = ReadMp3Stream(mp3);
        // One second at 44100 Hz is about 38 frames of 1152 samples, so more than 10 rules out a
        // nearly empty file. The check of first also has to precede the lines below, which read
        // through it.
        QVERIFY2(stream.first && stream.audioFrames > 10, qPrintable(items.at(i).name));
        QCOMPARE(stream.first->version, 1);
        QCOMPARE(stream.first->layer, 3);
        QCOMPARE(stream.first->bitrate, 192);
        QCOMPARE(stream.first->sampleRate, expectedRates.at(i));
        QCOMPARE(stream.first->channels, expectedChannels.at(i));
        QVERIFY(stream.uniform); // constant bit rate: every frame as the first
        QVERIFY(stream.wholeFile);
    }
}

QTEST_GUILESS_MAIN(TestMp3Format)
#include "TestMp3Format.moc"
