/*
 * Runs the qupo-cli program as a separate process and checks its three channels: the exit status,
 * the lines on standard output and the messages on standard error. In these tests 0 means done, 1
 * means that something failed or was refused, and 2 means wrong arguments. init() gives each test
 * a new pen and a new private home, so the default backup folder starts out missing. Most tests go
 * through Cli(); those that need a signal, a resource limit or a shorter time bound start the
 * process in their own way.
 */
#include "support/CliRunner.h"
#include "support/TestPens.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// qupo-cli backup, restore and log as a script runs them, with a private home.
class TestBackupCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void backupAndRestore();
    void failedFileMakesTheRunFail();
    void oneLinePerFile();
    void backupKeepsTheHistoryLogs();
    void restoreKeepsNewerPenFiles();
    void longNamesAreCopied();
    void backupFolderOnOrAroundThePenIsRefused();
    void settingsThatAreNoFilesFallBack_data();
    void settingsThatAreNoFilesFallBack();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();
    void namesThatAreNotUtf8AreFailuresNamed();
    void signalStopsTheCopyCleanly();
    void fileSizeLimitIsAFailedWrite();
    void log();
    void logThatCannotBeReadIsSaid_data();
    void logThatCannotBeReadIsSaid();
    void logFindsOldEntriesOfALargeFile();
    void wrongArguments_data();
    void wrongArguments();

private:
    CliRun Cli(const QStringList &args);

    std::unique_ptr<QTemporaryDir> m_tmp;
    // Ends in a slash, so names are appended directly; m_backup does not, and needs "/" in
    // between.
    QString m_pen;
    QString m_backup; // the default backup folder of the private home
};

// Qt Test calls this before each test and each data row. Assigning a new QTemporaryDir destroys
// the last one and its files. Each file holds its own relative path as content, so a copy shows
// which file it came from.
void TestBackupCli::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_pen = TestPens::MakePen(m_tmp->filePath("pen"));
    m_backup = m_tmp->filePath("home/Documents/QUPO/QUPOBackup");
    for (const char *file : {"REC/A/a.wav", "REC/A/b.mp3", "MEMO/00001.memo", "MARK/SB0001.lab"})
        QVERIFY(TestPens::WriteFile(m_pen + file, file));
}

CliRun TestBackupCli::Cli(const QStringList &args)
{
    // The environment places the program's home in the test's folder, which is why m_backup can be
    // foretold.
    return RunCli(args, PrivateHomeEnvironment(m_tmp->path()), 60);
}

