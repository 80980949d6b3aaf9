#include "support/TestPens.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// qupo-cli transfer as a script runs it, with a private home and settings folder.
class TestTransferCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transfersToEveryPen();
    void noBackupUsesDirIniFolderForTheLog();
    void penFileNames_data();
    void penFileNames();
    void errors_data();
    void errors();

private:
    struct Run
    {
        int status;
        QString out;
        QString err;
    };
    Run Cli(const QStringList &args);

    QTemporaryDir m_tmp;
    QString m_wav;
};

void TestTransferCli::initTestCase()
{
    m_wav = m_tmp.filePath(QStringLiteral("tone.wav"));
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "sine=frequency=330:duration=1", m_wav}),
             0);
}

TestTransferCli::Run TestTransferCli::Cli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_tmp.filePath("home"));
    env.insert("XDG_DATA_HOME", m_tmp.filePath("home/.local/share"));
    env.insert("TMPDIR", m_tmp.path());
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("QUPO_BIN_DIR") + QStringLiteral("/qupo-cli"),
                  QStringList{"transfer"} + args);
    if (!process.waitForFinished(120000))
        return {-1, {}, {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestTransferCli::transfersToEveryPen()
{
    const QString pen1 = TestPens::MakePen(m_tmp.filePath("a/pen1"));
    const QString pen2 = TestPens::MakePen(m_tmp.filePath("a/pen2"));
    const QString backup = m_tmp.filePath("a/backup");
    const Run run = Cli({"--kind", "2", "--layers", "BD", "--start", "3750", "--memo", "9",
                         "--backup", backup, "--pen", pen1, "--pen", pen2, m_wav, m_wav, m_wav});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("file 1/3 0%\nfile 2/3 33%\nfile 3/3 66%\ndone 3/3\n"));
    // The diagnostic log ends on the error stream; the working folder is gone.
    QVERIFY2(run.err.contains("Transfer: 3 rows to 2 pens"), qPrintable(run.err));
    QCOMPARE(QDir(m_tmp.path()).entryList({"qupo-*"}, QDir::Dirs), QStringList{});
    for (const QString &root : {pen1, pen2, backup + "/"}) {
        QVERIFY(QFile::exists(root + "REC/B/B099/4LB03750.mp3"));
        QVERIFY(QFile::exists(root + "REC/D/D099/4LD03750.mp3"));
        QVERIFY(QFile::exists(root + "REC/B/B100/4LB03751.mp3"));
        // 4 x 3750 + 19998, 4 x 3750 + 20000, 4 x 3751 + 19998, 63000, zeros.
        const QByteArray list = TestPens::ReadFile(root + "MEMO/00009.memo");
        QCOMPARE(list.size(), 512);
        QCOMPARE(list.left(8), QByteArray::fromHex("b688b888ba8818f6"));
        QCOMPARE(list.mid(8), QByteArray(504, '\0'));
    }
    const QStringList log = QString::fromUtf8(TestPens::ReadFile(backup + "/QupoTransLog.csv"))
                                .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 3);
    QVERIFY(log.at(2).endsWith(",tone.wav,四色貼紙,B,3751,"));
}

void TestTransferCli::noBackupUsesDirIniFolderForTheLog()
{
    const QString settings = m_tmp.filePath("home/.local/share/QUPO");
    const QString backup = m_tmp.filePath("b/QUPOBackup");
    QVERIFY(TestPens::WriteFile(settings + "/dir.ini", backup.toUtf8() + "\n"));
    const QString pen = TestPens::MakePen(m_tmp.filePath("b/pen"));
    const Run run = Cli({"--kind", "3", "--start", "59510", "--no-backup", "--pen", pen, m_wav});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(pen + "MUSIC/001/59510.mp3"));
    QVERIFY(!QFileInfo::exists(backup + "/MUSIC"));
    QVERIFY(TestPens::ReadFile(backup + "/QupoTransLog.csv").contains(",隨身聽,,59510,"));
}

