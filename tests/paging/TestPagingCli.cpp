/*
 * Runs the command-line program as a child process and checks its exit status, output, error text
 * and the files it leaves. One catalogue archive on a local HTTPS server and four disc images are
 * made before the tests and shared by them; pens are plain folders, named per test so that results
 * do not mix. A run gets its settings through environment variables that keep home, data and
 * temporary folders below one temporary directory. That data folder is shared too, so a label
 * database fetched by one run is there for the next.
 */
#include "online/UpdateServer.h"
#include "support/CdImage.h"
#include "support/CliRunner.h"
#include "support/TestPens.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

namespace {

// Builds a 16-byte label: zero at bytes 4 and 5, the first code at 6 and 7, the number of codes at
// 8 and 9, little-endian. Label(120, 16) stores 78 00 10 00 from byte 6. The rest is a filler, so
// that comparing whole files also shows a change to a byte that pairing has no business with.
QByteArray Label(int first, int count)
{
    QByteArray data(16, '\x5A');
    qToLittleEndian<quint16>(0, data.data() + 4);
    qToLittleEndian<quint16>(quint16(first), data.data() + 6);
    qToLittleEndian<quint16>(quint16(count), data.data() + 8);
    return data;
}

// The fields end with disc number, tracks to use, track count and the seconds of the first, second
// and last track. The three listening books share a barcode and differ by disc: 101 ends with 19
// s, 102 with 15 s, and 103 has the lengths of 102 but four tracks. The set members and the
// printed-code book have two tracks of 60 s, so their second track is also the last. Changing a
// length here means changing the disc images too.
const QStringList Catalogue{
    QStringLiteral("101,聽力一,,@9789860000100,,C,N,1,1~3,3,4,9,19"),
    QStringLiteral("102,聽力二,,@9789860000100,,C,N,2,1~3,3,4,9,15"),
    QStringLiteral("103,聽力三,,@9789860000100,,A,N,,1~4,4,4,9,15"),
    QStringLiteral("0201,第一冊,英文套書,@9789860000201,@9789860000900,C,N,1,1~2,2,60,60,60"),
    QStringLiteral("0202,第二冊,英文套書,@9789860000202,@9789860000900,C,N,2,1~2,2,60,60,60"),
    QStringLiteral("0203,第三冊,英文套書,@9789860000203,@9789860000900,C,N,3,1~2,2,60,60,60"),
    QStringLiteral("0301,印刷書,,@9789860000301,,A,Y,,1~2,2,60,60,60"),
};

} // namespace

// qupo-cli find-isbn and paging --pair-only against the local update server, a
// disc image as the drive and pen folders.
class TestPagingCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void findIsbn_data();
    void findIsbn();
    void findDisc_data();
    void findDisc();
    void pairsTheChosenBooks();
    void missingLabelFileFailsAfterTheOtherRows();
    void pairingASetReadsTheArchiveOnce();
    void buildsAfterPairingAndChangesDiscs();
    void signalStopsTheBuildCleanly();
    void discNoOneCanInsertEndsTheRun_data();
    void discNoOneCanInsertEndsTheRun();
    void backupFolderAsForATransfer_data();
    void backupFolderAsForATransfer();
    void refusedBeforePairing_data();
    void refusedBeforePairing();
    void wrongArguments_data();
    void wrongArguments();

private:
    // Runs qupo-cli with the test's settings, `extra` overriding them; status -1
    // when it has not ended after `seconds`.
    QProcessEnvironment environment(const QString &drive) const;
    CliRun cli(const QStringList &args, const QString &drive = {},
               const QProcessEnvironment &extra = {}, int seconds = 60) const;
    // The disc image named in a test's data: "second", "sixty", "other" or "mixed";
    // none for any other name.
    QString disc(const QString &name) const;

    // Started once for all tests; environment() reads its address and certificate file, so no run
    // can come before initTestCase().
    UpdateServer m_server;
    // Root of the home, data and temporary folders, the pens and the disc images; deleted with the
    // test object.
    QTemporaryDir m_home;
    // Tracks of 4, 9 and 15 s, the layout of catalogue entry 102 alone.
    QString m_secondDisc;
    // Tracks of 4, 9 and 25 s, which no catalogue entry has.
    QString m_otherDisc;
    // Two tracks of 60 s, the layout of the three set members and of the printed-code book.
    QString m_sixtySecondDisc;
    QString m_mixedSecondDisc; // a data track, then the second book's audio
};

