#include "app/TerminationSignals.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// SIGTERM ends a program whose event loop runs, and one whose main thread is
// blocked for good.
class TestTerminationSignals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
};

void TestTerminationSignals::signalEndsTheProgram_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The event loop takes the signal: the program ends its own way.
    QTest::newRow("event loop running")
        << "loop" << TerminationSignals::DefaultGraceMs << 0 << "ready\nreceived 15\n"
        << "";
    // Blocked in an open no signal ends: the watchdog ends it, saying so.
    QTest::newRow("main thread blocked") << "blocked" << 200 << 1 << "ready\n"
                                         << "helper: ended by signal 15\n";
}

void TestTerminationSignals::signalEndsTheProgram()
{
    QFETCH(QString, mode);
    QFETCH(int, graceMs);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess helper;
    helper.start(qEnvironmentVariable("QUPO_BIN_DIR") + QStringLiteral("/termination-helper"),
                 {mode, fifo, QString::number(graceMs)});
    // "ready" comes from the running event loop, or just before the open that
    // never returns: the signal finds the main thread there.
    QVERIFY(helper.waitForReadyRead(30000));
    helper.terminate();
    QVERIFY2(helper.waitForFinished(30000), "the program did not end on SIGTERM");
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), status);
    QCOMPARE(QString::fromUtf8(helper.readAllStandardOutput()), out);
    QCOMPARE(QString::fromUtf8(helper.readAllStandardError()), err);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "TestTerminationSignals.moc"
