/*
 * Runs whole transfer jobs against temporary folders that play the pens, with ffmpeg and ffprobe
 * as real processes and scripted answers in place of a user. Each test function builds a fresh
 * World, fills a request from short row specs or a listed CD image, calls run() and compares the
 * outcome with the pens, the backup folder, the history log and the recorded dialogs. Three
 * results are kept apart: a job refused before it starts, one cancelled by the user, and one that
 * fails on the way. The source sounds are made once in initTestCase() and shared by the tests, so
 * a test that needs another source puts its own path into the request. Tests that swap a tool
 * through an environment variable must reset it before their first check.
 */
#include "app/AppState.h"
#include "app/WorkingFolder.h"
#include "pen/PenNaming.h"
#include "support/CdImage.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"
#include "support/UnreadableWav.h"
#include "transfer/CdAudio.h"
#include "transfer/TransferJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

// Runs a program to its end and reports success as true. A program that cannot start, takes over
// 60 seconds or exits with a code other than 0 gives false, and `output` is then left as it was.
bool Tool(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// "codec_name=mp3", "bit_rate=192000", "nb_streams=1", "duration=1.0..." of a file.
QMap<QString, QString> Probe(const QString &file)
{
    // The result of Tool() is not checked: if ffprobe fails, the text stays empty, the map has no
    // entries, and the callers' comparisons fail on empty strings.
    QByteArray text;
    Tool(QStringLiteral("ffprobe"),
         {"-v", "error", "-show_entries", "stream=codec_name,bit_rate:format=nb_streams,duration",
          "-of", "default=nw=1", file},
         &text);
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first value of a key wins. For a file with a cover, codec_name therefore describes
        // the first stream listed and is not overwritten by the second. Lines without a key before
        // the "=" are skipped.
        if (eq > 0 && !values.contains(line.left(eq)))
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

// Reads a list file back as little-endian 16-bit words: the bytes 07 00 08 00 give 7, 8. An odd
// byte at the end is dropped, so a comparison that must notice one has to look at the raw bytes.
QList<int> ListCodes(const QByteArray &bytes)
{
    QList<int> codes;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        codes << qFromLittleEndian<quint16>(bytes.constData() + i);
    return codes;
}

// Builds the full contents a list file must have: the codes, the end mark, then zeros up to
// PenNaming::ListWords. Comparing against this checks the padding and the length as well as the
// codes.
QList<int> ExpectedList(const QList<int> &codes)
{
    QList<int> words = codes;
    words << PenNaming::EndOfList;
    while (words.size() < PenNaming::ListWords)
        words << 0;
    return words;
}

// One test's world: a working folder, two pens, a backup folder, scripted answers.
struct World
{
    // Member order matters here. The job keeps working with the folder, the state and the scripted
    // user, and the spies watch the job, so each must be declared after what it uses. Destruction
    // runs the other way round, and the temporary folder goes last.
    QTemporaryDir tmp;
    WorkingFolder folder;
    AppState state;
    ScriptedInteraction ui;
    QStringList pens;
    int sounds = 0;
    TransferJob job{state.Devices, state.Folders, ui, folder};
    // The spies are attached as soon as the job exists, so an empty spy after run() proves that
    // the signal was not sent at all.
    QSignalSpy pageArea{&job, &TransferJob::pageAreaEnabledChanged};
    QSignalSpy subPage{&job, &TransferJob::showSubFunctionPage};

    World()
    {
        folder.create(tmp.path(), nullptr);
        pens << TestPens::MakePen(tmp.filePath(QStringLiteral("pen1")))
             << TestPens::MakePen(tmp.filePath(QStringLiteral("pen2")));
        state.Folders.BackupDir = tmp.filePath(QStringLiteral("backup"));
        QDir().mkpath(state.Folders.BackupDir);
        // Looks up `pens` at the time of the call, so a test may change the list or replace the
        // whole function after the World is built. The lambdas hold `this`, which means a World
        // must stay where it was constructed.
        job.findPens = [this] { return pens; };
        job.playFinishSound = [this] { ++sounds; };
    }

    // Returns the history log without its first column, the time, which no test can predict. A row
    // is left as "One,單色貼紙,A,5,", the comma at the end standing before an empty last column.
    // Without a log the tests expect an empty list.
    QStringList logLines() const
    {
        const QByteArray log =
            TestPens::ReadFile(state.Folders.BackupDir + QStringLiteral("/QupoTransLog.csv"));
        QStringList lines = QString::fromUtf8(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.section(QLatin1Char(','), 1); // without the time
        return lines;
    }

    // Lists what the job put on a pen. The book file that a test pen has from the start is taken
    // out, so an untouched pen compares equal to an empty list.
    QStringList penFiles(int pen) const
    {
        QStringList files = TestPens::FilesBelow(pens.at(pen));
        files.removeAll(QStringLiteral("BOOK/OPEN.GMP"));
        return files;
    }
};

// "A7" checked on layer A with number 7, "59505" checked without layer, "-" unchecked.
TrackRow Row(const QString &cell, const QString &title)
{
    // Only the first character can be a layer: "A10000" becomes layer A with number 10000, and "A
    // " becomes layer A with a number of one space, which is how the missing-number case is
    // written. An empty spec gives a row without layer or number.
    TrackRow row;
    row.title = title;
    if (cell == QLatin1String("-")) {
        row.checked = false;
        return row;
    }
    if (!cell.isEmpty() && cell.at(0).isLetter()) {
        row.layer = cell.left(1);
        row.number = cell.mid(1);
    } else {
        row.number = cell;
    }
    return row;
}

// The tracks of the listed disc in `drive` as grid rows, single-colour stickers on layer A.
TransferJob::Request CdRequest(const AppState &state, const QString &drive)
{
    // ListCD() must have filled state.Tracks before this is called. The rows and cdTracks are
    // taken from the same listing, so index i means the same track in both. Callers still have to
    // set layer and number on the rows they want transferred.
    TransferJob::Request request;
    request.fromCd = true;
    request.drive = drive;
    request.stickerKind = 1;
    request.layerString = "A";
    request.stickerLabel = PenNaming::KindName(1);
    request.rows = CdAudio::GridRows(state.Tracks.TrackList, state.Tracks.TimeList);
    request.cdTracks = state.Tracks.TrackNumbers;
    return request;
}

// The 44-byte header of a 16-bit mono 44.1 kHz WAV whose data chunk is empty, as
// a recorder stopped before its first sample leaves it.
QByteArray WavHeader()
{
    QByteArray header;
    // Appends a value low byte first, as WAV requires: word(44100, 4) adds 44 AC 00 00 and
    // word(16, 2) adds 10 00.
    const auto word = [&header](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header += char((value >> (8 * i)) & 0xFF);
    };
    header += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's head make 36, with no samples to add.
    word(36, 4);
    header += "WAVEfmt ";
    word(16, 4);
    word(1, 2);         // PCM
    word(1, 2);         // channels
    word(44100, 4);     // rate
    word(44100 * 2, 4); // bytes a second
    word(2, 2);         // bytes a frame
    word(16, 2);        // bits
    header += "data";
    word(0, 4);
    return header;
}

} // namespace

// QtTest runs each private slot as a test, calls initTestCase() before the others, and feeds a
// slot from the one of the same name ending in _data, once for each row. Slots must not rely on
// what an earlier one left behind, apart from the shared source files.
class TestTransferJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transfersFiles_data();
    void transfersFiles();
    void stopsBeforeTouchingFiles_data();
    void stopsBeforeTouchingFiles();
    void waitsForThePen();
    void cancelDuringLastRow();
    void cancelStopsRunningToolAtOnce();
    void tooShortForLoudnessIsCopiedAsItIs();
    void linkedHistoryLogKeepsTheTransfer();
    void loudnessToolFailureStops();
    void transfersFromCdImage();
    void ripsTheTracksTheListingFound_data();
    void ripsTheTracksTheListingFound();
    void discGoneBeforeTheRipStops();
    void sourceErrorsStop_data();
    void sourceErrorsStop();
    void everyUnreadableSourceIsNamed();
    void vanishedPenStops();
    void missingToolStops();
    void listErrorStillFinishes();
    void backupOffKeepsTheUsersBackupList();
    void worksOnTheRowsAsRenumbered();
    void pulledPenGetsNoList();
    void unreadableFileNameIsSaidSo();

private:
    // Builds a request of files with one row for each spec; an unchecked row has a file too, so
    // that rows and files keep the same index.
    TransferJob::Request FileRequest(int kind, const QString &layers, const QStringList &specs);

    // Lives as long as the test object and is removed with it. The files inside are shared, so a
    // test that needs a broken source makes it in its own World instead of changing one of these.
    QTemporaryDir m_sourceDir;
    // WAV, M4A with a cover and a title, MP3 at 128 kbit/s, MP3 at 192 kbit/s with a title
    QStringList m_sources;
};

void TestTransferJob::initTestCase()
{
    // The four sources cover the ways a file can be handled: no compression, another codec with a
    // picture and a tag, MP3 at the wrong bit rate, and MP3 that already fits. If a command fails
    // here, QtTest does not go on to the test functions.
    const QString dir = m_sourceDir.path() + QLatin1Char('/');
    const QStringList tone{"-nostdin", "-loglevel", "error", "-y",
                           "-f",       "lavfi",     "-i",    "sine=frequency=440:duration=1"};
    QVERIFY(Tool("ffmpeg", tone + QStringList{dir + "tone.wav"}));
    QVERIFY(Tool("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "color=red:s=16x16:d=1", "-frames:v", "1", dir + "cover.png"}));
    // Maps the tone as the audio stream and the red square as an attached picture, so the M4A has
    // two streams and a title that must both be gone from the staged MP3.
    QVERIFY(
        Tool("ffmpeg", tone + QStringList{"-i", dir + "cover.png", "-map", "0", "-map", "1", "-c:a",
                                          "aac", "-c:v", "png", "-disposition:v", "attached_pic",
                                          "-metadata", "title=SecretTitle", dir + "tone.m4a"}));
    // Confirms that the cover really went in. Otherwise the later check for a single stream would
    // pass without proving that a cover is removed.
    QCOMPARE(Probe(dir + "tone.m4a").value("nb_streams"), QStringLiteral("2"));
    QVERIFY(
        Tool("ffmpeg", tone + QStringList{"-c:a", "libmp3lame", "-b:a", "128k", dir + "tone.mp3"}));
    QVERIFY(Tool("ffmpeg", tone + QStringList{"-c:a", "libmp3lame", "-b:a", "192k", "-metadata",
                                              "title=KeptTitle", dir + "tone192.mp3"}));
    m_sources = {dir + "tone.wav", dir + "tone.m4a", dir + "tone.mp3", dir + "tone192.mp3"};
}

TransferJob::Request TestTransferJob::FileRequest(int kind, const QString &layers,
                                                  const QStringList &specs)
{
    TransferJob::Request request;
    request.stickerKind = kind;
    request.layerString = layers;
    request.stickerLabel = PenNaming::KindName(kind);
    for (int i = 0; i < specs.size(); ++i) {
        // Walks through the four sources in turn: specs 1 to 4 use WAV, M4A, MP3 at 128k and MP3
        // at 192k, and a fifth starts again with the WAV. Tests can thus ask for 256 rows without
        // 256 files.
        const QString source = m_sources.at(i % m_sources.size());
        request.files << source;
        // The title ends in the last three letters of the source name, as in "曲1 wav", so titles
        // differ from row to row and the log comparison can tell them apart.
        request.rows << Row(specs.at(i), QStringLiteral("曲%1 %2").arg(i + 1).arg(source.right(3)));
    }
    return request;
}

void TestTransferJob::transfersFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("layers");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("autoBackup");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QList<int>>("codes");

    // Single-colour codes are expected to be the sticker number whatever the layer, so A7 and B7
    // both give 7. The targets still differ, as the layer is part of the folder.
    QTest::newRow("single colour AB, backup on")
        << 1 << "AB" << QStringList{"A7", "B7", "A8", "B8"} << true << "12"
        << QStringList{"REC/A/A001/00007.mp3", "REC/B/B001/00007.mp3", "REC/A/A001/00008.mp3",
                       "REC/B/B001/00008.mp3"}
        << QList<int>{7, 7, 8, 8};
    // In this kind the layer does change the code: A3 is expected as 20009 and B3 as 20010. The
    // unchecked row between them must leave no gap in the list, and the spaces around the 5 must
    // not matter to the list number.
    QTest::newRow("four colour AB, backup off, unchecked row")
        << 2 << "AB" << QStringList{"A3", "-", "B3"} << false << " 5 "
        << QStringList{"REC/A/A070/4LA00003.mp3", "REC/B/B070/4LB00003.mp3"}
        << QList<int>{20009, 20010};
    // Music player rows have no layer, and their expected codes lie 500 above the number: 59505
    // becomes 60005.
    QTest::newRow("music player") << 3 << "" << QStringList{"59505", "59506", "-"} << true << "468"
                                  << QStringList{"MUSIC/001/59505.mp3", "MUSIC/001/59506.mp3"}
                                  << QList<int>{60005, 60006};
}

void TestTransferJob::transfersFiles()
{
    QFETCH(int, kind);
    QFETCH(QString, layers);
    QFETCH(QStringList, rows);
    QFETCH(bool, autoBackup);
    QFETCH(QString, memo);
    QFETCH(QStringList, targets);
    QFETCH(QList<int>, codes);

    World w;
    w.state.Folders.AutoBackup = autoBackup;
    TransferJob::Request request = FileRequest(kind, layers, rows);
    request.totalPlayChecked = !memo.isEmpty();
    request.totalPlayNumber = memo;
    const TransferJob::Outcome outcome = w.job.run(request);
    QVERIFY2(outcome == TransferJob::Outcome::Completed, qPrintable(w.job.message()));
    QCOMPARE(w.state.Devices.QupoPath, w.pens);

    // toInt() accepts spaces around the digits, so " 5 " names the same list as "5".
    const QString listName = memo.isEmpty() ? QString() : PenNaming::MemoName(memo.toInt());
    QStringList expectedOnPen = targets;
    if (!memo.isEmpty())
        expectedOnPen << listName;
    expectedOnPen.removeDuplicates();
    // Sorted because the expected files are written in row order, while the pen's files are
    // compared as one sorted list.
    expectedOnPen.sort();
    QCOMPARE(w.penFiles(0), expectedOnPen);
    QCOMPARE(w.penFiles(1), expectedOnPen);

    // Each target holds its row's staged MP3, loudness-adjusted: taken as it is
    // from an MP3 at 192 kbit/s, tags and all; encoded at 192 kbit/s without cover
    // or tags from anything else, an MP3 at another bit rate included.
    const QString staging = w.folder.staging();
    // Counts checked rows only, while `i` counts all of them. Staged files are named after the row
    // and the expected targets are not: with A3, "-", B3 the third row is staged as 3.mp3 but
    // belongs to targets[1].
    int target = 0;
    QStringList expectedLog;
    for (int i = 0; i < rows.size(); ++i) {
        const QString staged = staging + QString::number(i + 1) + QStringLiteral(".mp3");
        if (rows.at(i) == QLatin1String("-")) {
            QVERIFY(!QFile::exists(staged));
            continue;
        }
        const QByteArray bytes = TestPens::ReadFile(staged);
        // mp3gain leaves this tag when it changes a file, so finding it shows that the loudness
        // step ran on the staged copy.
        QVERIFY(bytes.contains("MP3GAIN_UNDO"));
        QVERIFY(!bytes.contains("SecretTitle"));
        const QMap<QString, QString> probe = Probe(staged);
        QCOMPARE(probe.value("codec_name"), QStringLiteral("mp3"));
        QCOMPARE(probe.value("nb_streams"), QStringLiteral("1"));
        QCOMPARE(probe.value("bit_rate"), QStringLiteral("192000"));
        // Only the source already at 192 kbit/s may keep its title. This shows that the file was
        // taken over without encoding, since an encoded one is expected to have no tags.
        QCOMPARE(bytes.contains("KeptTitle"), request.files.at(i).endsWith("tone192.mp3"));
        const QString ext = request.files.at(i).right(4);
        // The staged copy in the source's own format is still there after the job, for example
        // 1.wav beside 1.mp3. For an MP3 source both names are the same file.
        QVERIFY(QFileInfo::exists(staging + QString::number(i + 1) + ext));
        for (const QString &pen : std::as_const(w.pens))
            QCOMPARE(TestPens::ReadFile(pen + targets.at(target)), bytes);
        const QString backup = w.state.Folders.BackupDir + QLatin1Char('/') + targets.at(target);
        // A backup exists exactly when automatic backup is on; with it off, the job must not leave
        // the sound there either.
        QCOMPARE(QFile::exists(backup), autoBackup);
        const TrackRow &row = request.rows.at(i);
        // Log lines are expected for checked rows only, in row order, with layer and number as
        // separate columns. A music player row has an empty layer column.
        expectedLog << QStringLiteral("%1,%2,%3,%4,")
                           .arg(row.title, request.stickerLabel, row.layer, row.number);
        ++target;
    }
    QCOMPARE(w.logLines(), expectedLog);
    // The loudness tool works on the staged copy, never on the user's file.
    for (const QString &source : std::as_const(m_sources))
        QVERIFY(!TestPens::ReadFile(source).contains("MP3GAIN"));

    if (!memo.isEmpty()) {
        // Both pens must hold the same complete list, with the codes in row order, since that is
        // the order of playing.
        for (const QString &pen : std::as_const(w.pens))
            QCOMPARE(ListCodes(TestPens::ReadFile(pen + listName)), ExpectedList(codes));
        QCOMPARE(QFile::exists(w.state.Folders.BackupDir + QLatin1Char('/') + listName),
                 autoBackup);
        QCOMPARE(w.ui.messages(), QStringList{QStringLiteral("總播放號碼設定中... ")});
        QCOMPARE(w.ui.dialogs.at(0).kind, DlgKind::ProgressMessage);
        QVERIFY(!w.ui.dialogVisible);
    } else {
        QVERIFY(w.ui.dialogs.isEmpty());
    }

    const int total = int(targets.size());
    // One report for each checked row and a final one marked finished. The percentage counts the
    // rows already done, so four rows report 0, 25, 50 and 75 while `current` goes from 1 to 4.
    QCOMPARE(w.ui.progress.size(), total + 1);
    for (int c = 0; c < total; ++c) {
        QCOMPARE(w.ui.progress.at(c).current, c + 1);
        QCOMPARE(w.ui.progress.at(c).total, total);
        QCOMPARE(w.ui.progress.at(c).percent, c * 100 / total);
    }
    QVERIFY(w.ui.progress.last().finished);
    QCOMPARE(w.ui.doneWaits, 1);
    QCOMPARE(w.sounds, 1);
    QCOMPARE(w.subPage.size(), 1);
    // Told done before the finished overlay waits for the user.
    QCOMPARE(w.ui.jobEnds.size(), 1);
    QVERIFY(w.ui.jobEnds.at(0).end.kind == JobKind::Transfer);
    QVERIFY(w.ui.jobEnds.at(0).end.result == JobResult::Completed);
    QCOMPARE(w.ui.jobEnds.at(0).doneWaitsBefore, 0);
    // The page area is switched off once at the start and on again once at the end. A job that
    // left it off would lock the user out of the page.
    QCOMPARE(w.pageArea.size(), 2);
    QCOMPARE(w.pageArea.at(0).at(0).toBool(), false);
    QCOMPARE(w.pageArea.at(1).at(0).toBool(), true);
}

void TestTransferJob::stopsBeforeTouchingFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("layers");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("rangeLabel");
    QTest::addColumn<bool>("pensFound");
    QTest::addColumn<QString>("existing"); // a file already on pen 2
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("gain");

    const QStringList two{"A7", "A8"};
    QTest::newRow("no sticker") << 0 << "A" << two << "" << false << true << ""
                                << "請先選擇貼紙"
                                << "10.0";
    QTest::newRow("no layer") << 1 << "" << two << "" << false << true << ""
                              << "請先選擇分層"
                              << "10.0";
    QTest::newRow("no pen, cancelled") << 1 << "A" << two << "" << false << false << ""
                                       << "QUPO未接上！請接上QUPO後繼續"
                                       << "10.0";
    // The file on the pen is a .wav while the job would write 00008.mp3. The question must come
    // all the same, because the check goes by sticker number and not by the full file name. It
    // lies on the second pen only, so looking at the first is not enough.
    QTest::newRow("overwrite cancelled")
        << 1 << "A" << two << "" << false << true << "REC/A/A001/00008.wav"
        << "點讀筆中有相同編號的檔案。確定要覆蓋？"
        << "10.0";
    // The total-play number is empty here, which leaves its box unchecked in the request. The
    // visible range label alone is enough to stop the job.
    QTest::newRow("range label showing") << 1 << "A" << two << "" << true << true << ""
                                         << "請更正總播放號碼"
                                         << "10.0";
    QTest::newRow("total-play number not a number") << 1 << "A" << two << "x" << false << true << ""
                                                    << "請更正總播放號碼"
                                                    << "10.0";
    QTest::newRow("list exists, cancelled")
        << 1 << "A" << two << "12" << false << true << "MEMO/00012.memo"
        << "點讀筆中有相同的總播放號碼。您要以新的內容覆蓋舊的嗎？"
        << "10.0";
    QTest::newRow("missing number")
        << 1 << "A" << QStringList{"A7", "A "} << "" << false << true << ""
        << "勾選項目有未填寫音樂號碼！"
        << "10.0";
    QStringList many;
    // Numbers 1 to 256 are all valid for the sticker kind, so the only thing wrong is the length
    // of the list, one over the limit of 255.
    for (int i = 0; i < 256; ++i)
        many << QStringLiteral("A%1").arg(i + 1);
    QTest::newRow("list of 256") << 1 << "A" << many << "3" << false << true << ""
                                 << "總播放最多只能有 255 首，目前勾選了 256 首。請減少勾選的項目。"
                                 << "10.0";
    // Numbers counted past the end of the kind's range belong to other stickers.
    QTest::newRow("four colour past 10000")
        << 2 << "AB" << QStringList{"A10000", "B10000", "A10001"} << "" << false << true << ""
        << "音樂號碼 10001 超出四色貼紙的範圍 1 ~ 10000，請更正後再轉換"
        << "10.0";
    QTest::newRow("single colour past 20000")
        << 1 << "A" << QStringList{"A19999", "A20000", "A20001"} << "" << false << true << ""
        << "音樂號碼 20001 超出單色貼紙的範圍 1 ~ 20000，請更正後再轉換"
        << "10.0";
    QTest::newRow("music player past 59900")
        << 3 << "" << QStringList{"59900", "59901"} << "" << false << true << ""
        << "音樂號碼 59901 超出隨身聽的範圍 59501 ~ 59900，請更正後再轉換"
        << "10.0";
    // A gain that is not a finite number in range would put silent audio on the pen.
    for (const char *gain : {"nan", "-nan", "inf", "30.5", "x"}) {
        QTest::addRow("gain %s", gain) << 1 << "A" << two << "" << false << true << ""
                                       << "音量調整請輸入 -30 ~ 30 的數字" << gain;
    }
}

void TestTransferJob::stopsBeforeTouchingFiles()
{
    QFETCH(int, kind);
    QFETCH(QString, layers);
    QFETCH(QStringList, rows);
    QFETCH(QString, memo);
    QFETCH(bool, rangeLabel);
    QFETCH(bool, pensFound);
    QFETCH(QString, existing);
    QFETCH(QString, message);
    QFETCH(QString, gain);

    World w;
    if (!pensFound)
        w.job.findPens = [] { return QStringList(); };
    if (!existing.isEmpty())
        QVERIFY(TestPens::WriteFile(w.pens.at(1) + existing, "old"));
    // The answer that declines, for the cases that ask a question: no pen, overwrite a sound,
    // overwrite a list. The other cases show a message and stop without needing a decision.
    w.ui.answers = {Answer::Right};
    TransferJob::Request request = FileRequest(kind, layers, rows);
    request.totalPlayChecked = !memo.isEmpty();
    request.totalPlayNumber = memo;
    request.totalPlayRangeLabelVisible = rangeLabel;
    request.gainText = gain;
    // Taken after the existing file was put on the pen and before the run, so the later comparison
    // shows that the job neither added nor removed anything.
    const QStringList before = w.penFiles(1);

    // A refused job has to leave no trace: one message, no progress, no switching of the page
    // area, no staging folder and no log line. A check moved behind the start of the work would
    // break one of these.
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Stopped);
    QCOMPARE(w.ui.messages(), QStringList{message});
    QCOMPARE(w.job.message(), message);
    QVERIFY(w.ui.progress.isEmpty());
    QVERIFY(w.pageArea.isEmpty());
    QCOMPARE(w.penFiles(0), QStringList());
    QCOMPARE(w.penFiles(1), before);
    if (!existing.isEmpty())
        QCOMPARE(TestPens::ReadFile(w.pens.at(1) + existing), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(w.folder.staging()));
    QVERIFY(w.logLines().isEmpty());
}

