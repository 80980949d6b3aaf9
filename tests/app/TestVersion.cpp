/*
 * Checks how dotted version texts become one comparable number, and how IsNewerVersion uses such
 * numbers to decide whether the latest version is newer than the running one.
 */
#include "app/Version.h"

#include <QTest>

class TestVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void newer_data();
    void newer();
};

void TestVersion::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("parts");
    // Each part after the first takes two digits: 1 * 1000000 + 2 * 10000 + 3 * 100 + 4 = 1020304.
    // Missing parts count as 0, so "2" gives 2000000.
    QTest::newRow("four parts") << "1.2.3.4" << qint64(1020304) << 4;
    QTest::newRow("one part") << "2" << qint64(2000000) << 1;
    // The unreadable part counts as 0 but keeps its place: 1000000 + 0 + 300, three parts.
    QTest::newRow("non-number part") << "1.x.3" << qint64(1000300) << 3;
    QTest::newRow("empty") << "" << qint64(0) << 1;
    QTest::newRow("five parts: fifth ignored") << "1.2.3.4.5" << qint64(1020304) << 4;
}

void TestVersion::parse()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QFETCH(int, parts);
    const DottedVersion version = ParseDottedVersion(text);
    QCOMPARE(version.number, number);
    QCOMPARE(version.parts, parts);
}

void TestVersion::newer_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    // The running version is cut to as many parts as the latest has: 1.2.4 against 1.2.3, so
    // newer.
    QTest::newRow("3 parts, running cut") << "1.2.4"
                                          << "1.2.3.7" << true;
    // At most three parts are compared: 9 against 7 in the fourth makes no difference.
    QTest::newRow("4 parts, latest cut") << "1.2.3.9"
                                         << "1.2.3.7" << false;
    QTest::newRow("same 3 parts") << "1.2.3"
                                  << "1.2.3.7" << false;
    // Cut to one part, both are 1, so no update is told.
    QTest::newRow("1 part equal major") << "1"
                                        << "1.9.9" << false;
    QTest::newRow("1 part newer major") << "2"
                                        << "1.9.9" << true;
    QTest::newRow("2 parts") << "1.3"
                             << "1.2.9.9" << true;
    QTest::newRow("older") << "1.0.0"
                           << "1.2.0" << false;
    QTest::newRow("4 parts newer third") << "1.2.4.0"
                                         << "1.2.3.7" << true;
}

void TestVersion::newer()
{
    QFETCH(QString, latest);
    QFETCH(QString, running);
    QFETCH(bool, newer);
    QCOMPARE(IsNewerVersion(latest, running), newer);
}

QTEST_GUILESS_MAIN(TestVersion)
#include "TestVersion.moc"
