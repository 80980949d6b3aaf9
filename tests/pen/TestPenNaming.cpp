/*
 * Checks how kinds, layers and numbers turn into paths and play codes, how code lists are laid out
 * in bytes, and how the firmware version and existing targets are read from a pen. The naming
 * tests are pure tables of input and expected result, while the rest build small pens in temporary
 * folders. Target names carry no extension; the lookups at the end find the real file by trying
 * such a name against the contents of its folder on each root.
 */
#include "pen/PenNaming.h"
#include "support/TestPens.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace PenNaming;

class TestPenNaming : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pad_data();
    void pad();
    void targetName_data();
    void targetName();
    void playCode_data();
    void playCode();
    void listNames();
    void codeListBytes_data();
    void codeListBytes();
    void codeListRefusals();
    void writeCodeListReplacesWhole();
    void firmwareVersion_data();
    void firmwareVersion();
    void firmwareVersionFromAFifoIsUnknown();
    void targetExists();
    void lookupAgreesWithTheFileList_data();
    void lookupAgreesWithTheFileList();
};

void TestPenNaming::pad_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("pad5 7") << 7 << 5 << "00007";
    QTest::newRow("pad5 150") << 150 << 5 << "00150";
    QTest::newRow("pad5 59501") << 59501 << 5 << "59501";
    QTest::newRow("pad5 9999") << 9999 << 5 << "09999";
    QTest::newRow("pad4 12") << 12 << 4 << "0012";
    QTest::newRow("pad3 2") << 2 << 3 << "002";
    QTest::newRow("pad3 70") << 70 << 3 << "070";
    QTest::newRow("pad3 100") << 100 << 3 << "100";
    // The width is a minimum: a number with more digits is kept whole, not cut.
    QTest::newRow("pad3 longer") << 1234 << 3 << "1234";
}

void TestPenNaming::pad()
{
    QFETCH(int, number);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(Pad(number, width), text);
}

void TestPenNaming::targetName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // Examples and folder boundaries.
    QTest::newRow("k1 A 150") << 1 << "A" << 150 << "REC/A/A002/00150";
    // The rows sit on both sides of each change in folder size. They fit 17 folders of 120 numbers
    // up to 2040, then 12 of 180 up to 4200, 10 of 80 up to 5000, and 500 to a folder after that.
    QTest::newRow("k1 D 2041") << 1 << "D" << 2041 << "REC/D/D018/02041";
    QTest::newRow("k1 1") << 1 << "A" << 1 << "REC/A/A001/00001";
    QTest::newRow("k1 2040") << 1 << "A" << 2040 << "REC/A/A017/02040";
    QTest::newRow("k1 4200") << 1 << "B" << 4200 << "REC/B/B029/04200";
    QTest::newRow("k1 4201") << 1 << "B" << 4201 << "REC/B/B030/04201";
    QTest::newRow("k1 5000") << 1 << "C" << 5000 << "REC/C/C039/05000";
    QTest::newRow("k1 5001") << 1 << "C" << 5001 << "REC/C/C040/05001";
    QTest::newRow("k1 20000") << 1 << "D" << 20000 << "REC/D/D069/20000";
    // A name is still formed past 20000, although PlayCode refuses such a number. The two
    // functions don't share their upper limit.
    QTest::newRow("k1 beyond range") << 1 << "A" << 20500 << "REC/A/A070/20500";
    // Kind 2 shares the layer's folders with kind 1 but starts at 070, and the rows fit 125
    // numbers to a folder: 3750 is the last of the 30th, 099, and 3751 opens 100.
    QTest::newRow("k2 B 30") << 2 << "B" << 30 << "REC/B/B070/4LB00030";
    QTest::newRow("k2 C 5000") << 2 << "C" << 5000 << "REC/C/C109/4LC05000";
    QTest::newRow("k2 3750") << 2 << "A" << 3750 << "REC/A/A099/4LA03750";
    QTest::newRow("k2 3751") << 2 << "A" << 3751 << "REC/A/A100/4LA03751";
    QTest::newRow("k2 10000") << 2 << "D" << 10000 << "REC/D/D149/4LD10000";
    // Ten numbers to a folder, counted from 59501, so 59510 closes 001 and 59511 opens 002. The
    // layer doesn't enter the path and may be empty.
    QTest::newRow("k3 59505") << 3 << "A" << 59505 << "MUSIC/001/59505";
    QTest::newRow("k3 59510") << 3 << "" << 59510 << "MUSIC/001/59510";
    QTest::newRow("k3 59511") << 3 << "" << 59511 << "MUSIC/002/59511";
    QTest::newRow("k3 59900") << 3 << "" << 59900 << "MUSIC/040/59900";
    // Refusals.
    QTest::newRow("kind 0") << 0 << "A" << 5 << "";
    QTest::newRow("kind 4") << 4 << "A" << 5 << "";
    QTest::newRow("layer E") << 1 << "E" << 5 << "";
    QTest::newRow("layer lower a") << 2 << "a" << 5 << "";
    QTest::newRow("no layer") << 1 << "" << 5 << "";
    QTest::newRow("number 0") << 1 << "A" << 0 << "";
}