// Prepares what the runs share, the server first because its address exists only once it runs. A
// failed QVERIFY here ends the setup, and Qt Test then skips the tests.
void TestPagingCli::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("tmp"))));
    // An empty mount table, so that a data disc mounted on the machine running the tests cannot
    // show up in a run.
    QVERIFY(TestPens::WriteFile(m_home.filePath(QStringLiteral("mountinfo")), {}));
    const QString archive = m_home.filePath(QStringLiteral("lab.bin"));
    // Label files are named by the book number without its leading zero: 0201 finds
    // books/201_1.lab. The second set member has none on purpose, which
    // missingLabelFileFailsAfterTheOtherRows() needs. The code counts 16, 1 and 8 decide the
    // ranges expected later, such as 120~135 and 136.
    QVERIFY(MakeLabArchive(archive, QString::fromLatin1(TestLabPassword),
                           {{QStringLiteral("pages.db"), Catalogue.join('\n').toUtf8() + '\n'},
                            {QStringLiteral("books/201_1.lab"), Label(0, 16)},
                            {QStringLiteral("books/203_1.lab"), Label(0, 1)},
                            {QStringLiteral("books/301_1.lab"), Label(500, 8)}}));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=7\n"));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/lab.bin"), TestPens::ReadFile(archive)));
    m_secondDisc = MakeAudioCdImage(m_home.filePath(QStringLiteral("disc2")), {4, 9, 15});
    m_otherDisc = MakeAudioCdImage(m_home.filePath(QStringLiteral("disc9")), {4, 9, 25});
    m_sixtySecondDisc = MakeAudioCdImage(m_home.filePath(QStringLiteral("disc60")), {60, 60});
    // An empty path must stop the setup here: environment() would turn it into a missing drive,
    // and the disc tests would then fail with a misleading "no disc" message.
    QVERIFY(!m_secondDisc.isEmpty() && !m_otherDisc.isEmpty() && !m_sixtySecondDisc.isEmpty());
    // The same audio as the second book's disc behind a data track, so a reader that counts the
    // data track sees four tracks and finds no match.
    CdImageSpec mixed;
    mixed.seconds = {4, 9, 15};
    mixed.dataTrackFirst = true;
    m_mixedSecondDisc = MakeCdImage(m_home.filePath(QStringLiteral("mixed2")), mixed);
    QVERIFY(!m_mixedSecondDisc.isEmpty());
}

void TestPagingCli::cleanupTestCase()
{
    m_server.stop();
}

// Starts from the real environment so that PATH still finds the external tools, then replaces
// whatever could lead a run to the user's own data, server, mount table or drive.
QProcessEnvironment TestPagingCli::environment(const QString &drive) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TMPDIR"), m_home.filePath(QStringLiteral("tmp")));
    // Removed so that TMPDIR alone names the temporary folder; signalStopsTheBuildCleanly() looks
    // for leftovers there.
    env.remove(QStringLiteral("TMP"));
    env.remove(QStringLiteral("TEMP"));
    env.insert(QStringLiteral("QUPO_SERVER"), m_server.url());
    env.insert(QStringLiteral("QUPO_CA_FILE"), m_server.caFile());
    env.insert(QStringLiteral("QUPO_LAB_PASSWORD"), QString::fromLatin1(TestLabPassword));
    env.insert(QStringLiteral("QUPO_MOUNT_TABLE"), m_home.filePath(QStringLiteral("mountinfo")));
    // An empty `drive` becomes a path that no test creates. The run then finds no disc, even on a
    // machine with a real drive.
    env.insert(QStringLiteral("QUPO_CD_DRIVE"),
               drive.isEmpty() ? m_home.filePath(QStringLiteral("no-drive")) : drive);
    return env;
}

