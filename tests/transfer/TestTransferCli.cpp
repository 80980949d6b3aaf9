/*
 * Runs the command line's transfer as a separate process and judges it from outside: exit status,
 * the two output streams, and the files left on pens, in the backup and in the working folder. A
 * one-second tone and a small disc image are made once, before the tests, and shared by them. Most
 * runs go through Cli(), which blocks until the process ends. Tests that must act in the middle of
 * a run start the process themselves or hold it with HeldTransfer, which swaps the loudness tool
 * for a script. Each test keeps its pens in a subfolder of its own, so what one leaves behind does
 * not collide with the next.
 */
#include "support/CdImage.h"
#include "support/CliRunner.h"
#include "support/TestPens.h"
#include "support/UnreadableWav.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {

// A transfer held at its loudness step: the tool writes its process id, waits
// until the test opens the gate (a FIFO), then runs the real tool.
class HeldTransfer
{
public:
    // Only builds the paths; nothing is created until start(). The folder must be a fresh one for
    // each object, because mkfifo fails when the gate already exists.
    explicit HeldTransfer(const QString &dir)
        : m_gate(dir + "/gate")
        , m_pidFile(dir + "/gain.pid")
        , m_tool(dir + "/heldgain")
    {
    }
    // Cleans up when a failed QVERIFY leaves the test function early, with the run still held at
    // the gate.
    ~HeldTransfer()
    {
        // The transfer goes first, so it cannot react to the death of its tool by carrying on with
        // the job.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        // The tool is a process of its own and can outlive the killed transfer. The check for a
        // positive number matters: kill() with 0 would signal the test's own process group.
        if (const pid_t gain = toolPid(); gain > 0)
            ::kill(gain, SIGKILL);
    }

    // Starts `qupo-cli transfer args` and returns once it waits at the gate.
    bool start(QProcessEnvironment env, const QStringList &args)
    {
        // mkfifo does not create parent folders, so the folder has to exist first.
        QDir().mkpath(QFileInfo(m_gate).path());
        // The script's order is the protocol: the process id is on disk before the shell blocks on
        // opening the gate. exec then keeps that same id for the real tool, so the id file stays
        // valid after the release. The paths stand in double quotes because the folders carry data
        // tags such as "a row's file", with spaces and an apostrophe.
        if (::mkfifo(QFile::encodeName(m_gate).constData(), 0600) != 0 ||
            !TestPens::WriteFile(m_tool, "#!/bin/sh\necho $$ > \"" + m_pidFile.toUtf8() +
                                             "\"\nread go < \"" + m_gate.toUtf8() +
                                             "\"\nexec mp3gain \"$@\"\n"))
            return false;
        // The transfer has to run the script as a program, which needs the execute bit.
        QFile::setPermissions(m_tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("QUPO_MP3GAIN", m_tool);
        m_process.setProcessEnvironment(env);
        m_process.start(CliProgram(), QStringList{"transfer"} + args);
        if (!m_process.waitForStarted())
            return false;
        // The id file is the sign that the transfer has got as far as its loudness step. The shell
        // may not have opened the gate yet at this moment, which does no harm, since release()
        // waits for it there.
        return QTest::qWaitFor([this] { return toolPid() > 0; }, 60000);
    }
    // Opens the gate and waits for the end; false when the run did not end.
    bool release()
    {
        // Call this only after start() returned true: opening a FIFO for writing blocks until a
        // reader has it open, and that reader is the script.
        QFile gate(m_gate);
        if (!gate.open(QIODevice::WriteOnly) || gate.write("go\n") != 3)
            return false;
        // Closing flushes the buffered "go" line into the FIFO. Without it the script would stay
        // in its read and the wait below would run out.
        gate.close();
        return m_process.waitForFinished(120000);
    }
    // Ends the run as a crash would.
    bool kill()
    {
        // SIGKILL gives the transfer no chance to tidy up. It reaches that process alone; a tool
        // still waiting at the gate is left for the destructor.
        m_process.kill();
        return m_process.waitForFinished(60000);
    }
    int exitCode() const { return m_process.exitCode(); }
    // Reading empties the buffer, so a second call returns only what arrived since. Keep the
    // result if it is needed twice.
    QString err() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    pid_t toolPid() const
    {
        // The newline comes last in the script's echo, so text without one may be a half-written
        // number, for example 12 of 1234. Such text counts as no id yet and gives 0.
        const QByteArray text = TestPens::ReadFile(m_pidFile);
        return text.endsWith('\n') ? pid_t(text.trimmed().toLongLong()) : 0;
    }

    QString m_gate;
    QString m_pidFile;
    QString m_tool;
    QProcess m_process;
};

} // namespace

