/*
 * Checks how a history record is appended as a line to a CSV file in a given folder, and that a
 * record which cannot be written is refused by returning false. The first test appends five
 * records and reads both log files back to compare their text. The others give a missing folder,
 * or put a folder, a link or a FIFO where the log file belongs. Each test works in its own
 * temporary folder, which is removed when the test ends.
 */
#include "history/HistoryLog.h"
#include "support/TestPens.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestHistoryLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linesAreAppendedExactly();
    void failuresAreSwallowed();
    void onlyARegularFileGetsTheLine_data();
    void onlyARegularFileGetsTheLine();
};

void TestHistoryLog::linesAreAppendedExactly()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    QVERIFY(AppendHistoryLog(dir, 1, QStringLiteral("小星星"), QStringLiteral("單色貼紙"),
                             QStringLiteral("A"), QStringLiteral("7"), QString()));
    // A comma inside a field is written full-width, so every line keeps six fields.
    QVERIFY(AppendHistoryLog(dir, 1, QStringLiteral("a,b,"), QStringLiteral("x,"), {}, {},
                             QStringLiteral(",")));
    // A line break inside a field is written "\n", as the backup's output names a file,
    // so the record stays on one line; a backslash is doubled so that it reads back.
    QVERIFY(AppendHistoryLog(dir, 1, QStringLiteral("line\nbreak.wav"), QStringLiteral("單色貼紙"),
                             QStringLiteral("B"), QStringLiteral("8\r"), QStringLiteral("c:\\n")));
    QVERIFY(AppendHistoryLog(dir, 2, QStringLiteral("書"), QStringLiteral("四色貼紙"),
                             QStringLiteral("12"), QStringLiteral("SB0012"),
                             QStringLiteral("5~9")));
    // A kind other than 1 and 2 is not refused: its line goes to the paging file, which therefore
    // holds two lines below.
    QVERIFY(AppendHistoryLog(dir, 7, QStringLiteral("other kind"), {}, {}, {}, {}));

    const QByteArray transfer = TestPens::ReadFile(dir + QStringLiteral("/QupoTransLog.csv"));
    QVERIFY(!transfer.startsWith("\xEF\xBB\xBF"));
    // One field above was given as 8 and a carriage return, so this also shows that the character
    // was escaped and not written raw.
    QVERIFY(!transfer.contains('\r'));
    const QStringList lines = QString::fromUtf8(transfer).split(QLatin1Char('\n'));
    // Three records, each closed by a line feed, split into four parts with the last one empty. An
    // unclosed last line would run into the next record.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().isEmpty());
    const QString stamp = QStringLiteral(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2},)");
    QVERIFY(QRegularExpression(stamp + QStringLiteral("小星星,單色貼紙,A,7,$"))
                .match(lines[0])
                .hasMatch());
    QVERIFY(
        QRegularExpression(stamp + QStringLiteral("a，b，,x，,,,，$")).match(lines[1]).hasMatch());
    // The raw string shows the characters as they stand in the file. The field c:\n, with a real
    // backslash, is stored as c:\\n and so stays distinct from the line feed stored as \n in the
    // name.
    QVERIFY2(lines[2].endsWith(QStringLiteral(R"(,line\nbreak.wav,單色貼紙,B,8\r,c:\\n)")),
             qPrintable(lines[2]));

    const QStringList paging =
        QString::fromUtf8(TestPens::ReadFile(dir + QStringLiteral("/QupoPageLog.csv")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(paging.size(), 2);
    QVERIFY(paging[0].endsWith(QStringLiteral(",書,四色貼紙,12,SB0012,5~9")));
    QVERIFY(paging[1].endsWith(QStringLiteral(",other kind,,,,")));
}

void TestHistoryLog::failuresAreSwallowed()
{
    QTemporaryDir tmp;
    const QString missing = tmp.filePath(QStringLiteral("gone"));
    QVERIFY(!AppendHistoryLog(missing, 1, QStringLiteral("x"), {}, {}, {}, {}));
    // The missing folder must not be created on the way to the failure.
    QVERIFY(!QFile::exists(missing));
    // A folder standing where the log file should be.
    QDir().mkpath(tmp.filePath(QStringLiteral("QupoTransLog.csv")));
    QVERIFY(!AppendHistoryLog(tmp.path(), 1, QStringLiteral("x"), {}, {}, {}, {}));
}

void TestHistoryLog::onlyARegularFileGetsTheLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("what"); // stands where the log file should be
    QTest::addColumn<QString>("reason");
    for (const int kind : {HistoryLog::Transfer, HistoryLog::Paging}) {
        const QByteArray name = HistoryLog::FileName(kind).toLatin1();
        QTest::addRow("%s a link to a file", name.constData()) << kind << "link"
                                                               << "連結";
        QTest::addRow("%s a link to nothing", name.constData()) << kind << "dangling"
                                                                << "連結";
        QTest::addRow("%s a FIFO being read", name.constData()) << kind << "read FIFO"
                                                                << "不是一般檔案";
        // Opening a FIFO for writing normally waits until someone reads it, so this row would hang
        // if the log were opened that way.
        QTest::addRow("%s a FIFO no one reads", name.constData()) << kind << "FIFO"
                                                                  << "不是一般檔案";
    }
}

void TestHistoryLog::onlyARegularFileGetsTheLine()
{
    QFETCH(int, kind);
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString log = tmp.filePath(HistoryLog::FileName(kind));
    const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere.csv"));
    // -1 means that no FIFO was opened for reading; the clean-up and the last check both go by it.
    int reader = -1;
    if (what == QLatin1String("link")) {
        QVERIFY(TestPens::WriteFile(elsewhere, "kept\n"));
        QVERIFY(QFile::link(elsewhere, log));
    } else if (what == QLatin1String("dangling")) {
        // The target does not exist. An open that followed the link would create it, which the
        // check on elsewhere below would notice.
        QVERIFY(QFile::link(elsewhere, log));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        // With a reader an open for writing succeeds at once: only the type tells.
        if (what == QLatin1String("read FIFO"))
            QVERIFY((reader = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK)) >=
                    0);
    }
    // Captures the descriptor by value, so it has to stand after the open. It closes the reader
    // even when a failed check below returns early.
    const auto closeReader = qScopeGuard([reader] {
        if (reader >= 0)
            ::close(reader);
    });
    QString error;
    QVERIFY(!AppendHistoryLog(tmp.path(), kind, QStringLiteral("小星星"), {}, {}, {}, {}, &error));
    QVERIFY2(error.contains(log) && error.contains(reason), qPrintable(error));
    if (what == QLatin1String("link"))
        QCOMPARE(TestPens::ReadFile(elsewhere), QByteArray("kept\n"));
    else
        QVERIFY(!QFileInfo::exists(elsewhere));
    if (reader >= 0) {
        char byte = 0;
        // The read end does not block: an empty FIFO gives 0 without a writer and -1 with one,
        // while 1 would mean that a byte of the line arrived.
        QVERIFY2(::read(reader, &byte, 1) <= 0, "the line went into the FIFO");
    }
}

QTEST_GUILESS_MAIN(TestHistoryLog)
#include "TestHistoryLog.moc"