void TestPenNaming::targetName()
{
    QFETCH(int, kind);
    QFETCH(QString, layer);
    QFETCH(int, number);
    QFETCH(QString, name);
    // An empty column becomes a null QChar, because at(0) on an empty string would read out of
    // range.
    QCOMPARE(TargetName(kind, layer.isEmpty() ? QChar() : layer.at(0), number), name);
}

void TestPenNaming::playCode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("code");
    QTest::newRow("single colour ignores layer A") << 1 << "A" << 7 << 7;
    QTest::newRow("single colour ignores layer D") << 1 << "D" << 7 << 7;
    // The four layers take turns, four codes to each number: 20000 + 4 × (number − 1) + layer,
    // with A as 1. For C 3 that is 20000 + 8 + 3 = 20011.
    QTest::newRow("four colour A 1") << 2 << "A" << 1 << 20001;
    QTest::newRow("four colour C 3") << 2 << "C" << 3 << 20011;
    QTest::newRow("four colour D 10000") << 2 << "D" << 10000 << 60000;
    // Music codes lie 500 above the number, so 59505 gives 60005, just past the last four colour
    // code of 60000.
    QTest::newRow("music 59505") << 3 << "" << 59505 << 60005;
    QTest::newRow("music 59900") << 3 << "" << 59900 << 60400;
    QTest::newRow("refused kind") << 5 << "A" << 7 << -1;
    QTest::newRow("refused layer") << 2 << "Z" << 7 << -1;
    // A number outside its kind would play another kind's audio.
    QTest::newRow("single colour past 20000") << 1 << "A" << 20001 << -1;
    QTest::newRow("single colour 0") << 1 << "A" << 0 << -1;
    QTest::newRow("four colour past 10000") << 2 << "A" << 10001 << -1;
    QTest::newRow("music below 59501") << 3 << "" << 59500 << -1;
    QTest::newRow("music past 59900") << 3 << "" << 59901 << -1;
}

void TestPenNaming::playCode()
{
    QFETCH(int, kind);
    QFETCH(QString, layer);
    QFETCH(int, number);
    QFETCH(int, code);
    QCOMPARE(PlayCode(kind, layer.isEmpty() ? QChar() : layer.at(0), number), code);
}

void TestPenNaming::listNames()
{
    QCOMPARE(MemoName(0), QStringLiteral("MEMO/00000.memo"));
    QCOMPARE(MemoName(468), QStringLiteral("MEMO/00468.memo"));
    // Sixteen names belong to each first argument: (125, 16) gives 124 × 16 + 16 = 2000, and (1,
    // 16) gives 16.
    QCOMPARE(MagcName(1, 1), QStringLiteral("MAGC/00001.magc"));
    QCOMPARE(MagcName(1, 16), QStringLiteral("MAGC/00016.magc"));
    QCOMPARE(MagcName(125, 16), QStringLiteral("MAGC/02000.magc"));
    // Four digits here, not five, and the extension is passed in with its dot.
    QCOMPARE(SBName(12, QStringLiteral(".mp3")), QStringLiteral("MARK/SB0012.mp3"));
    QCOMPARE(SBName(3000, QStringLiteral(".lab")), QStringLiteral("MARK/SB3000.lab"));
}

// Reads the bytes back as 16-bit little-endian numbers, whatever the machine's own order. An odd
// last byte would be left out, so the size is checked separately.
static QList<int> Words(const QByteArray &bytes)
{
    QList<int> words;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        words << qFromLittleEndian<quint16>(bytes.constData() + i);
    return words;
}