// qupo-cli transfer as a script runs it, with a private home and settings folder.
class TestTransferCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transfersToEveryPen();
    void noBackupUsesDirIniFolderForTheLog();
    void ripsTheDiscInTheDrive_data();
    void ripsTheDiscInTheDrive();
    void penFileNames_data();
    void penFileNames();
    void errors_data();
    void errors();
    void existingFilesNeedOverwrite_data();
    void existingFilesNeedOverwrite();
    void signalStopsCleanly_data();
    void signalStopsCleanly();
    void fullPenIsNamed();
    void fileAppearingDuringTheJobIsKept_data();
    void fileAppearingDuringTheJobIsKept();
    void secondJobOnOnePenIsRefused_data();
    void secondJobOnOnePenIsRefused();
    void fullWorkingFolderIsNamed_data();
    void fullWorkingFolderIsNamed();
    void unreadableSourcesWriteNothing();

private:
    CliRun Cli(const QStringList &args);
    QProcessEnvironment Environment() const;

    // Holds every file of the tests, including the private home, and is removed together with the
    // test object.
    QTemporaryDir m_tmp;
    QString m_wav;
    QString m_disc; // tracks 4 (one second) and 5 (two seconds)
};

void TestTransferCli::initTestCase()
{
    // The sound itself does not matter to most tests; it has to be short and readable. A missing
    // ffmpeg fails here, and then no test runs.
    m_wav = m_tmp.filePath(QStringLiteral("tone.wav"));
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "sine=frequency=330:duration=1", m_wav}),
             0);
    CdImageSpec disc;
    disc.seconds = {1, 2};
    // Starting at 4 keeps a track's number apart from its place on the disc: track 4 is the first
    // and track 5 the second, so mixing the two up shows.
    disc.firstTrack = 4;
    m_disc = MakeCdImage(m_tmp.filePath("disc"), disc);
    QVERIFY(!m_disc.isEmpty());
}

QProcessEnvironment TestTransferCli::Environment() const
{
    QProcessEnvironment env = PrivateHomeEnvironment(m_tmp.path());
    // The disc image stands in for the drive in each run, also in those that never use --cd.
    env.insert("QUPO_CD_DRIVE", m_disc);
    return env;
}

CliRun TestTransferCli::Cli(const QStringList &args)
{
    return RunCli(QStringList{"transfer"} + args, Environment());
}

void TestTransferCli::transfersToEveryPen()
{
    const QString pen1 = TestPens::MakePen(m_tmp.filePath("a/pen1"));
    const QString pen2 = TestPens::MakePen(m_tmp.filePath("a/pen2"));
    const QString backup = m_tmp.filePath("a/backup");
    // Three files on layers B and D are dealt out in turn: B 3750, D 3750, then B 3751. The start
    // number is chosen so that the last step also crosses from folder 099 to 100.
    const CliRun run = Cli({"--kind", "2", "--layers", "BD", "--start", "3750", "--memo", "9",
                            "--backup", backup, "--pen", pen1, "--pen", pen2, m_wav, m_wav, m_wav});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The percentage counts finished files and drops the fraction: 1 of 3 gives 33, 2 of 3 gives
    // 66.
    QCOMPARE(run.out, QStringLiteral("file 1/3 0%\nfile 2/3 33%\nfile 3/3 66%\ndone 3/3\n"));
    // The diagnostic log ends on the error stream; the working folder is gone.
    QVERIFY2(run.err.contains("Transfer: 3 rows to 2 pens"), qPrintable(run.err));
    QCOMPARE(QDir(m_tmp.path()).entryList({"qupo-*"}, QDir::Dirs), QStringList{});
    // Both pens and the backup must hold the same tree. MakePen's paths already end in a slash,
    // the backup's does not, so it gets one here.
    for (const QString &root : {pen1, pen2, backup + "/"}) {
        QVERIFY(QFile::exists(root + "REC/B/B099/4LB03750.mp3"));
        QVERIFY(QFile::exists(root + "REC/D/D099/4LD03750.mp3"));
        QVERIFY(QFile::exists(root + "REC/B/B100/4LB03751.mp3"));
        // 4 x 3750 + 19998, 4 x 3750 + 20000, 4 x 3751 + 19998, 63000, zeros.
        const QByteArray list = TestPens::ReadFile(root + "MEMO/00009.memo");
        QCOMPARE(list.size(), 512);
        // The values are 16-bit with the low byte first: 4 x 3750 + 19998 = 34998 = 0x88B6, stored
        // as b6 88. The closing 63000 is 0xF618, stored as 18 f6.
        QCOMPARE(list.left(8), QByteArray::fromHex("b688b888ba8818f6"));
        QCOMPARE(list.mid(8), QByteArray(504, '\0'));
    }
    const QStringList log = QString::fromUtf8(TestPens::ReadFile(backup + "/QupoTransLog.csv"))
                                .split('\n', Qt::SkipEmptyParts);
    // One line for each row, not for each row on each pen: two pens would otherwise give six.
    QCOMPARE(log.size(), 3);
    QVERIFY(log.at(2).endsWith(",tone.wav,四色貼紙,B,3751,"));
}

