/*
 * Runs the command line tool against pen folders built in a temporary directory and checks its
 * exit status, its output and the files it leaves. Each test prepares its own subfolder, calls
 * Cli() and compares what came back; the textbook tests also publish content on a local server
 * that initTestCase() starts first. The temporary directory and the server are shared by all
 * tests, so folder names must stay distinct and a server mode must be cleared after use. The
 * expected statuses are 0 for success, 1 for a refusal, failure or fault found, and 2 for wrong
 * usage.
 */
#include "online/UpdateServer.h"
#include "pen/PenNaming.h"
#include "support/CliRunner.h"
#include "support/FaultyPen.h"
#include "support/TestPens.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Expected list bytes come from the encoder itself, so these tests show that the right codes reach
// the right file; the layout of the bytes is not checked independently here.
QByteArray ListBytes(const QList<int> &codes)
{
    QString error;
    return PenNaming::EncodeCodeList(codes, &error);
}

// Unlike ListBytes(), this adds no 63000 and no padding, so a file can be made as short as a test
// needs. It builds the .lab files.
QByteArray Words(const QList<int> &words)
{
    QByteArray data;
    // Low byte first: 3000 is 0x0BB8 and becomes B8 0B. The high byte is wrapped in a QByteArray
    // because adding two chars would give one integer sum instead of two bytes.
    for (int word : words)
        data += char(word & 0xff) + QByteArray(1, char(word >> 8));
    return data;
}

} // namespace

class TestToolsCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void memoWritesAndAsksForOverwrite();
    void refusals_data();
    void refusals();
    void cardOnTwoPens();
    void textbooks();
    void textbookListErrorPageIsNoList();
    void inspect();
    void inspectFollowsNoLinkAndNamesEveryFile();
    void namesAreReadInAnyCase_data();
    void namesAreReadInAnyCase();
    void listWriteFollowsNoLink();
    void checkCountsEachFault();
    void checkRepairsFromBackup();
    void repairSaysWhatItsCopiesDid();

private:
    // Entries in extra override the prepared environment for this one run only, since the
    // environment is built anew on each call.
    CliRun Cli(const QStringList &args, const QHash<QString, QString> &extra = {});

    // Holds all pens and backups, and is removed with the test object. Tests keep apart by
    // subfolder alone.
    QTemporaryDir m_tmp;
    // One server for the whole run: paths served and modes set by one test stay in force for the
    // next.
    UpdateServer m_server;
};

// Qt Test calls this once before the other slots and runs none of them if it fails, so no test has
// to check that the server is up.
void TestToolsCli::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
}

CliRun TestToolsCli::Cli(const QStringList &args, const QHash<QString, QString> &extra)
{
    QProcessEnvironment env = PrivateHomeEnvironment(m_tmp.path());
    // Inserted after the prepared values so that an extra entry wins over one of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    return RunCli(args, env);
}

void TestToolsCli::memoWritesAndAsksForOverwrite()
{
    // The pen roots are joined directly with names such as MEMO/00007.memo, so they end in a
    // slash; the backup path does not and gets one added below.
    const QString pen1 = TestPens::MakePen(m_tmp.filePath("memo/pen1"));
    const QString pen2 = TestPens::MakePen(m_tmp.filePath("memo/pen2"));
    const QString backup = m_tmp.filePath("memo/backup");
    const QStringList pens{"--pen", pen1, "--pen", pen2};
    // The three numbers are start, end and list number. Layers are given as CA on purpose: the
    // codes must still come out with A before C for each number.
    CliRun run = Cli(
        QStringList{"memo", "--kind", "2", "--layers", "CA", "3", "4", "7", "--backup", backup} +
        pens);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Standard output names one written file per pen, in the order of the --pen options. The
    // backup copy is not listed.
    QCOMPARE(run.out, pen1 + "MEMO/00007.memo\n" + pen2 + "MEMO/00007.memo\n");
    const QByteArray expected = ListBytes({20009, 20011, 20013, 20015});
    // The backup keeps the list under the same relative name as the pens, with the same bytes.
    for (const QString &root : {pen1, pen2, backup + "/"})
        QCOMPARE(TestPens::ReadFile(root + "MEMO/00007.memo"), expected);

    // An existing list is kept unless --overwrite says otherwise.
    run = Cli(QStringList{"memo", "--kind", "1", "10", "12", "7", "--no-backup"} + pens);
    // The refusal must leave the old bytes in place, and the message goes to the error stream.
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.contains("點讀筆中有相同的總播放號碼"));
    QCOMPARE(TestPens::ReadFile(pen1 + "MEMO/00007.memo"), expected);
    run = Cli(QStringList{"memo", "--kind", "1", "10", "12", "7", "--overwrite", "--no-backup"} +
              pens);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The second pen is read here, the first was read after the refusal: the overwrite has to
    // reach every pen given, not just the first.
    QCOMPARE(TestPens::ReadFile(pen2 + "MEMO/00007.memo"), ListBytes({10, 11, 12}));
    // With backup off the earlier backup copy stays.
    QCOMPARE(TestPens::ReadFile(backup + "/MEMO/00007.memo"), expected);
}

