/*
 * Checks the three steps behind the notice at a job's end: JobHost measures how long its token has
 * been held, ShouldTellJobEnd decides from that time and the window's state, and JobEndTitle and
 * JobEndLine turn kind, result and message into text. Time comes from a clock the test sets, so no
 * test has to wait.
 */
#include "app/JobEnd.h"
#include "app/JobHost.h"

#include <QTest>

// When a job's end is told on the desktop, and what the notice says.
class TestJobEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldTell_data();
    void shouldTell();
    void runningTimeOfTheJob();
    void notice_data();
    void notice();
};

void TestJobEnd::shouldTell_data()
{
    QTest::addColumn<qint64>("runningMs");
    QTest::addColumn<bool>("windowActive");
    QTest::addColumn<bool>("told");
    QTest::newRow("long, window elsewhere") << qint64(10001) << false << true;
    // The limit is exclusive: 10000 ms is not told, 10001 ms is.
    QTest::newRow("exactly ten seconds") << qint64(10000) << false << false;
    QTest::newRow("short") << qint64(3000) << false << false;
    QTest::newRow("long, window active") << qint64(600000) << true << false;
    QTest::newRow("no job") << qint64(0) << false << false;
}

void TestJobEnd::shouldTell()
{
    QFETCH(qint64, runningMs);
    QFETCH(bool, windowActive);
    QFETCH(bool, told);
    QCOMPARE(ShouldTellJobEnd(runningMs, windowActive), told);
}

void TestJobEnd::runningTimeOfTheJob()
{
    // The clock lambda reads this variable by reference, so adding to it moves the job's time on
    // at once.
    qint64 now = 5000;
    JobHost jobs;
    jobs.setClock([&now] { return now; });
    QCOMPARE(jobs.runningMs(), 0);
    {
        const JobHost::Token job = jobs.tryStart();
        now += 12000;
        QCOMPARE(jobs.runningMs(), 12000);
        const JobHost::Token refused = jobs.tryStart(); // does not restart the clock
        QVERIFY(!refused);
        now += 500;
        // Still counted from the first start: the clock went from 5000 to 17500, which is 12500.
        QCOMPARE(jobs.runningMs(), 12500);
    }
    // Leaving the block destroyed the job's token, which ends the job; the time falls back to 0
    // although the clock stands at 17500.
    QCOMPARE(jobs.runningMs(), 0);
    const JobHost::Token next = jobs.tryStart();
    now += 1;
    QCOMPARE(jobs.runningMs(), 1);
}

void TestJobEnd::notice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    // The enums travel through the table as ints and are cast back in notice().
    const auto row = [](const char *name, JobKind kind, JobResult result, const QString &message,
                        const char *title, const char *line) {
        QTest::newRow(name) << int(kind) << int(result) << message << QString::fromUtf8(title)
                            << QString::fromUtf8(line);
    };
    row("transfer completed", JobKind::Transfer, JobResult::Completed, {}, "傳輸到點讀筆", "完成");
    // The message opens with a line break and has blanks around its text: the notice takes the
    // first line that holds text, trimmed, and drops the second.
    row("paging failed: first line of the message", JobKind::PagingBuild, JobResult::Failed,
        QStringLiteral("\n 「書」無法寫入點讀筆：磁碟已滿 \n第二行"), "智慧分頁製作",
        "失敗：「書」無法寫入點讀筆：磁碟已滿");
    row("failed without a message", JobKind::FirmwareInstall, JobResult::Failed, {},
        "點讀筆韌體更新", "失敗");
    row("backup with failures", JobKind::Backup, JobResult::Incomplete, {}, "資料備份",
        "完成，但有項目失敗");
    // Only a failure shows its message; here and in the completed row below the text given must
    // not appear.
    row("restore cancelled", JobKind::Restore, JobResult::Cancelled, QStringLiteral("ignored"),
        "資料回復", "已取消");
    row("textbooks completed", JobKind::TextbookInstall, JobResult::Completed,
        QStringLiteral("教材音檔安裝完成"), "教材音檔安裝", "完成");
}

void TestJobEnd::notice()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QCOMPARE(JobEndTitle(JobKind(kind)), title);
    QCOMPARE(JobEndLine({JobKind(kind), JobResult(result), message}), line);
}

QTEST_GUILESS_MAIN(TestJobEnd)
#include "TestJobEnd.moc"
