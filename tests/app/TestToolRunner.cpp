/*
 * Runs real system tools through RunTool and checks its result: output and exit code, a tool that
 * cannot start, and a run cancelled through the Interaction passed in.
 */
#include "app/ToolRunner.h"
#include "support/ScriptedInteraction.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

class TestToolRunner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void argumentsAreNotInterpretedByAShell();
    void missingToolDoesNotStart();
    void cancelStopsTheToolAtOnce();
};

void TestToolRunner::argumentsAreNotInterpretedByAShell()
{
    const QString tricky = QStringLiteral("a b; echo $HOME `id` 'x'");
    // printf repeats its format for each argument, so an argument split at its blanks would give
    // several bars instead of one.
    const ToolResult result = RunTool(QStringLiteral("printf"), {QStringLiteral("%s|"), tricky});
    QVERIFY(result.started);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.output), tricky + QLatin1Char('|'));
}

void TestToolRunner::missingToolDoesNotStart()
{
    const ToolResult result = RunTool(QStringLiteral("/no/such/tool"), {});
    QVERIFY(!result.started);
    QVERIFY(!result.errorText.isEmpty());
}

void TestToolRunner::cancelStopsTheToolAtOnce()
{
    ScriptedInteraction interaction;
    // The test has no event loop of its own; the timer can fire only because RunTool handles
    // events while it waits.
    QTimer::singleShot(200, &interaction, [&] { interaction.requestCancel(); });
    QElapsedTimer clock;
    clock.start();
    const ToolResult result =
        RunTool(QStringLiteral("sleep"), {QStringLiteral("30")}, &interaction);
    QVERIFY(result.cancelled);
    // Far below the tool's 30 seconds, yet loose enough for a slow machine.
    QVERIFY(clock.elapsed() < 10000);
}

QTEST_GUILESS_MAIN(TestToolRunner)
#include "TestToolRunner.moc"