// Status 1 marks arguments that are well formed but break a rule, and status 2 marks a command
// line that cannot be understood, which prints the usage.
void TestToolsCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("four-colour without layer")
        << QStringList{"memo", "--kind", "2", "1", "2", "3"} << 1 << "四色貼紙請選擇 ABCD";
    QTest::newRow("end below start")
        << QStringList{"memo", "--kind", "1", "10", "9", "3"} << 1 << "終止號不得小於起始號";
    // 33 numbers on four layers make 132 codes, past the limit of 128.
    QTest::newRow("129 codes") << QStringList{"memo", "--kind", "2",  "--layers",
                                              "ABCD", "1",      "33", "3"}
                               << 1 << "起始號到終止號不得超過 128 個";
    QTest::newRow("number 469") << QStringList{"memo", "--kind", "1", "1", "2", "469"} << 1
                                << "範圍為 1~468 號";
    // MEMO/00000.memo holds the firmware version: never a total-play list.
    QTest::newRow("number 0") << QStringList{"memo", "--kind", "1", "1", "2", "0"} << 1
                              << "範圍為 1~468 號";
    // This path lies inside the pen that refusals() creates, so refused/pen has to be spelled the
    // same in both places or the row would test an ordinary backup folder.
    QTest::newRow("backup folder on the pen")
        << QStringList{"memo", "--kind", "1",        "1",
                       "2",    "3",      "--backup", m_tmp.filePath("refused/pen/QUPOBackup")}
        << 1 << "備份資料夾不可在點讀筆上，也不可包含點讀筆";
    QTest::newRow("music start") << QStringList{"memo", "--kind", "3", "100", "200", "3"} << 1
                                 << "範圍為 59501~59900 號";
    QTest::newRow("card 126") << QStringList{"card", "126", "1", "2"} << 1 << "範圍為 1~125 號";
    // 100 to 116 includes both ends and makes 17 numbers, one more than a card takes.
    QTest::newRow("card 17 numbers")
        << QStringList{"card", "3", "100", "116"} << 1 << "起始號到終止號不得超過 16 個";
    QTest::newRow("no kind") << QStringList{"memo", "1", "2", "3"} << 2 << "usage";
    QTest::newRow("letters") << QStringList{"card", "1", "x", "2"} << 2 << "usage";
    // A card needs its own number, a start and an end; with two numbers the command is incomplete.
    QTest::newRow("two numbers") << QStringList{"card", "1", "2"} << 2 << "usage";
}

void TestToolsCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString pen = TestPens::MakePen(m_tmp.filePath("refused/pen"));
    // The pen is appended to each row, so no row is refused merely for lack of one.
    const CliRun run = Cli(args + QStringList{"--pen", pen});
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Neither folder may exist, not even empty: the refusal has to come before the first write.
    // The rows share one pen, so a folder left by one row would also fail the rows after it.
    QVERIFY(!QDir(pen + "MEMO").exists());
    QVERIFY(!QDir(pen + "MAGC").exists());
}

void TestToolsCli::cardOnTwoPens()
{
    const QString pen1 = TestPens::MakePen(m_tmp.filePath("card/pen1"));
    const QString pen2 = TestPens::MakePen(m_tmp.filePath("card/pen2"));
    const CliRun run =
        Cli({"card", "125", "19985", "20000", "--no-backup", "--pen", pen1, "--pen", pen2});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Each pen gets one card list and 16 slot files, 17 in all, so two pens give 34 lines.
    QCOMPARE(run.out.count('\n'), 34);
    // The completion message goes to the error stream, which leaves only file names on standard
    // output.
    QVERIFY(run.err.contains("雜誌卡號編輯完成"));
    for (const QString &pen : {pen1, pen2}) {
        // The first and last slots of card 125: 124 * 16 + 1 = 1985 and 125 * 16 = 2000.
        QCOMPARE(TestPens::ReadFile(pen + "MAGC/01985.magc"), ListBytes({19985}));
        QCOMPARE(TestPens::ReadFile(pen + "MAGC/02000.magc"), ListBytes({20000}));
        QCOMPARE(TestPens::ReadFile(pen + "MEMO/00612.memo").size(), 512);
    }
}