void TestTransferCli::noBackupUsesDirIniFolderForTheLog()
{
    const QString settings = m_tmp.filePath("home/.local/share/QUPO");
    const QString backup = m_tmp.filePath("b/QUPOBackup");
    // The home is shared by all tests of this class, so this setting outlasts the test.
    QVERIFY(TestPens::WriteFile(settings + "/dir.ini", backup.toUtf8() + "\n"));
    const QString pen = TestPens::MakePen(m_tmp.filePath("b/pen"));
    // With --no-backup the audio is not copied to the folder, yet the log is still written there,
    // and the folder comes from dir.ini instead of the command line.
    const CliRun run = Cli({"--kind", "3", "--start", "59510", "--no-backup", "--pen", pen, m_wav});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(pen + "MUSIC/001/59510.mp3"));
    QVERIFY(!QFileInfo::exists(backup + "/MUSIC"));
    // A music player row has no layer, so that field of the log stays empty between its commas.
    QVERIFY(TestPens::ReadFile(backup + "/QupoTransLog.csv").contains(",隨身聽,,59510,"));
}

void TestTransferCli::ripsTheDiscInTheDrive_data()
{
    QTest::addColumn<QStringList>("tracks");
    QTest::addColumn<QStringList>("log"); // title and number of each line
    // Numbers follow the order of the chosen tracks, not the track numbers: with both tracks,
    // track 5 gets 8; chosen alone, it gets the start number 7.
    QTest::newRow("every track") << QStringList{} << QStringList{"CD音軌 4,7", "CD音軌 5,8"};
    QTest::newRow("the second track") << QStringList{"--tracks", "5"} << QStringList{"CD音軌 5,7"};
}

// The CD page's transfer on a disc whose first track is 4.
void TestTransferCli::ripsTheDiscInTheDrive()
{
    QFETCH(QStringList, tracks);
    QFETCH(QStringList, log);
    const QString root = m_tmp.filePath(QStringLiteral("cd/") + QTest::currentDataTag());
    const QString pen = TestPens::MakePen(root + "/pen");
    const CliRun run = Cli(QStringList{"--kind", "1", "--layers", "A", "--start", "7", "--backup",
                                       root + "/backup", "--pen", pen, "--cd"} +
                           tracks);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList lines =
        QString::fromUtf8(TestPens::ReadFile(root + "/backup/QupoTransLog.csv"))
            .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), log.size());
    // Fields 1 and 4 of a log line are the title and the number. The number then leads to the MP3,
    // which ties the log to the audio that was really written.
    for (int i = 0; i < log.size(); ++i) {
        const QStringList fields = lines.at(i).split(',');
        QCOMPARE(fields.value(1) + ',' + fields.value(4), log.at(i));
        // Each number holds its own track: track 4 lasts one second, track 5 two.
        const QString mp3 = pen + "REC/A/A001/0000" + fields.value(4) + ".mp3";
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                "default=nw=1:nk=1", mp3});
        QVERIFY(probe.waitForFinished(30000));
        const double seconds = fields.value(1).endsWith('4') ? 1.0 : 2.0;
        // The tenth of a second allows for the padding an MP3 encoder adds, and is still far too
        // small to confuse one second with two. Output that is no number reads as 0 and fails.
        QVERIFY2(qAbs(probe.readAllStandardOutput().trimmed().toDouble() - seconds) < 0.1,
                 qPrintable(mp3));
    }
}

