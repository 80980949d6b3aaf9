#include "support/TestPens.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// qupo-cli backup, restore and log as a script runs them, with a private home.
class TestBackupCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void backupAndRestore();
    void failedFileMakesTheRunFail();
    void oneLinePerFile();
    void log();
    void logThatCannotBeReadIsSaid_data();
    void logThatCannotBeReadIsSaid();
    void logFindsOldEntriesOfALargeFile();
    void wrongArguments_data();
    void wrongArguments();

private:
    struct Run
    {
        int status;
        QString out;
        QString err;
    };
    Run Cli(const QStringList &args);

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_pen;
    QString m_backup; // the default backup folder of the private home
};

void TestBackupCli::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_pen = TestPens::MakePen(m_tmp->filePath("pen"));
    m_backup = m_tmp->filePath("home/Documents/QUPO/QUPOBackup");
    for (const char *file : {"REC/A/a.wav", "REC/A/b.mp3", "MEMO/00001.memo", "MARK/SB0001.lab"})
        QVERIFY(TestPens::WriteFile(m_pen + file, file));
}

TestBackupCli::Run TestBackupCli::Cli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_tmp->filePath("home"));
    env.insert("XDG_DATA_HOME", m_tmp->filePath("home/.local/share"));
    env.insert("TMPDIR", m_tmp->path());
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("QUPO_BIN_DIR") + QStringLiteral("/qupo-cli"), args);
    if (!process.waitForFinished(60000))
        return {-1, {}, {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestBackupCli::backupAndRestore()
{
    Run run = Cli({"backup", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("REC/A/a.wav\ncopied 1\tfailed 0\n"));
    QCOMPARE(TestPens::ReadFile(m_backup + "/REC/A/a.wav"), QByteArray("REC/A/a.wav"));

    run = Cli({"backup", m_pen, "--all"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.endsWith("\ncopied 5\tfailed 0\n"), qPrintable(run.out));
    QVERIFY(QFile::exists(m_backup + "/MEMO/00001.memo"));

    const QString fresh = TestPens::MakePen(m_tmp->filePath("fresh"));
    run = Cli({"restore", fresh});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("REC/A/a.wav\ncopied 1\tfailed 0\n"));
    run = Cli({"restore", fresh, "--all"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("MARK/SB0001.lab\nREC/A/a.wav\nREC/A/b.mp3\n"
                                     "copied 3\tfailed 0\n"));
    QVERIFY(!QFile::exists(fresh + "MEMO/00001.memo"));

    // Another backup folder by option; a folder that is no pen is refused.
    const QString other = m_tmp->filePath("other");
    run = Cli({"backup", "--backup", other, m_pen});
    QCOMPARE(run.status, 0);
    QVERIFY(QFile::exists(other + "/REC/A/a.wav"));
    QVERIFY(QDir().mkpath(m_tmp->filePath("nopen/REC")));
    run = Cli({"restore", m_tmp->filePath("nopen")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("找不到開啟此頁時的點讀筆"), qPrintable(run.err));
    QCOMPARE(QDir(m_tmp->filePath("nopen/REC")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestBackupCli::failedFileMakesTheRunFail()
{
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/c.wav", "c"));
    QVERIFY(QDir().mkpath(m_backup + "/REC/A/a.wav")); // a folder where the file goes
    const Run run = Cli({"backup", m_pen});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QStringLiteral("REC/B/c.wav\ncopied 1\tfailed 1\n"));
    QVERIFY2(run.err.contains("qupo-cli: REC/A/a.wav: "), qPrintable(run.err));
}

void TestBackupCli::oneLinePerFile()
{
    // A line break in a name would split its line in two: it is written as "\n".
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/two\nlines.wav", "x"));
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/back\\n.wav", "x"));
    const Run run = Cli({"backup", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("REC/A/a.wav\nREC/B/back\\\\n.wav\nREC/B/two\\nlines.wav\n"
                                     "copied 3\tfailed 0\n"));
    QVERIFY(QFile::exists(m_backup + "/REC/B/two\nlines.wav"));
}

void TestBackupCli::log()
{
    QVERIFY(TestPens::WriteFile(m_backup + "/QupoTransLog.csv",
                                "2026/01/01 10:00:00,First,單色貼紙,A,1,\n"
                                "2026/01/01 10:00:01,Hello, World,單色貼紙,B,2,\n"
                                "2026/01/01 10:00:02,Third,KIND,,,\n"));
    Run run = Cli({"log", "trans"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:02\tThird\tKIND\t\t\t\n"
                                     "2026/01/01 10:00:01\tHello\tWorld\t單色貼紙\tB\t2\n"
                                     "2026/01/01 10:00:00\tFirst\t單色貼紙\tA\t1\t\n"));
    run = Cli({"log", "trans", "--find", " 單色 "});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:01\tHello\tWorld\t單色貼紙\tB\t2\n"));
    run = Cli({"log", "trans", "--find", "kind"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("找不到關於 \"kind\" 的任何紀錄"), qPrintable(run.err));
    // No paging history yet: an empty table.
    run = Cli({"log", "page"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QString());
}

void TestBackupCli::logThatCannotBeReadIsSaid_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link") << "link";
    QTest::newRow("folder") << "folder";
}

void TestBackupCli::logThatCannotBeReadIsSaid()
{
    QFETCH(QString, kind);
    const QString log = m_backup + "/QupoPageLog.csv";
    QVERIFY(QDir().mkpath(m_backup));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(
            TestPens::WriteFile(m_tmp->filePath("elsewhere.csv"), "2026/01/01 10:00:00,x,,,,\n"));
        QVERIFY(QFile::link(m_tmp->filePath("elsewhere.csv"), log));
    } else {
        QVERIFY(QDir().mkpath(log));
    }
    const Run run = Cli({"log", "page"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("qupo-cli: 無法讀取 " + log), qPrintable(run.err));
}

void TestBackupCli::logFindsOldEntriesOfALargeFile()
{
    // Older than the part the viewer holds at a time: still found.
    QVERIFY(QDir().mkpath(m_backup));
    QFile log(m_backup + "/QupoPageLog.csv");
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("2026/01/01 10:00:00,oldest book,四色貼紙,1,SB0001,5\n");
    const QByteArray filler =
        "2026/01/01 11:00:00," + QByteArray(1 << 20, 'x') + ",單色貼紙,2,SB0002,\n";
    for (int i = 0; i < 65; ++i)
        log.write(filler);
    log.close();
    const Run run = Cli({"log", "page", "--find", "oldest book"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:00\toldest book\t四色貼紙\t1\tSB0001\t5\n"));
}

void TestBackupCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("backup without pen") << QStringList{"backup"};
    QTest::newRow("backup, two pens") << QStringList{"backup", "a", "b"};
    QTest::newRow("restore, unknown option") << QStringList{"restore", "a", "--force"};
    QTest::newRow("backup, folder missing") << QStringList{"backup", "a", "--backup"};
    QTest::newRow("log without kind") << QStringList{"log"};
    QTest::newRow("log, unknown kind") << QStringList{"log", "all"};
    QTest::newRow("log, spaces only") << QStringList{"log", "trans", "--find", "   "};
    QTest::newRow("log, find without text") << QStringList{"log", "page", "--find"};
}

void TestBackupCli::wrongArguments()
{
    QFETCH(QStringList, args);
    const Run run = Cli(args);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("usage: qupo-cli " + args.first()), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestBackupCli)
#include "TestBackupCli.moc"