void TestTransferJob::waitsForThePen()
{
    World w;
    int lookups = 0;
    // Finds no pen on the first two lookups and both pens on the third. The job must look again
    // after each dialog, which gives three lookups and two dialogs.
    w.job.findPens = [&] { return ++lookups < 3 ? QStringList() : w.pens; };
    QCOMPARE(w.job.run(FileRequest(1, "A", {"A1"})), TransferJob::Outcome::Completed);
    QCOMPARE(lookups, 3);
    QCOMPARE(w.ui.messages(),
             (QStringList{"QUPO未接上！請接上QUPO後繼續", "QUPO未接上！請接上QUPO後繼續"}));
    QCOMPARE(w.ui.dialogs.at(0).kind, DlgKind::OkCancel);
    QVERIFY(QFile::exists(w.pens.at(1) + "REC/A/A001/00001.mp3"));
}

void TestTransferJob::cancelDuringLastRow()
{
    World w;
    // Cancels at the third progress report, when the first two rows are complete and the third has
    // only been announced.
    w.ui.cancelOnProgress = 3;
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2", "A3"});
    request.totalPlayChecked = true;
    request.totalPlayNumber = "7";
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Cancelled);
    const QStringList firstTwo{"REC/A/A001/00001.mp3", "REC/A/A001/00002.mp3"};
    QCOMPARE(w.penFiles(0), firstTwo);
    QCOMPARE(w.penFiles(1), firstTwo);
    // Rows finished before the cancel stay on the pens and in the log; nothing is rolled back. The
    // total-play list is left out, because it would name a sound that was not transferred.
    QCOMPARE(w.logLines().size(), 2);
    QCOMPARE(w.ui.hideProgressCalls, 1);
    QVERIFY(!w.ui.progressVisible);
    // A cancelled job hides the progress itself, without the finished overlay, the sound or the
    // change of page that a completed one ends with.
    QCOMPARE(w.ui.doneWaits, 0);
    QCOMPARE(w.sounds, 0);
    QVERIFY(w.subPage.isEmpty());
    QCOMPARE(w.ui.jobEnds.size(), 1);
    QVERIFY(w.ui.jobEnds.at(0).end.result == JobResult::Cancelled);
    QVERIFY(!QFile::exists(w.state.Folders.BackupDir + "/MEMO/00007.memo"));
    QCOMPARE(w.pageArea.size(), 2);
}

