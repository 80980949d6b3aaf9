/*
 * Checks two helpers of the paging page without a window: the correction of a typed number, and
 * the search for a file with the same base name and another extension. The first is driven by a
 * table and needs no files; the second uses real files and a folder in a temporary directory.
 */
#include "paging/PagingFields.h"
#include "support/TestPens.h"

#include <QTemporaryDir>
#include <QTest>

// The number-field corrections and the sibling-file rule of the paging page.
class TestPagingFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void correctNumberField_data();
    void correctNumberField();
    void siblingFile();
};

// `high` is the upper limit, `notNumber` the text that replaces an unusable entry, `tell` whether
// the user hears of it. 0 becomes 1 and 3001 becomes 3000, both told; 3000 stays.
void TestPagingFields::correctNumberField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("notNumber");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("tell");
    QTest::newRow("empty") << "" << 3000 << "" << false << "" << false;
    QTest::newRow("start 0") << "0" << 3000 << "" << true << "1" << true;
    QTest::newRow("start 3000") << "3000" << 3000 << "" << false << "" << false;
    QTest::newRow("start 3001") << "3001" << 3000 << "" << true << "3000" << true;
    // 99999999999 does not fit an int, so it is replaced by `notNumber` without telling, not cut
    // to 3000.
    QTest::newRow("start too many digits") << "99999999999" << 3000 << "" << true << "" << false;
    QTest::newRow("single 20001") << "20001" << 20000 << "1" << true << "20000" << true;
    QTest::newRow("four 10001") << "10001" << 10000 << "1" << true << "10000" << true;
    QTest::newRow("sticker too many digits")
        << "99999999999" << 10000 << "1" << true << "1" << false;
}

void TestPagingFields::correctNumberField()
{
    QFETCH(QString, text);
    QFETCH(int, high);
    QFETCH(QString, notNumber);
    QFETCH(bool, changed);
    QFETCH(QString, result);
    QFETCH(bool, tell);
    // The lower limit is 1 in each row. The text is compared only after a change.
    const FieldCorrection correction = CorrectNumberField(text, 1, high, notNumber);
    QCOMPARE(correction.changed, changed);
    if (changed)
        QCOMPARE(correction.text, result);
    QCOMPARE(correction.tell, tell);
}

// The wanted extension is used in the case given, and a path comes back only when a regular file
// is there.
void TestPagingFields::siblingFile()
{
    QTemporaryDir dir;
    const QString lab = dir.filePath(QStringLiteral("Book1.Lab"));
    const QString mp3 = dir.filePath(QStringLiteral("Book1.mp3"));
    QVERIFY(TestPens::WriteFile(lab, "l") && TestPens::WriteFile(mp3, "m"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Book2.mp3"))));
    QCOMPARE(SiblingFile(lab, QStringLiteral("mp3")), mp3);
    QCOMPARE(SiblingFile(mp3, QStringLiteral("Lab")), lab);
    QCOMPARE(SiblingFile(dir.filePath(QStringLiteral("Book2.Lab")), QStringLiteral("mp3")),
             QString()); // a folder is no file
    QCOMPARE(SiblingFile(dir.filePath(QStringLiteral("Book3.Lab")), QStringLiteral("mp3")),
             QString());
}

QTEST_GUILESS_MAIN(TestPagingFields)
#include "TestPagingFields.moc"