void TestToolsCli::textbooks()
{
    const QString base = m_server.url() + "/QUPO/books/";
    // Three kinds of entry: one with two files, one whose file gone.gmp is never served, and a
    // plain note without an address.
    QVERIFY(m_server.serve("/QUPO/gmp.list", ("國語-->" + base + "a.gmp+" + base +
                                              "b.gmp\n英語-->" + base + "gone.gmp\n說明\n")
                                                 .toUtf8()));
    QVERIFY(m_server.serve("/QUPO/books/a.gmp", "AAAA"));
    QVERIFY(m_server.serve("/QUPO/books/b.gmp", "BBBB"));
    CliRun run = Cli({"textbooks"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Entries are numbered from 1, and the note is listed and numbered too, so the numbers given
    // to --install match the lines of the list.
    QCOMPARE(run.out, QStringLiteral("1\t國語\n2\t英語\n3\t說明\n"));

    const QString pen1 = TestPens::MakePen(m_tmp.filePath("books/pen1"));
    const QString pen2 = TestPens::MakePen(m_tmp.filePath("books/pen2"));
    run = Cli({"textbooks", "--install", "1", "--pen", pen1, "--pen", pen2});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The order is by file and then by pen: a.gmp reaches both pens before b.gmp is written to
    // either.
    QCOMPARE(run.out, pen1 + "BOOK/a.gmp\n" + pen2 + "BOOK/a.gmp\n" + pen1 + "BOOK/b.gmp\n" + pen2 +
                          "BOOK/b.gmp\n");
    QCOMPARE(TestPens::ReadFile(pen2 + "BOOK/b.gmp"), QByteArray("BBBB"));

    // Entry 2 cannot be fetched, yet entry 1 after it is still installed. The run as a whole fails
    // with status 1, names the entry and file at fault, and does not print the completion message.
    // The files already on pen1 from the earlier run are reported again.
    run = Cli({"textbooks", "--install", "2,1", "--pen", pen1});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("英語") && run.err.contains("gone.gmp"), qPrintable(run.err));
    QVERIFY(!run.err.contains("教材音檔安裝完成"));
    QCOMPARE(run.out, pen1 + "BOOK/a.gmp\n" + pen1 + "BOOK/b.gmp\n");

    // 9 is a number but no entry of the list, hence 1; a letter, or an install without a pen, is
    // wrong usage, hence 2.
    QCOMPARE(Cli({"textbooks", "--install", "9", "--pen", pen1}).status, 1);
    QCOMPARE(Cli({"textbooks", "--install", "x", "--pen", pen1}).status, 2);
    QCOMPARE(Cli({"textbooks", "--install", "1"}).status, 2);
}

void TestToolsCli::textbookListErrorPageIsNoList()
{
    const QString base = m_server.url() + "/QUPO/books/";
    // A good list is served first, so the mode set next is the only reason for the failure.
    QVERIFY(m_server.serve("/QUPO/gmp.list", ("國語-->" + base + "a.gmp\n").toUtf8()));
    // A busy server's error page, whose lines would otherwise be read as entries.
    m_server.setMode("/QUPO/gmp.list",
                     QJsonObject{{"mode", "status"},
                                 {"status", 503},
                                 {"body", "<html>\n<title>503</title>\n<p>busy-->later</p>\n"}});
    const QString pen = TestPens::MakePen(m_tmp.filePath("busy/pen"));
    // Both listing and installing must stop at the failed download. Entry 1 would otherwise be
    // taken from the lines of the error page.
    for (const QStringList &args :
         {QStringList{"textbooks"}, QStringList{"textbooks", "--install", "1", "--pen", pen}}) {
        const CliRun run = Cli(args);
        QCOMPARE(run.status, 1);
        // Nothing on standard output: a script reading it must not mistake part of the page for a
        // list.
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains("無法取得教材清單：網路連線錯誤（HTTP 503）"),
                 qPrintable(run.err));
    }
    QVERIFY(!QDir(pen + "BOOK").exists(QStringLiteral("later")));
    // The server is shared, so the 503 answer would otherwise meet later requests for the list.
    m_server.clearModes();
}