void TestTransferCli::penFileNames_data()
{
    // The expected names must be listed in sorted order, because the test sorts what it finds
    // before comparing.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("names");
    // Each layer group shares one number; the groups count up across folder bounds.
    QTest::newRow("single colour AB")
        << QStringList{"--kind", "1", "--layers", "AB", "--start", "119"} << 5
        << QStringList{"REC/A/A001/00119.mp3", "REC/A/A001/00120.mp3", "REC/A/A002/00121.mp3",
                       "REC/B/B001/00119.mp3", "REC/B/B001/00120.mp3"};
    // The four colour rows fit 125 numbers to a folder, counted from 070: 125 is the last in A070
    // and 126 opens A071.
    QTest::newRow("four colour AB")
        << QStringList{"--kind", "2", "--layers", "AB", "--start", "125"} << 4
        << QStringList{"REC/A/A070/4LA00125.mp3", "REC/A/A071/4LA00126.mp3",
                       "REC/B/B070/4LB00125.mp3", "REC/B/B071/4LB00126.mp3"};
    QTest::newRow("four colour ABCD")
        << QStringList{"--kind", "2", "--layers", "ABCD", "--start", "7"} << 5
        << QStringList{"REC/A/A070/4LA00007.mp3", "REC/A/A070/4LA00008.mp3",
                       "REC/B/B070/4LB00007.mp3", "REC/C/C070/4LC00007.mp3",
                       "REC/D/D070/4LD00007.mp3"};
    // Both layers are given, but the three files simply count up. 59510 is the last number in
    // folder 001.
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
    // The tag gives each row a pen of its own, so files from an earlier row cannot show up in this
    // one's list.
    const QString pen =
        TestPens::MakePen(m_tmp.filePath(QStringLiteral("d/%1/pen").arg(QTest::currentDataTag())));
    for (int i = 0; i < files; ++i)
        args << m_wav;
    const CliRun run = Cli(args + QStringList{"--no-backup", "--pen", pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QStringList written;
    for (const QString &top : {QStringLiteral("REC"), QStringLiteral("MUSIC")}) {
        QDirIterator it(pen + top, {"*.mp3"}, QDir::Files, QDirIterator::Subdirectories);
        // Cutting off the pen's path, which ends in a slash, leaves names relative to the pen, as
        // the rows list them.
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
    // This function runs once for all rows, so they share one pen. That works because each row
    // must leave it untouched.
    const QString pen = TestPens::MakePen(m_tmp.filePath("c/pen"));
    // Has the BOOK folder but not the file in it, so the folder alone is not enough to pass as a
    // pen.
    const QString notAPen = m_tmp.filePath("c/folder");
    QDir().mkpath(notAPen + "/BOOK");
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
    // No test makes an x.wav. The rows that use it still expect the message about the option, so a
    // bad option has to be reported even when the file is missing too.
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
    // MEMO/00000.memo holds the pen's firmware version: never a total-play list.
    for (const char *zero : {"0", "000", " 0"}) {
        QTest::addRow("total-play number '%s'", zero)
            << QStringList{"--kind", "1",  "--layers",    "A",     "--start", "5",
                           "--memo", zero, "--no-backup", "--pen", pen,       m_wav}
            << 1 << "請更正總播放號碼";
    }
    // A backup would land on the pen itself.
    QTest::newRow("backup folder on the pen")
        << QStringList{"--kind",  "1", "--layers", "A",
                       "--start", "5", "--backup", pen + "/QUPOBackup",
                       "--pen",   pen, m_wav}
        << 1 << "備份資料夾不可在點讀筆上，也不可包含點讀筆";
    QTest::newRow("pen folder missing")
        << QStringList{"--kind",  "1", "--layers", "A",
                       "--start", "5", "--pen",    m_tmp.filePath("nopen"),
                       "x.wav"}
        << 1 << m_tmp.filePath("nopen");
    QTest::newRow("folder without BOOK/OPEN.GMP")
        << QStringList{"--kind", "1", "--layers", "A", "--start", "5", "--pen", notAPen, m_wav} << 1
        << notAPen + " 不是點讀筆：找不到 BOOK/OPEN.GMP";
    // Counted up from a number in range, the last files fall past the kind's end.
    QTest::newRow("four colour counted past 10000")
        << QStringList{"--kind",      "2",     "--layers", "AB",  "--start", "10000",
                       "--no-backup", "--pen", pen,        m_wav, m_wav,     m_wav}
        << 1 << "音樂號碼 10001 超出四色貼紙的範圍 1 ~ 10000";
    // With one layer each file takes a number: 19999, 20000, then 20001, which is one too many.
    QTest::newRow("single colour counted past 20000")
        << QStringList{"--kind",      "1",     "--layers", "A",   "--start", "19999",
                       "--no-backup", "--pen", pen,        m_wav, m_wav,     m_wav}
        << 1 << "音樂號碼 20001 超出單色貼紙的範圍 1 ~ 20000";
    // Comparisons with nan are always false, so a test for "below -30 or above 30" alone would let
    // it through. 31 is the first whole number past the upper end.
    for (const char *gain : {"nan", "inf", "-inf", "31"}) {
        QTest::addRow("gain %s", gain)
            << QStringList{"--kind", "1",  "--layers",    "A",     "--start", "5",
                           "--gain", gain, "--no-backup", "--pen", pen,       m_wav}
            << 1 << "音量調整請輸入 -30 ~ 30 的數字";
    }
    // Status 2 with the usage text is for command lines that do not fit together. A well-formed
    // request that cannot be carried out ends with 1, as in the rows above.
    QTest::newRow("unknown layer string")
        << QStringList{"--kind", "1", "--layers", "BA", "--start", "5", "--pen", pen, "x.wav"} << 2
        << "usage";
    QTest::newRow("no files") << QStringList{"--kind", "1", "--start", "5", "--pen", pen} << 2
                              << "usage";
    QTest::newRow("files and the disc")
        << QStringList{"--kind", "1", "--layers", "A", "--start", "5", "--pen", pen, "--cd", m_wav}
        << 2 << "usage";
    QTest::newRow("tracks without the disc")
        << QStringList{"--kind", "1", "--layers", "A", "--start", "5",
                       "--pen",  pen, "--tracks", "4", m_wav}
        << 2 << "usage";
    // Track 4 is on the disc and 1 is not, so one wrong entry refuses the whole list. It also
    // shows that the entries are track numbers, not positions, as position 1 would exist.
    QTest::newRow("a track not on the disc")
        << QStringList{"--kind",      "1",     "--layers", "A",    "--start",  "5",
                       "--no-backup", "--pen", pen,        "--cd", "--tracks", "4,1"}
        << 1 << "光碟上沒有音軌 1";
}

void TestTransferCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun run = Cli(args);
    QCOMPARE(run.status, status);
    // The message is looked for within the error stream, because the diagnostic log ends up there
    // as well.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Refused before anything was written.
    const QString pen = m_tmp.filePath("c/pen");
    // As the pen is shared, a row that did write something would make the rows after it fail here
    // too. Look at the first failure.
    QVERIFY(!QFileInfo::exists(pen + "/REC"));
    QVERIFY(!QFileInfo::exists(pen + "/MUSIC"));
    QVERIFY(!QFileInfo::exists(pen + "/MEMO"));
}

void TestTransferCli::existingFilesNeedOverwrite_data()
{
    // The run writes numbers 5 and 6 and the list 3, so each of these paths stands in its way. The
    // WAV counts as well, although the transfer would write an MP3 beside it.
    QTest::addColumn<QString>("existing");
    QTest::newRow("a file on the pen") << "REC/A/A001/00006.mp3";
    QTest::newRow("a recording with the same number") << "REC/A/A001/00006.wav";
    QTest::newRow("the total-play list") << "MEMO/00003.memo";
}

void TestTransferCli::existingFilesNeedOverwrite()
{
    QFETCH(QString, existing);
    const QString pen =
        TestPens::MakePen(m_tmp.filePath(QStringLiteral("e/%1/pen").arg(QTest::currentDataTag())));
    QVERIFY(TestPens::WriteFile(pen + existing, "old"));
    const QStringList args{"--kind", "1",           "--layers", "A", "--start", "5",  "--memo",
                           "3",      "--no-backup", "--pen",    pen, m_wav,     m_wav};
    const CliRun refused = Cli(args);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(pen + existing), qPrintable(refused.err));
    QVERIFY2(refused.err.contains("--overwrite"), qPrintable(refused.err));
    QCOMPARE(TestPens::ReadFile(pen + existing), QByteArray("old"));
    // Number 5 was free and comes first. Its absence shows that all targets are checked before the
    // first one is written.
    QVERIFY(!QFileInfo::exists(pen + "REC/A/A001/00005.mp3"));

    const CliRun replaced = Cli(QStringList{"--overwrite"} + args);
    QVERIFY2(replaced.status == 0, qPrintable(replaced.err));
    QVERIFY(QFileInfo::exists(pen + "REC/A/A001/00005.mp3"));
    QCOMPARE(TestPens::ReadFile(pen + "MEMO/00003.memo").size(), 512);
    // Only the MP3 is compared for new content; for the WAV the test makes no claim about what
    // happens to it after --overwrite.
    if (existing.endsWith(".mp3"))
        QVERIFY(TestPens::ReadFile(pen + existing) != "old");
}

void TestTransferCli::signalStopsCleanly_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTransferCli::signalStopsCleanly()
{
    QFETCH(int, signalNumber);
    const QString dir = m_tmp.filePath(QStringLiteral("s/%1").arg(QTest::currentDataTag()));
    const QString pen = TestPens::MakePen(dir + "/pen");
    // A temporary folder for this run alone, so that whatever is found in it later can only come
    // from this run.
    const QString work = dir + "/tmp";
    QVERIFY(QDir().mkpath(work));
    // A loudness tool that tells its process id and then takes its time.
    const QString slow = dir + "/slowgain";
    const QString pidFile = dir + "/gain.pid";
    // exec puts sleep in the shell's place under the same process id, so the id in the file is
    // that of the process to be stopped. A minute is long enough for the signal to arrive during
    // the loudness step.
    QVERIFY(TestPens::WriteFile(slow, "#!/bin/sh\necho $$ > \"" + pidFile.toUtf8() +
                                          "\"\nexec sleep 60\n"));
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess cli;
    QProcessEnvironment env = Environment();
    env.insert("TMPDIR", work);
    env.insert("QUPO_MP3GAIN", slow);
    cli.setProcessEnvironment(env);
    cli.start(CliProgram(), {"transfer", "--kind", "1", "--layers", "A", "--start", "5", "--memo",
                             "7", "--no-backup", "--pen", pen, m_wav, m_wav});
    QVERIFY(cli.waitForStarted());
    // Waiting for the newline makes sure the id is complete before it is used.
    QTRY_VERIFY_WITH_TIMEOUT(TestPens::ReadFile(pidFile).endsWith('\n'), 60000);
    const pid_t gain = pid_t(TestPens::ReadFile(pidFile).trimmed().toLongLong());
    QVERIFY(gain > 0);
    // Proves that a working folder existed before the signal. Without this, the check for an empty
    // folder at the end could pass for the wrong reason.
    QCOMPARE(QDir(work).entryList({"qupo-*"}, QDir::Dirs).size(), 1);

    // The signal goes to the transfer alone, not to its process group, so the tool can end early
    // only if the transfer stops it.
    QCOMPARE(::kill(pid_t(cli.processId()), signalNumber), 0);
    QVERIFY(cli.waitForFinished(60000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // A signal left to its default action would end the process as a crash. A normal exit shows
    // that it was handled.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(err.contains("已中斷"), qPrintable(err));
    // The tool was killed and waited for, the working folder with its staged
    // audio is gone, and nothing reached the pen.
    QVERIFY(::kill(gain, 0) != 0 && errno == ESRCH);
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFileInfo::exists(pen + "REC"));
    QVERIFY(!QFileInfo::exists(pen + "MEMO/00007.memo"));
}

void TestTransferCli::fullPenIsNamed()
{
    // A small volume of its own in a private mount namespace plays the full pen.
    if (QProcess::execute("unshare", {"-rm", "true"}) != 0)
        QSKIP("no private mount namespace here (unshare -rm)");
    const QString dir = m_tmp.filePath("f");
    const QString pen = dir + "/pen";
    QVERIFY(QDir().mkpath(pen));
    // Twenty seconds, because the finished MP3 has to be larger than the 128k volume.
    const QString longWav = dir + "/long.wav";
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "sine=frequency=330:duration=20", longWav}),
             0);
    // The mount covers the folder, so the pen's marker file is made inside the script, after
    // mounting. The volume vanishes with the namespace, so its contents must be listed here too;
    // ls -A also shows hidden files. The status is saved at once, before echo replaces it, and 99
    // marks a failed mount.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=128k qupotest \"$1\" || exit 99\n"
        "mkdir -p \"$1/BOOK\" && : > \"$1/BOOK/OPEN.GMP\"\n"
        "\"$2\" transfer --kind 1 --layers A --start 5 --no-backup --pen \"$1\" \"$3\"\n"
        "status=$?\n"
        "echo \"LEFT:$(ls -A \"$1/REC/A/A001\" | tr '\\n' ' '):LEFT\" >&2\n"
        "exit $status\n");
    QProcess process;
    process.setProcessEnvironment(Environment());
    // The "sh" after the script fills $0, so the pen, the program and the WAV arrive as $1, $2 and
    // $3.
    process.start("unshare", {"-rm", "sh", "-c", script, "sh", pen, CliProgram(), longWav});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() != 99, qPrintable(err));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(
                 QStringLiteral("點讀筆 %1/ 的空間已滿，無法寫入 REC/A/A001/00005.mp3").arg(pen)),
             qPrintable(err));
    // Neither a partial file nor a temporary one is left on the pen.
    QVERIFY2(err.contains("LEFT::LEFT"), qPrintable(err));
}

