/*
 * Exercises the rules that turn the text fields of a paging run into track numbers, run kinds,
 * file lists, folders and messages. Most tests come in pairs: the slot ending in _data fills a
 * table of named rows, and Qt Test then calls the slot without the suffix once per row, where
 * QFETCH reads the columns by name. A column's name and type must therefore match in both slots.
 * The rules are called with plain values and the disc is played by a lambda, so the tests need no
 * files. The exception to plain input is the window language, which stickerKindName() changes
 * through an installed translator.
 */
#include "paging/PagingRules.h"

#include <QTest>
#include <QTranslator>

using namespace PagingRules;

namespace {
// A window language other than Chinese: every text of the application changes.
class EveryTextTranslated : public QTranslator
{
public:
    // The prefix makes each translated text differ from its source, so a result that still equals
    // the Chinese text cannot have gone through the translator.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QStringLiteral("EN:") + QString::fromUtf8(source);
    }
    // A QTranslator without a loaded catalogue counts as empty. This one makes its texts in
    // translate(), so it has to report that it has some.
    bool isEmpty() const override { return false; }
};
} // namespace

class TestPagingRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expandsTrackLists_data();
    void expandsTrackLists();
    void runKindFromType_data();
    void runKindFromType();
    void choosesDataDiscAlternative_data();
    void choosesDataDiscAlternative();
    void splitsSourceItems_data();
    void splitsSourceItems();
    void itemsOfRowsNeverShareAFolder();
    void stickerKindName_data();
    void stickerKindName();
    void refusesRowsBeforeTheRun_data();
    void refusesRowsBeforeTheRun();
    void escapesSourceList();
    void archiveSizeProblem_data();
    void archiveSizeProblem();
};

void TestPagingRules::expandsTrackLists_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("range") << "3~7"
                           << "12"
                           << "3,4,5,6,7";
    // The doubled backslashes are C++ escapes: the field itself reads 1\3\5, with one backslash
    // between tracks.
    QTest::newRow("backslashes") << "1\\3\\5"
                                 << "12"
                                 << "1,3,5";
    QTest::newRow("trailing separator") << "1\\3\\"
                                        << "12"
                                        << "1,3";
    // An empty part in the middle voids the whole list, while the row above shows that one at the
    // end is merely dropped.
    QTest::newRow("empty part inside") << "1\\\\3"
                                       << "12"
                                       << "";
    QTest::newRow("separator alone") << "\\"
                                     << "12"
                                     << "";
    QTest::newRow("single") << "12"
                            << "12"
                            << "12";
    // An open end runs to the track count, here 5 to 9. With no count to run to, as in the next
    // row, the start track alone remains.
    QTest::newRow("open end takes the track count") << "5~"
                                                    << "9"
                                                    << "5,6,7,8,9";
    QTest::newRow("open end without a count") << "5~"
                                              << ""
                                              << "5";
    // A range forgives an unreadable start by taking 1, whereas an unreadable part of a backslash
    // list, such as 1\a below, empties the result.
    QTest::newRow("unreadable start counts as 1") << "x~4"
                                                  << "9"
                                                  << "1,2,3,4";
    // A reversed range is neither swapped nor refused: it shrinks to its first track.
    QTest::newRow("last below first") << "7~3"
                                      << "9"
                                      << "7";
    QTest::newRow("trimmed field") << "  2~3 "
                                   << "9"
                                   << "2,3";
    QTest::newRow("sign and leading spaces") << "+2~ 3"
                                             << "9"
                                             << "2,3";
    // Spaces before a number are accepted but not after it. "2 " is thus unreadable, the start
    // falls back to 1, and track 1 joins the list.
    QTest::newRow("trailing space is not a number") << "2 ~4"
                                                    << "9"
                                                    << "1,2,3,4";
    // A range is cut at track 99, so 98~200 keeps two tracks. A start already past 99 leaves
    // nothing, as the last row shows with 100.
    QTest::newRow("range capped at the last CD track") << "98~200"
                                                       << ""
                                                       << "98,99";
    QTest::newRow("empty") << ""
                           << "9"
                           << "";
    QTest::newRow("not a number") << "1\\a"
                                  << "9"
                                  << "";
    QTest::newRow("track zero") << "0"
                                << "9"
                                << "";
    // -1 is a readable number, so the fallback to 1 does not apply and the list comes out empty.
    QTest::newRow("negative start") << "-1~3"
                                    << "9"
                                    << "";
    QTest::newRow("beyond a CD") << "100"
                                 << "9"
                                 << "";
}

void TestPagingRules::expandsTrackLists()
{
    QFETCH(QString, field);
    QFETCH(QString, count);
    QFETCH(QString, expected);
    // Comparing the joined text covers both functions at once; a refused field shows up as an
    // empty string.
    QCOMPARE(TrackListText(ExpandTrackList(field, count)), expected);
}