void TestBackupCli::backupAndRestore()
{
    CliRun run = Cli({"backup", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Without --all only the .wav recording is taken; b.mp3 beside it is left out.
    QCOMPARE(run.out, QStringLiteral("REC/A/a.wav\ncopied 1\tfailed 0\n"));
    QCOMPARE(TestPens::ReadFile(m_backup + "/REC/A/a.wav"), QByteArray("REC/A/a.wav"));

    // --all takes in the rest of the pen, MEMO included. Just the last line is compared.
    run = Cli({"backup", m_pen, "--all"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.endsWith("\ncopied 5\tfailed 0\n"), qPrintable(run.out));
    QVERIFY(QFile::exists(m_backup + "/MEMO/00001.memo"));

    // A second, empty pen, so whatever is found on it came from the backup.
    const QString fresh = TestPens::MakePen(m_tmp->filePath("fresh"));
    run = Cli({"restore", fresh});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("REC/A/a.wav\ncopied 1\tfailed 0\n"));
    run = Cli({"restore", fresh, "--all"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // restore --all brings back MARK and REC but not MEMO, though the backup has it. a.wav is
    // already on the pen with the same time, and is copied and counted again. The lines come in
    // sorted order.
    QCOMPARE(run.out, QStringLiteral("MARK/SB0001.lab\nREC/A/a.wav\nREC/A/b.mp3\n"
                                     "copied 3\tfailed 0\n"));
    QVERIFY(!QFile::exists(fresh + "MEMO/00001.memo"));

    // Another backup folder by option; a folder that is no pen is refused.
    const QString other = m_tmp->filePath("other");
    run = Cli({"backup", "--backup", other, m_pen});
    QCOMPARE(run.status, 0);
    QVERIFY(QFile::exists(other + "/REC/A/a.wav"));
    // It has a REC folder but not the pen's marker, so REC alone must not make it a pen.
    QVERIFY(QDir().mkpath(m_tmp->filePath("nopen/REC")));
    run = Cli({"restore", m_tmp->filePath("nopen")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("找不到開啟此頁時的點讀筆"), qPrintable(run.err));
    // The refusal has to come before the first write.
    QCOMPARE(QDir(m_tmp->filePath("nopen/REC")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestBackupCli::failedFileMakesTheRunFail()
{
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/c.wav", "c"));
    QVERIFY(QDir().mkpath(m_backup + "/REC/A/a.wav")); // a folder where the file goes
    const CliRun run = Cli({"backup", m_pen});
    QCOMPARE(run.status, 1);
    // One failed file does not stop the run: c.wav is still copied, and the failure shows in the
    // count, the status and a message with the file's path.
    QCOMPARE(run.out, QStringLiteral("REC/B/c.wav\ncopied 1\tfailed 1\n"));
    QVERIFY2(run.err.contains("qupo-cli: REC/A/a.wav: "), qPrintable(run.err));
}

void TestBackupCli::oneLinePerFile()
{
    // A line break in a name would split its line in two: it is written as "\n".
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/two\nlines.wav", "x"));
    // This name holds a real backslash followed by n. The backslash is doubled in the output, so
    // it cannot be mistaken for the line break in the other name.
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/back\\n.wav", "x"));
    const CliRun run = Cli({"backup", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("REC/A/a.wav\nREC/B/back\\\\n.wav\nREC/B/two\\nlines.wav\n"
                                     "copied 3\tfailed 0\n"));
    // The escaping is for the output only; the copy keeps the real name.
    QVERIFY(QFile::exists(m_backup + "/REC/B/two\nlines.wav"));
}

void TestBackupCli::backupKeepsTheHistoryLogs()
{
    // The pen's root holds files named like the backup folder's own history.
    QVERIFY(TestPens::WriteFile(m_pen + "QupoTransLog.csv", "pen's own file"));
    QVERIFY(TestPens::WriteFile(m_pen + "QupoPageLog.csv", "pen's own file"));
    // One log exists in the backup folder and the other does not: the pen's file must neither
    // replace the first nor take the place of the second.
    QVERIFY(TestPens::WriteFile(m_backup + "/QupoTransLog.csv", "2026/01/01 10:00:00,a,,,,\n"));
    const CliRun run = Cli({"backup", m_pen, "--all"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The two files left out count as neither copied nor failed, and the status stays 0; only the
    // messages on standard error tell of them.
    QVERIFY2(run.out.endsWith("\ncopied 5\tfailed 0\n"), qPrintable(run.out));
    QCOMPARE(TestPens::ReadFile(m_backup + "/QupoTransLog.csv"),
             QByteArray("2026/01/01 10:00:00,a,,,,\n"));
    QVERIFY(!QFile::exists(m_backup + "/QupoPageLog.csv"));
    for (const char *name : {"QupoTransLog.csv", "QupoPageLog.csv"})
        QVERIFY2(run.err.contains(QStringLiteral("qupo-cli: %1: ").arg(name)), qPrintable(run.err));
}

void TestBackupCli::restoreKeepsNewerPenFiles()
{
    QVERIFY(TestPens::WriteFile(m_pen + "REC/A/older.wav", "older on the pen"));
    CliRun run = Cli({"backup", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Reference time for the rest of the test: the pen's files are set 60 seconds to either side
    // of it.
    const QDateTime backedUp = QFileInfo(m_backup + "/REC/A/a.wav").lastModified();
    // Copies keep their source's time.
    QCOMPARE(backedUp, QFileInfo(m_pen + "REC/A/a.wav").lastModified());

    // A new recording under the same number, made after the backup; another file
    // changed on the pen but older than its copy; one the same as its copy.
    QVERIFY(TestPens::WriteFile(m_pen + "REC/A/a.wav", "new recording"));
    QFile newer(m_pen + "REC/A/a.wav");
    QVERIFY(newer.open(QIODevice::ReadWrite));
    // Set explicitly, since two writes in quick succession could carry the same time on a coarse
    // file system.
    QVERIFY(newer.setFileTime(backedUp.addSecs(60), QFileDevice::FileModificationTime));
    newer.close();
    QVERIFY(TestPens::WriteFile(m_pen + "REC/A/older.wav", "changed"));
    QFile older(m_pen + "REC/A/older.wav");
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(backedUp.addSecs(-60), QFileDevice::FileModificationTime));
    older.close();

    run = Cli({"restore", m_pen});
    // A kept file makes the run end with 1 although nothing failed, so a script notices that the
    // restore is not complete. The "kept" field is added here; runs that keep nothing end their
    // line after "failed".
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QStringLiteral("REC/A/older.wav\ncopied 1\tfailed 0\tkept 1\n"));
    QVERIFY2(run.err.contains("qupo-cli: REC/A/a.wav: ") && run.err.contains("--replace-newer"),
             qPrintable(run.err));
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/A/a.wav"), QByteArray("new recording"));
    // The content differed but the pen's file was older than its copy, so the backup won without
    // the option.
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/A/older.wav"), QByteArray("older on the pen"));

    run = Cli({"restore", m_pen, "--replace-newer"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/A/a.wav"), QByteArray("REC/A/a.wav"));
    // The restored file takes the copy's time as well, so it no longer counts as newer at the next
    // restore.
    QCOMPARE(QFileInfo(m_pen + "REC/A/a.wav").lastModified(), backedUp);
}

void TestBackupCli::longNamesAreCopied()
{
    // 85 characters of three bytes: 255 bytes, the longest name a folder takes.
    const QString name = QString(81, QChar(0x9304)) + QStringLiteral(".wav");
    // 81 characters of three bytes are 243, and ".wav" makes 247.
    QCOMPARE(name.toUtf8().size(), 247);
    const QString longest = QString(83, QChar(0x9304)) + QStringLiteral("12.wav");
    // 83 * 3 + 6 = 255. No byte is left for a suffix, so a copy first written under a lengthened
    // name would fail on this file.
    QCOMPARE(longest.toUtf8().size(), 255);
    for (const QString &file : {name, longest})
        QVERIFY(TestPens::WriteFile(m_pen + "REC/A/" + file, "long"));
    CliRun run = Cli({"backup", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(TestPens::ReadFile(m_backup + "/REC/A/" + longest), QByteArray("long"));
    // The way back is tried on a new pen, as restore has to write the same long names.
    const QString fresh = TestPens::MakePen(m_tmp->filePath("fresh"));
    run = Cli({"restore", fresh});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(TestPens::ReadFile(fresh + "REC/A/" + longest), QByteArray("long"));
    QCOMPARE(TestPens::ReadFile(fresh + "REC/A/" + name), QByteArray("long"));
}

void TestBackupCli::backupFolderOnOrAroundThePenIsRefused()
{
    // On the pen, the pen itself, and a folder holding the pen.
    const QStringList folders{m_pen + "QUPOBackup", m_pen + "REC/QUPOBackup", m_pen, m_tmp->path()};
    for (const QString &folder : folders) {
        for (const char *command : {"backup", "restore"}) {
            const CliRun run = Cli({command, m_pen, "--backup", folder});
            // Status 1, not 2: the arguments are well formed, it is the folder that is refused.
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains("備份資料夾不可在點讀筆上，也不可包含點讀筆"),
                     qPrintable(run.err));
        }
    }
    // Nothing may be created on the pen before the folder has been checked.
    QVERIFY(!QFileInfo::exists(m_pen + "QUPOBackup"));
    QVERIFY(!QFileInfo::exists(m_pen + "REC/QUPOBackup"));
}

void TestBackupCli::linksAreNeverFollowed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("link");   // relative to the pen ("pen/") or the backup folder
    QTest::addColumn<QString>("failed"); // the item named
    // Here the source is sound and the target's REC is the link, so the failure is told for the
    // file that would be written through it.
    QTest::newRow("restore onto a linked REC") << "restore"
                                               << "pen/REC"
                                               << "REC/A/a.wav";
    // The source folder itself is the link: it is not entered, so the failure names REC and no
    // file below it.
    QTest::newRow("backup from a linked REC") << "backup"
                                              << "pen/REC"
                                              << "REC";
    QTest::newRow("backup into a linked REC") << "backup"
                                              << "backup/REC"
                                              << "REC/A/a.wav";
    // An empty `failed` stands for a refusal of the whole run, told by a message instead of by an
    // item.
    QTest::newRow("backup folder linked") << "restore"
                                          << "backup"
                                          << "";
}

void TestBackupCli::linksAreNeverFollowed()
{
    QFETCH(QString, command);
    QFETCH(QString, link);
    QFETCH(QString, failed);
    // The other side holds REC/A/a.wav; the link points at a folder outside both.
    const QString outside = m_tmp->filePath("outside");
    // The folder A exists behind the link, so following it would succeed and leave a trace that
    // the check at the end finds.
    QVERIFY(QDir().mkpath(outside + "/A"));
    QVERIFY(TestPens::WriteFile(m_backup + "/REC/A/a.wav", "backed up"));
    if (link == QLatin1String("pen/REC")) {
        // The real folder has to go first, because a link cannot be made where something already
        // exists.
        QVERIFY(QDir(m_pen + "REC").removeRecursively());
        QVERIFY(QFile::link(outside, m_pen + "REC"));
    } else if (link == QLatin1String("backup/REC")) {
        QVERIFY(QDir(m_backup + "/REC").removeRecursively());
        QVERIFY(QFile::link(outside, m_backup + "/REC"));
    } else {
        // A backup folder linked to a folder full of recordings.
        QVERIFY(TestPens::WriteFile(outside + "/A/system.wav", "not a backup"));
        // This takes away the backup written above, so system.wav behind the link is all that a
        // restore could find.
        QVERIFY(QDir(m_backup).removeRecursively());
        QVERIFY(QFile::link(outside, m_backup));
    }
    const CliRun run = Cli({command, m_pen});
    QCOMPARE(run.status, 1);
    if (failed.isEmpty())
        QVERIFY2(run.err.contains("是連結，不是資料夾"), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains("qupo-cli: " + failed + ": "), qPrintable(run.err));
    // The folder behind the link must be as it was: without files, or with system.wav alone.
    QCOMPARE(TestPens::FilesBelow(outside),
             failed.isEmpty() ? QStringList{"A/system.wav"} : QStringList());
    QVERIFY(!QFileInfo::exists(m_pen + "A/system.wav"));
}

void TestBackupCli::namesThatAreNotUtf8AreFailuresNamed()
{
    // "錄音" in Big5: not UTF-8.
    const QByteArray big5("\xbf\xfd\xad\xb5.wav");
    const QByteArray folder = QFile::encodeName(m_pen + "REC/A/");
    // The file is made with raw bytes through open(), because a QString path would be encoded on
    // its way to the disk and could not carry this name.
    const int fd = ::open((folder + big5).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(::write(fd, "x", 1) == 1);
    ::close(fd);
    const CliRun run = Cli({"backup", m_pen});
    QCOMPARE(run.status, 1);
    // The readable a.wav is still copied; only the odd name counts as failed.
    QVERIFY2(run.out.endsWith("copied 1\tfailed 1\n"), qPrintable(run.out));
    // Each byte that cannot be decoded is shown as a backslash, x and two hex digits. That
    // backslash is then doubled like one in an ordinary name, so the message has two before each
    // byte.
    QVERIFY2(run.err.contains("qupo-cli: REC/A/\\\\xbf\\\\xfd\\\\xad\\\\xb5.wav: "),
             qPrintable(run.err));
}

void TestBackupCli::signalStopsTheCopyCleanly()
{
    // Enough files that the run is still copying when the signal comes.
    for (int i = 0; i < 400; ++i)
        QVERIFY(
            TestPens::WriteFile(m_pen + QStringLiteral("REC/B/%1.wav").arg(i, 4, 10, QChar('0')),
                                QByteArray(256 * 1024, 'r')));
    // The 400 files of 256 KiB come to 100 MiB. The three runs share one backup folder, so the
    // later ones also meet what an interrupted run left there.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess process;
        QProcessEnvironment env = PrivateHomeEnvironment(m_tmp->path());
        // Each run has a temporary folder of its own, so anything left behind can be laid to that
        // run.
        const QString work = m_tmp->filePath(QStringLiteral("work%1").arg(signalNumber));
        QVERIFY(QDir().mkpath(work));
        env.insert("TMPDIR", work);
        process.setProcessEnvironment(env);
        process.start(CliProgram(), {"backup", m_pen, "--backup", m_tmp->filePath("signalled")});
        QVERIFY(process.waitForStarted());
        // The first copied file is named on its own line: the copy is under way.
        while (!process.canReadLine())
            QVERIFY(process.waitForReadyRead(60000));
        ::kill(pid_t(process.processId()), signalNumber);
        QVERIFY(process.waitForFinished(60000));
        // NormalExit with status 1 means that the program caught the signal and ended itself; a
        // process killed by it would report CrashExit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains("已中斷"));
        // The working folder must be gone even though the run was cut short.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // A file is either complete under its own name or not there: no partial copy may stay
        // behind.
        for (const QString &name : TestPens::FilesBelow(m_tmp->filePath("signalled")))
            QVERIFY2(!name.contains(".part"), qPrintable(name));
    }
}

void TestBackupCli::fileSizeLimitIsAFailedWrite()
{
    // 256 KiB is above the 64 KiB limit set below, while a.wav is a few bytes long and fits.
    QVERIFY(TestPens::WriteFile(m_pen + "REC/B/big.wav", QByteArray(256 * 1024, 'b')));
    QProcess process;
    process.setProcessEnvironment(PrivateHomeEnvironment(m_tmp->path()));
    // The limit and the default action of SIGXFSZ (end the process) as a shell
    // session would hand them on.
    process.setChildProcessModifier([] {
        // This runs in the child between fork and exec, so neither the signal action nor the limit
        // touches the test itself.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered; the hard one stays as it was read.
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(CliProgram(), {"backup", m_pen});
    QVERIFY(process.waitForFinished(60000));
    // By default SIGXFSZ would kill the process. A normal exit shows that the program gets a write
    // error instead and goes on to its summary.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(out.endsWith("copied 1\tfailed 1\n"), qPrintable(out));
    QVERIFY(
        QString::fromUtf8(process.readAllStandardError()).contains("qupo-cli: REC/B/big.wav: "));
    // The part that fitted within the limit must not stay as if it were a copy.
    QVERIFY(!QFileInfo::exists(m_backup + "/REC/B/big.wav"));
}

void TestBackupCli::settingsThatAreNoFilesFallBack_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");    // in the settings folder
    QTest::addColumn<QString>("content"); // "FIFO", or the line written
    // Both settings files are tried with a command that writes to the backup folder and with one
    // that only reads from it.
    for (const char *file : {"dir.ini", "qupo.ini"}) {
        QTest::addRow("backup, %s a FIFO", file) << QStringList{"backup"} << file << "FIFO";
        QTest::addRow("log, %s a FIFO", file) << QStringList{"log", "trans"} << file << "FIFO";
    }
    QTest::newRow("where, qupo.ini a FIFO") << QStringList{"where", "1", "A", "1"} << "qupo.ini"
                                            << "FIFO";
    // Relative to where the command was started: no folder, the default one.
    QTest::newRow("backup, relative folder in dir.ini") << QStringList{"backup"} << "dir.ini"
                                                        << "relative/QUPOBackup";
    QTest::newRow("log, relative folder in dir.ini") << QStringList{"log", "trans"} << "dir.ini"
                                                     << "relative/QUPOBackup";
}

void TestBackupCli::settingsThatAreNoFilesFallBack()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, content);
    // Where the program keeps its settings within the private home; the folder is made here
    // because no earlier run has done so.
    const QString settings = m_tmp->filePath("home/.local/share/QUPO/");
    QVERIFY(QDir().mkpath(settings));
    if (content == QLatin1String("FIFO"))
        QCOMPARE(::mkfifo(QFile::encodeName(settings + file).constData(), 0600), 0);
    else
        QVERIFY(TestPens::WriteFile(settings + file, content.toUtf8() + '\n'));
    // The entry lies in the default backup folder, so a log command that prints it proves that the
    // default was used.
    QVERIFY(TestPens::WriteFile(m_backup + "/QupoTransLog.csv", "2026/01/01 10:00:00,First,,,,\n"));
    // The pen is added here and not in the table, as init() makes it only after the rows have been
    // built.
    if (args.first() == QLatin1String("backup"))
        args << m_pen;
    // A FIFO opened for reading waits for a writer: without a bound the run never ends.
    const CliRun run = RunCli(args, PrivateHomeEnvironment(m_tmp->path()), 20);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // An unreadable qupo.ini is named in a message while the run still ends with 0; for dir.ini
    // only the fallback is checked.
    if (file == QLatin1String("qupo.ini"))
        QVERIFY2(run.err.contains(settings + file), qPrintable(run.err));
    if (args.first() == QLatin1String("backup"))
        QCOMPARE(TestPens::ReadFile(m_backup + "/REC/A/a.wav"), QByteArray("REC/A/a.wav"));
    if (args.first() == QLatin1String("log"))
        QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:00\tFirst\t\t\t\t\n"));
    // The folder named in dir.ini must not appear where the test runs.
    QVERIFY(!QFileInfo::exists("relative"));
}

void TestBackupCli::log()
{
    QVERIFY(TestPens::WriteFile(m_backup + "/QupoTransLog.csv",
                                "2026/01/01 10:00:00,First,單色貼紙,A,1,\n"
                                "2026/01/01 10:00:01,Hello, World,單色貼紙,B,2,\n"
                                "2026/01/01 10:00:02,Third,KIND,,,\n"));
    CliRun run = Cli({"log", "trans"});
    QCOMPARE(run.status, 0);
    // The newest entry, last in the file, comes first, with tabs between six fields. Lines are
    // split at each comma and the fields trimmed, so "Hello, World" fills two fields and pushes
    // the rest one to the right; the empty seventh field is dropped.
    QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:02\tThird\tKIND\t\t\t\n"
                                     "2026/01/01 10:00:01\tHello\tWorld\t單色貼紙\tB\t2\n"
                                     "2026/01/01 10:00:00\tFirst\t單色貼紙\tA\t1\t\n"));
    // The blanks around the text are cut. The third field is not searched: First has 單色貼紙 there
    // and is not found, while the comma in the second entry moved the same word to the fourth
    // field, where it is.
    run = Cli({"log", "trans", "--find", " 單色 "});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:01\tHello\tWorld\t單色貼紙\tB\t2\n"));
    // KIND stands in the third field as well, so nothing is found; a search without a hit ends
    // with 1 and leaves standard output empty.
    run = Cli({"log", "trans", "--find", "kind"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("找不到關於 \"kind\" 的任何紀錄"), qPrintable(run.err));
    // No paging history yet: an empty table.
    run = Cli({"log", "page"});
    // A history that does not exist yet is no error, unlike one that is there but cannot be read.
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
    // The log's own path is taken by something that is not a regular file, while the backup folder
    // itself is in order.
    const QString log = m_backup + "/QupoPageLog.csv";
    QVERIFY(QDir().mkpath(m_backup));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(
            TestPens::WriteFile(m_tmp->filePath("elsewhere.csv"), "2026/01/01 10:00:00,x,,,,\n"));
        // The target is a well-formed history, so the refusal is due to the link and not to the
        // content.
        QVERIFY(QFile::link(m_tmp->filePath("elsewhere.csv"), log));
    } else {
        QVERIFY(QDir().mkpath(log));
    }
    const CliRun run = Cli({"log", "page"});
    QCOMPARE(run.status, 1);
    // Nothing may reach standard output, or a script would take the failure for an empty history.
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("qupo-cli: 無法讀取 " + log), qPrintable(run.err));
}

void TestBackupCli::logFindsOldEntriesOfALargeFile()
{
    // Older than the part the viewer holds at a time: still found.
    QVERIFY(QDir().mkpath(m_backup));
    QFile log(m_backup + "/QupoPageLog.csv");
    QVERIFY(log.open(QIODevice::WriteOnly));
    // This entry is at the very start of the file, the furthest from the end, where the newest
    // entries are.
    log.write("2026/01/01 10:00:00,oldest book,四色貼紙,1,SB0001,5\n");
    // Each filler is one entry of just over 1 MiB; 65 of them put more than 65 MiB after the
    // oldest entry.
    const QByteArray filler =
        "2026/01/01 11:00:00," + QByteArray(1 << 20, 'x') + ",單色貼紙,2,SB0002,\n";
    for (int i = 0; i < 65; ++i)
        log.write(filler);
    log.close();
    const CliRun run = Cli({"log", "page", "--find", "oldest book"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("2026/01/01 10:00:00\toldest book\t四色貼紙\t1\tSB0001\t5\n"));
}

void TestBackupCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    // "a" and "b" in these rows are no pens, yet the status is 2 and not 1: the arguments are
    // judged before the pen is looked for.
    QTest::newRow("backup without pen") << QStringList{"backup"};
    QTest::newRow("backup, two pens") << QStringList{"backup", "a", "b"};
    QTest::newRow("restore, unknown option") << QStringList{"restore", "a", "--force"};
    QTest::newRow("backup, folder missing") << QStringList{"backup", "a", "--backup"};
    QTest::newRow("log without kind") << QStringList{"log"};
    QTest::newRow("log, unknown kind") << QStringList{"log", "all"};
    // The search text is trimmed, so blanks alone count as no text and are refused instead of
    // matching each entry.
    QTest::newRow("log, spaces only") << QStringList{"log", "trans", "--find", "   "};
    QTest::newRow("log, find without text") << QStringList{"log", "page", "--find"};
}

void TestBackupCli::wrongArguments()
{
    QFETCH(QStringList, args);
    const CliRun run = Cli(args);
    QCOMPARE(run.status, 2);
    // The usage shown is that of the command given, which is the first argument in each row.
    QVERIFY2(run.err.contains("usage: qupo-cli " + args.first()), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestBackupCli)
#include "TestBackupCli.moc"
