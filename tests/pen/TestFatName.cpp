/*
 * Runs tables of names through FatName::Stored, FatName::CanStore and FatName::SameFile. Qt Test
 * calls each function ending in _data first, then runs its partner once per row, fetching the
 * columns by the names given there. The first table pairs a typed name with the form the volume
 * keeps and whether it may be stored at all; the second pairs two relative paths with whether they
 * mean one file.
 */
#include "pen/FatName.h"

#include <QTest>

// Names as the pen's FAT volume keeps and compares them.
class TestFatName : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void sameFile_data();
    void sameFile();
};

void TestFatName::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << "a.gmp"
                           << "a.gmp" << true;
    QTest::newRow("trailing dot") << "OPEN.GMP."
                                  << "OPEN.GMP" << true;
    QTest::newRow("trailing dots and blanks") << "x.mp3 . ."
                                              << "x.mp3" << true;
    QTest::newRow("leading blank and inner dots kept") << " a..b"
                                                       << " a..b" << true;
    QTest::newRow("chinese") << "課本 第一課.mp3"
                             << "課本 第一課.mp3" << true;
    // A name made up of trailing dots or blanks alone trims down to nothing, so an empty stored
    // form goes with a refusal.
    QTest::newRow("only dots") << "..."
                               << "" << false;
    QTest::newRow("only blanks") << "   "
                                 << "" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    // Each string is both row name and input. Stored hands it back unchanged, so a forbidden
    // character is not replaced or dropped; CanStore alone reports it.
    for (const char *bad : {"a\"b", "a*b", "a/b", "a:b", "a<b", "a>b", "a?b", "a\\b", "a|b"})
        QTest::newRow(bad) << bad << bad << false;
    QTest::newRow("control character") << "a\tb"
                                       << "a\tb" << false;
    QTest::newRow("delete") << "a\x7f"
                            << "a\x7f" << false;
}

void TestFatName::names()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(bool, storable);
    QCOMPARE(FatName::Stored(name), stored);
    QCOMPARE(FatName::CanStore(name), storable);
}

void TestFatName::sameFile_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("itself") << "BOOK/OPEN.GMP"
                            << "BOOK/OPEN.GMP" << true;
    QTest::newRow("letter case") << "book/open.gmp"
                                 << "BOOK/OPEN.GMP" << true;
    QTest::newRow("trailing dot") << "BOOK/OPEN.GMP."
                                  << "BOOK/OPEN.GMP" << true;
    // Trimming applies to each part of the path, not just its end: "BOOK " before the slash equals
    // "BOOK".
    QTest::newRow("folder's trailing blank") << "BOOK /OPEN.GMP"
                                             << "BOOK/OPEN.GMP" << true;
    QTest::newRow("another suffix") << "BOOK/OPEN.GMP.mp3"
                                    << "BOOK/OPEN.GMP" << false;
    QTest::newRow("leading blank") << "BOOK/ OPEN.GMP"
                                   << "BOOK/OPEN.GMP" << false;
    QTest::newRow("another folder") << "MEMO/OPEN.GMP"
                                    << "BOOK/OPEN.GMP" << false;
    QTest::newRow("deeper") << "BOOK/X/OPEN.GMP"
                            << "BOOK/OPEN.GMP" << false;
}

void TestFatName::sameFile()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(FatName::SameFile(a, b), same);
    // Asked both ways round, since trimming or folding just one argument would pass in a single
    // direction.
    QCOMPARE(FatName::SameFile(b, a), same);
}

QTEST_GUILESS_MAIN(TestFatName)
#include "TestFatName.moc"