CliRun TestPagingCli::cli(const QStringList &args, const QString &drive,
                          const QProcessEnvironment &extra, int seconds) const
{
    QProcessEnvironment env = environment(drive);
    // Inserted last, so a variable in `extra` wins over the one from environment(), the drive
    // included. It can replace or add variables but not remove one, and a replaced PATH must carry
    // the old value along.
    env.insert(extra);
    return RunCli(args, env, seconds);
}

// A name outside the map gives an empty string, which environment() treats as no disc. A mistyped
// name in a data row would therefore run as a "no disc" case and not report the mistake.
QString TestPagingCli::disc(const QString &name) const
{
    const QMap<QString, QString> discs{{QStringLiteral("second"), m_secondDisc},
                                       {QStringLiteral("sixty"), m_sixtySecondDisc},
                                       {QStringLiteral("other"), m_otherDisc},
                                       {QStringLiteral("mixed"), m_mixedSecondDisc}};
    return discs.value(name);
}

// `out` is the exact standard output, while `err` is a part of the error text. A barcode that
// leads to one book or one set needs no disc; a barcode shared by several books needs the disc to
// choose.
void TestPagingCli::findIsbn_data()
{
    QTest::addColumn<QString>("isbn");
    QTest::addColumn<QString>("drive"); // "second", "other" or none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("set member") << "9789860000202"
                                << "" << 0 << "第二冊 (英文套書)\n"
                                << "";
    // The barcode of the set itself is in the fifth field of three catalogue lines, yet the answer
    // is one line for the set and not one for each member.
    QTest::newRow("set") << "9789860000900"
                         << "" << 0 << "(套書) 英文套書\n"
                         << "";
    // Three books carry this barcode. The disc has three tracks ending with 15 s: 101 fails on its
    // 19 s, 103 on its four tracks, which leaves 102.
    QTest::newRow("disc of the second book") << "9789860000100"
                                             << "second" << 0 << "聽力二\n"
                                             << "";
    QTest::newRow("mixed-mode disc of the second book") << "9789860000100"
                                                        << "mixed" << 0 << "聽力二\n"
                                                        << "";
    // Without a disc nothing can choose among the three books, so the run fails with a request for
    // one and prints no title.
    QTest::newRow("no disc") << "9789860000100"
                             << "" << 1 << ""
                             << "請放入光碟";
    // The lengths 4 and 9 agree with all three books and the last, 25 s, with none, so this also
    // checks that the last track is compared.
    QTest::newRow("disc of no book") << "9789860000100"
                                     << "other" << 1 << ""
                                     << "光碟與條碼編號不符，請放入正確的光碟";
    QTest::newRow("not in the database") << "9789860000999"
                                         << "" << 1 << ""
                                         << "該書未建立資料庫";
}

