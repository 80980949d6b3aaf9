/*
 * Starts the demo script once, collects the settings it prints and runs the command-line program
 * with them, so that whole jobs go through a local server, a simulated pen and disc images.
 * initTestCase() builds the environment and cleanupTestCase() stops the demo by closing its input.
 * In between, the tests share one temporary folder with its pen, backup and database, and files
 * written by one test stay there for the next. They check a job by its exit status and output, and
 * then by the files on the pen and in the backup.
 */
#include "support/CliRunner.h"
#include "support/TestPens.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

namespace {

// Reads the 16-bit number at a word index, not a byte offset: index 3 is bytes 6 and 7. There is
// no bounds check, so callers compare the size of the data first.
quint16 Word(const QByteArray &data, int index)
{
    return qFromLittleEndian<quint16>(data.constData() + 2 * index);
}

// "export NAME='VALUE'" as the demo prints it; nothing for other lines.
std::optional<QPair<QString, QString>> ExportLine(const QString &line)
{
    static const QString prefix = QStringLiteral("export ");
    // The first equals sign ends the name, so a value may contain more of them.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!line.startsWith(prefix) || eq < 0)
        return std::nullopt;
    QString value = line.mid(eq + 1);
    // The length test keeps a single quote character from passing as both the opening and the
    // closing quote.
    if (value.size() < 2 || !value.startsWith(QLatin1Char('\'')) ||
        !value.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    // A shell cannot escape a quote inside single quotes, so it closes them, adds an escaped quote
    // and opens them again. Once the outer quotes are off, that four-character sequence turns back
    // into one quote.
    value = value.mid(1, value.size() - 2).replace(QStringLiteral("'\\''"), QStringLiteral("'"));
    return QPair{line.mid(prefix.size(), eq - prefix.size()), value};
}

// A file's bytes; a missing or unreadable file reads as its own name, so that two
// missing files never compare equal.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "no file " + path.toUtf8();
    return file.readAll();
}

} // namespace

// The demo prepared by scripts/demo without its window, and qupo-cli driven with
// the settings it prints: every job runs against the demo server, drive and pen.
class TestDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the other tests and cleanupTestCase() once after them. If it
    // fails, no test function runs.
    void initTestCase();
    void cleanupTestCase();
    void pensAndFirmware();
    void updateDatabaseAndVersions();
    void findDisc_data();
    void findDisc();
    void paging_data();
    void paging();
    void transferWithTotalPlayList();
    void magazineCard();
    void textbooks();
    void backupThenRestore();
    void historyLogs();

private:
    // With `drive`, that disc image is in the drive instead of the demo's.
    CliRun cli(const QStringList &args, const QString &drive = {}) const;
    QString demo(const QString &relative) const { return m_folder.filePath(relative); }
    // The label database from the demo server, as the paging jobs need it.
    bool installDatabase() const;
    // Seconds of audio in an MP3, by ffprobe; negative when unreadable.
    static double Duration(const QString &path);

    // Declared before m_demo and therefore destroyed after it: the process has ended by the time
    // its folder is deleted.
    QTemporaryDir m_folder;
    QProcess m_demo;
    // The settings go to the child processes through this object; the environment of the test
    // itself stays as it was.
    QProcessEnvironment m_env;
    // This path and m_backup end with a slash, so file paths are made by simply appending to them.
    QString m_pen;
    QString m_backup;
};