void TestTransferCli::fileAppearingDuringTheJobIsKept_data()
{
    QTest::addColumn<QString>("appearing");
    QTest::newRow("a row's file") << "REC/A/A001/00005.mp3";
    QTest::newRow("the total-play list") << "MEMO/00003.memo";
}

void TestTransferCli::fileAppearingDuringTheJobIsKept()
{
    QFETCH(QString, appearing);
    const QString dir = m_tmp.filePath(QStringLiteral("appear/%1").arg(QTest::currentDataTag()));
    const QString pen = TestPens::MakePen(dir + "/pen");
    HeldTransfer job(dir);
    // Nothing is there when the job looks: no question, and no --overwrite.
    QVERIFY(job.start(Environment(), {"--kind", "1", "--layers", "A", "--start", "5", "--memo", "3",
                                      "--no-backup", "--pen", pen, m_wav}));
    // Another writer makes the same file while the job encodes.
    QVERIFY(!QFileInfo::exists(pen + appearing));
    QVERIFY(TestPens::WriteFile(pen + appearing, "the other writer's"));
    // True only says that the run ended. Whether it succeeded is for the exit code, which has to
    // be 1 here.
    QVERIFY(job.release());
    const QString err = job.err();
    QCOMPARE(job.exitCode(), 1);
    QVERIFY2(err.contains(pen + appearing), qPrintable(err));
    QCOMPARE(TestPens::ReadFile(pen + appearing), QByteArray("the other writer's"));
    // Its folder holds that file alone: no temporary is left beside it.
    const QString folder = QFileInfo(pen + appearing).path();
    // Hidden and System widen the listing to dot files and special files, so a temporary under an
    // inconspicuous name is found too.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QFileInfo(appearing).fileName()});
}