void TestPagingRules::runKindFromType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("kind");
    for (const char *cd : {"A", "B", "C", "J", "K"})
        QTest::newRow(cd) << cd << int(RunKind::CdBooks);
    // Spaces around the letter are ignored but its case is not: " D " is a data disc, while "c"
    // below is no kind at all.
    QTest::newRow("D") << " D " << int(RunKind::DataDisc);
    QTest::newRow("E") << "E" << int(RunKind::PickedFiles);
    QTest::newRow("F") << "F" << int(RunKind::PickedFiles);
    QTest::newRow("G") << "G" << int(RunKind::Archive);
    QTest::newRow("H") << "H" << int(RunKind::FileList);
    QTest::newRow("Z") << "Z" << int(RunKind::None);
    QTest::newRow("lower case") << "c" << int(RunKind::None);
    QTest::newRow("empty") << "" << int(RunKind::None);
}

void TestPagingRules::runKindFromType()
{
    QFETCH(QString, type);
    QFETCH(int, kind);
    QCOMPARE(int(RunKindOf(type)), kind);
}

void TestPagingRules::choosesDataDiscAlternative_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("onDisc");
    QTest::addColumn<QStringList>("expected"); // empty: none complete
    // A semicolon separates alternatives and a plus sign joins the files of one. The parts are
    // written with backslashes but looked up with forward slashes, as the onDisc lists show.
    const QString two =
        QStringLiteral("CD1\\track01.mp3+CD1\\track02.mp3;DISC1\\track01.mp3+DISC1\\track02.mp3");
    QTest::newRow("second alternative")
        << two << QStringList{"DISC1/track01.mp3", "DISC1/track02.mp3"}
        << QStringList{"DISC1/track01.mp3", "DISC1/track02.mp3"};
    QTest::newRow("first wins when both are there")
        << two
        << QStringList{"CD1/track01.mp3", "CD1/track02.mp3", "DISC1/track01.mp3",
                       "DISC1/track02.mp3"}
        << QStringList{"CD1/track01.mp3", "CD1/track02.mp3"};
    // Files are not gathered across alternatives: CD1 lacks its second track and DISC1 its first,
    // so neither is complete although both track names exist somewhere.
    QTest::newRow("one file missing in each")
        << two << QStringList{"CD1/track01.mp3", "DISC1/track02.mp3"} << QStringList{};
    QTest::newRow("blank parts are skipped, parts trimmed")
        << "a.mp3 + +b.mp3;" << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.mp3", "b.mp3"};
    // The first alternative holds only blank parts. "All files present" would be true of zero
    // files, so without this rule it would win with an empty list.
    QTest::newRow("an alternative of no file is never complete")
        << " + ;a.mp3" << QStringList{"a.mp3"} << QStringList{"a.mp3"};
    // The list claims that the outside path exists, so the lookup alone would accept it. The part
    // has to be rejected for its form before ok.mp3 can be chosen.
    QTest::newRow("a part leaving the disc")
        << "../etc/passwd;ok.mp3" << QStringList{"../etc/passwd", "ok.mp3"}
        << QStringList{"ok.mp3"};
    QTest::newRow("an absolute part")
        << "/etc/passwd" << QStringList{"/etc/passwd"} << QStringList{};
}

void TestPagingRules::choosesDataDiscAlternative()
{
    QFETCH(QString, field);
    QFETCH(QStringList, onDisc);
    QFETCH(QStringList, expected);
    // The lambda answers by exact match, so a part that reached it untrimmed or with backslashes
    // would count as missing.
    const std::optional<QStringList> chosen =
        ChooseAlternative(field, [&](const QString &part) { return onDisc.contains(part); });
    // An empty expected list means that no value comes back at all, not a value holding an empty
    // list.
    QCOMPARE(chosen.has_value(), !expected.isEmpty());
    if (chosen)
        QCOMPARE(*chosen, expected);
}

void TestPagingRules::splitsSourceItems_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("local in any case")
        << "FILE://Unit 1.mp3 + Unit 2.mp3" << true << QStringList{"Unit 1.mp3", "Unit 2.mp3"};
    // One plus sign at the end adds no item. Both items end in the same file name, which is why
    // each item needs a folder of its own.
    QTest::newRow("downloads") << "https://127.0.0.1/a/01.mp3+https://127.0.0.1/b/01.mp3+" << false
                               << QStringList{"https://127.0.0.1/a/01.mp3",
                                              "https://127.0.0.1/b/01.mp3"};
    // An empty inner item keeps its place, so b.mp3 stays at index 2 and the positions still match
    // the field.
    QTest::newRow("empty inner item kept")
        << "file://a.mp3++b.mp3" << true << QStringList{"a.mp3", "", "b.mp3"};
}

void TestPagingRules::splitsSourceItems()
{
    QFETCH(QString, field);
    QFETCH(bool, local);
    QFETCH(QStringList, items);
    // Starting from the opposite value makes the test fail if SourceItems() leaves the flag
    // unwritten.
    bool isLocal = !local;
    QCOMPARE(SourceItems(field, &isLocal), items);
    QCOMPARE(isLocal, local);
}