void TestTransferJob::cancelStopsRunningToolAtOnce()
{
    World w;
    const QString slow = w.tmp.filePath("slowgain");
    // With exec the shell turns into the sleep, so ending the started process ends the sleep too.
    // Without it, a child could go on running after the shell is gone.
    QVERIFY(TestPens::WriteFile(slow, "#!/bin/sh\nexec sleep 60\n"));
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QUPO_MP3GAIN", slow.toLocal8Bit());
    // The timer can only fire if the job keeps handling events while it waits for the tool. A
    // plain blocking wait would hold the cancel back until the sleep is over.
    QTimer::singleShot(500, &w.ui, [&] { w.ui.requestCancel(); });
    QElapsedTimer clock;
    clock.start();
    const TransferJob::Outcome outcome = w.job.run(FileRequest(1, "A", {"A1", "A2"}));
    // Reset before the first check: a failing QCOMPARE returns from the function at once, and the
    // slow tool would then stay in place for the tests that follow.
    qunsetenv("QUPO_MP3GAIN");
    QCOMPARE(outcome, TransferJob::Outcome::Cancelled);
    // Well below the 60 seconds the tool would sleep, yet with room for a slow machine, so passing
    // means that the tool was stopped and not waited for.
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(w.penFiles(0), QStringList());
    QCOMPARE(w.ui.hideProgressCalls, 1);
}