void TestTransferCli::secondJobOnOnePenIsRefused_data()
{
    QTest::addColumn<bool>("crashes"); // the first job ends killed, else it finishes
    QTest::newRow("the first job finishes") << false;
    QTest::newRow("the first job is killed") << true;
}

void TestTransferCli::secondJobOnOnePenIsRefused()
{
    QFETCH(bool, crashes);
    const QString dir = m_tmp.filePath(QStringLiteral("busy/%1").arg(QTest::currentDataTag()));
    const QString pen = TestPens::MakePen(dir + "/pen");
    HeldTransfer first(dir);
    QVERIFY(first.start(Environment(), {"--kind", "1", "--layers", "A", "--start", "5",
                                        "--no-backup", "--pen", pen, m_wav}));
    // Number 7 does not clash with the first job's 5, so a refusal can only come from the pen
    // being in use. This run has the real loudness tool and is not held.
    const QStringList second{"--kind", "1",           "--layers", "A", "--start",
                             "7",      "--no-backup", "--pen",    pen, m_wav};
    const CliRun refused = Cli(second);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(pen) && refused.err.contains("正由另一個工作使用中"),
             qPrintable(refused.err));
    QVERIFY(!QFileInfo::exists(pen + "REC/A/A001/00007.mp3"));

    if (crashes) {
        // The killed job cannot release the pen itself, so the run below also checks that no mark
        // of it keeps the pen blocked.
        QVERIFY(first.kill());
    } else {
        QVERIFY(first.release());
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(QFileInfo::exists(pen + "REC/A/A001/00005.mp3"));
    }
    // The pen is free again once the first job has ended, however it ended.
    const CliRun after = Cli(second);
    QVERIFY2(after.status == 0, qPrintable(after.err));
    QVERIFY(QFileInfo::exists(pen + "REC/A/A001/00007.mp3"));
}