void TestPagingRules::itemsOfRowsNeverShareAFolder()
{
    QSet<QString> folders;
    // Two-digit numbers are the point: run together without a separator, row 1 item 11 and row 11
    // item 1 would both give 111. The set drops duplicates, so 144 entries mean that all 12 x 12
    // folders differ.
    for (int row = 0; row < 12; ++row) {
        for (int item = 0; item < 12; ++item)
            folders.insert(ItemFolder(QStringLiteral("/w/download/"), row, item));
    }
    QCOMPARE(folders.size(), 144);
    QVERIFY(ItemFolder(QStringLiteral("/w/download/"), 1, 0).startsWith("/w/download/"));
}

void TestPagingRules::stickerKindName_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    // The log keeps the Chinese names whatever language the window speaks.
    for (const bool english : {false, true}) {
        const char *language = english ? "english window: " : "chinese window: ";
        // addRow() formats its name like printf. The language prefix keeps the row names of the
        // two passes apart.
        QTest::addRow("%ssingle colour", language) << english << "120"
                                                   << "單色貼紙";
        QTest::addRow("%sempty: four colour", language) << english << ""
                                                        << "四色貼紙";
        QTest::addRow("%splaceholder: four colour", language) << english << "不需填寫"
                                                              << "四色貼紙";
    }
    // The placeholder counts as "not filled in" in its translated form too, since that is what an
    // English window puts in the field.
    QTest::newRow("english window: its own placeholder") << true << "EN:不需填寫"
                                                         << "四色貼紙";
}

void TestPagingRules::stickerKindName()
{
    QFETCH(bool, english);
    QFETCH(QString, field);
    QFETCH(QString, name);
    // The destructor of QTranslator takes it out of the application, so the next row starts
    // untranslated even if a check returns early.
    EveryTextTranslated translator;
    if (english)
        QCoreApplication::installTranslator(&translator);
    QCOMPARE(StickerKindName(field), name);
}

void TestPagingRules::refusesRowsBeforeTheRun_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("refusedBook"); // empty: accepted
    QTest::newRow("CD books") << QStringList{"C", "C"} << QStringList{"1~3", "4\\5"} << "";
    QTest::newRow("type of two letters")
        << QStringList{"C", "CX"} << QStringList{"1", "2"} << "Book 2";
    // The whole type text has to match: H alone is a file type, but HX is refused although its
    // source would suit one.
    QTest::newRow("type of two letters starting with a file type")
        << QStringList{"HX"} << QStringList{"file://a.mp3"} << "Book 1";
    QTest::newRow("CD book without tracks")
        << QStringList{"A", "A"} << QStringList{"1", " "} << "Book 2";
    QTest::newRow("CD book with unreadable tracks")
        << QStringList{"K"} << QStringList{"1\\x"} << "Book 1";
    QTest::newRow("file books need no track list")
        << QStringList{"E", "E"} << QStringList{"", ""} << "";
}

void TestPagingRules::refusesRowsBeforeTheRun()
{
    QFETCH(QStringList, types);
    QFETCH(QStringList, sources);
    QFETCH(QString, refusedBook);
    QList<RowCheck> rows;
    for (int i = 0; i < types.size(); ++i)
        rows.append({QStringLiteral("Book %1").arg(i + 1), types.at(i), sources.at(i), "9"});
    // An empty message means acceptance. A refusal is checked for the book's title alone, so its
    // wording can change freely.
    const QString message = CheckRows(rows);
    if (refusedBook.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(refusedBook), qPrintable(message));
}

void TestPagingRules::escapesSourceList()
{
    // Spaces, apostrophes and exclamation marks inside a path get a backslash; the bare space is
    // left to separate the two paths.
    QCOMPARE(SourceListText({"/d/Unit 1.mp3", "/d/it's!.mp3"}),
             QStringLiteral("/d/Unit\\ 1.mp3 /d/it\\'s\\!.mp3"));
}

void TestPagingRules::archiveSizeProblem_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("problem");
    const qint64 mib = 1 << 20;
    const qint64 limit = PagingRules::MaxUnpackedBytes;
    QTest::newRow("fits") << 30 * mib << 100 * mib << "";
    QTest::newRow("exactly the limit") << limit << 4 * limit << "";
    // Sizes are rounded up to whole MB, so a single byte too many reads as 2049 against 2048
    // instead of two equal numbers. The ample free space ensures that the limit is what refuses
    // it.
    QTest::newRow("one byte over the limit")
        << limit + 1 << 4 * limit << "「書」的壓縮檔解開後有 2049 MB，超過 2048 MB，不予解開";
    QTest::newRow("over the free space")
        << 300 * mib << 100 * mib << "「書」的壓縮檔解開後有 300 MB，工作資料夾只剩 100 MB 空間";
    // Both bounds are inclusive: an archive that fills the free space exactly is accepted, as is
    // one exactly at the limit.
    QTest::newRow("exactly the free space") << 100 * mib << 100 * mib << "";
}

void TestPagingRules::archiveSizeProblem()
{
    QFETCH(qint64, total);
    QFETCH(qint64, freeBytes);
    // QTEST compares with the "problem" column of the current row itself, so that column needs no
    // QFETCH.
    QTEST(PagingRules::ArchiveSizeProblem(QStringLiteral("書"), total, freeBytes), "problem");
}

QTEST_GUILESS_MAIN(TestPagingRules)
#include "TestPagingRules.moc"