void TestDemo::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The script wants the folder above the binaries: /build/bin gives /build.
    const QString build = QFileInfo(qEnvironmentVariable("QUPO_BIN_DIR")).path();
    // Standard output is parsed line by line, so errors are kept apart from it and serve as the
    // failure message below.
    m_demo.setProcessChannelMode(QProcess::SeparateChannels);
    m_demo.start(
        QStringLiteral(QUPO_SOURCE_DIR "/scripts/demo"),
        {build, QStringLiteral("--no-window"), QStringLiteral("--folder"), m_folder.path()});
    QVERIFY2(m_demo.waitForStarted(10000), qPrintable(m_demo.errorString()));

    // The environment is complete once the demo says its server is running.
    m_env = QProcessEnvironment::systemEnvironment();
    bool running = false;
    QStringList names;
    // The loop ends at the server line, when the script exits, or after 120 s without output. That
    // limit applies to each wait, not to the whole start.
    while (!running && m_demo.state() == QProcess::Running) {
        // Lines already buffered are taken before waiting, as waiting for new data could block
        // while they sit there. If only part of a line arrives, the inner loop reads nothing and
        // the next round waits for the rest.
        if (!m_demo.canReadLine() && !m_demo.waitForReadyRead(120000))
            break;
        while (m_demo.canReadLine()) {
            const QString line = QString::fromUtf8(m_demo.readLine()).trimmed();
            if (const auto setting = ExportLine(line)) {
                m_env.insert(setting->first, setting->second);
                names << setting->first;
            } else if (line == QLatin1String("unset TMP TEMP")) {
                // Of the usual variables for the temporary folder, this leaves TMPDIR, which the
                // demo sets itself.
                m_env.remove(QStringLiteral("TMP"));
                m_env.remove(QStringLiteral("TEMP"));
            }
            running = running || line.startsWith(QLatin1String("Demo server running at"));
        }
    }
    QVERIFY2(running, m_demo.readAllStandardError().constData());
    // The names are checked against those the demo printed, not against m_env, which began as a
    // copy of the system environment and could hold an inherited value.
    for (const char *name : {"QUPO_SERVER", "QUPO_CA_FILE", "QUPO_LAB_PASSWORD", "QUPO_MOUNT_TABLE",
                             "QUPO_SIMULATED_PEN", "QUPO_CD_DRIVE", "XDG_DATA_HOME", "TMPDIR"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    // A loopback address makes sure that the jobs do not reach a real server.
    QVERIFY(m_env.value(QStringLiteral("QUPO_SERVER")).startsWith("https://127.0.0.1:"));
    m_pen = demo(QStringLiteral("pen/"));
    m_backup = demo(QStringLiteral("QUPOBackup/"));
    QCOMPARE(m_env.value(QStringLiteral("QUPO_SIMULATED_PEN")) + u'/', m_pen);
}

void TestDemo::cleanupTestCase()
{
    if (m_demo.state() == QProcess::NotRunning)
        return;
    // The end of its input stops the demo, and its server with it.
    m_demo.closeWriteChannel();
    QVERIFY(m_demo.waitForFinished(20000));
    QCOMPARE(m_demo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_demo.exitCode(), 0);
    // With the demo stopped, the same program and settings must fail. This shows that its server
    // has ended too and that nothing else was answering.
    const CliRun after = cli({QStringLiteral("versions")});
    QCOMPARE(after.status, 1);
    QVERIFY2(after.err.contains(QStringLiteral("no version manifest")), qPrintable(after.err));
}

CliRun TestDemo::cli(const QStringList &args, const QString &drive) const
{
    // The drive is changed in a copy, so the next call without one gets the demo's own disc again.
    QProcessEnvironment env = m_env;
    if (!drive.isEmpty())
        env.insert(QStringLiteral("QUPO_CD_DRIVE"), drive);
    return RunCli(args, env);
}

// Tests that need the database call this themselves and so also work when run alone. The warning
// carries the program's error text, which QVERIFY on a bool would not show.
bool TestDemo::installDatabase() const
{
    const CliRun run = cli({QStringLiteral("update-db")});
    if (run.status != 0)
        qWarning("update-db: %s", qPrintable(run.err));
    return run.status == 0 && QFileInfo(demo(QStringLiteral("data/QUPO/lab.bin"))).isFile();
}

double TestDemo::Duration(const QString &path)
{
    QProcess probe;
    // These options make ffprobe print the bare number of seconds, without a key or section lines.
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1:nokey=1"), path});
    // A failure becomes -1, which no expected length comes near: against 4 s the difference is 5,
    // well over the 0.5 allowed.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

void TestDemo::pensAndFirmware()
{
    // The pen is both in the demo's mount table and simulated on USB: found once.
    const CliRun pens = cli({QStringLiteral("pens")});
    QCOMPARE(pens.status, 0);
    // The whole output is compared, so a second line for the same pen would fail here.
    QCOMPARE(pens.out, m_pen + QStringLiteral("\t231001001\n"));
    const CliRun firmware = cli({QStringLiteral("firmware"), m_pen});
    QCOMPARE(firmware.out, QStringLiteral("231001001\n"));
}

void TestDemo::updateDatabaseAndVersions()
{
    const CliRun versions = cli({QStringLiteral("versions")});
    QCOMPARE(versions.status, 0);
    const QString server = m_env.value(QStringLiteral("QUPO_SERVER"));
    const QStringList lines = versions.out.split(u'\n', Qt::SkipEmptyParts);
    // value() gives an empty string for a missing line, so short output fails the comparison
    // instead of reading past the end.
    QCOMPARE(lines.value(0), QStringLiteral("LatestDBVer=3"));
    // Newer than the simulated pen's, so the window offers the update.
    QCOMPARE(lines.value(1), QStringLiteral("LatestFwVer=240301002"));
    QCOMPARE(lines.value(2), "LatestFwUrl=" + server + "/QUPO/firmware/FWUPDATE.bin");
    QVERIFY(QFileInfo(demo(QStringLiteral("server/QUPO/firmware/FWUPDATE.bin"))).size() > 0);

    const CliRun update = cli({QStringLiteral("update-db")});
    QCOMPARE(update.status, 0);
    QCOMPARE(update.out, QStringLiteral("8\n"));
    // The installed version must equal the LatestDBVer announced above.
    QCOMPARE(TestPens::ReadFile(demo(QStringLiteral("data/QUPO/ver.txt"))).trimmed(),
             QByteArray("3"));
    QCOMPARE(Contents(demo(QStringLiteral("data/QUPO/lab.bin"))),
             Contents(demo(QStringLiteral("server/QUPO/lab.bin"))));
}

void TestDemo::findDisc_data()
{
    QTest::addColumn<int>("disc");
    // ISBN, title, disc number and difference, separated by tabs. The A book has no disc number,
    // hence the two tabs in a row in its line.
    QTest::addColumn<QString>("out");
    QTest::newRow("disc 1 of the C set") << 1 << "9789860002011\t動物世界 1\t1\t0\n";
    QTest::newRow("disc 2 of the C set") << 2 << "9789860002028\t動物世界 2\t2\t0\n";
    QTest::newRow("disc of the A book") << 3 << "9789860001014\t小小探險家\t\t0\n";
}

void TestDemo::findDisc()
{
    QFETCH(int, disc);
    QFETCH(QString, out);
    QVERIFY(installDatabase());
    const CliRun run =
        cli({QStringLiteral("find-disc")}, demo(QStringLiteral("cd/disc%1/disc.cue").arg(disc)));
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, out);
}

void TestDemo::paging_data()
{
    QTest::addColumn<QStringList>("args");
    // One line per book with its number, code and code range, then a line starting with P for each
    // book written.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QList<int>>("seconds");    // of each book's MP3
    QTest::addColumn<QList<int>>("firstCodes"); // word 3 of each label file
    QTest::addColumn<bool>("stickers");         // word 2 marks a sticker book

    // The %1 is still open here; the rows below fill in the disc number.
    const QString discs = demo(QStringLiteral("cd/disc%1/disc.cue"));
    QTest::newRow("A, printed codes, wrong disc first")
        << QStringList{"--isbn", "9789860001014", "--start", "10", "--next-drive", discs.arg(3)}
        << "10\tSB0010\t500~507\nP\tSB0010\n"
        << QStringList{"SB0010"} << QList<int>{23} << QList<int>{500} << false;
    // The second book goes on where the first ends: 401~412 is followed by 413, just as start
    // number 20 gives SB0020 and SB0021. The first disc is the one in the demo's drive, and disc 2
    // comes next.
    QTest::newRow("C, set on two discs")
        << QStringList{"--isbn", "9789860002905", "--books", "all",          "--start",
                       "20",     "--single",      "401",     "--next-drive", discs.arg(2)}
        << "20\tSB0020\t401~412\n21\tSB0021\t413~422\nP\tSB0020\nP\tSB0021\n"
        << QStringList{"SB0020", "SB0021"} << QList<int>{19, 16} << QList<int>{401, 413} << true;
    // The output shows the range in the user's numbers, 10~12, while the label file holds 4 * 10 +
    // 19997 = 20037 for the first of them. In the other rows the two are equal.
    QTest::newRow("E, picked label and audio")
        << QStringList{"--isbn",  "9789860003011",
                       "--start", "30",
                       "--four",  "10",
                       "--lab",   "1=" + demo("files/E/BookE.Lab"),
                       "--file",  "1=" + demo("files/E/BookE.mp3")}
        << "30\tSB0030\t10~12\nP\tSB0030\n"
        << QStringList{"SB0030"} << QList<int>{4} << QList<int>{4 * 10 + 19997} << true;
    QTest::newRow("F, picked audio")
        << QStringList{"--isbn",   "9789860004018", "--start", "40",
                       "--single", "301",           "--file",  "1=" + demo("files/F/StoryF.m4a")}
        << "40\tSB0040\t301~306\nP\tSB0040\n"
        << QStringList{"SB0040"} << QList<int>{4} << QList<int>{301} << true;
    QTest::newRow("G, downloaded archive")
        << QStringList{"--isbn", "9789860005015", "--start", "50", "--single", "101"}
        << "50\tSB0050\t101~105\nP\tSB0050\n"
        << QStringList{"SB0050"} << QList<int>{9} << QList<int>{101} << true;
    QTest::newRow("H, downloads and a local folder")
        << QStringList{"--isbn", "9789860006906", "--books", "all",      "--start",
                       "60",     "--single",      "201",     "--folder", demo("files/H")}
        << "60\tSB0060\t201~204\n61\tSB0061\t205~208\nP\tSB0060\nP\tSB0061\n"
        << QStringList{"SB0060", "SB0061"} << QList<int>{6, 6} << QList<int>{201, 205} << true;
}

void TestDemo::paging()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QFETCH(QStringList, codes);
    QFETCH(QList<int>, seconds);
    QFETCH(QList<int>, firstCodes);
    QFETCH(bool, stickers);

    QVERIFY(installDatabase());
    const CliRun run =
        cli(QStringList{"paging"} + args + QStringList{"--pen", m_pen, "--backup", m_backup});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The pairing's rows and the books written; progress lines aside.
    QStringList results = run.out.split(u'\n');
    // Result rows contain tabs and progress lines do not. This also drops the empty string after
    // the final newline, which is why one is added back for the comparison.
    results.removeIf([](const QString &line) { return !line.contains(u'\t'); });
    QCOMPARE(results.join(u'\n') + u'\n', out);
    for (int i = 0; i < codes.size(); ++i) {
        const QString mark = m_pen + QStringLiteral("MARK/") + codes.at(i);
        // Half a second of tolerance, since encoding to MP3 does not keep the length exactly.
        QVERIFY2(qAbs(Duration(mark + ".mp3") - seconds.at(i)) < 0.5, qPrintable(codes.at(i)));
        const QByteArray label = TestPens::ReadFile(mark + ".lab");
        // The size is settled before Word() reads from the data.
        QCOMPARE(label.size(), 32);
        QCOMPARE(Word(label, 3), firstCodes.at(i));
        QCOMPARE(Word(label, 2), stickers ? 3000 : 0);
        // Auto backup mirrors the pen.
        QCOMPARE(TestPens::ReadFile(m_backup + "MARK/" + codes.at(i) + ".lab"), label);
    }
}

