/*
 * Checks how an audio CD becomes a track list and WAV files, using disc images built in temporary
 * folders in place of a drive. The text tests take lines through TrackListFile::Parse and
 * FormatLine, and AudioTrackLastSector and ShellEscape are checked with plain values. The image
 * tests build a cue sheet with its bin file, pass the cue path to ListCD or RipTrackToWav, and
 * compare the result with the seconds and bytes of the image. ListCD needs a created
 * WorkingFolder, because it leaves its track list file there.
 */
#include "app/AppState.h"
#include "app/WorkingFolder.h"
#include "support/CdImage.h"
#include "support/ScriptedInteraction.h"
#include "transfer/CdAudio.h"
#include "transfer/TrackListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots as tests and calls a slot named with _data first to fill the rows
// for its namesake, so the two names must change together. The tests that touch files each make
// their own temporary folder and share nothing.
class TestCdListing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseLine_data();
    void parseLine();
    void parseFile();
    void writtenLineReadsBackExactly_data();
    void writtenLineReadsBackExactly();
    void audioTrackLastSector_data();
    void audioTrackLastSector();
    void pregapAudioClosesThePreviousTrack();
    void enhancedCdKeepsTheLastAudioTrackLength();
    void shellEscape_data();
    void shellEscape();
    void listImageWithCdText();
    void unreadableDriveShowsReadError();
    void ripTrackGivesTheDiscPcm();
};

void TestCdListing::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("times");
    // An empty list marks the rows where the line must give no track at all, neither a title nor a
    // time.
    const QStringList none;
    QTest::newRow("minutes and seconds")
        << "3=My Song:04:05" << QStringList{"My Song"} << QStringList{"04:05"};
    // A lone number after the last colon is seconds: 245 is 4 * 60 + 5, so 04:05. The text before
    // it, " Part 1", is no number, so that colon stays in the title.
    QTest::newRow("colon in title, seconds")
        << "3=Intro: Part 1:245" << QStringList{"Intro: Part 1"} << QStringList{"04:05"};
    // An underscore stands for an absent title, and the name shown is then built from the track
    // number in front of the equals sign.
    QTest::newRow("no title") << "2=_:180" << QStringList{"CD音軌 2"} << QStringList{"03:00"};
    QTest::newRow("hours from seconds")
        << "1=Long:3725" << QStringList{"Long"} << QStringList{"1:02:05"};
    QTest::newRow("hours kept") << "4=Talk:1:02:05" << QStringList{"Talk"}
                                << QStringList{"1:02:05"};
    // Only two more numbers join the time; the rest stays in the title.
    QTest::newRow("three numbers before the seconds")
        << "5=A:1:2:3:4" << QStringList{"A:1"} << QStringList{"2:3:4"};
    QTest::newRow("no time") << "6=Plain" << QStringList{"Plain"} << QStringList{"00:00"};
    // Number 0 carries the album, not a track, so the line is skipped although its form is right.
    QTest::newRow("not a track") << "0=Album:3600" << none << none;
    QTest::newRow("no equals sign") << "Album:3600" << none << none;
    QTest::newRow("begins with equals") << "=Song:30" << none << none;
    QTest::newRow("empty") << "" << none << none;
}

void TestCdListing::parseLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, times);
    const TrackListFile::Tracks tracks = TrackListFile::Parse(line);
    QCOMPARE(tracks.titles, titles);
    QCOMPARE(tracks.times, times);
}

void TestCdListing::parseFile()
{
    // Mixes both kinds of line ending with an album line and a line of noise. The skipped lines
    // must not shift the numbering: the untitled track is called 2 because its line says 2, and 61
    // seconds become 01:01.
    const TrackListFile::Tracks tracks =
        TrackListFile::Parse(QStringLiteral("0=Album:3600\r\n1=First:61\r\nnoise\n2=_:5\n"));
    QCOMPARE(tracks.titles, (QStringList{"First", "CD音軌 2"}));
    QCOMPARE(tracks.times, (QStringList{"01:01", "00:05"}));
    // What the listing writes reads back unchanged.
    const QString written = TrackListFile::FormatLine(3, QStringLiteral("Intro: Part 1"), 245) +
                            QLatin1Char('\n') + TrackListFile::FormatLine(4, QString(), 9);
    const TrackListFile::Tracks back = TrackListFile::Parse(written);
    QCOMPARE(back.titles, (QStringList{"Intro: Part 1", "CD音軌 4"}));
    QCOMPARE(back.times, (QStringList{"04:05", "00:09"}));
}