void TestToolsCli::inspect()
{
    const QString pen = TestPens::MakePen(m_tmp.filePath("inspect/pen"));
    // Nine words with the values 1 to 9, low byte first, followed by zeros: the inspection prints
    // them as the firmware 123456789.
    QByteArray version(512, '\0');
    for (int i = 0; i < 9; ++i)
        version[2 * i] = char(i + 1);
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00000.memo", version));
    // One byte is enough as content, since these files are expected to be listed by name alone.
    // The first three follow a naming rule; REC/A/A001/00999.mp3 and notes.txt do not, and
    // SB0012.mp3 belongs to the label written below.
    for (const char *file :
         {"REC/A/A002/00150.mp3", "REC/B/B070/4LB00030.mp3", "MUSIC/001/59505.mp3",
          "REC/A/A001/00999.mp3", "MARK/SB0012.mp3", "MARK/notes.txt"})
        QVERIFY(TestPens::WriteFile(pen + file, "x"));
    // 150 is in REC/A, 20118 is number 30 on layer B (4 * 30 + 19998) and 60005 is music 59505 +
    // 500. Only 151 has no audio, so it alone is expected as missing.
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00005.memo", ListBytes({150, 151, 20118, 60005})));
    // Card 1 lists two codes and slots 1 and 2 do not exist, hence slots-disagree:1,2. Codes 121
    // and 135 have no audio file here either, yet the expected line shows no missing codes for
    // them.
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00488.memo", ListBytes({121, 135})));
    QVERIFY(TestPens::WriteFile(pen + "MAGC/00018.magc", ListBytes({121})));
    // The fourth and fifth words, 120 and 16, are the ones the paging line reports. SB0013 below
    // has only three words and no audio, and is reported with zeros and no-audio.
    QVERIFY(TestPens::WriteFile(pen + "MARK/SB0012.lab", Words({7, 7, 3000, 120, 16, 9})));
    QVERIFY(TestPens::WriteFile(pen + "MARK/SB0013.lab", Words({7, 7, 3000})));
    QVERIFY(TestPens::WriteFile(pen + "BOOK/a.gmp", "AAAA"));
    // Card 2 agrees with its two slots; card 1 has none of its slots.
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00489.memo", ListBytes({150, 121})));
    // Card 2 starts at slot (2 - 1) * 16 + 1 = 17. Slot 18, written above, holds its second code,
    // so the lines show them as 2/1 and 2/2.
    QVERIFY(TestPens::WriteFile(pen + "MAGC/00017.magc", ListBytes({150})));
    // Past the last card and slot, and the numbers the application never writes.
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00700.memo", ListBytes({150})));
    QVERIFY(TestPens::WriteFile(pen + "MAGC/02001.magc", ListBytes({150})));
    // 470 lies between the last total-play list, 468, and the first card list, 488, so it is
    // reserved rather than past the end like 700 and 2001.
    QVERIFY(TestPens::WriteFile(pen + "MEMO/00470.memo", ListBytes({150})));
    // The pen's volume ignores letter case.
    QVERIFY(TestPens::WriteFile(pen + "MARK/SB0014.MP3", "x"));
    QVERIFY(TestPens::WriteFile(pen + "MARK/SB0014.LAB", Words({7, 7, 3000, 200, 2})));
    // The root: a firmware image waiting, a stray file, a folder the pen does not use.
    QVERIFY(TestPens::WriteFile(pen + "FWUPDATE.bin", "firmware"));
    QVERIFY(TestPens::WriteFile(pen + "stray.txt", "x"));
    QVERIFY(QDir().mkpath(pen + "EXTRA"));

    CliRun run = Cli({"inspect", pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // The first two lines are taken off before the comparison, because the free space depends on
    // the disk and only its prefix can be checked.
    QCOMPARE(lines.takeFirst(), QStringLiteral("firmware\t123456789"));
    QVERIFY(lines.takeFirst().startsWith("free\t"));
    // The whole list is compared, so the order of the groups and of the lines within them counts
    // as part of the output format.
    QCOMPARE(lines, (QStringList{
                        "firmware-update\tFWUPDATE.bin\t8",
                        "audio\tREC/A/A002/00150.mp3\t1\tA\t150\t150",
                        "audio\tREC/B/B070/4LB00030.mp3\t2\tB\t30\t20118",
                        "audio\tMUSIC/001/59505.mp3\t3\t-\t59505\t60005",
                        "paging\tMARK/SB0012\t12\t120\t16\tok",
                        "paging\tMARK/SB0013\t13\t0\t0\tno-audio",
                        "paging\tMARK/SB0014\t14\t200\t2\tok",
                        "total-play\tMEMO/00005.memo\t5\t150,151,20118,60005\tmissing:151",
                        "card\tMEMO/00488.memo\t1\t121,135\t-\tslots-disagree:1,2",
                        "card\tMEMO/00489.memo\t2\t150,121\t-",
                        "slot\tMAGC/00017.magc\t2/1\t150\t-",
                        "slot\tMAGC/00018.magc\t2/2\t121\t-",
                        "textbook\tBOOK/a.gmp",
                        "unknown\tstray.txt\tstray",
                        "unknown\tREC/A/A001/00999.mp3\tno-naming-rule",
                        "unknown\tMARK/notes.txt\tno-naming-rule",
                        "unknown\tMEMO/00470.memo\treserved",
                        "unknown\tMEMO/00700.memo\tpast-last-card",
                        "unknown\tMAGC/02001.magc\tpast-last-slot",
                        "unknown-folder\tEXTRA",
                    }));

    run = Cli({"inspect", "--json", pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json.value("firmware").toString(), QStringLiteral("123456789"));
    // The JSON form must agree with the text above: three audio files, six unknown files and one
    // unknown folder.
    QCOMPARE(json.value("audio").toArray().size(), 3);
    QCOMPARE(json.value("lists").toArray().at(0).toObject().value("missing").toArray(),
             QJsonArray{151});
    QCOMPARE(json.value("unknown").toArray().size(), 6);
    // Index 4 is MEMO/00700.memo, the fifth unknown file in the same order as the text lines.
    QCOMPARE(json.value("unknown").toArray().at(4).toObject().value("why").toString(),
             QStringLiteral("past-last-card"));
    QCOMPARE(json.value("unknownFolders").toArray(), QJsonArray{"EXTRA"});
    QCOMPARE(json.value("firmwareUpdate").toObject().value("path").toString(),
             QStringLiteral("FWUPDATE.bin"));
    QCOMPARE(json.value("lists").toArray().at(1).toObject().value("slotsDisagree").toArray(),
             (QJsonArray{1, 2}));

    // A folder that does not exist is a failure, while a missing argument is wrong usage.
    QCOMPARE(Cli({"inspect", m_tmp.filePath("nothing")}).status, 1);
    QCOMPARE(Cli({"inspect"}).status, 2);
}

namespace {

// The lines of a check report that start with `prefix`, without it.
QStringList LinesOf(const QString &out, const QString &prefix)
{
    // Callers end the prefix with a tab so that it matches whole fields, and may include several
    // fields to narrow the result. Order is kept, and no match gives an empty list.
    QStringList lines;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size());
    }
    return lines;
}

} // namespace

void TestToolsCli::checkCountsEachFault()
{
    const QString pen = TestPens::MakePen(m_tmp.filePath("check/pen"));
    QVERIFY(FaultyPen::Make(pen, m_tmp.filePath("check/backup")));
    // Taken before the run and compared after it, to prove that checking does not touch the pen.
    const auto before = FaultyPen::Snapshot(pen);

    const CliRun run = Cli({"check", pen});
    QCOMPARE(run.status, 1);
    QCOMPARE(LinesOf(run.out, "firmware\t"), QStringList{"123456789"});
    // Codes are counted, not files: one list with three silent codes gives 3 under
    // code-without-audio.
    QCOMPARE(LinesOf(run.out, "count\t"),
             (QStringList{"label-without-audio\t1", "audio-without-label\t1",
                          "code-without-audio\t3", "damaged-list\t2", "not-mpeg1-layer3\t1",
                          "undecodable\t1", "no-naming-rule\t1", "stale-temporary\t1"}));
    QCOMPARE(LinesOf(run.out, "code-without-audio\t"),
             (QStringList{"MEMO/00001.memo\t4", "MEMO/00001.memo\t5", "MEMO/00001.memo\t6"}));
    // Both an unreadable list and a readable one with an unknown code count as damaged; the last
    // field tells them apart.
    QCOMPARE(LinesOf(run.out, "damaged-list\t"),
             (QStringList{"MEMO/00002.memo\tdamaged", "MEMO/00003.memo\tunknown-codes:61000"}));
    QCOMPARE(LinesOf(run.out, "not-mpeg1-layer3\t"),
             QStringList{"REC/A/A001/00002.mp3\tMPEG-2 Layer 3"});
    QCOMPARE(LinesOf(run.out, "undecodable\t"), QStringList{"REC/A/A001/00003.mp3\tdecoder"});
    // The detail field is empty for this fault, but its tab is still printed, so the expected line
    // ends in one. The same goes for the two label faults below.
    QCOMPARE(LinesOf(run.out, "stale-temporary\t"),
             QStringList{FaultyPen::StaleTemporary() + "\t"});
    QCOMPARE(LinesOf(run.out, "label-without-audio\t"), QStringList{"MARK/SB0001.lab\t"});
    QCOMPARE(LinesOf(run.out, "audio-without-label\t"), QStringList{"MARK/SB0002.mp3\t"});
    // A check alone changes nothing.
    QCOMPARE(FaultyPen::Snapshot(pen), before);

    // A sound pen passes.
    const QString sound = TestPens::MakePen(m_tmp.filePath("check/sound"));
    // Real audio is needed here, because the check also decodes the files and a single byte would
    // count as a fault. Code 1 in the list is played by this file.
    QVERIFY(FaultyPen::MakeAudio(sound + "REC/A/A001/00001.mp3"));
    QVERIFY(TestPens::WriteFile(sound + "MEMO/00001.memo", ListBytes({1})));
    const CliRun clean = Cli({"check", sound});
    QVERIFY2(clean.status == 0, qPrintable(clean.out + clean.err));
    QCOMPARE(LinesOf(clean.out, "count\t"), QStringList());
    // Without a decoder the check is incomplete; the audio is not called broken.
    const CliRun noDecoder = Cli({"check", sound}, {{"QUPO_FFMPEG", "/nonexistent/ffmpeg"}});
    // The status is 1 although no fault is counted: a check that could not decode must not look
    // like a pass.
    QCOMPARE(noDecoder.status, 1);
    QCOMPARE(LinesOf(noDecoder.out, "count\t"), QStringList());
    QVERIFY2(noDecoder.err.contains("ffmpeg"), qPrintable(noDecoder.err));

    QCOMPARE(Cli({"check"}).status, 2);
    // The option without its folder is wrong usage, while a pen path that does not exist fails
    // with 1.
    QCOMPARE(Cli({"check", pen, "--backup"}).status, 2);
    QCOMPARE(Cli({"check", m_tmp.filePath("check/none")}).status, 1);
}

void TestToolsCli::checkRepairsFromBackup()
{
    const QString pen = TestPens::MakePen(m_tmp.filePath("repair/pen"));
    const QString backup = m_tmp.filePath("repair/backup");
    QVERIFY(FaultyPen::Make(pen, backup));
    const auto before = FaultyPen::Snapshot(pen);
    const auto backupBefore = FaultyPen::Snapshot(backup);

    const CliRun run = Cli({"check", pen, "--backup", backup, "--repair"});
    // Still 1 after a repair, since some faults cannot be mended from this backup.
    QCOMPARE(run.status, 1);
    // The missing audio of label 1 and of codes 4 and 6. Code 6 comes from a .wav file on layer B,
    // so a replacement is not bound to layer A or to .mp3.
    const QStringList restored{"MARK/SB0001.mp3", "REC/A/A001/00004.mp3", "REC/B/B001/00006.wav"};
    QCOMPARE(LinesOf(run.out, "restored\t"), restored);
    QCOMPARE(LinesOf(run.out, "removed\t"), QStringList{FaultyPen::StaleTemporary()});
    QCOMPARE(LinesOf(run.out, "failed\t"), QStringList());
    // Compared with the check alone, the label without audio and the stale temporary are gone and
    // the codes without audio fall from 3 to 1. The other counts are unchanged, as a repair leaves
    // damaged lists and bad audio alone.
    QCOMPARE(LinesOf(run.out, "still\t"),
             (QStringList{"audio-without-label\t1", "code-without-audio\t1", "damaged-list\t2",
                          "not-mpeg1-layer3\t1", "undecodable\t1", "no-naming-rule\t1"}));
    // Code 5 is the one left, and its line gives the reason: the backup does not have it.
    const QStringList left = LinesOf(run.out, "broken\tcode-without-audio\t");
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith("MEMO/00001.memo\t5\t備份資料夾中沒有"),
             qPrintable(left.first()));

    // What was restored is the backup's copy; every other file kept its bytes and time.
    auto after = FaultyPen::Snapshot(pen);
    // take() also removes the restored file from the snapshot, so what remains can be compared as
    // a whole with the state before, less the stale temporary.
    for (const QString &file : restored)
        QCOMPARE(after.take(file).bytes, backupBefore.value(file).bytes);
    auto expected = before;
    expected.remove(FaultyPen::StaleTemporary());
    QCOMPARE(after, expected);
    // The backup is only read from.
    QCOMPARE(FaultyPen::Snapshot(backup), backupBefore);

    // With nothing left that a backup could mend or the pen would miss, it passes.
    const QString mended = TestPens::MakePen(m_tmp.filePath("repair/mended"));
    // The label is copied without its audio, which gives this pen one fault the backup can mend
    // and, with the temporary, one that removal cures.
    QVERIFY(TestPens::WriteFile(mended + "MARK/SB0001.lab",
                                TestPens::ReadFile(pen + "MARK/SB0001.lab")));
    QVERIFY(TestPens::WriteFile(mended + FaultyPen::StaleTemporary(), "x"));
    QCOMPARE(Cli({"check", mended}).status, 1);
    const CliRun whole = Cli({"check", mended, "--backup", backup, "--repair"});
    QVERIFY2(whole.status == 0, qPrintable(whole.out + whole.err));
    QCOMPARE(LinesOf(whole.out, "restored\t"), QStringList{"MARK/SB0001.mp3"});
    // A fresh check has to confirm what the repair reported.
    QCOMPARE(Cli({"check", mended}).status, 0);
}