void TestDemo::transferWithTotalPlayList()
{
    const QDir files(demo(QStringLiteral("files")));
    QStringList sources;
    // Taking files alone leaves out the subfolders that the paging rows use, and sorting by name
    // fixes the order of the recordings.
    for (const QString &name : files.entryList(QDir::Files, QDir::Name))
        sources << files.filePath(name);
    QCOMPARE(sources.size(), 4); // one each of MP3, WAV, M4A and AAC
    const CliRun run = cli(QStringList{"transfer", "--kind", "1", "--layers", "A", "--start", "101",
                                       "--memo", "7", "--pen", m_pen} +
                           sources);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    for (int number = 101; number <= 104; ++number) {
        // Numbers are padded to five digits: 101 becomes REC/A/A001/00101.mp3.
        const QString name = QStringLiteral("REC/A/A001/%1.mp3").arg(number, 5, 10, QChar(u'0'));
        QVERIFY2(qAbs(Duration(m_pen + name) - 4) < 0.5, qPrintable(name));
        // dir.ini of the demo keeps auto backup on.
        QCOMPARE(Contents(m_backup + name), Contents(m_pen + name));
    }
    const QByteArray memo = TestPens::ReadFile(m_pen + QStringLiteral("MEMO/00007.memo"));
    QCOMPARE(memo.size(), 512);
    // Words 0 to 3 list the four recordings, 101 to 104, in order, and 63000 stands in the word
    // right after the last one.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Word(memo, i), 101 + i);
    QCOMPARE(Word(memo, 4), 63000);
}