// Every string contains the empty string, so rows with an empty `err` check status and output and
// leave the error text open.
void TestPagingCli::findIsbn()
{
    QFETCH(QString, isbn);
    QFETCH(QString, drive);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun run = cli({QStringLiteral("find-isbn"), isbn}, disc(drive));
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

// A match prints barcode, title and disc number separated by tabs, in catalogue order. The
// printed-code book has no disc number, which gives two tabs in a row. Unlike find-isbn, several
// matches are a success and all are listed.
void TestPagingCli::findDisc_data()
{
    QTest::addColumn<QString>("drive"); // "second", "sixty", "mixed", "other" or none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The set's three members and a lone book share one layout.
    QTest::newRow("layout of a set and a lone book")
        << "sixty" << 0
        << "9789860000201\t第一冊\t1\t0\n9789860000202\t第二冊\t2\t0\n"
           "9789860000203\t第三冊\t3\t0\n9789860000301\t印刷書\t\t0\n"
        << "";
    // The first listening book's last track is 4 s longer: a near miss.
    QTest::newRow("one of a shared barcode") << "second" << 0 << "9789860000100\t聽力二\t2\t0\n"
                                             << "";
    QTest::newRow("mixed-mode disc") << "mixed" << 0 << "9789860000100\t聽力二\t2\t0\n"
                                     << "";
    // The last track is 10 s longer than that of 102 and 6 s longer than that of 101, outside what
    // counts as the same disc.
    QTest::newRow("disc of no book") << "other" << 1 << ""
                                     << "目錄中找不到與這片光碟相符的書";
    QTest::newRow("no disc") << "" << 1 << ""
                             << "請放入光碟";
}

void TestPagingCli::findDisc()
{
    QFETCH(QString, drive);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun run = cli({QStringLiteral("find-disc")}, disc(drive));
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

// Checks the numbering across books, the label bytes written by --labels, and that --pair-only
// leaves pens as they are.
void TestPagingCli::pairsTheChosenBooks()
{
    const QString pen1 = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/a")));
    const QString pen2 = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/b")));
    const QString labels = m_home.filePath(QStringLiteral("prepared"));
    // --books picks by position in the set, so the member whose barcode is given is not paired
    // itself, and its missing label file does no harm. Page numbers start at 98 and give SB0098
    // and SB0099. Codes run on from book to book: 16 codes from 120 end at 135, so the next book
    // gets 136.
    CliRun run = cli({"paging", "--isbn", "9789860000202", "--books", "1,3", "--start", "98",
                      "--single", "120", "--pair-only", "--labels", labels});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("98\tSB0098\t120~135\n99\tSB0099\t136\n"));
    // The expected file is the archive's label with two changes: the first code moves from 0 to
    // 120, and bytes 4 and 5 become 3000. The filler must come through unchanged.
    QByteArray first = Label(120, 16);
    qToLittleEndian<quint16>(3000, first.data() + 4);
    QByteArray second = Label(136, 1);
    qToLittleEndian<quint16>(3000, second.data() + 4);
    QCOMPARE(TestPens::ReadFile(labels + "/SB0098.lab"), first);
    QCOMPARE(TestPens::ReadFile(labels + "/SB0099.lab"), second);

    // A label reaches a pen only with its audio, in a build: pairing touches no pen.
    QVERIFY(TestPens::WriteFile(pen1 + "MARK/SB0098.lab", "older book"));
    // The same pairing with pens in place of --labels. The first pen holds a label under a name
    // this pairing uses, so an overwrite would show; the second has no MARK folder, so even an
    // empty one would show.
    run = cli({"paging", "--isbn", "9789860000202", "--books", "1,3", "--start", "98", "--single",
               "120", "--pair-only", "--pen", pen1, "--pen", pen2});
    QCOMPARE(run.status, 0);
    QCOMPARE(TestPens::ReadFile(pen1 + "MARK/SB0098.lab"), QByteArray("older book"));
    QVERIFY(!QFileInfo::exists(pen2 + "MARK"));

    // A folder without the pen's marker is no pen: refused, nothing written.
    const QString plain = m_home.filePath(QStringLiteral("plain"));
    QVERIFY(QDir().mkpath(plain));
    // Without --pair-only this is a full build, so the refusal has to come before any folder or
    // file is made in the target.
    run = cli({"paging", "--isbn", "9789860000202", "--books", "1,3", "--start", "98", "--single",
               "120", "--pen", plain});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("找不到 BOOK/OPEN.GMP")), qPrintable(run.err));
    QCOMPARE(QDir(plain).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A set in which one member has no label file: the others still pair, and the run as a whole
// fails.
void TestPagingCli::missingLabelFileFailsAfterTheOtherRows()
{
    const QString pen = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/c")));
    const CliRun run = cli({"paging", "--isbn", "9789860000900", "--books", "all", "--start", "1",
                            "--four", "10", "--pair-only", "--pen", pen});
    QCOMPARE(run.status, 1);
    // The second book keeps its page number, SB0002, but takes no codes. The first uses 10 to 25,
    // and the third goes on at 26 as if the second were not there.
    QCOMPARE(run.out, QStringLiteral("1\tSB0001\t10~25\n2\tSB0002\t\n3\tSB0003\t26\n"));
    QVERIFY2(run.err.contains(QStringLiteral("第二冊 的標記檔找不到！")), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(pen + "MARK"));

    // With --labels the books that paired get theirs; the one without is named.
    const QString labels = m_home.filePath(QStringLiteral("prepared-set"));
    const CliRun saved = cli({"paging", "--isbn", "9789860000900", "--books", "all", "--start", "1",
                              "--four", "10", "--pair-only", "--labels", labels});
    QCOMPARE(saved.status, 1);
    QCOMPARE(saved.out, run.out);
    // The folder is listed by name, so the gap at SB0002 shows that no empty or placeholder label
    // was written for the failed book.
    QCOMPARE(QDir(labels).entryList(QDir::Files), (QStringList{"SB0001.lab", "SB0003.lab"}));
    // A four-colour code n is stored as 4n + 19997, so 26 becomes 20101. Code 1 becomes 20001,
    // just above 20000, the highest single-colour number the page's field accepts, so the two
    // kinds do not overlap.
    QCOMPARE(qFromLittleEndian<quint16>(TestPens::ReadFile(labels + "/SB0003.lab").constData() + 6),
             quint16(4 * 26 + 19997));
    QVERIFY2(saved.err.contains(QStringLiteral("「第二冊」沒有標記檔，未寫入 SB0002.lab")),
             qPrintable(saved.err));
}

// Counts the archive tools' runs by putting wrapper scripts of the same names first in PATH.
void TestPagingCli::pairingASetReadsTheArchiveOnce()
{
    // lsar and unar that note each run before doing the work.
    const QString tools = m_home.filePath(QStringLiteral("counting-tools"));
    const QString runs = m_home.filePath(QStringLiteral("tool-runs"));
    for (const QString tool : {"lsar", "unar"}) {
        // The real tool is looked up before PATH changes and called by its full path; a wrapper
        // that called it by name would find itself again.
        const QString real = QStandardPaths::findExecutable(tool);
        QVERIFY(!real.isEmpty());
        // exec hands over the exit status and output of the real tool, and "$@" keeps arguments
        // with spaces whole, so the program notices no difference. The quotes around the paths
        // allow for spaces in them.
        const QString script =
            QStringLiteral("#!/bin/sh\necho %1 >> '%2'\nexec '%3' \"$@\"\n").arg(tool, runs, real);
        QVERIFY(TestPens::WriteFile(tools + '/' + tool, script.toUtf8()));
        // A search through PATH skips a file that is not executable, and the real tool would then
        // run uncounted.
        QVERIFY(QFile::setPermissions(tools + '/' + tool, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString pen = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/once")));
    const QStringList args{"paging",   "--isbn", "9789860000900", "--books", "all", "--start", "1",
                           "--single", "1",      "--pair-only",   "--pen",   pen};
    cli(args); // keeps the label database, so that the counted run only reads it
    QProcessEnvironment withCounting;
    // The old PATH follows the wrappers because the scripts and the program still need the other
    // system tools.
    withCounting.insert(QStringLiteral("PATH"), tools + ':' + qEnvironmentVariable("PATH"));
    const CliRun run = cli(args, {}, withCounting);
    QCOMPARE(run.out, QStringLiteral("1\tSB0001\t1~16\n2\tSB0002\t\n3\tSB0003\t17\n"));
    // One listing and one extraction for the catalogue, the same for the set's labels.
    QCOMPARE(QString::fromUtf8(TestPens::ReadFile(runs)),
             QStringLiteral("lsar\nunar\nlsar\nunar\n"));
}

// Builds the third set member on two pens, first with a wrong disc and no replacement, then with
// the right disc offered at the change question.
void TestPagingCli::buildsAfterPairingAndChangesDiscs()
{
    const QString pen1 = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/d")));
    const QString pen2 = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/e")));
    const QString backup = m_home.filePath(QStringLiteral("backup"));
    // "this" means the book of the given barcode, which the catalogue puts on disc 3. Both runs
    // use the same pens and backup folder, so anything left by the failed one would show in the
    // checks of the second.
    const QStringList args{
        "paging", "--isbn", "9789860000203", "--books", "this",     "--start", "7", "--four", "5",
        "--pen",  pen1,     "--pen",         pen2,      "--backup", backup};

    // The wrong disc and no next one: ejected, told, nothing built.
    CliRun run = cli(args, m_otherDisc);
    // A written book is reported by a line that starts with P and a tab; the count of 0 shows that
    // the run stopped before the first one.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out.count(QStringLiteral("P\t")), 0);
    QVERIFY2(run.err.contains(QStringLiteral("使用的 CD 不正確，請更換第 3 CD")),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(pen1 + "MARK/SB0007.mp3"));

    // The next disc image answers the change-disc question.
    run = cli(args + QStringList{"--next-drive", m_sixtySecondDisc}, m_otherDisc);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("\nP\tSB0007\n")), qPrintable(run.out));
    // Both pens need audio that is not empty and the full 16 bytes of the label. One good pen is
    // not enough.
    for (const QString &pen : {pen1, pen2}) {
        QVERIFY(QFileInfo(pen + "MARK/SB0007.mp3").size() > 0);
        QCOMPARE(QFileInfo(pen + "MARK/SB0007.lab").size(), 16);
    }
    const QStringList log = QString::fromUtf8(TestPens::ReadFile(backup + "/QupoPageLog.csv"))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for two runs and two pens: the failed run logs nothing, and a book is logged once
    // however many pens receive it.
    QCOMPARE(log.size(), 1);
    // The line begins with the time, so its end is compared. The book has a single code, logged as
    // 5 and not as a range.
    QVERIFY2(log.first().endsWith(QStringLiteral(",第三冊,四色貼紙,7,SB0007,5")),
             qPrintable(log.first()));
}

// Starts the program directly, since cli() returns only after the run and leaves no moment to send
// a signal.
void TestPagingCli::signalStopsTheBuildCleanly()
{
    const QString pen = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/signalled")));
    // A temporary folder of its own, because leftovers of other runs in the shared one would spoil
    // the check that it ends up empty.
    const QString work = m_home.filePath(QStringLiteral("signalled-tmp"));
    QVERIFY(QDir().mkpath(work));
    QProcessEnvironment env = environment(m_sixtySecondDisc);
    env.insert(QStringLiteral("TMPDIR"), work);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(CliProgram(), {"paging", "--isbn", "9789860000203", "--books", "this", "--start",
                                 "7", "--four", "5", "--no-backup", "--pen", pen});
    QVERIFY(process.waitForStarted());
    // The pairing line is out: the build (rip, encoder) is under way.
    while (!process.canReadLine())
        QVERIFY(process.waitForReadyRead(60000));
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(60000));
    // Qt reports a process killed by a signal as a crash exit. A normal exit with code 1 shows
    // that the program caught SIGTERM and ended by itself, which gives it the chance to clean up.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("已中斷（信號 %1）").arg(SIGTERM)), qPrintable(err));
    // No working folder left, and nothing half-made on the pen.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(TestPens::FilesBelow(pen), QStringList{"BOOK/OPEN.GMP"});
}

void TestPagingCli::discNoOneCanInsertEndsTheRun_data()
{
    QTest::addColumn<QString>("mounted"); // a mount table line of the drive, or none
    QTest::newRow("no disc") << "";
    QTest::newRow("data disc") << "60 29 11:0 / /media/u/DATA ro - iso9660 /dev/sr0 ro";
}

void TestPagingCli::discNoOneCanInsertEndsTheRun()
{
    QFETCH(QString, mounted);
    // One file rewritten for each row; the row's setting replaces the empty mount table that the
    // other tests use.
    const QString table = m_home.filePath(QStringLiteral("disc-mountinfo"));
    QVERIFY(TestPens::WriteFile(table, mounted.toUtf8()));
    QProcessEnvironment withTable;
    withTable.insert(QStringLiteral("QUPO_MOUNT_TABLE"), table);
    const QString pen = TestPens::MakePen(m_home.filePath(QStringLiteral("pens/no-disc")));
    // The limit is 20 s and not the default 60: a program that kept asking for a disc would never
    // end, and the test then fails on status -1 instead of hanging.
    const CliRun run = cli({"paging", "--isbn", "9789860000203", "--books", "this", "--start", "7",
                            "--four", "5", "--pen", pen},
                           {}, withTable, 20);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out.count(QStringLiteral("P\t")), 0);
    // Asked once, then the run ends naming the question.
    QCOMPARE(run.err.count(QStringLiteral("請放入光碟")), 2);
    QVERIFY2(run.err.contains(QStringLiteral("qupo-cli: 命令列無法回答「請放入光碟」，已停止")),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(pen + "MARK/SB0007.mp3"));
}