void TestTransferCli::fullWorkingFolderIsNamed_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("size"); // of the working folder's volume
    // The WAV is only linked into the staging folder; the encoder's MP3 finds no room.
    QTest::newRow("encoder") << "long.wav"
                             << "64k";
    // The MP3 (as a pen wants it, 190 KB) is copied in; the loudness tool's copy finds no room.
    QTest::newRow("loudness tool") << "long.mp3"
                                   << "300k";
}

void TestTransferCli::fullWorkingFolderIsNamed()
{
    QFETCH(QString, source);
    QFETCH(QString, size);
    if (QProcess::execute("unshare", {"-rm", "true"}) != 0)
        QSKIP("no private mount namespace here (unshare -rm)");
    // The source's name keeps the two rows in separate folders.
    const QString dir = m_tmp.filePath("w-" + source);
    const QString pen = TestPens::MakePen(dir + "/pen");
    const QString work = dir + "/tmp";
    QVERIFY(QDir().mkpath(work));
    const QString audio = dir + "/" + source;
    QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"),
                               {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "sine=frequency=330:duration=8", "-b:a", "192k", audio}),
             0);
    // The working folder lies on a small volume of its own, in a private mount namespace.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=\"$1\" qupotest \"$2\" || exit 99\n"
                       "shift 2\n"
                       "exec \"$@\"\n");
    QProcessEnvironment env = Environment();
    // TMPDIR names the mount point, so only the working folder is short of room. The pen lies
    // outside the small volume and can be checked from here afterwards.
    env.insert("TMPDIR", work);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start("unshare",
                  {"-rm",        "sh",       "-c",     script,        "sh",       size, work,
                   CliProgram(), "transfer", "--kind", "1",           "--layers", "A",  "--start",
                   "7",          "--gain",   "10",     "--no-backup", "--pen",    pen,  audio});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() != 99, qPrintable(err));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("工作資料夾的空間已滿，無法處理：")), qPrintable(err));
    QVERIFY(!QFileInfo::exists(pen + "REC"));
}