void TestToolsCli::repairSaysWhatItsCopiesDid()
{
    // The restored audio lands in the folder of a stale temporary: the copy sweeps it
    // before the repair comes to remove it, and the repair is whole.
    const QString pen = TestPens::MakePen(m_tmp.filePath("swept/pen"));
    const QString backup = m_tmp.filePath("swept/backup");
    const QString temporary = FaultyPen::SweptTemporary("MARK");
    QVERIFY(TestPens::WriteFile(pen + temporary, "x"));
    QVERIFY(TestPens::WriteFile(pen + "MARK/SB0001.lab", Words({7, 7, 3000, 300, 2})));
    QVERIFY(FaultyPen::MakeAudio(backup + "/MARK/SB0001.mp3"));
    CliRun run = Cli({"check", pen, "--backup", backup, "--repair"});
    QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
    QCOMPARE(LinesOf(run.out, "restored\t"), QStringList{"MARK/SB0001.mp3"});
    // The temporary is already gone when its own turn comes, yet it is reported as removed and not
    // as failed.
    QCOMPARE(LinesOf(run.out, "removed\t"), QStringList{temporary});
    QCOMPARE(LinesOf(run.out, "failed\t"), QStringList());
    QVERIFY(!QFileInfo::exists(pen + temporary));

    // The backup holds the audio of code 4, and a file stands where its folder
    // would go: what is left says the copy's own error, not that the backup lacks it.
    const QString blocked = TestPens::MakePen(m_tmp.filePath("blocked/pen"));
    QVERIFY(TestPens::WriteFile(blocked + "MEMO/00001.memo", ListBytes({4})));
    // A plain file named REC/A makes it impossible to create the folder REC/A/A001 for the
    // restored audio.
    QVERIFY(TestPens::WriteFile(blocked + "REC/A", "not a folder"));
    QVERIFY(FaultyPen::MakeAudio(backup + "/REC/A/A001/00004.mp3"));
    run = Cli({"check", blocked, "--backup", backup, "--repair"});
    QCOMPARE(run.status, 1);
    // The prefix includes the path, so what is left of the line is the error text alone.
    const QStringList failed = LinesOf(run.out, "failed\tREC/A/A001/00004.mp3\t");
    QCOMPARE(failed.size(), 1);
    QVERIFY2(!failed.first().isEmpty(), qPrintable(run.out));
    // The broken line must carry exactly the error text of the failed copy.
    QCOMPARE(LinesOf(run.out, "broken\tcode-without-audio\t"),
             QStringList{"MEMO/00001.memo\t4\t" + failed.first()});
}