void TestPagingCli::backupFolderAsForATransfer_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<bool>("copies");
    QTest::newRow("the folder of dir.ini") << QStringList{} << true;
    QTest::newRow("--no-backup") << QStringList{"--no-backup"} << false;
}

// Without --backup the folder of dir.ini holds the copies and the paging log; with
// --no-backup only the log. A printed-code book logs the kind as its fields show.
void TestPagingCli::backupFolderAsForATransfer()
{
    QFETCH(QStringList, option);
    QFETCH(bool, copies);
    // The data row's name is part of the path, so the second row cannot find the copies of the
    // first.
    const QString root = m_home.filePath(QStringLiteral("dirini/") + QTest::currentDataTag());
    const QString backup = root + "/QUPOBackup";
    // This is where the program looks for its settings, as XDG_DATA_HOME points to the data folder
    // of the test.
    QVERIFY(TestPens::WriteFile(m_home.filePath("data/QUPO/dir.ini"), backup.toUtf8() + "\n"));
    const QString pen = TestPens::MakePen(root + "/pen");
    const CliRun run =
        cli(QStringList{"paging", "--isbn", "9789860000301", "--start", "5", "--pen", pen} + option,
            m_sixtySecondDisc);
    // Removed right after the run and before the checks, because a failing check leaves the
    // function and the file would then redirect the backups of later tests.
    QFile::remove(m_home.filePath("data/QUPO/dir.ini"));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFileInfo(pen + "MARK/SB0005.mp3").size() > 0);
    const QStringList log = QString::fromUtf8(TestPens::ReadFile(backup + "/QupoPageLog.csv"))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 1);
    // No sticker option is given, so the book keeps the codes of its own label file: 8 codes from
    // 500 end at 507.
    QVERIFY2(log.first().endsWith(QStringLiteral(",印刷書,四色貼紙,5,SB0005,500~507")),
             qPrintable(log.first()));
    QCOMPARE(QFileInfo::exists(backup + "/MARK/SB0005.mp3"), copies);
    QCOMPARE(QFileInfo::exists(backup + "/MARK/SB0005.lab"), copies);
}

