#include "support/TestPens.h"
#include "transfer/PenNaming.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the built qupo-cli the way a script would.
class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void where_data();
    void where();
    void badArguments_data();
    void badArguments();
    void firmware();

private:
    struct Run
    {
        int status;
        QString out;
        QString err;
    };
    static Run Cli(const QStringList &args);
};

TestCli::Run TestCli::Cli(const QStringList &args)
{
    QProcess process;
    process.start(qEnvironmentVariable("QUPO_BIN_DIR") + QStringLiteral("/qupo-cli"), args);
    if (!process.waitForFinished(30000))
        return {-1, {}, {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCli::where_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::newRow("single colour")
        << QStringList{"where", "1", "A", "150"} << "REC/A/A002/00150.mp3\n150\n";
    QTest::newRow("four colour") << QStringList{"where", "2", "C", "3"}
                                 << "REC/C/C070/4LC00003.mp3\n20011\n";
    QTest::newRow("music player") << QStringList{"where", "3", "B", "59505"}
                                  << "MUSIC/001/59505.mp3\n60005\n";
}

void TestCli::where()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    const Run run = Cli(args);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, out);
}

void TestCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"fly"};
    QTest::newRow("kind 0") << QStringList{"where", "0", "A", "5"};
    QTest::newRow("kind 4") << QStringList{"where", "4", "A", "5"};
    QTest::newRow("layer E") << QStringList{"where", "1", "E", "5"};
    QTest::newRow("layer AB") << QStringList{"where", "1", "AB", "5"};
    QTest::newRow("number abc") << QStringList{"where", "1", "A", "abc"};
    QTest::newRow("missing number") << QStringList{"where", "1", "A"};
    QTest::newRow("number past its kind") << QStringList{"where", "1", "A", "20001"};
    QTest::newRow("firmware without folder") << QStringList{"firmware"};
}

void TestCli::badArguments()
{
    QFETCH(QStringList, args);
    const Run run = Cli(args);
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QStringLiteral("usage")));
}

void TestCli::firmware()
{
    QTemporaryDir tmp;
    QVERIFY(TestPens::WriteFile(tmp.filePath(QStringLiteral("MEMO/00000.memo")),
                                QByteArray::fromHex("010002000300040005000600070008000900")));
    Run run = Cli({QStringLiteral("firmware"), tmp.path()});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("123456789\n"));
    run = Cli({QStringLiteral("firmware"), tmp.filePath(QStringLiteral("nothing"))});
    QCOMPARE(run.out, QStringLiteral("000000000\n"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
