/*
 * Tests how one comma-separated catalogue record becomes fields, how seconds are read from a track
 * line, and how the two are combined to tell whether a disc belongs to a record. SplitRecord feeds
 * RecordProblem and RecordDiscLayout; ListedDiscLayout takes the track lines, and DiscDifference
 * compares the two layouts. MatchDiscToRecord has to give the same verdict as that chain, which
 * the last test checks row by row.
 */
#include "catalogue/CatalogueRecord.h"

#include <QTest>

#include <limits>

// The record splitter, the track-length rule and the disc recognition.
class TestCatalogueRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitRecord_data();
    void splitRecord();
    void lookupKeyFindsTheIsbnFields();
    void recordProblem_data();
    void recordProblem();
    void trackLineSeconds_data();
    void trackLineSeconds();
    void matchDiscToRecord_data();
    void matchDiscToRecord();
};

// The line is trimmed at its outer ends before it is split. An unquoted field loses one leading @;
// a quoted field keeps its commas and @ and turns each doubled quote into one. Even an empty line
// gives one field.
void TestCatalogueRecord::splitRecord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain record") << "12,書,,@9789860000001,,C,N,1,1~3,3,65,120,300"
                                  << QStringList{"12", "書",  "",   "9789860000001", "",
                                                 "C",  "N",   "1",  "1~3",           "3",
                                                 "65", "120", "300"};
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("blank line is trimmed") << " \t " << QStringList{""};
    QTest::newRow("trailing comma") << "a,b," << QStringList{"a", "b", ""};
    QTest::newRow("outer blanks trimmed, inner kept") << "  a , b  " << QStringList{"a ", " b"};
    QTest::newRow("one @ removed") << "@@1,@" << QStringList{"@1", ""};
    QTest::newRow("@ inside a field stays") << "a@b" << QStringList{"a@b"};
    QTest::newRow("quoted comma") << "\"a,b\",c" << QStringList{"a,b", "c"};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
    // The first quote opens the field, the next four make two quotes, x follows, two more make one
    // quote and the last one closes the field.
    QTest::newRow("each doubled quote becomes one")
        << "\"\"\"\"\"x\"\"\",y" << QStringList{"\"\"x\"", "y"};
    QTest::newRow("quoted keeps @") << "\"@978\",@979" << QStringList{"@978", "979"};
    // The character after a closing quote, normally the comma, is used up whatever it is, so x
    // vanishes and b starts a new field.
    QTest::newRow("character after closing quote skipped")
        << "\"a\"xb,c" << QStringList{"a", "b", "c"};
    QTest::newRow("quoted last field") << "x,\"a\"" << QStringList{"x", "a"};
    QTest::newRow("quoted then trailing comma") << "\"a\"," << QStringList{"a", ""};
    QTest::newRow("unclosed quote runs to the end") << "\"abc,d" << QStringList{"abc,d"};
    QTest::newRow("empty quoted field") << "\"\",b" << QStringList{"", "b"};
    // The last two quotes are read as one literal quote, so the field is not closed and ends with
    // the line.
    QTest::newRow("doubled quote at the end of an unclosed field")
        << "\"ab\"\"" << QStringList{"ab\""};
}

void TestCatalogueRecord::splitRecord()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitRecord(line), fields);
    // One field read alone is the same field, and past the last one there is none.
    for (int index = 0; index < fields.size(); ++index)
        QCOMPARE(SplitField(line, index), fields.at(index));
    // A null QString equals an empty one in this comparison, so a missing field and an empty field
    // look alike; the field count tells them apart.
    QCOMPARE(SplitField(line, int(fields.size())), QString());
}

