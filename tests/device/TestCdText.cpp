#include "device/CdDrive.h"
#include "device/CdText.h"
#include "support/CdImage.h"

#include <QTemporaryDir>
#include <QTest>

// CD-Text titles come back as they were written, whichever way the disc carries them.
class TestCdText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodeBytes_data();
    void decodeBytes();
    void titlesOfImages_data();
    void titlesOfImages();
};

void TestCdText::decodeBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::newRow("ASCII") << QByteArray("Track 1") << "Track 1";
    QTest::newRow("UTF-8 Chinese") << QStringLiteral("第三課 顏色").toUtf8() << "第三課 顏色";
    QTest::newRow("UTF-8 accents") << QStringLiteral("Café").toUtf8() << "Café";
    QTest::newRow("Big5 with a blank")
        << QByteArray::fromHex("b2c4a454bdd220c343a6e2") << "第三課 顏色";
    QTest::newRow("Big5 pair of letters") << QByteArray::fromHex("c343a6e2") << "顏色";
    QTest::newRow("Big5 after ASCII") << QByteArray::fromHex("4344203120adb5bcd6") << "CD 1 音樂";
    QTest::newRow("Big5 all high bytes") << QByteArray::fromHex("a4a4a4e5ba71a6b1") << "中文歌曲";
    // Latin-1 whose bytes do not pair as Big5.
    QTest::newRow("Latin-1 word end") << QByteArray::fromHex("436166e9") << "Café";
    // Latin-1 whose bytes pair as Big5 but read as words.
    QTest::newRow("Latin-1 French")
        << QByteArray::fromHex("4372e86d65206272fb6ce965") << "Crème brûlée";
    QTest::newRow("Latin-1 German")
        << QByteArray::fromHex("4772fcdf6520617573204bf66c6e") << "Grüße aus Köln";
    QTest::newRow("Latin-1 capitals") << QByteArray::fromHex("c9434f4c45") << "ÉCOLE";
    QTest::newRow("Latin-1 sign") << QByteArray::fromHex("3235b043") << "25°C";
    QTest::newRow("Latin-1 two letters") << QByteArray::fromHex("43616ee7e36f") << "Canção";
    // One Big5 character of a letter and an ASCII letter reads as a Latin-1 word: kept.
    QTest::newRow("lone Big5 character") << QByteArray::fromHex("c343") << "ÃC";
    // A Big5-shaped pair with a control byte that Big5 does not map: Latin-1.
    QTest::newRow("unmapped pair") << QByteArray::fromHex("418541") << "A\u0085A";
}

void TestCdText::decodeBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QCOMPARE(DecodeCdTextBytes(bytes), title);
}

void TestCdText::titlesOfImages_data()
{
    QTest::addColumn<QStringList>("cueTitles");
    QTest::addColumn<QList<QByteArray>>("packTitles");
    QTest::addColumn<int>("charCode");
    QTest::addColumn<QStringList>("titles");
    const QList<QByteArray> none;
    QTest::newRow("UTF-8 cue sheet") << QStringList{"第三課 顏色", "Crème brûlée"} << none << 0
                                     << QStringList{"第三課 顏色", "Crème brûlée"};
    QTest::newRow("Latin-1 pack") << QStringList()
                                  << QList<QByteArray>{"Caf\xe9", "Cr\xe8me br\xfbl\xe9"
                                                                  "e"}
                                  << 0x00 << QStringList{"Café", "Crème brûlée"};
    QTest::newRow("Big5 in a pack flagged ISO 8859-1")
        << QStringList()
        << QList<QByteArray>{QByteArray::fromHex("b2c4a454bdd220c343a6e2"),
                             QByteArray::fromHex("4344203120adb5bcd6")}
        << 0x00 << QStringList{"第三課 顏色", "CD 1 音樂"};
    QTest::newRow("ASCII pack") << QStringList() << QList<QByteArray>{"One", "Two"} << 0x01
                                << QStringList{"One", "Two"};
    QTest::newRow("MS-JIS pack") << QStringList()
                                 << QList<QByteArray>{QByteArray::fromHex("93fa967b8cea"),
                                                      QByteArray::fromHex("89b98a79")}
                                 << 0x80 << QStringList{"日本語", "音楽"};
}

// Images carry the titles as their makers write them: a cue sheet's TITLE lines in
// UTF-8, or a pressed disc's binary text packs (CDTEXTFILE).
void TestCdText::titlesOfImages()
{
    QFETCH(QStringList, cueTitles);
    QFETCH(QList<QByteArray>, packTitles);
    QFETCH(int, charCode);
    QFETCH(QStringList, titles);
    QTemporaryDir tmp;
    CdImageSpec disc;
    disc.seconds = {1, 1};
    disc.titles = cueTitles;
    disc.album = QStringLiteral("Disc 1");
    disc.packTitles = packTitles;
    disc.packCharCode = charCode;
    const QString cue = MakeCdImage(tmp.path(), disc);
    QVERIFY(!cue.isEmpty());
    QList<CdTrack> tracks;
    QVERIFY(ReadCdToc(cue, &tracks));
    QStringList read;
    for (const CdTrack &track : std::as_const(tracks))
        read << track.title;
    QCOMPARE(read, titles);
}

QTEST_GUILESS_MAIN(TestCdText)
#include "TestCdText.moc"
