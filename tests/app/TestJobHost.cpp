#include "app/JobHost.h"
#include "support/ScriptedInteraction.h"

#include <QTest>

// The one place the window's jobs start: one at a time, each with a cancel of
// its own, stopped on request, and sharing the window's pen finder.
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
    ScriptedInteraction interaction;
    jobs.setInteraction(&interaction);
    int stops = 0;
    int ends = 0;
    int cancels = 0;
    jobs.setStop([&] { ++stops; });
    jobs.setEndListener([&] { ++ends; });
    connect(&interaction, &Interaction::cancelled, this, [&] { ++cancels; });
    QVERIFY(!jobs.requestStop()); // nothing runs
    QCOMPARE(stops, 0);
    QVERIFY(!interaction.cancelRequested());

    interaction.requestCancel(); // pressed while no job ran
    QCOMPARE(cancels, 1);
    {
        const JobHost::Token job = jobs.tryStart();
        QVERIFY(!interaction.cancelRequested()); // not this job's cancel
        QVERIFY(jobs.requestStop());
        QCOMPARE(stops, 1);
        QVERIFY(interaction.cancelRequested());
        QCOMPARE(cancels, 2); // running waits hear it at once
        QCOMPARE(ends, 0);
    }
    QCOMPARE(ends, 1);
    QVERIFY(interaction.cancelRequested()); // says how the job ended until the next starts

    const JobHost::Token next = jobs.tryStart();
    QVERIFY(!interaction.cancelRequested());
    interaction.requestCancel();
    interaction.requestCancel();
    QCOMPARE(cancels, 3); // one cancel per job, however often pressed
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