void TestCatalogueRecord::lookupKeyFindsTheIsbnFields()
{
    const QString line = QStringLiteral("7,T,,@9789860000001,,A,N,1,1,1,1,1,1");
    const QStringList fields = SplitRecord(line);
    QCOMPARE(fields.size(), 13);
    QCOMPARE(fields.at(3), QStringLiteral("9789860000001"));
    QCOMPARE(fields.at(4), QString());
    QVERIFY(line.contains(LookupKey(QStringLiteral("9789860000001"))));
    // The shorter number is the start of the stored one, so its bare digits would be found in the
    // line. The key must therefore also mark where the number ends.
    QVERIFY(!line.contains(LookupKey(QStringLiteral("978986000000"))));
    // Control characters go along with blanks at both ends: here 0x01, the tab and 0x7f.
    QCOMPARE(TrimField(QStringLiteral("\x01 ab\t\x7f")), QStringLiteral("ab"));
}

// Field 5, counted from 0, is the type. Rows with C, A, K or J need 13 fields with numbers in
// fields 9 to 12: the track count, then the first, second and last length. E and lower-case c pass
// with those fields empty.
void TestCatalogueRecord::recordProblem_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("usable");
    QTest::newRow("CD book") << "1,T,,@1,,C,N,1,1,3,60,70,80" << true;
    QTest::newRow("twelve fields") << "1,T,,@1,,C,N,1,1,3,60,70" << false;
    QTest::newRow("CD book with a word for a length")
        << "1,T,,@1,,A,N,1,1,3,60,seventy,80" << false;
    QTest::newRow("CD book with an empty count") << "1,T,,@1,,K,N,1,1,,60,70,80" << false;
    // SplitRecord keeps blanks around inner fields, so they have to be ignored when the numbers
    // are read.
    QTest::newRow("lengths blank-padded") << "1,T,,@1,,J,N,1,1, 3 , 60,70 ,80" << true;
    QTest::newRow("file book needs no lengths") << "1,T,,@1,,E,N,,,,,," << true;
    QTest::newRow("lower-case c is no CD type") << "1,T,,@1,,c,N,,,,,," << true;
}

void TestCatalogueRecord::recordProblem()
{
    QFETCH(QString, line);
    QFETCH(bool, usable);
    QCOMPARE(!RecordProblem(SplitRecord(line)).has_value(), usable);
}

// The parts count from the right: seconds, minutes, hours. 1:02:05 gives 3600 + 120 + 5 = 3725,
// and a part that is no number, such as the end of a title, adds nothing.
void TestCatalogueRecord::trackLineSeconds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("seconds");
    QTest::newRow("seconds") << "1=Song:245" << 245;
    QTest::newRow("minutes") << "1=Song:04:05" << 245;
    QTest::newRow("hours") << "1=Song:1:02:05" << 3725;
    QTest::newRow("no colon") << "1=Song" << 0;
    QTest::newRow("seconds not a number") << "1=Song:x" << 0;
    QTest::newRow("title before seconds") << "3=Intro: Part 1:245" << 245;
    QTest::newRow("title before hours") << "3=Intro:1:02:05" << 3725;
    // b is no number, so 2 * 60 + 5 = 125 remains.
    QTest::newRow("hours not a number") << "3=A:b:02:05" << 125;
    QTest::newRow("line starting with colon") << ":30" << 30;
    // Lengths beyond what an int holds stop at its largest value instead of wrapping.
    QTest::newRow("huge hours") << "1=a:17895697:4:185" << std::numeric_limits<int>::max();
    // 2147483647 minutes are 128849018820 seconds, far beyond the int range.
    QTest::newRow("huge minutes") << "1=a:2147483647:0" << std::numeric_limits<int>::max();
    QTest::newRow("huge negative hours") << "1=a:-999999999:0:0" << std::numeric_limits<int>::min();
}

void TestCatalogueRecord::trackLineSeconds()
{
    QFETCH(QString, line);
    QFETCH(int, seconds);
    QCOMPARE(TrackLineSeconds(line), seconds);
}

