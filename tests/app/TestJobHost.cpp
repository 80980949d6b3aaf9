#include "app/JobHost.h"

#include <QTest>

// The one place the window's jobs start: one at a time, stopped on request, and
// sharing the window's pen finder.
class TestJobHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneJobAtATime();
    void stopReachesTheRunningJob();
    void jobsAskTheWindowsFinder();
};

void TestJobHost::oneJobAtATime()
{
    JobHost jobs;
    {
        const JobHost::Token first = jobs.tryStart();
        QVERIFY(first);
        QVERIFY(jobs.isBusy());
        const JobHost::Token second = jobs.tryStart();
        QVERIFY(!second);
        QVERIFY(jobs.isBusy()); // the refused start did not free the guard
    }
    QVERIFY(!jobs.isBusy());
    JobHost::Token moved = jobs.tryStart();
    JobHost::Token holder = std::move(moved);
    QVERIFY(!moved);
    QVERIFY(!jobs.tryStart());
    holder.release();
    QVERIFY(jobs.tryStart());
}

void TestJobHost::stopReachesTheRunningJob()
{
    JobHost jobs;
    int defaultStops = 0;
    int ends = 0;
    jobs.setDefaultStop([&] { ++defaultStops; });
    jobs.setEndListener([&] { ++ends; });
    QVERIFY(!jobs.requestStop()); // nothing runs

    int ownStops = 0;
    {
        const JobHost::Token job = jobs.tryStart([&] { ++ownStops; });
        QVERIFY(jobs.requestStop());
        QCOMPARE(ownStops, 1);
        QCOMPARE(defaultStops, 0);
        QVERIFY(jobs.stopRequested());
        QCOMPARE(ends, 0);
    }
    QCOMPARE(ends, 1);
    QVERIFY(!jobs.stopRequested()); // the next job starts unstopped

    const JobHost::Token plain = jobs.tryStart();
    QVERIFY(!jobs.stopRequested());
    QVERIFY(jobs.requestStop());
    QCOMPARE(defaultStops, 1);
    QCOMPARE(ownStops, 1);
}

void TestJobHost::jobsAskTheWindowsFinder()
{
    JobHost jobs;
    const std::function<QStringList()> taken = jobs.penFinder();
    QVERIFY(taken().isEmpty()); // no finder yet: no pens, never a guess

    int asked = 0;
    QStringList attached{QStringLiteral("/media/a/")};
    jobs.setPenFinder([&] {
        ++asked;
        return attached;
    });
    // A finder taken earlier asks the window each time: a pen plugged in since counts.
    QCOMPARE(taken(), attached);
    attached << QStringLiteral("/media/b/");
    QCOMPARE(taken(), attached);
    QCOMPARE(jobs.findPens(), attached);
    QCOMPARE(asked, 3);
}

QTEST_GUILESS_MAIN(TestJobHost)
#include "TestJobHost.moc"