void TestTransferJob::tooShortForLoudnessIsCopiedAsItIs()
{
    World w;
    // Two MPEG-1 frames at 48 kHz hold less than the tool's 50 ms window.
    const QString blip = w.tmp.filePath("blip.wav");
    QVERIFY(Tool("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "sine=frequency=440:duration=0.002:sample_rate=48000", blip}));
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2", "A3"});
    request.files[1] = blip;

    QVERIFY2(w.job.run(request) == TransferJob::Outcome::Completed, qPrintable(w.job.message()));
    const QStringList targets{"REC/A/A001/00001.mp3", "REC/A/A001/00002.mp3",
                              "REC/A/A001/00003.mp3"};
    QCOMPARE(w.penFiles(0), targets);
    QCOMPARE(w.penFiles(1), targets);
    QCOMPARE(w.logLines().size(), 3);
    // A sound too short to measure gives a note instead of a failure. The note names the source
    // file, is shown to the user as well, and does not keep the other rows or the finish sound
    // from happening.
    QCOMPARE(w.job.notes().size(), 1);
    QVERIFY2(w.job.notes().first().contains(blip), qPrintable(w.job.notes().first()));
    QVERIFY(w.ui.messages().contains(w.job.notes().first()));
    QCOMPARE(w.sounds, 1);
    for (int row = 0; row < 3; ++row) {
        const QByteArray mp3 = TestPens::ReadFile(w.pens.at(0) + targets.at(row));
        // Only the middle row lacks the loudness tag; its neighbours must still be adjusted, so
        // the exception may not spread to the whole job.
        QCOMPARE(mp3.contains("MP3GAIN"), row != 1);
    }
}

void TestTransferJob::linkedHistoryLogKeepsTheTransfer()
{
    World w;
    // The backup folder's log is a link to a file outside it.
    const QString outside = w.tmp.filePath("outside.csv");
    QVERIFY(TestPens::WriteFile(outside, "kept\n"));
    const QString log = w.state.Folders.BackupDir + "/QupoTransLog.csv";
    // Makes the log's path a symbolic link to the outside file. A job that simply appended to the
    // log would follow the link and write outside the backup folder.
    QVERIFY(QFile::link(outside, log));

    QVERIFY2(w.job.run(FileRequest(1, "A", {"A1", "A2"})) == TransferJob::Outcome::Completed,
             qPrintable(w.job.message()));
    const QStringList targets{"REC/A/A001/00001.mp3", "REC/A/A001/00002.mp3"};
    QCOMPARE(w.penFiles(0), targets);
    QCOMPARE(w.penFiles(1), targets);
    QCOMPARE(TestPens::ReadFile(outside), QByteArray("kept\n"));
    // One note a row, each naming the log.
    QCOMPARE(w.job.notes().size(), 2);
    for (const QString &note : w.job.notes())
        QVERIFY2(note.contains(log), qPrintable(note));
    QVERIFY(w.ui.messages().contains(w.job.notes().join(QLatin1Char('\n'))));
}

void TestTransferJob::loudnessToolFailureStops()
{
    World w;
    const QString broken = w.tmp.filePath("brokengain");
    // Prints a message as the tool might for a bad file and exits with 1. Unlike a sound that is
    // too short, this must stop the job, with nothing on the pens and no note.
    QVERIFY(TestPens::WriteFile(
        broken, "#!/bin/sh\necho \"Can't find any valid MP3 frames in file $3\"\nexit 1\n"));
    QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QUPO_MP3GAIN", broken.toLocal8Bit());
    const TransferJob::Outcome outcome = w.job.run(FileRequest(1, "A", {"A1", "A2"}));
    qunsetenv("QUPO_MP3GAIN");
    QCOMPARE(outcome, TransferJob::Outcome::Failed);
    QVERIFY2(w.job.message().startsWith("無法調整音量："), qPrintable(w.job.message()));
    QCOMPARE(w.penFiles(0), QStringList());
    QVERIFY(w.job.notes().isEmpty());
    // Told before the failure's notice waits for the user.
    QCOMPARE(w.ui.jobEnds.size(), 1);
    QVERIFY(w.ui.jobEnds.at(0).end.result == JobResult::Failed);
    QCOMPARE(w.ui.jobEnds.at(0).end.message, w.job.message());
    // The job's end was recorded when all dialogs but the last had been shown, so the report comes
    // before the notice that waits for the user.
    QCOMPARE(w.ui.jobEnds.at(0).dialogsBefore, w.ui.dialogs.size() - 1);
    QCOMPARE(w.ui.dialogs.last().message, w.job.message());
}

void TestTransferJob::transfersFromCdImage()
{
    World w;
    // The third track is twice as long as the others, so its length shows whether the right track
    // was ripped. The middle one is left unchecked on purpose: counting checked rows instead of
    // tracks would put the one-second track 2 on sticker 6.
    const QString cue =
        MakeAudioCdImage(w.tmp.filePath("disc"), {1, 1, 2}, {"One", "Two", "Three"});
    QVERIFY(ListCD(w.state.Tracks, w.folder, &w.ui, true, cue));
    TransferJob::Request request = CdRequest(w.state, cue);
    request.rows[0].layer = "A";
    request.rows[0].number = "5";
    request.rows[1].checked = false;
    request.rows[2].layer = "A";
    request.rows[2].number = "6";
    QVERIFY2(w.job.run(request) == TransferJob::Outcome::Completed, qPrintable(w.job.message()));

    const QStringList targets{"REC/A/A001/00005.mp3", "REC/A/A001/00006.mp3"};
    QCOMPARE(w.penFiles(0), targets);
    QCOMPARE(w.penFiles(1), targets);
    const QMap<QString, QString> probe = Probe(w.pens.at(1) + targets.at(1));
    QCOMPARE(probe.value("codec_name"), QStringLiteral("mp3"));
    QCOMPARE(probe.value("bit_rate"), QStringLiteral("192000"));
    QVERIFY(qAbs(probe.value("duration").toDouble() - 2.0) < 0.1);
    // The tolerance leaves room for MP3 padding, as sound is stored in whole frames of 1152
    // samples, about 26 ms each at 44.1 kHz.
    QVERIFY(qAbs(Probe(w.pens.at(0) + targets.at(0)).value("duration").toDouble() - 1.0) < 0.1);
    // Staged files keep the row's number, so the unchecked row leaves a gap at 2. Nothing but the
    // MP3s may be left over from the rip.
    QCOMPARE(TestPens::FilesBelow(w.folder.staging()), (QStringList{"1.mp3", "3.mp3"}));
    QCOMPARE(w.logLines(), (QStringList{"One,單色貼紙,A,5,", "Three,單色貼紙,A,6,"}));
}

void TestTransferJob::ripsTheTracksTheListingFound_data()
{
    QTest::addColumn<int>("firstTrack");
    QTest::addColumn<bool>("dataTrackFirst");
    QTest::addColumn<QStringList>("titles");
    // In both cases the row's position is not the track's number: the first row stands for track 4
    // here and for track 2 below. Ripping by position would ask for track 1, which is absent from
    // one disc and holds data on the other.
    QTest::newRow("disc starting at track 4") << 4 << false << QStringList{"CD音軌 4", "CD音軌 5"};
    QTest::newRow("data track before the audio")
        << 1 << true << QStringList{"CD音軌 2", "CD音軌 3"};
}

void TestTransferJob::ripsTheTracksTheListingFound()
{
    QFETCH(int, firstTrack);
    QFETCH(bool, dataTrackFirst);
    QFETCH(QStringList, titles);
    World w;
    CdImageSpec spec;
    // Two different lengths, so that a swap or a shift by one track shows up in the duration of
    // the files on the pen.
    spec.seconds = {1, 2};
    spec.firstTrack = firstTrack;
    spec.dataTrackFirst = dataTrackFirst;
    const QString cue = MakeCdImage(w.tmp.filePath("disc"), spec);
    QVERIFY(ListCD(w.state.Tracks, w.folder, &w.ui, true, cue));
    // The image has no titles, so the listing names the tracks by their number on the disc. This
    // checks the listing first, before a wrong rip could be blamed on the job.
    QCOMPARE(w.state.Tracks.TrackList, titles);
    TransferJob::Request request = CdRequest(w.state, cue);
    request.rows[0].layer = request.rows[1].layer = "A";
    request.rows[0].number = "5";
    request.rows[1].number = "6";
    QVERIFY2(w.job.run(request) == TransferJob::Outcome::Completed, qPrintable(w.job.message()));
    // Each sticker holds its own track: the first one second, the second two.
    for (const auto &[target, seconds] :
         {std::pair{"REC/A/A001/00005.mp3", 1.0}, std::pair{"REC/A/A001/00006.mp3", 2.0}}) {
        const double duration = Probe(w.pens.at(0) + target).value("duration").toDouble();
        QVERIFY2(qAbs(duration - seconds) < 0.1, target);
    }
    QCOMPARE(w.logLines(),
             (QStringList{titles.at(0) + ",單色貼紙,A,5,", titles.at(1) + ",單色貼紙,A,6,"}));
}

void TestTransferJob::discGoneBeforeTheRipStops()
{
    World w;
    const QString cue = MakeAudioCdImage(w.tmp.filePath("disc"), {1, 1}, {"One", "Two"});
    QVERIFY(ListCD(w.state.Tracks, w.folder, &w.ui, true, cue));
    // The disc leaves the drive after it was listed.
    for (const QFileInfo &image : QDir(w.tmp.filePath("disc")).entryInfoList(QDir::Files))
        QVERIFY(QFile::remove(image.filePath()));
    TransferJob::Request request = CdRequest(w.state, cue);
    request.rows[0].layer = request.rows[1].layer = "A";
    request.rows[0].number = "5";
    request.rows[1].number = "6";
    // The loss is noticed while ripping, after the job has started, hence Failed and not Stopped.
    // The message names the first track, nothing has reached a pen or the log, and the page area
    // must be usable again.
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Failed);
    QVERIFY2(w.job.message().contains("光碟音軌 1"), qPrintable(w.job.message()));
    QCOMPARE(w.ui.dialogs.constLast().message, w.job.message());
    QCOMPARE(w.penFiles(0), QStringList());
    QCOMPARE(w.penFiles(1), QStringList());
    QCOMPARE(w.logLines(), QStringList());
    QCOMPARE(w.pageArea.last().at(0).toBool(), true);
}

void TestTransferJob::sourceErrorsStop_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QString>("name");
    // What counts is whether the array is null: QByteArray() is, so no file is made, while
    // QByteArray("") in the next case is empty but not null and creates a file of zero bytes.
    QTest::newRow("missing file") << QByteArray() << "gone.wav";
    QTest::newRow("empty MP3") << QByteArray("") << "empty.mp3";
    QTest::newRow("not audio") << QByteArray("just some text, not a sound\n") << "text.wav";
    QTest::newRow("not an MP3") << QByteArray(4000, 'x') << "noise.mp3";
    // A header of 44 bytes announcing no samples: the encoder makes an MP3 without a frame.
    QTest::newRow("WAV header without samples") << WavHeader() << "header.wav";
    // A FIFO where a file is expected would block the open for ever.
    QTest::newRow("FIFO") << QByteArray("fifo") << "pipe.wav";
    // A header every reader takes, in a format no decoder here reads.
    QTest::newRow("WAV of format 0x674F") << QByteArray("vorbis") << "vorbis.wav";
}

