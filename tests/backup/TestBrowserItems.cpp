/*
 * Checks the rules that decide which folder entries a backup or restore page shows and copies. One
 * table puts single entries through ListedKind and CopiedWhole, a second sorts hand-built items
 * with ItemOrderLess, and the last test runs ListFolder and ReadFolder on a real temporary
 * directory, where filter, order and check marks come together. The tables touch no disk, so a
 * failure there points to a rule, while a failure in the last test alone points to how the folder
 * is read.
 */
#include "backup/BrowserItems.h"
#include "support/TestPens.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Backup;

// QTest keeps table values by meta type, so addColumn<Direction> and QFETCH need this declaration.
// It has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(Backup::Direction)

// What each page lists and each whole-folder copy takes, and the order of a column.
class TestBrowserItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryFilter_data();
    void entryFilter();
    void itemOrder_data();
    void itemOrder();
    void listingReadsTheFolder();
};

namespace {
// Takes the place of an empty optional in the int column, so it must differ from the int value of
// each item kind.
constexpr int None = -1;
}

// On a backup the hidden flag, a leading dot and the recordings filter each drop a file, and what
// is left is either audio (wav, mp3) or other. On a restore the hidden flag is ignored and the
// types are limited: wav and mp3 are audio, lab is other, while txt, memo and the two history
// files are dropped. In these rows copiedWhole is true exactly where a kind is listed, so the page
// and the whole-folder copy must agree.
void TestBrowserItems::entryFilter_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("recordingsOnly");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("copiedWhole");

    const Direction b = Direction::Backup;
    const Direction r = Direction::Restore;
    // name, folder, hidden, recordings only -> listed kind, taken by a whole-folder copy
    QTest::newRow("backup wav, recordings only")
        << b << "A.WAV" << false << false << true << int(AudioFileItem) << true;
    // An mp3 counts as audio, yet the recordings filter drops it.
    QTest::newRow("backup mp3, recordings only")
        << b << "b.mp3" << false << false << true << None << false;
    QTest::newRow("backup txt, recordings only")
        << b << "c.txt" << false << false << true << None << false;
    QTest::newRow("backup wav") << b << "A.WAV" << false << false << false << int(AudioFileItem)
                                << true;
    QTest::newRow("backup mp3") << b << "b.mp3" << false << false << false << int(AudioFileItem)
                                << true;
    QTest::newRow("backup txt") << b << "c.txt" << false << false << false << int(OtherFileItem)
                                << true;
    QTest::newRow("backup memo") << b << "00001.memo" << false << false << false
                                 << int(OtherFileItem) << true;
    QTest::newRow("backup hidden file") << b << "x.wav" << false << true << false << None << false;
    QTest::newRow("backup hidden folder") << b << "SYS" << true << true << false << None << false;
    // The hidden flag is false here, so the leading dot alone has to drop the entry.
    QTest::newRow("backup dot name") << b << ".Trashes" << true << false << false << None << false;
    // Folders get past the recordings filter, otherwise recordings inside them could not be
    // reached.
    QTest::newRow("backup folder")
        << b << "REC" << true << false << true << int(FolderItem) << true;
    QTest::newRow("restore wav") << r << "A.WAV" << false << false << false << int(AudioFileItem)
                                 << true;
    QTest::newRow("restore mp3") << r << "b.mp3" << false << false << false << int(AudioFileItem)
                                 << true;
    QTest::newRow("restore mp3, recordings only")
        << r << "b.MP3" << false << false << true << None << false;
    QTest::newRow("restore txt") << r << "c.txt" << false << false << false << None << false;
    QTest::newRow("restore lab") << r << "x.lab" << false << false << false << int(OtherFileItem)
                                 << true;
    QTest::newRow("restore lab, recordings only")
        << r << "x.lab" << false << false << true << None << false;
    QTest::newRow("restore memo") << r << "00001.memo" << false << false << false << None << false;
    QTest::newRow("restore transfer history")
        << r << "QupoTransLog.csv" << false << false << false << None << false;
    QTest::newRow("restore paging history")
        << r << "QupoPageLog.csv" << false << false << false << None << false;
    QTest::newRow("restore hidden file")
        << r << "h.wav" << false << true << true << int(AudioFileItem) << true;
    QTest::newRow("restore dot name") << r << "._A.wav" << false << false << false << None << false;
}

// Each row is checked twice: as an ordinary entry with the row's results, then with the fourth
// FolderEntry member set, which must override the other values.
void TestBrowserItems::entryFilter()
{
    QFETCH(Direction, direction);
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, hidden);
    QFETCH(bool, recordingsOnly);
    QFETCH(int, listed);
    QFETCH(bool, copiedWhole);
    const FolderEntry entry{name, folder, hidden, false};
    QCOMPARE(ListedKind(direction, entry, recordingsOnly).value_or(None), listed);
    QCOMPARE(CopiedWhole(direction, entry, recordingsOnly), copiedWhole);
    // Links, devices and pipes are never listed or copied.
    const FolderEntry special{name, folder, hidden, true};
    QCOMPARE(ListedKind(direction, special, recordingsOnly).value_or(None), None);
    QVERIFY(!CopiedWhole(direction, special, recordingsOnly));
}