// Each row must be refused before the first pairing line is printed. The sticker rows use the
// printed-code book, which brings its codes with it; the last row uses a set whose numbering would
// run past the end.
void TestPagingCli::refusedBeforePairing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // The window disables the sticker fields of a book with printed codes.
    QTest::newRow("printed codes with --single")
        << QStringList{"--isbn", "9789860000301", "--start", "5", "--single", "120"}
        << "這本書印有點讀碼";
    QTest::newRow("printed codes with --four")
        << QStringList{"--isbn", "9789860000301", "--start", "5", "--four", "3"}
        << "這本書印有點讀碼";
    // Paging numbers end at 3000: the third book would get 3001.
    QTest::newRow("paging numbers past 3000")
        << QStringList{"--isbn",  "9789860000900", "--books",  "all",
                       "--start", "2999",          "--single", "1"}
        << "「第三冊」的智慧分頁號碼會是 3001";
}

// The empty output is the point here: a missing label file lets the other rows print first, while
// these mistakes are found before any row. The missing MARK folder shows that the pen was not
// touched.
void TestPagingCli::refusedBeforePairing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString pen =
        TestPens::MakePen(m_home.filePath(QStringLiteral("refused/") + QTest::currentDataTag()));
    const CliRun run = cli(QStringList{"paging"} + args + QStringList{"--pair-only", "--pen", pen});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QDir(pen + "MARK").exists());
}