// A source that cannot be read is found before anything is written: the good row
// before it never reaches a pen, and the message names the file.
void TestTransferJob::sourceErrorsStop()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    World w;
    const QString bad = w.tmp.filePath(name);
    // These two sources are chosen by name, and their content column is not used. The FIFO needs
    // mkfifo() because writing a file could not create one.
    if (name == QLatin1String("pipe.wav"))
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    else if (name == QLatin1String("vorbis.wav"))
        QVERIFY(WriteUnreadableWav(bad));
    else if (!content.isNull())
        QVERIFY(TestPens::WriteFile(bad, content));
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2", "A3"});
    // The bad source stands between two good ones. A job that checked each file only when its turn
    // came would already have put the first row on the pens.
    request.files[1] = bad;
    request.totalPlayChecked = true;
    request.totalPlayNumber = "3";

    // Stopped, with the page area untouched: the sources are checked before the work starts. One
    // information dialog is expected, holding the same text as message().
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Stopped);
    QVERIFY2(w.job.message().contains(bad), qPrintable(w.job.message()));
    QCOMPARE(w.ui.dialogs.size(), 1);
    QCOMPARE(w.ui.dialogs.last().kind, DlgKind::Information);
    QCOMPARE(w.ui.dialogs.last().message, w.job.message());
    QVERIFY(!w.ui.progressVisible);
    QCOMPARE(w.sounds, 0);
    QCOMPARE(w.pageArea.size(), 0);
    QCOMPARE(w.penFiles(0), QStringList());
    QCOMPARE(w.penFiles(1), QStringList());
    QCOMPARE(w.logLines().size(), 0);
}