void TestDemo::magazineCard()
{
    const CliRun run = cli({"card", "2", "101", "104", "--pen", m_pen});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Card 2 uses slots 17 to 32.
    const QByteArray slot = TestPens::ReadFile(m_pen + QStringLiteral("MAGC/00018.magc"));
    QCOMPARE(slot.size(), 512);
    QCOMPARE(Word(slot, 0), 102);
    QCOMPARE(Word(slot, 1), 63000);
}

void TestDemo::textbooks()
{
    const CliRun list = cli({QStringLiteral("textbooks")});
    QCOMPARE(list.status, 0);
    QCOMPARE(list.out, QStringLiteral("1\t國小英語 第一冊\n2\t國小數學 第二冊\n"));
    // The numbers are those of the list above, given in reverse order; both books must arrive.
    const CliRun install = cli({"textbooks", "--install", "2,1", "--pen", m_pen});
    QVERIFY2(install.status == 0, qPrintable(install.err));
    for (const char *name : {"EN1_Unit1.mp3", "MA2_Part1.mp3", "MA2_Part2.mp3"}) {
        const QByteArray served =
            TestPens::ReadFile(demo(QStringLiteral("server/QUPO/textbooks/") + name));
        // An empty served file would make the comparison below worthless, so it is ruled out
        // first.
        QVERIFY(!served.isEmpty());
        QCOMPARE(Contents(m_pen + "BOOK/" + name), served);
    }
}