// Status 2 goes with a usage text, which wrongArguments() then looks for; status 1 is a plain
// refusal. The pen is a valid one, so that the pen itself cannot be the reason for a failure.
void TestPagingCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    const QString pen = TestPens::MakePen(m_home.filePath(QStringLiteral("arguments")));
    QTest::newRow("find-isbn without a barcode") << QStringList{"find-isbn"} << 2;
    QTest::newRow("find-isbn with letters") << QStringList{"find-isbn", "97898x"} << 2;
    QTest::newRow("find-disc takes no argument") << QStringList{"find-disc", "9789860000100"} << 2;
    // A picked file has to say which row it belongs to, in the form ROW=FILE.
    QTest::newRow("picked file without a row")
        << QStringList{"paging", "--isbn", "9789860000203", "--start", "1", "--single",
                       "1",      "--file", "a.mp3",         "--pen",   pen}
        << 2;
    // Rows count from 1, so 0 has the right form and still names no row.
    QTest::newRow("picked file of row 0")
        << QStringList{"paging", "--isbn", "9789860000203", "--start", "1", "--single",
                       "1",      "--file", "0=a.mp3",       "--pen",   pen}
        << 2;
    QTest::newRow("both sticker kinds")
        << QStringList{"paging", "--isbn", "9789860000203", "--start", "1", "--single", "1",
                       "--four", "1",      "--pair-only",   "--pen",   pen}
        << 2;
    // The set's barcode yields one candidate, the set, so a second pick does not exist.
    QTest::newRow("pick beyond the candidates")
        << QStringList{"paging",  "--isbn",      "9789860000900", "--pick", "2",
                       "--books", "all",         "--start",       "1",      "--single",
                       "1",       "--pair-only", "--pen",         pen}
        << 2;
    QTest::newRow("set without --books")
        << QStringList{"paging",   "--isbn", "9789860000900", "--start", "1",
                       "--single", "1",      "--pair-only",   "--pen",   pen}
        << 2;
    // "this" needs the barcode of one book. The barcode of a set names none of its members, and
    // the run ends with status 1.
    QTest::newRow("this book of the set itself")
        << QStringList{"paging",   "--isbn", "9789860000900", "--books", "this", "--start", "1",
                       "--single", "1",      "--pair-only",   "--pen",   pen}
        << 1;
    QTest::newRow("--no-backup with --backup")
        << QStringList{"paging", "--isbn",   "9789860000203", "--start",     "1",     "--single",
                       "1",      "--backup", m_home.path(),   "--no-backup", "--pen", pen}
        << 2;
    // One above the highest page number, 3000.
    QTest::newRow("start out of range")
        << QStringList{"paging",   "--isbn", "9789860000203", "--start", "3001",
                       "--single", "1",      "--pair-only",   "--pen",   pen}
        << 1;
}

void TestPagingCli::wrongArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const CliRun run = cli(args);
    QCOMPARE(run.status, status);
    QVERIFY(run.out.isEmpty());
    // The usage text has to be that of the command in question, which is the first argument of the
    // row.
    if (status == 2) {
        QVERIFY2(run.err.contains(QStringLiteral("usage: qupo-cli ") + args.at(0)),
                 qPrintable(run.err));
    }
}

QTEST_GUILESS_MAIN(TestPagingCli)
#include "TestPagingCli.moc"