// A disc matches if the track count is equal and the first, second and last track are each at most
// 2 s off, with fewer comparisons for one or two tracks. The difference is the sum of those gaps.
void TestCatalogueRecord::matchDiscToRecord_data()
{
    QTest::addColumn<QString>("lengths"); // fields 9 to 12
    QTest::addColumn<QStringList>("tracks");
    QTest::addColumn<qint64>("difference"); // -1: not the record's disc

    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("%1=_:03:00").arg(i);
    twelve[0] = QStringLiteral("1=_:1:07");
    twelve[1] = QStringLiteral("2=_:1:58");
    twelve[11] = QStringLiteral("12=_:5:02");
    QStringList longer = twelve;
    longer[11] = QStringLiteral("12=_:5:03");
    QStringList secondOff = twelve;
    secondOff[1] = QStringLiteral("2=_:1:57");

    // Tracks 1, 2 and 12 last 67, 118 and 302 s against 65, 120 and 300, so three gaps of 2 s add
    // up to 6. The tracks between them are not compared.
    QTest::newRow("twelve tracks within 2 s") << "12,65,120,300" << twelve << qint64(6);
    QTest::newRow("last track 3 s longer") << "12,65,120,300" << longer << qint64(-1);
    QTest::newRow("second track 3 s shorter") << "12,65,120,300" << secondOff << qint64(-1);
    QTest::newRow("other track count") << "11,65,120,300" << twelve << qint64(-1);
    // With two tracks the second is also the last and is measured against 200, not 999: 1 + 2 = 3.
    QTest::newRow("two tracks: second length ignored")
        << "2,100,999,200" << QStringList{"1=_:101", "2=_:198"} << qint64(3);
    QTest::newRow("two tracks: first checked")
        << "2,100,999,200" << QStringList{"1=_:97", "2=_:200"} << qint64(-1);
    QTest::newRow("one track: only its length")
        << "1,999,999,60" << QStringList{"1=_:01:02"} << qint64(2);
    QTest::newRow("one track too long") << "1,60,60,60" << QStringList{"1=_:63"} << qint64(-1);
    QTest::newRow("no tracks never match") << "0,0,0,0" << QStringList{} << qint64(-1);
    QTest::newRow("line without colon counts 0")
        << "1,0,0,2" << QStringList{"1=no time"} << qint64(2);
    QTest::newRow("non-numeric lengths never match")
        << "1,0,0,x" << QStringList{"1=_:0"} << qint64(-1);
    // 17895697 hours and 4 minutes wrap to exactly 0 in 32 bits.
    QTest::newRow("absurd length is not the record's")
        << "1,185,185,185" << QStringList{"1=a:17895697:4:185"} << qint64(-1);
    // Once limited, the two lengths are the smallest and the largest int, 4294967295 apart, so the
    // gap has to be computed in more than 32 bits.
    QTest::newRow("extreme lengths on both sides")
        << "1,0,0,2147483647" << QStringList{"1=a:-999999999:0:0"} << qint64(-1);
}

void TestCatalogueRecord::matchDiscToRecord()
{
    QFETCH(QString, lengths);
    QFETCH(QStringList, tracks);
    QFETCH(qint64, difference);
    // The record starts with a byte order mark, which must not disturb the match. The fixed text
    // fills fields 0 to 8, so the lengths begin at field 9.
    const QString record = QChar(0xFEFF) + QStringLiteral("1,T,,@1,,C,N,1,1-3,") + lengths;
    QCOMPARE(MatchDiscToRecord(record, tracks), difference >= 0);
    // The difference that orders the books found by their disc.
    const std::optional<DiscLayout> layout = RecordDiscLayout(SplitRecord(record));
    // A mismatch can show up in two places: the record yields no layout, or DiscDifference gives
    // no value. Both end as -1 below.
    const std::optional<qint64> apart =
        layout ? DiscDifference(*layout, ListedDiscLayout(tracks)) : std::nullopt;
    QCOMPARE(apart.value_or(-1), difference);
}

QTEST_GUILESS_MAIN(TestCatalogueRecord)
#include "TestCatalogueRecord.moc"
