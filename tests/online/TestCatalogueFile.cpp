/*
 * Checks how catalogue bytes become lines, by three routes: Lines on a whole array, LineReader fed
 * block by block, and Read on a path. The rows of lines_data go through the first two, which must
 * agree whatever the block size. The other tests cover the bounds on line length and line count
 * and the kinds of file Read accepts. initTestCase has to succeed first, because it makes the
 * working folder and sends the debug log there, where the over-long line test reads it back.
 */
#include "app/DebugLog.h"
#include "app/WorkingFolder.h"
#include "online/CatalogueFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// pages.db read line by line as it arrives, with its bounds.
class TestCatalogueFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void lines_data();
    void lines();
    void overlongLineIsSkippedAndLogged();
    void onlyARegularFileIsRead();
    void tooManyLinesAreNoCatalogue();

private:
    QTemporaryDir m_tmp;
    WorkingFolder m_working;
};

void TestCatalogueFile::initTestCase()
{
    QString error;
    QVERIFY2(m_working.create(m_tmp.path(), &error), qPrintable(error));
    SetDebugLogPath(m_working.debugLog());
}

void TestCatalogueFile::lines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("line feeds") << QByteArray("a,1\nb,2\n") << QStringList{"a,1", "b,2"};
    QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "a\n")
                                     << QStringList{"a"};
    // Any run of CR and LF bytes acts as one separator here: these 12 bytes hold seven LFs, two
    // CRs and, between them, just the records a and b.
    QTest::newRow("empty lines hold no record")
        << QByteArray("\n\na\n\r\n\rb\n\n") << QStringList{"a", "b"};
    QTest::newRow("UTF-8") << QByteArray("書,@978\n") << QStringList{"書,@978"};
    // A line of exactly MaxLineBytes is kept and one more byte drops it whole; it is not cut to
    // fit. Reading goes on after its line end, so b still arrives.
    const QByteArray longest(CatalogueFile::MaxLineBytes, 'x');
    QTest::newRow("longest line kept")
        << QByteArray(longest + "\nb") << QStringList{QString::fromLatin1(longest), "b"};
    QTest::newRow("line one byte too long")
        << QByteArray("a\n" + longest + "y\r\nb\n") << QStringList{"a", "b"};
    // No line end follows here, so it is finish() that must drop the unfinished line and not hand
    // out its first part.
    QTest::newRow("too long at the end") << QByteArray("a\n" + longest + "yz") << QStringList{"a"};
}

void TestCatalogueFile::lines()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, lines);
    QCOMPARE(CatalogueFile::Lines(data), lines);
    // Blocks may end anywhere: inside a line, between CR and LF, inside a character.
    for (qsizetype size : {1, 2, 3, 7}) {
        CatalogueFile::LineReader reader;
        for (qsizetype at = 0; at < data.size(); at += size)
            reader.feed(QByteArrayView(data).sliced(at, qMin(size, data.size() - at)));
        QCOMPARE(reader.finish(), lines);
    }
}

void TestCatalogueFile::overlongLineIsSkippedAndLogged()
{
    // A barcode and a million commas: one line far over the bound of a record.
    const QByteArray hostile = "1,@9789860000001" + QByteArray(1000000, ',') + '\n';
    // The over-long rows of lines() may have logged already, and the size check below needs a log
    // with this one entry.
    QFile::remove(m_working.debugLog());
    QCOMPARE(CatalogueFile::Lines("a,@1,\n" + hostile + "b,@2,\n"),
             (QStringList{"a,@1,", "b,@2,"}));
    QFile log(m_working.debugLog());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(
        text.contains(QStringLiteral("Catalogue: line 2 skipped, 1000016 bytes (at most 65536)")),
        qPrintable(text));
    QVERIFY(text.size() < 200); // the line itself is not copied into the log
}

void TestCatalogueFile::onlyARegularFileIsRead()
{
    const QString file = m_tmp.filePath(QStringLiteral("pages.db"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("a\r\nb\n");
    out.close();
    QString error;
    QCOMPARE(CatalogueFile::Read(file, &error), std::optional<QStringList>({"a", "b"}));

    const QString fifo = m_tmp.filePath(QStringLiteral("fifo.db"));
    // Opening a FIFO to read normally blocks until a writer comes, and none does here, so a plain
    // open would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = m_tmp.filePath(QStringLiteral("link.db"));
    // The link leads to the file just read with success, so its refusal can only come from its
    // being a link.
    QVERIFY(QFile::link(file, link));
    const QString folder = m_tmp.filePath(QStringLiteral("folder.db"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &path : {fifo, link, folder}) {
        error.clear();
        QVERIFY2(!CatalogueFile::Read(path, &error), qPrintable(path));
        QVERIFY2(error.contains(path), qPrintable(error));
    }
}

void TestCatalogueFile::tooManyLinesAreNoCatalogue()
{
    // Two bytes a line, far below the size bound: the lines themselves must not
    // take gigabytes.
    QByteArray data;
    // The <= makes one line more than allowed; both files below are cut from this data, at two
    // bytes a line.
    for (qsizetype i = 0; i <= CatalogueFile::MaxLines; ++i)
        data += "a\n";
    for (const qsizetype lines : {CatalogueFile::MaxLines, CatalogueFile::MaxLines + 1}) {
        const QString file = m_tmp.filePath(QStringLiteral("lines.db"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(data.left(2 * lines));
        out.close();
        QString error;
        const std::optional<QStringList> read = CatalogueFile::Read(file, &error);
        // MaxLines itself is still accepted. One line more gives no list at all, not a shortened
        // one.
        QCOMPARE(read.has_value(), lines == CatalogueFile::MaxLines);
        if (read)
            QCOMPARE(read->size(), lines);
        else
            QVERIFY2(error.endsWith(QStringLiteral("has more than 1000000 lines")),
                     qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestCatalogueFile)
#include "TestCatalogueFile.moc"