// Every unreadable checked file is named at once, and only those.
void TestTransferJob::everyUnreadableSourceIsNamed()
{
    World w;
    const QString vorbis = w.tmp.filePath("vorbis.wav");
    const QString text = w.tmp.filePath("text.m4a");
    const QString unchecked = w.tmp.filePath("unchecked.wav");
    QVERIFY(WriteUnreadableWav(vorbis));
    QVERIFY(WriteUnreadableWav(unchecked));
    QVERIFY(TestPens::WriteFile(text, "not a sound\n"));
    // Rows 2 and 4 are bad and checked, row 5 is bad but unchecked, and rows 1 and 3 are good. The
    // message must name the first two paths and none of the others, so the check may neither end
    // at the first bad file nor look at unchecked rows.
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2", "A3", "A4", "A5"});
    request.files[1] = vorbis;
    request.files[3] = text;
    request.files[4] = unchecked;
    request.rows[4].checked = false;

    QCOMPARE(w.job.run(request), TransferJob::Outcome::Stopped);
    const QString message = w.job.message();
    QVERIFY2(message.contains(vorbis) && message.contains(text), qPrintable(message));
    for (const int good : {0, 2})
        QVERIFY2(!message.contains(request.files.at(good)), qPrintable(message));
    QVERIFY2(!message.contains(unchecked), qPrintable(message));
    QCOMPARE(w.penFiles(0), QStringList());
}

