/*
 * Checks ReadRegularFile() against a table of paths, bounds and expected results. initTestCase()
 * lays out the small files and a fifo that the relative paths refer to, and reads() judges each
 * row in one of three ways: refused, some content, or exactly this content.
 */
#include "app/BoundedRead.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Outside input read with a bound.
class TestBoundedRead : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void reads_data();
    void reads();

private:
    QTemporaryDir m_dir;
};

void TestBoundedRead::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The second name holds "%2", which a later QString::arg() call would take for a placeholder,
    // garbling the path in an error message.
    for (const char *name : {"ten", "100%2 ten"}) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("0123456789") == 10);
    }
    // Opening a fifo for reading normally blocks until a writer appears. None does here, so a
    // plain open would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo"))).constData(), 0600),
             0);
}

void TestBoundedRead::reads_data()
{
    QTest::addColumn<QString>("path"); // below the test folder unless absolute
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QByteArray>("expected"); // null: refused
    // The bound is inclusive: ten bytes pass with a bound of 10 and are refused with 9.
    QTest::newRow("within the bound") << "ten" << qint64(10) << QByteArray("0123456789");
    QTest::newRow("one byte over") << "ten" << qint64(9) << QByteArray();
    // The message names the file as it is, percent sign and all.
    QTest::newRow("over, percent in the name") << "100%2 ten" << qint64(9) << QByteArray();
    QTest::newRow("fifo without writer") << "fifo" << qint64(1024) << QByteArray();
    QTest::newRow("endless device") << "/dev/zero" << qint64(1024) << QByteArray();
    QTest::newRow("folder") << "/" << qint64(1024) << QByteArray();
    QTest::newRow("missing") << "none" << qint64(1024) << QByteArray();
    // Sized 0 by stat, yet it has content: read by what arrives.
    QTest::newRow("proc file") << "/proc/self/mountinfo" << qint64(8 << 20) << QByteArray("");
}

void TestBoundedRead::reads()
{
    QFETCH(QString, path);
    QFETCH(qint64, bound);
    QFETCH(QByteArray, expected);
    if (!path.startsWith(QLatin1Char('/')))
        path = m_dir.filePath(path);
    QString error;
    const std::optional<QByteArray> data = ReadRegularFile(path, bound, &error);
    // Null has to be tested before empty, because a null QByteArray also counts as empty and a
    // refusal would land in the wrong branch.
    if (expected.isNull()) {
        QVERIFY(!data);
        QVERIFY2(error.contains(path), qPrintable(error));
    } else if (expected.isEmpty()) {
        QVERIFY2(data && !data->isEmpty(), qPrintable(error));
    } else {
        // A refusal becomes an empty array here and so fails the comparison.
        QCOMPARE(data.value_or(QByteArray()), expected);
    }
}

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "TestBoundedRead.moc"
