/*
 * Checks the rules behind the number fields, the code lists built from them and the parsing of
 * textbook list lines, by calling the functions directly. Slots ending in _data fill a table, and
 * Qt Test then runs the slot of the same base name once for each row, comparing the results with
 * the row's expected columns. Total-play lists that hold codes, and one card slot list, also pass
 * through PenNaming::EncodeCodeList, which pins the stored words as well as the codes. The tests
 * share no state, so their order does not matter.
 */
#include "pen/PenNaming.h"
#include "tools/BookList.h"
#include "tools/CodeLists.h"
#include "tools/NumberFields.h"

#include <QTest>
#include <QtEndian>

using namespace NumberFields;

namespace {

// The rows compare whole messages, so a rewording in the rules fails here until these constants
// follow. An empty expected message means that the rule returns no error.
const QString Range20000 = QStringLiteral("範圍為 1~20000 號");
const QString Range10000 = QStringLiteral("範圍為 1~10000 號");
const QString RangeMusic = QStringLiteral("範圍為 59501~59900 號");
const QString Below = QStringLiteral("終止號不得小於起始號");
const QString Over128 = QStringLiteral("起始號到終止號不得超過 128 個");
const QString Over16 = QStringLiteral("起始號到終止號不得超過 16 個");

// Lets a row name its rule with a plain int: 0 gives the card rule, other values pass to
// TotalPlayRule() unchanged. The rows use 1 with an upper bound of 20000, 2 with 10000 and 3 for
// 59501 to 59900.
RangeRule RuleOf(int column)
{
    return column == 0 ? CardRule() : TotalPlayRule(column);
}

QList<int> Words(const QByteArray &bytes)
{
    QList<int> words;
    // The bound i + 1 < size skips a lone last byte instead of reading past the end, and an empty
    // array gives no words. The bytes 0A 00 give 10.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        words << qFromLittleEndian<quint16>(bytes.constData() + i);
    return words;
}

// The 256 words of a list file holding `codes`.
QList<int> ListWords(const QList<int> &codes)
{
    // The word 63000 directly follows the last code and zeros fill the rest: {10, 11, 12} becomes
    // 10, 11, 12, 63000 and 252 zeros, 512 bytes when encoded.
    QList<int> words = codes;
    words << 63000;
    while (words.size() < 256)
        words << 0;
    return words;
}

} // namespace

class TestToolRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its table by name, so a test and its _data slot must be renamed
    // together.
    void startRule_data();
    void startRule();
    void endRule_data();
    void endRule();
    void numberRule_data();
    void numberRule();
    void listFiles_data();
    void listFiles();
    void cardFiles();
    void bookList_data();
    void bookList();
    void bookLines();
};