void TestCdListing::writtenLineReadsBackExactly_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("time");
    // The hard case for the format: written simply as Mix:12:245, the 12 would join the time and
    // leave the title Mix. The writer and the parser must agree on a form that keeps such numbers
    // in the title.
    QTest::newRow("colon and digits") << "Mix:12" << 245 << "04:05";
    QTest::newRow("two numbers") << "A:1:2" << 61 << "01:01";
    QTest::newRow("over an hour") << "Live:2" << 3725 << "1:02:05";
    QTest::newRow("colon and words") << "Intro: Part 1" << 245 << "04:05";
    QTest::newRow("ends in colon") << "Mix:" << 9 << "00:09";
    QTest::newRow("plain") << "Song 7" << 0 << "00:00";
    // Percent signs and digits in a disc's titles are text, not placeholders.
    QTest::newRow("percent placeholder") << "100%3 Hits" << 245 << "04:05";
    QTest::newRow("placeholders after colon") << "%5:%4:12" << 3725 << "1:02:05";
}

// The listing writes a line and reads it back: every title and length stays.
void TestCdListing::writtenLineReadsBackExactly()
{
    QFETCH(QString, title);
    QFETCH(int, seconds);
    QFETCH(QString, time);
    const TrackListFile::Tracks back =
        TrackListFile::Parse(TrackListFile::FormatLine(3, title, seconds));
    // The track number 3 never shows up here, since the rows all have titles; only an untitled
    // track takes its name from the number.
    QCOMPARE(back.titles, QStringList{title});
    QCOMPARE(back.times, QStringList{time});
}

void TestCdListing::audioTrackLastSector_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("tableLast");
    // The first sector of the next track's pregap, or -1 when the table of contents gives none.
    QTest::addColumn<int>("nextPregap");
    QTest::addColumn<bool>("nextIsData");
    QTest::addColumn<bool>("nextOpensSession");
    QTest::addColumn<int>("last");
    QTest::newRow("next track follows") << 0 << 74 << -1 << false << false << 74;
    // An audio pregap belongs to the track before it, so the end stays at 299 although the pregap
    // begins at 225.
    QTest::newRow("audio pregap closes the track") << 75 << 299 << 225 << false << false << 299;
    QTest::newRow("last track") << 75 << 299 << -1 << false << false << 299;
    // A data track's pregap is not music: the audio ends one sector before it, at 225 - 1 = 224.
    QTest::newRow("pregap of a data track") << 75 << 11624 << 225 << true << false << 224;
    // With no pregap listed, a data track that opens a session takes 11400 sectors off the table's
    // end: 11624 - 11400 = 224.
    QTest::newRow("data session, gap not in the table") << 75 << 11624 << -1 << true << true << 224;
    // A listed pregap is exact, so 11475 - 1 = 11474 is used and the 11400 sectors are not taken
    // off as well.
    QTest::newRow("pregap wins over the session rule")
        << 75 << 11624 << 11475 << true << true << 11474;
    // A pregap at 10 lies before the track's own start at 75 and would give a negative length, so
    // the table's end stands.
    QTest::newRow("pregap before the track is ignored") << 75 << 224 << 10 << true << false << 224;
    // Taking 11400 from 300 would end the track before it starts, so the end is left alone.
    QTest::newRow("too short for a session gap") << 75 << 300 << -1 << true << true << 300;
}

void TestCdListing::audioTrackLastSector()
{
    QFETCH(int, start);
    QFETCH(int, tableLast);
    QFETCH(int, nextPregap);
    QFETCH(bool, nextIsData);
    QFETCH(bool, nextOpensSession);
    QFETCH(int, last);
    QCOMPARE(AudioTrackLastSector(start, tableLast, nextPregap, nextIsData, nextOpensSession),
             last);
}