void TestPenNaming::codeListBytes_data()
{
    QTest::addColumn<QList<int>>("codes");
    // 255 different codes from 200 to 51000: each fits into 16 bits, and none equals the end mark
    // 63000.
    QList<int> full;
    for (int i = 1; i <= 255; ++i)
        full << i * 200;
    QTest::newRow("empty") << QList<int>();
    QTest::newRow("three") << QList<int>{7, 20011, 60005};
    QTest::newRow("255 codes, no filler") << full;
}

void TestPenNaming::codeListBytes()
{
    QFETCH(QList<int>, codes);
    QString error;
    const QByteArray bytes = EncodeCodeList(codes, &error);
    // The size is fixed at 256 words, however few codes there are: up to 255 codes, one end mark,
    // then zeros.
    QCOMPARE(bytes.size(), 512);
    const QList<int> words = Words(bytes);
    QCOMPARE(words.mid(0, codes.size()), codes);
    // The end mark follows directly after the last code. An empty list has it in first place, and
    // with 255 codes it fills the last word, so the loop below has nothing to check.
    QCOMPARE(words.at(codes.size()), 63000);
    for (qsizetype i = codes.size() + 1; i < words.size(); ++i)
        QCOMPARE(words.at(i), 0);
    // Little-endian: 20011 is 0x4E2B.
    if (codes.value(1) == 20011) {
        // The code at index 1 takes bytes 2 and 3, low byte first: 0x4E × 256 + 0x2B = 19968 + 43
        // = 20011.
        QCOMPARE(uchar(bytes.at(2)), uchar(0x2B));
        QCOMPARE(uchar(bytes.at(3)), uchar(0x4E));
    }
}