// Column 0 stands for the magazine card's range.
void TestToolRules::startRule_data()
{
    // The first four columns are input, the others the expected verdict. QFETCH and QTEST look
    // columns up by name at run time, so name and type must match what is declared here.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("layers");
    QTest::addColumn<bool>("clearStart");
    QTest::addColumn<bool>("startError");
    QTest::addColumn<bool>("endEnabled");
    QTest::addColumn<QString>("endError");
    QTest::newRow("empty start") << 1 << ""
                                 << "" << 1 << false << false << false << "";
    // A zero is no error: the verdict asks for the field to be cleared and leaves the end field
    // disabled, even though an end number is already there.
    QTest::newRow("zero empties") << 1 << "0"
                                  << "5" << 1 << true << false << false << "";
    // Blanks count as empty, but unlike a zero they do not ask for the field to be cleared.
    QTest::newRow("blanks are empty") << 2 << "  "
                                      << "" << 1 << false << false << false << "";
    QTest::newRow("in range") << 1 << "10"
                              << "" << 1 << false << false << true << "";
    // 20001 is one past the upper bound. An invalid start also keeps the end field disabled.
    QTest::newRow("single above range") << 1 << "20001"
                                        << "" << 1 << false << true << false << "";
    QTest::newRow("four above range") << 2 << "10001"
                                      << "" << 1 << false << true << false << "";
    QTest::newRow("music below range") << 3 << "59500"
                                       << "" << 1 << false << true << false << "";
    QTest::newRow("music in range") << 3 << "59501"
                                    << "" << 1 << false << false << true << "";
    // A new start is judged against the end already there. The start itself is valid, so
    // startError stays false and the message goes to the end field.
    QTest::newRow("end below new start") << 1 << "50"
                                         << "40" << 1 << false << false << true << Below;
    // Both ends count: 1 to 129 is 129 - 1 + 1 = 129 numbers, one too many, while 2 to 129 in the
    // next row is exactly 128.
    QTest::newRow("start makes 129") << 1 << "1"
                                     << "129" << 1 << false << false << true << Over128;
    QTest::newRow("start makes 128") << 1 << "2"
                                     << "129" << 1 << false << false << true << "";
    // The limit is on codes, not numbers: 33 numbers on 4 layers make 132 codes, and 32 make the
    // permitted 128.
    QTest::newRow("four layers 33") << 2 << "1"
                                    << "33" << 4 << false << false << true << Over128;
    QTest::newRow("four layers 32") << 2 << "1"
                                    << "32" << 4 << false << false << true << "";
    // Cards allow 16 numbers: 100 to 116 is 17, and 100 to 115 is 16.
    QTest::newRow("card 17") << 0 << "100"
                             << "116" << 1 << false << false << true << Over16;
    QTest::newRow("card 16") << 0 << "100"
                             << "115" << 1 << false << false << true << "";
    QTest::newRow("card above range") << 0 << "20001"
                                      << "" << 1 << false << true << false << "";
}

void TestToolRules::startRule()
{
    QFETCH(int, column);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, layers);
    const StartVerdict verdict = ApplyStartRule(RuleOf(column), start, end, layers);
    QTEST(verdict.clearStart, "clearStart");
    QTEST(verdict.startError, "startError");
    QTEST(verdict.endEnabled, "endEnabled");
    QTEST(verdict.endError, "endError");
}

void TestToolRules::endRule_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("layers");
    QTest::addColumn<bool>("clearEnd");
    QTest::addColumn<QString>("endError");
    QTest::newRow("empty") << 1 << "10"
                           << "" << 1 << false << "";
    QTest::newRow("zero empties") << 1 << "10"
                                  << "0" << 1 << true << "";
    QTest::newRow("10 to 12") << 1 << "10"
                              << "12" << 1 << false << "";
    QTest::newRow("below start") << 1 << "10"
                                 << "9" << 1 << false << Below;
    // 19990 to 20001 is only 12 numbers, so this message comes from the range check and not from
    // the length.
    QTest::newRow("single above") << 1 << "19990"
                                  << "20001" << 1 << false << Range20000;
    QTest::newRow("four above") << 2 << "9990"
                                << "10001" << 1 << false << Range10000;
    QTest::newRow("music above") << 3 << "59801"
                                 << "59901" << 1 << false << RangeMusic;
    QTest::newRow("music 128") << 3 << "59501"
                               << "59628" << 1 << false << "";
    QTest::newRow("music 129") << 3 << "59501"
                               << "59629" << 1 << false << Over128;
    // Without a start number the range counts from 1; the lower bound is not tested.
    QTest::newRow("no start") << 3 << ""
                              << "100" << 1 << false << "";
    QTest::newRow("no start 129") << 1 << ""
                                  << "129" << 1 << false << Over128;
    QTest::newRow("layers A-D end 32") << 2 << "1"
                                       << "32" << 4 << false << "";
    QTest::newRow("layers A-D end 33") << 2 << "1"
                                       << "33" << 4 << false << Over128;
    // Two layers double the count: 64 numbers make 128 codes, 65 make 130.
    QTest::newRow("layers AC end 64") << 2 << "1"
                                      << "64" << 2 << false << "";
    QTest::newRow("layers AC end 65") << 2 << "1"
                                      << "65" << 2 << false << Over128;
    QTest::newRow("card 16") << 0 << "101"
                             << "116" << 1 << false << "";
    QTest::newRow("card 17") << 0 << "101"
                             << "117" << 1 << false << Over16;
    QTest::newRow("card 20001") << 0 << "19999"
                                << "20001" << 1 << false << Range20000;
    // 100 lies within the card range; it is refused only because it comes before the start 101.
    QTest::newRow("card below") << 0 << "101"
                                << "100" << 1 << false << Below;
}