// Tracks of 2, 1 and 2 seconds with 1-second pregaps of their own tone, then a
// data session: the pregap audio closes the track before it, the data track's gap
// closes nothing.
void TestCdListing::pregapAudioClosesThePreviousTrack()
{
    QTemporaryDir tmp;
    CdImageSpec disc;
    disc.seconds = {2, 1, 2};
    disc.pregapSeconds = 1;
    disc.dataSession = true;
    const QString cue = MakeCdImage(tmp.filePath(QStringLiteral("disc")), disc);
    QVERIFY(!cue.isEmpty());
    WorkingFolder folder;
    QVERIFY(folder.create(tmp.path(), nullptr));
    AppState state;
    ScriptedInteraction interaction;
    QVERIFY(ListCD(state.Tracks, folder, &interaction, true, cue));
    // Each of the first two tracks gains the one-second pregap after it: 2 + 1 and 1 + 1 seconds.
    // The third is followed by the data session and keeps its 2.
    QCOMPARE(state.Tracks.TimeList, (QStringList{"00:03", "00:02", "00:02"}));

    QFile bin(tmp.filePath(QStringLiteral("disc/disc.bin")));
    QVERIFY(bin.open(QIODevice::ReadOnly));
    const QByteArray image = bin.readAll();
    // One CD audio sector is 1/75 second of 16-bit stereo at 44100 Hz: 44100 * 4 / 75 = 2352
    // bytes.
    const qint64 sector = 2352;
    struct Rip
    {
        int track;
        qint64 first;
        qint64 sectors;
    };
    // Track 1: 150 sectors and the 75 of track 2's pregap; track 2 likewise; track 3 alone.
    for (const Rip &rip : {Rip{1, 0, 225}, Rip{2, 225, 150}, Rip{3, 375, 150}}) {
        const QString wav = tmp.filePath(QStringLiteral("%1.wav").arg(rip.track));
        QString error;
        QVERIFY2(RipTrackToWav(cue, rip.track, wav, nullptr, &error), qPrintable(error));
        QFile out(wav);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The samples begin after the 44-byte WAV header; the image has no header, so its offsets
        // are plain sector multiples.
        const QByteArray pcm = out.readAll().mid(44);
        QCOMPARE(pcm.size(), rip.sectors * sector);
        QVERIFY2(pcm == image.mid(rip.first * sector, rip.sectors * sector),
                 qPrintable(QStringLiteral("track %1").arg(rip.track)));
    }
    // The pregaps are music, not silence: their samples are what the rips gained.
    const QByteArray gap = image.mid(150 * sector, 75 * sector);
    QVERIFY(gap.count('\0') < gap.size() / 2);
}

void TestCdListing::enhancedCdKeepsTheLastAudioTrackLength()
{
    // Audio tracks of 1 and 2 seconds, then the second session's gap and a data track.
    QTemporaryDir tmp;
    const QString cue =
        MakeAudioCdImage(tmp.filePath(QStringLiteral("disc")), {1, 2},
                         {QStringLiteral("One"), QStringLiteral("Mix:12")}, {}, true);
    QVERIFY(!cue.isEmpty());
    WorkingFolder folder;
    QVERIFY(folder.create(tmp.path(), nullptr));
    AppState state;
    ScriptedInteraction interaction;
    QVERIFY(ListCD(state.Tracks, folder, &interaction, true, cue));
    // Mix:12 looks like a title with a time, so this also takes the colon case through the whole
    // listing.
    QCOMPARE(state.Tracks.TrackList, (QStringList{"One", "Mix:12"}));
    QCOMPARE(state.Tracks.TimeList, (QStringList{"00:01", "00:02"}));

    // The rip ends with the track too: no gap or data sectors as noise.
    const QString wav = tmp.filePath(QStringLiteral("2.wav"));
    QString error;
    QVERIFY2(RipTrackToWav(cue, 2, wav, nullptr, &error), qPrintable(error));
    // Two seconds are 150 sectors, so the WAV must have 44 + 352800 = 352844 bytes.
    QCOMPARE(QFileInfo(wav).size(), 44 + 150 * 2352);
}

void TestCdListing::shellEscape_data()
{
    // The expected texts are C++ literals, so each doubled backslash is a single one in the
    // result.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("blank, quote, bang") << "/Volumes/My Disc/it's!.mp3"
                                        << "/Volumes/My\\ Disc/it\\'s\\!.mp3";
    // Each blank gets its own backslash, since a shell would otherwise split the path there.
    QTest::newRow("two blanks") << "a  b"
                                << "a\\ \\ b";
    QTest::newRow("plain") << "/a/B-c_d.9"
                           << "/a/B-c_d.9";
    QTest::newRow("shell characters")
        << "$(x)`y`;&|<>\"\\*?~#=%"
        << "\\$\\(x\\)\\`y\\`\\;\\&\\|\\<\\>\\\"\\\\\\*\\?\\~\\#\\=\\%";
    // Characters outside ASCII mean nothing special to a shell and stay as they are.
    QTest::newRow("outside ASCII") << "/書/歌 1.mp3"
                                   << "/書/歌\\ 1.mp3";
}

void TestCdListing::shellEscape()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(ShellEscape(text), escaped);
}