void TestDemo::backupThenRestore()
{
    const QString recording = QStringLiteral("REC/A/A001/00001.wav");
    QVERIFY(QFileInfo(m_pen + recording).size() > 0);
    const QByteArray original = Contents(m_pen + recording);
    // A book's audio as paging leaves it, so that every kind of folder is copied.
    const QString book = QStringLiteral("MARK/SB0090.mp3");
    // The test writes its own book file and so does not depend on the paging tests having run.
    QVERIFY(TestPens::WriteFile(m_pen + book, "book audio"));
    // The backup folder of the demo's dir.ini.
    const CliRun backup = cli({QStringLiteral("backup"), m_pen, QStringLiteral("--all")});
    QVERIFY2(backup.status == 0, qPrintable(backup.err));
    QVERIFY2(backup.out.endsWith(QStringLiteral("\tfailed 0\n")), qPrintable(backup.out));
    QCOMPARE(Contents(m_backup + recording), original);
    QCOMPARE(Contents(m_backup + book), QByteArray("book audio"));

    // Removing the recording first means that the comparison at the end can pass only if the
    // restore brought it back.
    QVERIFY(QFile::remove(m_pen + recording));
    const CliRun restore = cli({QStringLiteral("restore"), m_pen});
    QVERIFY2(restore.status == 0, qPrintable(restore.err));
    QVERIFY2(restore.out.contains(recording), qPrintable(restore.out));
    QCOMPARE(Contents(m_pen + recording), original);
}

void TestDemo::historyLogs()
{
    // A transfer of two files adds a line for each, newest first.
    const CliRun before = cli({"log", "trans"});
    QCOMPARE(before.status, 0);
    const QStringList files{demo(QStringLiteral("files/兒歌 小星星.mp3")),
                            demo(QStringLiteral("files/英語對話.m4a"))};
    const CliRun transfer = cli(
        QStringList{"transfer", "--kind", "1", "--layers", "A", "--start", "201", "--pen", m_pen} +
        files);
    QVERIFY2(transfer.status == 0, qPrintable(transfer.err));
    const CliRun after = cli({"log", "trans"});
    QCOMPARE(after.status, 0);
    // With the newest lines first, the old log must be the unchanged end of the new one. Cutting
    // off that many characters leaves just the added lines, also when the log was empty before.
    QVERIFY2(after.out.endsWith(before.out), qPrintable(after.out));
    const QStringList added = after.out.chopped(before.out.size()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(added.size(), files.size());
    for (const QString &file : files) {
        const QString title = QFileInfo(file).completeBaseName();
        QVERIFY2(added.join(u'\n').contains(title), qPrintable(added.join(u'\n')));
    }

    // A book written by paging is found in the paging log by its code.
    QVERIFY(installDatabase());
    // Start number 70 is used by no other test here, so SB0070 can come from this run alone.
    const CliRun paging =
        cli({"paging", "--isbn", "9789860004018", "--start", "70", "--single", "301", "--file",
             "1=" + demo("files/F/StoryF.m4a"), "--pen", m_pen, "--backup", m_backup});
    QVERIFY2(paging.status == 0, qPrintable(paging.err));
    const CliRun found = cli({"log", "page", "--find", "SB0070"});
    QCOMPARE(found.status, 0);
    // The code is the fifth field of the first line found.
    QCOMPARE(found.out.split(u'\t').value(4), QStringLiteral("SB0070"));
}

QTEST_GUILESS_MAIN(TestDemo)
#include "TestDemo.moc"