void TestToolsCli::namesAreReadInAnyCase_data()
{
    // Files as another tool may have named them on the pen's FAT volume, which
    // finds REC/C/C001/00005.mp3 under any of these; the test's folder (ext4) is
    // case-sensitive, as the check and inspection must not be.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected"); // lines the inspection must list
    // Audio lines show the path as it is spelled on the pen, while layer and number are still
    // recognised. Code 5 is plain number 5, here found on layer C.
    QTest::newRow("layer folders") << QStringList{"REC/c/c001/00005.mp3"}
                                   << QStringList{"audio\tREC/c/c001/00005.mp3\t1\tC\t5\t5"};
    QTest::newRow("rec") << QStringList{"rec/A/A001/00001.mp3"}
                         << QStringList{"audio\trec/A/A001/00001.mp3\t1\tA\t1\t1"};
    QTest::newRow("music") << QStringList{"Music/001/59501.MP3"}
                           << QStringList{"audio\tMusic/001/59501.MP3\t3\t-\t59501\t60001"};
    // Label and audio differ in case and still form one pair, shown under the standard name
    // MARK/SB0001. The values 300 and 2 come from the .lab words written by the test.
    QTest::newRow("Mark") << QStringList{"Mark/SB0001.mp3", "Mark/sb0001.LAB"}
                          << QStringList{"paging\tMARK/SB0001\t1\t300\t2\tok"};
    // The recording is there so that code 5 in the list has audio; without it the last field would
    // report a missing code.
    QTest::newRow("memo") << QStringList{"memo/00000.memo", "memo/00001.Memo",
                                         "REC/C/C001/00005.mp3"}
                          << QStringList{"firmware\t123456789",
                                         "total-play\tmemo/00001.Memo\t1\t5\t-"};
    QTest::newRow("magc") << QStringList{"magc/00001.MAGC", "REC/A/A001/00005.mp3"}
                          << QStringList{"slot\tmagc/00001.MAGC\t1/1\t5\t-"};
}