void TestCdListing::listImageWithCdText()
{
    QTemporaryDir tmp;
    const QString cue =
        MakeAudioCdImage(tmp.filePath(QStringLiteral("disc")), {2, 3, 1},
                         {QStringLiteral("Hello"), QString(), QStringLiteral("Intro: Part 1")},
                         QStringLiteral("Album"));
    QVERIFY(!cue.isEmpty());
    WorkingFolder folder;
    QVERIFY(folder.create(tmp.path(), nullptr));
    AppState state;
    // Values left from an earlier disc, so that a listing which adds to the old state or forgets
    // to reset the counter is caught.
    state.Tracks.LabelRecCount = 4;
    state.Tracks.TrackList = QStringList{QStringLiteral("old")};
    ScriptedInteraction interaction;
    QVERIFY(ListCD(state.Tracks, folder, &interaction, true, cue));
    QCOMPARE(state.Tracks.TrackList, (QStringList{"Hello", "CD音軌 2", "Intro: Part 1"}));
    QCOMPARE(state.Tracks.TimeList, (QStringList{"00:02", "00:03", "00:01"}));
    QCOMPARE(state.Tracks.LabelRecCount, 0);
    QVERIFY(interaction.dialogs.isEmpty());
    // The file keeps one line per track for the disc recognition.
    QFile file(folder.file(QLatin1String(CdAudio::TrackListFileName)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lengths are stored as whole seconds and an empty title as an underscore; the shown name CD音軌
    // 2 is made on reading and never written.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("1=Hello:2\n2=_:3\n3=Intro: Part 1:1\n"));
    const QList<TrackRow> rows = CdAudio::GridRows(state.Tracks.TrackList, state.Tracks.TimeList);
    QCOMPARE(rows.size(), 3);
    // Rows start out checked, so a freshly listed disc has its tracks selected.
    QVERIFY(rows.at(2).checked);
    QCOMPARE(rows.at(2).length, QStringLiteral("00:01"));
}

void TestCdListing::unreadableDriveShowsReadError()
{
    QTemporaryDir tmp;
    WorkingFolder folder;
    QVERIFY(folder.create(tmp.path(), nullptr));
    AppState state;
    state.Tracks.TrackList = QStringList{QStringLiteral("old")};
    ScriptedInteraction interaction;
    const QString missing = tmp.filePath(QStringLiteral("none.cue"));
    // The flag decides whether a failure is shown. The quiet call comes first, so the empty dialog
    // list proves its silence and the single dialog later belongs to the second call. Even a quiet
    // failure clears the old titles.
    QVERIFY(!ListCD(state.Tracks, folder, &interaction, false, missing));
    QVERIFY(interaction.dialogs.isEmpty());
    QVERIFY(state.Tracks.TrackList.isEmpty());
    QVERIFY(!ListCD(state.Tracks, folder, &interaction, true, missing));
    QCOMPARE(interaction.dialogs.size(), 1);
    QCOMPARE(interaction.dialogs.at(0).kind, DlgKind::Information);
    QCOMPARE(interaction.dialogs.at(0).message, QStringLiteral("光碟片讀取錯誤！"));
}

void TestCdListing::ripTrackGivesTheDiscPcm()
{
    QTemporaryDir tmp;
    const QString cue = MakeAudioCdImage(tmp.filePath(QStringLiteral("disc")), {1, 2, 1});
    const QString wav = tmp.filePath(QStringLiteral("2.wav"));
    QString error;
    QVERIFY2(RipTrackToWav(cue, 2, wav, nullptr, &error), qPrintable(error));
    QFile bin(tmp.filePath(QStringLiteral("disc/disc.bin")));
    QVERIFY(bin.open(QIODevice::ReadOnly));
    const qint64 sectorBytes = 2352;
    const QByteArray disc = bin.readAll();
    // Track 1 lasts one second, so track 2 starts at sector 75 and runs for 150.
    const QByteArray track2 = disc.mid(75 * sectorBytes, 150 * sectorBytes);
    QFile out(wav);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray ripped = out.readAll();
    QCOMPARE(ripped.left(4), QByteArray("RIFF"));
    QCOMPARE(ripped.size(), 44 + track2.size());
    QVERIFY(ripped.mid(44) == track2);

    // The flag is set before the rip begins. The path still holds the WAV of track 2, so a
    // cancelled rip must also leave no earlier file behind.
    std::atomic_bool cancel{true};
    QVERIFY(!RipTrackToWav(cue, 1, wav, &cancel, &error));
    QVERIFY(!QFile::exists(wav));
    // The disc has three tracks; the error has to name the number that was asked for.
    QVERIFY(!RipTrackToWav(cue, 9, wav, nullptr, &error));
    QVERIFY(error.contains(QLatin1String("9")));
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestCdListing)
#include "TestCdListing.moc"