void TestPenNaming::codeListRefusals()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("MEMO/00001.memo"));
    QString error;
    // One code too many: 256 would leave no word for the end mark. The message has to state the
    // limit.
    QVERIFY(!WriteCodeList(path, QList<int>(256, 1), &error));
    QVERIFY(error.contains(QStringLiteral("255")));
    QVERIFY(!QFile::exists(path));
    error.clear();
    // 70000 is above 65535, the most a 16-bit word holds; cut to 16 bits it would quietly become
    // 4464, another code. The valid 1 before it must not be written either.
    QVERIFY(!WriteCodeList(path, {1, 70000}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestPenNaming::writeCodeListReplacesWhole()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("MEMO/00001.memo"));
    // The old file is longer than the 512 bytes of a list, so any rest of it would show in the
    // comparison.
    QVERIFY(TestPens::WriteFile(path, QByteArray(4000, 'x')));
    QString error;
    QVERIFY2(WriteCodeList(path, {1, 2}, &error), qPrintable(error));
    const QByteArray bytes = TestPens::ReadFile(path);
    QCOMPARE(bytes, EncodeCodeList({1, 2}, &error));
    // Hidden files are counted too, so a leftover temporary would make it two.
    QCOMPARE(
        QDir(tmp.filePath(QStringLiteral("MEMO"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestPenNaming::firmwareVersion_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("version");
    // Nine 16-bit words, 18 bytes, with one digit of the version in the low byte of each.
    QByteArray normal;
    for (int digit : {1, 0, 0, 0, 0, 0, 0, 0, 7})
        normal += char(digit) + QByteArray(1, '\x5A'); // high bytes are skipped
    // The first word holds 12 and the other eight hold 0, which gives "12" and eight zeros: ten
    // characters instead of nine.
    QByteArray wide(18, '\0');
    wide[0] = char(12); // a low byte above 9 is written in full
    QTest::newRow("normal") << normal + QByteArray(100, '\0') << true << "100000007";
    QTest::newRow("exactly 18 bytes") << normal << true << "100000007";
    QTest::newRow("wide digit") << wide << true << "1200000000";
    // One byte short of nine words: the whole version falls back to zeros, not just the digit that
    // is missing.
    QTest::newRow("short") << normal.left(17) << true << "000000000";
    QTest::newRow("missing") << QByteArray() << false << "000000000";
}

void TestPenNaming::firmwareVersion()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QString, version);
    QTemporaryDir tmp;
    const QString root = tmp.path() + QLatin1Char('/');
    if (present)
        QVERIFY(TestPens::WriteFile(root + QStringLiteral("MEMO/00000.memo"), content));
    QCOMPARE(ReadFirmwareVersion(root), version);
}

void TestPenNaming::firmwareVersionFromAFifoIsUnknown()
{
    // Opening a FIFO without a writer would wait for ever.
    QTemporaryDir tmp;
    const QString root = tmp.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(root + QStringLiteral("MEMO")));
    // MemoName(0) is the file the version is read from, so the FIFO sits exactly where the reader
    // looks.
    QCOMPARE(::mkfifo(QFile::encodeName(root + MemoName(0)).constData(), 0600), 0);
    QCOMPARE(ReadFirmwareVersion(root), QStringLiteral("000000000"));
}

void TestPenNaming::targetExists()
{
    QTemporaryDir a;
    QTemporaryDir b;
    const QStringList roots{a.path() + QLatin1Char('/'), b.path() + QLatin1Char('/')};
    QVERIFY(!TargetExists(roots, QStringLiteral("REC/A/A001/00005")));
    QVERIFY(TestPens::WriteFile(b.path() + QStringLiteral("/REC/A/A001/00005.wav"), "rec"));
    QVERIFY(TargetExists(roots, QStringLiteral("REC/A/A001/00005")));
    // The same name asked of the first root alone: the hit above came from the second.
    QVERIFY(!TargetExists(roots.mid(0, 1), QStringLiteral("REC/A/A001/00005")));
    // Another number sharing the prefix does not count.
    QVERIFY(!TargetExists(roots, QStringLiteral("REC/A/A001/0000")));
    // A copy in progress must not count as an existing recording, though its name contains the
    // number.
    QVERIFY(TestPens::WriteFile(a.path() + QStringLiteral("/REC/A/A001/~00006.mp3.part"), "half"));
    QVERIFY(!TargetExists(roots, QStringLiteral("REC/A/A001/00006")));
    // The answer is the full path with the extension that was found, not the bare name asked for.
    QCOMPARE(ExistingTargets(roots, QStringLiteral("REC/A/A001/00005")),
             QStringList{b.path() + QStringLiteral("/REC/A/A001/00005.wav")});
}

void TestPenNaming::lookupAgreesWithTheFileList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("on the second pen") << "REC/A/A001/00005" << true;
    QTest::newRow("extension in capitals") << "REC/A/A001/00001" << true;
    QTest::newRow("two extensions") << "REC/A/A001/00007" << true;
    QTest::newRow("name in capitals") << "REC/A/A001/4la00002" << true;
    QTest::newRow("longer number only") << "REC/A/A001/0000" << false;
    QTest::newRow("hidden name") << "REC/A/A001/00003" << false;
    QTest::newRow("no extension") << "REC/A/A001/00004" << false;
    QTest::newRow("temporary of a copy") << "REC/A/A001/00006" << false;
    QTest::newRow("folder of that name") << "REC/A/A001/00008" << false;
    QTest::newRow("other folder") << "REC/B/B001/00005" << true;
    QTest::newRow("missing folder") << "REC/C/C001/00005" << false;
}

void TestPenNaming::lookupAgreesWithTheFileList()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir a;
    QTemporaryDir b;
    const QStringList roots{a.path() + QLatin1Char('/'), b.path() + QLatin1Char('/')};
    // One file for each row that needs one on the first pen. The entry for 00008 creates a folder
    // called 00008.mp3, which has an extension but is no recording.
    for (const char *file : {"REC/A/A001/00001.MP3", "REC/A/A001/00007.mp3.bak",
                             "REC/A/A001/4LA00002.mp3", "REC/A/A001/.00003.mp3", "REC/A/A001/00004",
                             "REC/A/A001/~00006.mp3.part", "REC/A/A001/00008.mp3/inside.mp3"})
        QVERIFY(TestPens::WriteFile(a.path() + "/" + file, "a"));
    for (const char *file : {"REC/A/A001/00005.wav", "REC/B/B001/00005.mp3"})
        QVERIFY(TestPens::WriteFile(b.path() + "/" + file, "b"));
    TargetLookup lookup(roots);
    // The folder is listed by an earlier question, as in a grid.
    QVERIFY(lookup.exists(QStringLiteral("REC/A/A001/00005")));
    QCOMPARE(lookup.exists(name), exists);
    // Both ways of asking must agree: TargetLookup keeps its roots over many questions, while
    // ExistingTargets is given them anew.
    QCOMPARE(!ExistingTargets(roots, name).isEmpty(), exists);
}

QTEST_GUILESS_MAIN(TestPenNaming)
#include "TestPenNaming.moc"