void TestToolRules::endRule()
{
    QFETCH(int, column);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, layers);
    const EndVerdict verdict = ApplyEndRule(RuleOf(column), start, end, layers);
    QTEST(verdict.clearEnd, "clearEnd");
    QTEST(verdict.endError, "endError");
}

void TestToolRules::numberRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("error");
    QTest::newRow("empty") << "" << 468 << false << false;
    QTest::newRow("zero") << "0" << 468 << true << false;
    // Several zeros are cleared like one, so the rule goes by the value and not by the exact text.
    QTest::newRow("zeros") << "000" << 468 << true << false;
    QTest::newRow("1") << "1" << 468 << false << false;
    QTest::newRow("468") << "468" << 468 << false << false;
    QTest::newRow("469") << "469" << 468 << false << true;
    QTest::newRow("card 125") << "125" << 125 << false << false;
    QTest::newRow("card 126") << "126" << 125 << false << true;
}

void TestToolRules::numberRule()
{
    QFETCH(QString, text);
    QFETCH(int, high);
    // Both bounds are inclusive: with 1 to 468, the texts 1 and 468 pass and 469 is an error.
    const NumberVerdict verdict = ApplyNumberRule(text, 1, high);
    QTEST(verdict.clear, "clear");
    QTEST(verdict.error, "error");
}

void TestToolRules::listFiles_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("layers");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("codes");
    // Kind 1 stores the numbers themselves as codes. The list number, padded to five digits, names
    // the file.
    QTest::newRow("single 10-12") << 5 << 1 << "" << 10 << 12 << "MEMO/00005.memo"
                                  << QList<int>{10, 11, 12};
    // Kind 2 gives each number four consecutive codes, A to D. Number 3 starts at 4 * 3 + 19997 =
    // 20009, so A and C are 20009 and 20011; number 4 starts at 20013.
    QTest::newRow("four 3-4 AC") << 7 << 2 << "AC" << 3 << 4 << "MEMO/00007.memo"
                                 << QList<int>{20009, 20011, 20013, 20015};
    // Codes follow the letter order and not the order given: DA yields A (20009) before D (20012).
    QTest::newRow("four ticked DA")
        << 7 << 2 << "DA" << 3 << 3 << "MEMO/00007.memo" << QList<int>{20009, 20012};
    // Kind 3 shifts the number by 500, so 59501 becomes 60001.
    QTest::newRow("music") << 468 << 3 << "" << 59501 << 59503 << "MEMO/00468.memo"
                           << QList<int>{60001, 60002, 60003};
    QList<int> all;
    // Number 1 gives 20001 to 20004 and number 32 gives 20125 to 20128, which fills the limit of
    // 128 codes exactly.
    for (int n = 1; n <= 32; ++n)
        all << 4 * n + 19997 << 4 * n + 19998 << 4 * n + 19999 << 4 * n + 20000;
    QTest::newRow("128 codes, four layers")
        << 1 << 2 << "ABCD" << 1 << 32 << "MEMO/00001.memo" << all;
    // With no layer chosen the file name is still built, but the list has no codes.
    QTest::newRow("four without layer")
        << 1 << 2 << "" << 1 << 2 << "MEMO/00001.memo" << QList<int>{};
}