void TestToolsCli::namesAreReadInAnyCase()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    // The row's name makes a separate pen for each row, with blanks turned into dashes, so files
    // of one row cannot help or disturb another.
    const QString pen = TestPens::MakePen(m_tmp.filePath(QStringLiteral("case/%1").arg(
        QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    for (const QString &file : files) {
        const QString path = pen + file;
        // The lower-case copy only decides what content to write; the file itself is created under
        // the spelling from the row.
        const QString lower = file.toLower();
        // Audio must be decodable because check runs below as well. The test for 00000.memo has to
        // come before the last branch, which would otherwise write a code list where the firmware
        // version belongs.
        if (lower.endsWith(".mp3"))
            QVERIFY(FaultyPen::MakeAudio(path));
        else if (lower.endsWith("00000.memo"))
            QVERIFY(TestPens::WriteFile(path, TestPens::VersionMemo("123456789")));
        else if (lower.endsWith(".lab"))
            QVERIFY(TestPens::WriteFile(path, Words({7, 7, 3000, 300, 2})));
        else
            QVERIFY(TestPens::WriteFile(path, ListBytes({5})));
    }
    const CliRun inspect = Cli({"inspect", pen});
    QVERIFY2(inspect.status == 0, qPrintable(inspect.err));
    const QStringList lines = inspect.out.split('\n', Qt::SkipEmptyParts);
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line + " not in\n" + inspect.out));
    // This covers unknown files and unknown folders alike, since both kinds of line contain the
    // word.
    QVERIFY2(!inspect.out.contains("unknown"), qPrintable(inspect.out));
    // Every name follows its rule and every listed code plays: nothing is wrong.
    const CliRun check = Cli({"check", pen});
    QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
}