void TestTransferCli::penFileNames_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("names");
    // Each layer group shares one number; the groups count up across folder bounds.
    QTest::newRow("single colour AB")
        << QStringList{"--kind", "1", "--layers", "AB", "--start", "119"} << 5
        << QStringList{"REC/A/A001/00119.mp3", "REC/A/A001/00120.mp3", "REC/A/A002/00121.mp3",
                       "REC/B/B001/00119.mp3", "REC/B/B001/00120.mp3"};
    QTest::newRow("four colour AB")
        << QStringList{"--kind", "2", "--layers", "AB", "--start", "125"} << 4
        << QStringList{"REC/A/A070/4LA00125.mp3", "REC/A/A071/4LA00126.mp3",
                       "REC/B/B070/4LB00125.mp3", "REC/B/B071/4LB00126.mp3"};
    QTest::newRow("four colour ABCD")
        << QStringList{"--kind", "2", "--layers", "ABCD", "--start", "7"} << 5
        << QStringList{"REC/A/A070/4LA00007.mp3", "REC/A/A070/4LA00008.mp3",
                       "REC/B/B070/4LB00007.mp3", "REC/C/C070/4LC00007.mp3",
                       "REC/D/D070/4LD00007.mp3"};
    QTest::newRow("music player ignores layers")
        << QStringList{"--kind", "3", "--layers", "AB", "--start", "59509"} << 3
        << QStringList{"MUSIC/001/59509.mp3", "MUSIC/001/59510.mp3", "MUSIC/002/59511.mp3"};
}

// Every file the run leaves on the pen, and nothing else.
void TestTransferCli::penFileNames()
{
    QFETCH(QStringList, args);
    QFETCH(int, files);
    QFETCH(QStringList, names);
    const QString pen =
        TestPens::MakePen(m_tmp.filePath(QStringLiteral("d/%1/pen").arg(QTest::currentDataTag())));
    for (int i = 0; i < files; ++i)
        args << m_wav;
    const Run run = Cli(args + QStringList{"--no-backup", "--pen", pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QStringList written;
    for (const QString &top : {QStringLiteral("REC"), QStringLiteral("MUSIC")}) {
        QDirIterator it(pen + top, {"*.mp3"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << it.next().mid(pen.size());
    }
    written.sort();
    QCOMPARE(written, names);
}

void TestTransferCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString pen = m_tmp.filePath("c/pen");
    QDir().mkpath(pen + "/BOOK");
    QTest::newRow("missing file") << QStringList{"--kind",
                                                 "1",
                                                 "--layers",
                                                 "A",
                                                 "--start",
                                                 "1",
                                                 "--backup",
                                                 m_tmp.filePath("c/bk"),
                                                 "--pen",
                                                 pen,
                                                 m_tmp.filePath("gone.wav")}
                                  << 1 << m_tmp.filePath("gone.wav");
    QTest::newRow("number out of range")
        << QStringList{"--kind", "1", "--layers", "A", "--start", "20001", "--pen", pen, "x.wav"}
        << 1 << "請輸入 1 ~ 20000 的數字";
    QTest::newRow("no layer for single colour")
        << QStringList{"--kind", "1", "--start", "5", "--no-backup", "--pen", pen, "x.wav"} << 1
        << "請先選擇分層";
    QTest::newRow("total-play number out of range")
        << QStringList{"--kind", "1",   "--layers",    "A",     "--start", "5",
                       "--memo", "469", "--no-backup", "--pen", pen,       "x.wav"}
        << 1 << "請更正總播放號碼";
    QTest::newRow("pen folder missing")
        << QStringList{"--kind",  "1", "--layers", "A",
                       "--start", "5", "--pen",    m_tmp.filePath("nopen"),
                       "x.wav"}
        << 1 << m_tmp.filePath("nopen");
    QTest::newRow("unknown layer string")
        << QStringList{"--kind", "1", "--layers", "BA", "--start", "5", "--pen", pen, "x.wav"} << 2
        << "usage";
    QTest::newRow("no files") << QStringList{"--kind", "1", "--start", "5", "--pen", pen} << 2
                              << "usage";
}

void TestTransferCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = Cli(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestTransferCli)
#include "TestTransferCli.moc"