void TestToolRules::listFiles()
{
    QFETCH(int, number);
    QFETCH(int, kind);
    QFETCH(QString, layers);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QList<int>, codes);
    const CodeListFile file = CodeLists::TotalPlayList(number, kind, layers, start, end);
    QTEST(file.relativeName, "name");
    QCOMPARE(file.codes, codes);
    // The row without codes ends here, so encoding an empty list is not part of this test.
    if (codes.isEmpty())
        return;
    QString error;
    const QByteArray bytes = PenNaming::EncodeCodeList(file.codes, &error);
    QCOMPARE(bytes.size(), 512);
    QCOMPARE(Words(bytes), ListWords(codes));
}

void TestToolRules::cardFiles()
{
    // Card 1 with 101 to 103.
    QList<CodeListFile> files = CodeLists::CardFiles(1, 101, 103);
    // Card 1 is stored as list 487 + 1 = 488, and each of its numbers also gets a slot file of its
    // own, counted from 1.
    QCOMPARE(files, (QList<CodeListFile>{{"MEMO/00488.memo", {101, 102, 103}},
                                         {"MAGC/00001.magc", {101}},
                                         {"MAGC/00002.magc", {102}},
                                         {"MAGC/00003.magc", {103}}}));
    QString error;
    QCOMPARE(Words(PenNaming::EncodeCodeList(files.at(3).codes, &error)), ListWords({103}));

    // Card 125 with 16 numbers.
    files = CodeLists::CardFiles(125, 19985, 20000);
    // One card list plus 16 slot files. Card 125 is list 487 + 125 = 612, and its slots start at
    // 124 * 16 + 1 = 1985 and end at 2000.
    QCOMPARE(files.size(), 17);
    QCOMPARE(files.first().relativeName, QStringLiteral("MEMO/00612.memo"));
    QCOMPARE(files.first().codes.size(), 16);
    QCOMPARE(files.at(1), (CodeListFile{"MAGC/01985.magc", {19985}}));
    QCOMPARE(files.last(), (CodeListFile{"MAGC/02000.magc", {20000}}));
}

void TestToolRules::bookList_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("one address") << "國語一上-->https://127.0.0.1/a.gmp"
                                 << "國語一上" << QStringList{"https://127.0.0.1/a.gmp"};
    // Addresses lose the blanks around them, while the title keeps the one before the arrow.
    QTest::newRow("pair") << "英語 -->  https://127.0.0.1/a.gmp + https://127.0.0.1/b.gmp "
                          << "英語 "
                          << QStringList{"https://127.0.0.1/a.gmp", "https://127.0.0.1/b.gmp"};
    QTest::newRow("trailing plus") << "數學-->https://127.0.0.1/a.gmp+"
                                   << "數學" << QStringList{"https://127.0.0.1/a.gmp"};
    // Only the first plus separates addresses, so at most two come out of this line.
    QTest::newRow("later plus stays") << "t-->a+b+c"
                                      << "t" << QStringList{"a", "b+c"};
    QTest::newRow("no arrow") << "just a note"
                              << "just a note" << QStringList{};
    // With nothing before the arrow the whole line serves as the title, and the address is still
    // read.
    QTest::newRow("arrow first") << "-->https://127.0.0.1/a.gmp"
                                 << "-->https://127.0.0.1/a.gmp"
                                 << QStringList{"https://127.0.0.1/a.gmp"};
    QTest::newRow("no address") << "t--> "
                                << "t" << QStringList{};
}

void TestToolRules::bookList()
{
    QFETCH(QString, line);
    QTEST(BookList::Title(line), "title");
    QTEST(BookList::Addresses(line), "addresses");
}

void TestToolRules::bookLines()
{
    // CR LF, a lone CR and a lone LF each end a line; empty lines and lines of blanks are dropped.
    QCOMPARE(BookList::Lines(QStringLiteral("a-->x\r\nb-->y\rc-->z\n\n  \nd\n")),
             (QStringList{"a-->x", "b-->y", "c-->z", "d"}));
    QVERIFY(BookList::Lines(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TestToolRules)
#include "TestToolRules.moc"