void TestToolsCli::inspectFollowsNoLinkAndNamesEveryFile()
{
    const QString pen = TestPens::MakePen(m_tmp.filePath("links/pen"));
    // Files outside the pen that look like lists, reached through links.
    const QString outside = m_tmp.filePath("links/outside.memo");
    QVERIFY(TestPens::WriteFile(outside, ListBytes({150, 151})));
    QVERIFY(QDir().mkpath(pen + "MEMO"));
    // Links stand in for an ordinary list, a second list, the firmware file and, with MAGC, a
    // whole folder.
    QVERIFY(QFile::link(outside, pen + "MEMO/00005.memo"));
    QVERIFY(QFile::link(outside, pen + "MEMO/00001.memo"));
    QVERIFY(QFile::link(outside, pen + "MEMO/00000.memo"));
    QVERIFY(QFile::link(m_tmp.filePath("links"), pen + "MAGC"));
    // A recording named in Big5 bytes ("錄音").
    QVERIFY(QDir().mkpath(pen + "REC/A"));
    // The bytes are appended to the encoded path and opened with the system call, because a
    // QString name would be converted by Qt and these bytes are not valid UTF-8.
    const QByteArray big5 = QFile::encodeName(pen + "REC/A/") + "\xbf\xfd\xad\xb5.wav";
    const int fd = ::open(big5.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    const CliRun run = Cli({"inspect", pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The linked 00000.memo is not read, so the version falls back to nine zeros.
    QVERIFY2(run.out.startsWith("firmware\t000000000\n"), qPrintable(run.out));
    QVERIFY2(!run.out.contains("150"), qPrintable(run.out));
    // Named as links, not read and not left out.
    for (const char *link : {"MEMO/00001.memo", "MEMO/00005.memo"})
        QVERIFY2(run.out.contains(QStringLiteral("unknown\t%1\tlink\n").arg(link)),
                 qPrintable(run.out));
    // Bytes that cannot be shown as text are printed as \x escapes, so the file can still be
    // identified from the output.
    QVERIFY2(run.out.contains("unknown\tREC/A/\\xbf\\xfd\\xad\\xb5.wav\t"), qPrintable(run.out));
}

void TestToolsCli::listWriteFollowsNoLink()
{
    // The pen's MEMO folder is a link to a folder outside the pen.
    const QString pen = TestPens::MakePen(m_tmp.filePath("linked-memo/pen"));
    const QString outside = m_tmp.filePath("linked-memo/outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::link(outside, pen + "MEMO"));
    // Backup is off, so the only place this run could write to is the folder behind the link.
    const CliRun run = Cli({"memo", "--kind", "1", "1", "2", "3", "--no-backup", "--pen", pen});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(pen + "MEMO"), qPrintable(run.err));
    // Hidden entries are included so that a temporary file left behind by the write would be
    // noticed too.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestToolsCli)
#include "TestToolsCli.moc"