void TestTransferJob::vanishedPenStops()
{
    World w;
    // Row numbers in this signal start at 0. The slot runs inside the emit, as both sides live in
    // one thread, so the second pen is gone before the job goes on to the next row.
    connect(&w.job, &TransferJob::rowTransferred, &w.job, [&](int row) {
        if (row == 0)
            QDir(w.pens.at(1)).removeRecursively();
    });
    QCOMPARE(w.job.run(FileRequest(1, "A", {"A1", "A2", "A3"})), TransferJob::Outcome::Failed);
    QVERIFY2(w.job.message().contains(w.pens.at(1) + "REC/A/A001/00002.mp3"),
             qPrintable(w.job.message()));
    // The job must not create the pen's folder anew: on a real system that would fill the disk at
    // the empty mount point instead of the pen.
    QVERIFY(!QFileInfo::exists(w.pens.at(1)));
    // Pens are written in order within a row, so the first pen already has the second sound when
    // the copy to the other one fails. That row is not logged, since it did not reach both pens.
    QCOMPARE(w.penFiles(0), (QStringList{"REC/A/A001/00001.mp3", "REC/A/A001/00002.mp3"}));
    QCOMPARE(w.logLines().size(), 1);
    QCOMPARE(w.ui.hideProgressCalls, 1);
}

void TestTransferJob::missingToolStops()
{
    World w;
    // The path of the tool is read when the job runs, and the message must show that path so the
    // user can see what was not found.
    qputenv("QUPO_FFMPEG", "/no/such/ffmpeg");
    const TransferJob::Outcome outcome = w.job.run(FileRequest(1, "A", {"A1"}));
    qunsetenv("QUPO_FFMPEG");
    QCOMPARE(outcome, TransferJob::Outcome::Failed);
    QVERIFY2(w.job.message().contains("/no/such/ffmpeg"), qPrintable(w.job.message()));
    QCOMPARE(w.penFiles(0), QStringList());
}