void TestBrowserItems::itemOrder_data()
{
    QTest::addColumn<QList<BrowserItem>>("items");
    QTest::addColumn<QStringList>("order");
    const auto file = [](const char *name) {
        return BrowserItem{QString::fromUtf8(name), AudioFileItem, true};
    };
    const auto other = [](const char *name) {
        return BrowserItem{QString::fromUtf8(name), OtherFileItem, true};
    };
    const auto folder = [](const char *name) {
        return BrowserItem{QString::fromUtf8(name), FolderItem, true};
    };
    // By name BOOK would come before b.wav (0x42 before 0x62), so this row shows that the kind is
    // compared before the text.
    QTest::newRow("files first, upper case first")
        << QList<BrowserItem>{file("b.wav"), folder("MEMO"), file("A.wav"), folder("BOOK")}
        << QStringList{"A.wav", "b.wav", "BOOK", "MEMO"};
    // Audio and other files form one group. B (0x42) comes before b (0x62), so B.txt leads b.mp3;
    // a comparison that ignored case would swap them.
    QTest::newRow("audio and other files together")
        << QList<BrowserItem>{other("c.lab"), folder("a"), file("b.mp3"), other("B.txt")}
        << QStringList{"B.txt", "b.mp3", "c.lab", "a"};
    QTest::newRow("prefix first") << QList<BrowserItem>{file("abc"), file("ab"), file("a")}
                                  << QStringList{"a", "ab", "abc"};
    // A surrogate pair sorts by its code units, before U+FF01.
    QTest::newRow("code units, not code points")
        << QList<BrowserItem>{file("\xEF\xBC\x81"), file("\xF0\x9F\x98\x80")}
        << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xEF\xBC\x81")};
}

void TestBrowserItems::itemOrder()
{
    QFETCH(QList<BrowserItem>, items);
    QFETCH(QStringList, order);
    std::stable_sort(items.begin(), items.end(), ItemOrderLess);
    QStringList texts;
    for (const BrowserItem &item : items)
        texts << item.text;
    QCOMPARE(texts, order);
}

void TestBrowserItems::listingReadsTheFolder()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    for (const char *name : {"b.wav", "A.wav", "c.txt", "d.mp3", ".hidden.wav", "QupoTransLog.csv"})
        QVERIFY(TestPens::WriteFile(dir + "/" + name, "x"));
    QVERIFY(QDir().mkpath(dir + "/MEMO"));
    QVERIFY(QDir().mkpath(dir + "/BOOK"));
    // Both links have names that would pass the filter, so they are missing from the lists below
    // because they are links.
    QVERIFY(QFile::link(dir + "/MEMO", dir + "/link"));
    QVERIFY(QFile::link(dir + "/b.wav", dir + "/link.wav"));

    const auto texts = [](const QList<BrowserItem> &items) {
        QStringList names;
        for (const BrowserItem &item : items)
            names << item.text;
        return names;
    };
    // The third argument is recordings only, the fourth the check mark for the items. With both
    // false the history file is listed too, ahead of b.wav because Q (0x51) sorts before b (0x62).
    const QList<BrowserItem> all = ListFolder(Direction::Backup, dir, false, false);
    QCOMPARE(texts(all),
             QStringList({"A.wav", "QupoTransLog.csv", "b.wav", "c.txt", "d.mp3", "BOOK", "MEMO"}));
    QVERIFY(std::none_of(all.cbegin(), all.cend(), [](const BrowserItem &i) { return i.checked; }));
    QCOMPARE(all.at(2).kind, int(AudioFileItem));
    QCOMPARE(all.at(3).kind, int(OtherFileItem));
    QCOMPARE(all.at(6).kind, int(FolderItem));
    QCOMPARE(texts(ListFolder(Direction::Backup, dir, true, true)),
             QStringList({"A.wav", "b.wav", "BOOK", "MEMO"}));
    QCOMPARE(texts(ListFolder(Direction::Restore, dir, false, true)),
             QStringList({"A.wav", "b.wav", "d.mp3", "BOOK", "MEMO"}));
    // A folder that cannot be read lists nothing.
    QCOMPARE(ListFolder(Direction::Backup, dir + "/missing", false, true), QList<BrowserItem>());
    // The path names a file, not a folder. ReadFolder reports that as an empty optional, whereas
    // ListFolder above gives a plain empty list, so a caller that must tell failure from an empty
    // folder needs ReadFolder.
    QVERIFY(!ReadFolder(dir + "/c.txt").has_value());
}

// Runs under a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBrowserItems)
#include "TestBrowserItems.moc"