// A good file, then two the decoder cannot read: both are named, nothing is written.
void TestTransferCli::unreadableSourcesWriteNothing()
{
    const QString pen = TestPens::MakePen(m_tmp.filePath("u/pen"));
    const QString backup = m_tmp.filePath("u/backup");
    const QString vorbis = m_tmp.filePath("u/vorbis.wav");
    const QString text = m_tmp.filePath("u/notes.mp3");
    QVERIFY(WriteUnreadableWav(vorbis));
    QVERIFY(TestPens::WriteFile(text, "not a sound\n"));
    // Good and bad files alternate, so the check has to go on past the first bad one to name the
    // second.
    const CliRun run = Cli({"--kind", "1", "--layers", "A", "--start", "5", "--memo", "3",
                            "--backup", backup, "--pen", pen, m_wav, vorbis, m_wav, text});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(vorbis) && run.err.contains(text), qPrintable(run.err));
    // Not even a first progress line appears: the sources are tried before the job starts on its
    // rows.
    QCOMPARE(run.out, QString());
    // The marker file is what MakePen put there, so the pen is exactly as it was before the run.
    QCOMPARE(TestPens::FilesBelow(pen), QStringList{"BOOK/OPEN.GMP"});
    QVERIFY(!QFileInfo::exists(backup + "/REC"));
}

// A main function with a core application and no GUI, so the tests run without a display. The moc
// file after it is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestTransferCli)
#include "TestTransferCli.moc"