void TestTransferJob::listErrorStillFinishes()
{
    World w;
    // Without automatic backup the list is built in the working folder; a file
    // where its MEMO folder must be: the rows go to the pens, the list cannot be built.
    QVERIFY(TestPens::WriteFile(w.folder.file("MEMO"), "x"));
    w.state.Folders.AutoBackup = false;
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2"});
    request.totalPlayChecked = true;
    request.totalPlayNumber = "4";
    // The outcome is Failed, yet the job ends like a finished one, with the last progress report,
    // the sound, the overlay and the change of page, because the sounds themselves are on the
    // pens.
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Failed);
    QVERIFY2(w.job.message().contains(w.folder.file("MEMO")), qPrintable(w.job.message()));
    QCOMPARE(w.penFiles(0), (QStringList{"REC/A/A001/00001.mp3", "REC/A/A001/00002.mp3"}));
    // The order matters: first the dialog about the list being set, then the error. The first has
    // to be hidden, or it would stay open behind the error.
    QCOMPARE(w.ui.messages(), (QStringList{"總播放號碼設定中... ", w.job.message()}));
    QVERIFY(w.ui.hideDialogCalls >= 1);
    QVERIFY(w.ui.progress.last().finished);
    QCOMPARE(w.sounds, 1);
    QCOMPARE(w.ui.doneWaits, 1);
    QCOMPARE(w.subPage.size(), 1);
}

void TestTransferJob::backupOffKeepsTheUsersBackupList()
{
    World w;
    w.state.Folders.AutoBackup = false;
    // This is the path the job itself would write list 12 to with automatic backup on. With it
    // off, the user's file there has to survive unchanged.
    const QString usersCopy = w.state.Folders.BackupDir + "/MEMO/00012.memo";
    QVERIFY(TestPens::WriteFile(usersCopy, "the user's own backup of list 12"));
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2"});
    request.totalPlayChecked = true;
    request.totalPlayNumber = "12";
    QVERIFY2(w.job.run(request) == TransferJob::Outcome::Completed, qPrintable(w.job.message()));
    QCOMPARE(ListCodes(TestPens::ReadFile(w.pens.at(0) + "MEMO/00012.memo")), ExpectedList({1, 2}));
    QCOMPARE(TestPens::ReadFile(usersCopy), QByteArray("the user's own backup of list 12"));
    // The list is built in the working folder on its way to the pens and must be removed from
    // there afterwards.
    QVERIFY(!QFileInfo::exists(w.folder.file("MEMO/00012.memo")));
}

void TestTransferJob::worksOnTheRowsAsRenumbered()
{
    // The window's grid renumbers when the job asks for the existing files: rows
    // added or re-checked since the last numbering get their numbers only then.
    World w;
    TransferJob::Request request = FileRequest(3, "", {"59501", "", ""});
    // The request goes in with two empty numbers, which would be refused if the job judged its
    // rows before asking. The function below hands back the numbered rows through the pointer.
    QList<TrackRow> renumbered = request.rows;
    renumbered[1].number = "59502";
    renumbered[2].number = "59503";
    int asked = 0;
    w.job.existingFiles = [&](QList<TrackRow> *rows) {
        ++asked;
        *rows = renumbered;
        // Says that no file with these numbers exists on the pens, so the job goes on without
        // asking about overwriting.
        return false;
    };
    QVERIFY2(w.job.run(request) == TransferJob::Outcome::Completed, qPrintable(w.job.message()));
    // Asked exactly once: a second call could number the rows again after the job has begun to use
    // them.
    QCOMPARE(asked, 1);
    const QStringList expected{"MUSIC/001/59501.mp3", "MUSIC/001/59502.mp3", "MUSIC/001/59503.mp3"};
    QCOMPARE(w.penFiles(0), expected);
    QCOMPARE(w.logLines().size(), 3);
}

void TestTransferJob::pulledPenGetsNoList()
{
    // The second pen is pulled out after the last row: its mount folder stays, empty.
    World w;
    connect(&w.job, &TransferJob::rowTransferred, &w.job, [&](int row) {
        // Acts after the second and last row, when only the list is left to write. The folder is
        // made again, so testing whether the path exists cannot tell this from a pen that is still
        // connected.
        if (row == 1) {
            QDir(w.pens.at(1)).removeRecursively();
            QDir().mkpath(w.pens.at(1));
        }
    });
    TransferJob::Request request = FileRequest(1, "A", {"A1", "A2"});
    request.totalPlayChecked = true;
    request.totalPlayNumber = "4";
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Failed);
    QVERIFY2(w.job.message().contains(w.pens.at(1)), qPrintable(w.job.message()));
    QCOMPARE(TestPens::FilesBelow(w.pens.at(1)), QStringList());
    // Looks for folders and hidden entries too, as an empty MEMO folder left behind would not show
    // up in a list of files.
    QVERIFY(QDir(w.pens.at(1)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The pen that is still there gets its list, although the job as a whole fails because of the
    // other one.
    QCOMPARE(w.penFiles(0),
             (QStringList{"MEMO/00004.memo", "REC/A/A001/00001.mp3", "REC/A/A001/00002.mp3"}));
}

void TestTransferJob::unreadableFileNameIsSaidSo()
{
    // A file name that is not valid UTF-8 reaches the job with replacement characters.
    World w;
    // The byte E9 begins a three-byte sequence in UTF-8, but a dot follows it, so the name cannot
    // be decoded.
    const QByteArray raw = QFile::encodeName(w.tmp.path()) + "/caf\xe9.wav";
    {
        QFile source(m_sources.at(0));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // Written with fopen() because QFile takes its name as a QString, which cannot carry the
        // raw byte. The copy is a valid WAV, so the name is the only thing that can stop the job.
        FILE *out = std::fopen(raw.constData(), "wb");
        QVERIFY(out);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
        std::fclose(out);
    }
    TransferJob::Request request = FileRequest(1, "A", {"A1"});
    request.files[0] = QFile::decodeName(raw);
    // Makes sure the name was really damaged on the way into the request; otherwise the rest would
    // test an ordinary file.
    QVERIFY(request.files[0].contains(QChar::ReplacementCharacter));
    QCOMPARE(w.job.run(request), TransferJob::Outcome::Stopped);
    // The decoded name no longer leads back to the file, so it would look as if it did not exist.
    // The message must speak of the unreadable name, with the part that can still be read, and not
    // say that the file was not found.
    QVERIFY2(w.job.message().contains("無法讀取檔名"), qPrintable(w.job.message()));
    QVERIFY2(w.job.message().contains(QStringLiteral("caf")), qPrintable(w.job.message()));
    QVERIFY(!w.job.message().contains("找不到"));
    QCOMPARE(w.penFiles(0), QStringList());
}

// Starts the tests with a QCoreApplication, which gives timers and processes an event loop without
// needing a display. The moc file is included below because the class with Q_OBJECT is declared in
// a source file.
QTEST_GUILESS_MAIN(TestTransferJob)
#include "TestTransferJob.moc"
