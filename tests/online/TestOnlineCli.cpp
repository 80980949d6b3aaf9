/*
 * Runs qupo-cli as a separate process and checks its exit status, its output and the files it
 * leaves behind. Each run gets a private home and temporary folder and the address of a local
 * update server that is started once. Served files and the home folder are shared by all tests, so
 * each test first serves the vers.txt it needs, and the steps within a test build on the files of
 * earlier steps. The expected status is 0 for success, 1 for work that failed and 2 for wrong
 * arguments.
 */
#include "online/UpdateServer.h"
#include "support/CliRunner.h"
#include "support/TestPens.h"

#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// qupo-cli versions, update-db and firmware --install against the local update server.
class TestOnlineCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void versions_data();
    void versions();
    void updateDb();
    void versionsFailures_data();
    void versionsFailures();
    void firmwareInstall();
    void appUpdate();

private:
    // `env` overrides the test environment; an empty value removes the variable.
    CliRun cli(const QStringList &args, const QString &server = {},
               const QHash<QString, QString> &env = {}) const;

    // One server and one home folder serve the whole run; nothing resets them between tests.
    UpdateServer m_server;
    QTemporaryDir m_home;
};

void TestOnlineCli::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // cli points TMPDIR at this folder, and a run fails when its temporary folder does not exist,
    // as the "no working folder" row shows.
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("tmp"))));
}

CliRun TestOnlineCli::cli(const QStringList &args, const QString &server,
                          const QHash<QString, QString> &overrides) const
{
    // Starting from the system's environment keeps things such as PATH; only the variables that
    // matter to the program are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TMPDIR"), m_home.filePath(QStringLiteral("tmp")));
    // With these two gone, TMPDIR alone names the temporary folder, so the check for leftovers in
    // updateDb looks in the right place.
    env.remove(QStringLiteral("TMP"));
    env.remove(QStringLiteral("TEMP"));
    // An empty argument means the local server. To run with no server at all, QUPO_SERVER has to
    // be overridden with an empty value.
    env.insert(QStringLiteral("QUPO_SERVER"), server.isEmpty() ? m_server.url() : server);
    env.insert(QStringLiteral("QUPO_CA_FILE"), m_server.caFile());
    env.insert(QStringLiteral("QUPO_STALL_SECONDS"), QStringLiteral("2"));
    env.insert(QStringLiteral("QUPO_LAB_PASSWORD"), QString::fromLatin1(TestLabPassword));
    // Applied last, so an override wins over the settings above. For example, QUPO_SERVER with an
    // empty value removes the address that was just inserted.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    return RunCli(args, env, 60);
}

void TestOnlineCli::versions_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("out");
    // The app entry carries two addresses joined by "+", and the second one, b.pkg, is the one
    // expected in the output.
    QTest::newRow("full") << QByteArray(
                                 "db=121\nfw=200000001:https://127.0.0.1/FWUPDATE.bin\n"
                                 "app=1.2.0:https://127.0.0.1/a.pkg+https://127.0.0.1/b.pkg\n")
                          << QStringLiteral(
                                 "LatestDBVer=121\nLatestFwVer=200000001\n"
                                 "LatestFwUrl=https://127.0.0.1/FWUPDATE.bin\n"
                                 "LatestAppVer=1.2.0\nLatestAppUrl=https://127.0.0.1/b.pkg\n");
    // The key may be in capitals with spaces around the equals sign. Entries missing from the
    // manifest are still printed, with nothing after the equals sign.
    QTest::newRow("database only")
        << QByteArray("DB = 5\n")
        << QStringLiteral(
               "LatestDBVer=5\nLatestFwVer=\nLatestFwUrl=\nLatestAppVer=\nLatestAppUrl=\n");
}

void TestOnlineCli::versions()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, out);
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), manifest));
    const CliRun run = cli({QStringLiteral("versions")});
    QCOMPARE(run.status, 0);
    // The whole output is compared, so the names and the order of the lines are fixed too.
    QCOMPARE(run.out, out);
}

void TestOnlineCli::updateDb()
{
    const QString archive = m_home.filePath(QStringLiteral("fixture.bin"));
    // The catalogue has three lines, and 3 is the count that update-db prints below.
    QVERIFY(MakeLabArchive(archive, QString::fromLatin1(TestLabPassword),
                           {{QStringLiteral("pages.db"), "1,a\n2,b\n3,c\n"},
                            {QStringLiteral("books/1_1.lab"), "label"}}));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/lab.bin"), file.readAll()));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=121\n"));
    // Follows from XDG_DATA_HOME, which cli sets to the data folder under the private home.
    const QString settings = m_home.filePath(QStringLiteral("data/QUPO/"));

    CliRun run = cli({QStringLiteral("update-db")});
    QCOMPARE(run.status, 0);
    // A run that downloads may print other text before the count, but the count must be the last
    // line. The later run without a download prints the count alone.
    QVERIFY2(run.out.endsWith(QStringLiteral("\n3\n")) || run.out == QStringLiteral("3\n"),
             qPrintable(run.out));
    QVERIFY(run.err.contains(QStringLiteral("UpdateDB Copy ")));
    QVERIFY(!run.err.contains(QString::fromLatin1(TestLabPassword)));
    QFile version(settings + QStringLiteral("ver.txt"));
    QVERIFY(version.open(QIODevice::ReadOnly));
    QCOMPARE(version.readAll(), QByteArray("121\n"));

    // Up to date: no download, the kept archive is read again.
    m_server.clearRequests();
    run = cli({QStringLiteral("update-db")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("3\n"));
    QCOMPARE(m_server.requests(), QStringList{QStringLiteral("GET /QUPO/vers.txt")});

    // The versions are equal by now, so only --force explains a request for lab.bin. The value
    // after "id=" is left open.
    run = cli({QStringLiteral("update-db"), QStringLiteral("--force")});
    QCOMPARE(run.status, 0);
    QVERIFY(m_server.requests().constLast().startsWith(QStringLiteral("GET /QUPO/lab.bin?id=")));

    // No server: the kept archive still loads, but the run reports the failure.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("https://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    // With the archive gone and no server to ask, there is no catalogue left to count, so the run
    // prints 0 and ends with status 1.
    QFile::remove(settings + QStringLiteral("lab.bin"));
    run = cli({QStringLiteral("update-db")}, closed);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QStringLiteral("0\n"));
    QVERIFY(run.err.contains(QStringLiteral("網路連線錯誤")));

    // An unexpected word after the command is an argument error, which has its own status, 2.
    run = cli({QStringLiteral("update-db"), QStringLiteral("now")});
    QCOMPARE(run.status, 2);
    // Every run removed its working folder.
    QCOMPARE(QDir(m_home.filePath(QStringLiteral("tmp")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{});
}

void TestOnlineCli::versionsFailures_data()
{
    // "variable" and "value" describe one change to the environment. An empty variable name means
    // no change, while an empty value removes the variable.
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QJsonObject>("mode"); // how the server sends it
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QByteArray manifest("db=121\n");
    const QString none = QStringLiteral("no version manifest from ");
    // The body is a valid manifest on purpose: with status 404 it must not be read as version 9.
    QTest::newRow("404 with a body")
        << manifest << QJsonObject{{"mode", "status"}, {"status", 404}, {"body", "db=9\n"}}
        << QString() << QString() << QStringLiteral("answered 404");
    QTest::newRow("no server set") << manifest << QJsonObject{} << QStringLiteral("QUPO_SERVER")
                                   << QString() << QStringLiteral("no update server is set");
    // This folder is never created. The same path serves as the value of TMPDIR and as the text
    // expected in the error output.
    const QString missing = m_home.filePath(QStringLiteral("no-such-tmp"));
    QTest::newRow("no working folder")
        << manifest << QJsonObject{} << QStringLiteral("TMPDIR") << missing << missing;
    QTest::newRow("text without an entry")
        << QByteArray("hello world\n") << QJsonObject{} << QString() << QString() << none;
    // 64 MiB of zeros in about 64 KB of gzip: inflated past the text bound, it is no manifest.
    QTest::newRow("gzip bomb") << manifest
                               << QJsonObject{{"mode", "gzipzeros"}, {"bytes", 64 << 20}}
                               << QString() << QString() << none;
}

void TestOnlineCli::versionsFailures()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QJsonObject, mode);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), manifest));
    m_server.setMode(QStringLiteral("/QUPO/vers.txt"), mode);
    // The class has no init slot, so a mode left behind would reach the next row or test. The
    // guard clears it even when a check below fails.
    const auto restore = qScopeGuard([this] { m_server.clearModes(); });
    QHash<QString, QString> env;
    // The name is tested and not the value, because an empty value is a request to remove the
    // variable.
    if (!variable.isEmpty())
        env.insert(variable, value);
    const CliRun run = cli({QStringLiteral("versions")}, {}, env);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestOnlineCli::firmwareInstall()
{
    const QByteArray image(300 * 1024, 'F');
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/FW.bin"), image));
    // The firmware address must contain the port the server got at run time, so the manifest is
    // put together here.
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"),
                           "db=1\nfw=200000001:" + m_server.url().toUtf8() + "/QUPO/fw/FW.bin\n"));
    const QString current = TestPens::MakePen(m_home.filePath(QStringLiteral("fw/current")));
    const QString old = TestPens::MakePen(m_home.filePath(QStringLiteral("fw/old")));
    // Against the offered 200000001, the first pen is up to date and the second, at 100000000, is
    // behind. File names are appended directly, so the pen paths end with a slash.
    QVERIFY(TestPens::WriteFile(current + "MEMO/00000.memo", TestPens::VersionMemo("200000001")));
    QVERIFY(TestPens::WriteFile(old + "MEMO/00000.memo", TestPens::VersionMemo("100000000")));
    // The current pen comes first, so the run has to pass over it and still reach the old one.
    const QStringList pens{"--pen", current, "--pen", old};

    // No one answered the battery question: nothing is written.
    CliRun run = cli(QStringList{"firmware", "--install"} + pens);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("請確認點讀筆是否滿電")), qPrintable(run.err));
    QVERIFY(!QFile::exists(old + "FWUPDATE.bin"));

    // --charged answers the battery question in advance. Only the old pen is reported and written,
    // and the current one gets no file.
    run = cli(QStringList{"firmware", "--install", "--charged"} + pens);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, "updated\t" + old + "\n");
    QCOMPARE(TestPens::ReadFile(old + "FWUPDATE.bin"), image);
    QVERIFY(!QFile::exists(current + "FWUPDATE.bin"));
    QVERIFY2(run.err.contains(QStringLiteral("移除點讀筆後開機")), qPrintable(run.err));

    // Having nothing to update is a success: status 0 with a message.
    run = cli({"firmware", "--install", "--charged", "--pen", current});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.contains(QStringLiteral("點讀筆韌體已是最新版本")));

    // An empty image never reaches a pen.
    QVERIFY(QFile::remove(old + "FWUPDATE.bin"));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/FW.bin"), QByteArray()));
    run = cli({"firmware", "--install", "--charged", "--pen", old});
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.contains(QStringLiteral("點讀筆韌體下載失敗")));
    QVERIFY(!QFile::exists(old + "FWUPDATE.bin"));

    // --pen without a value is an argument error, while a pen folder that does not exist is a
    // failure of the work itself.
    QCOMPARE(cli({"firmware", "--install", "--pen"}).status, 2);
    QCOMPARE(cli({"firmware", "--install", "--pen", m_home.filePath("fw/none")}).status, 1);
}

void TestOnlineCli::appUpdate()
{
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/app/QUPO-99.0.deb"), "package bytes"));
    const QString package = m_server.url() + "/QUPO/app/QUPO-99.0.deb";
    QVERIFY(
        m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=1\napp=99.0.0:" + package.toUtf8()));
    const QString folder = m_home.filePath(QStringLiteral("downloads"));
    // Saved beside, never over, a package already there.
    for (const char *name : {"QUPO-99.0.deb", "QUPO-99.0 (2).deb"}) {
        const CliRun run = cli({"app-update", "--folder", folder});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, "saved\t" + folder + "/" + name + "\n");
        QCOMPARE(TestPens::ReadFile(folder + "/" + name), QByteArray("package bytes"));
    }

    // This address ends in "get" and not in a package name. It is printed as a page to visit, and
    // the run still succeeds.
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), "app=99.0.0:https://127.0.0.1/get"));
    CliRun run = cli({"app-update", "--folder", folder});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("page\thttps://127.0.0.1/get\n"));

    // An offered version of 0.0.1 is not newer than the program, so the answer is "current" and
    // status 0.
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), "app=0.0.1:" + package.toUtf8()));
    run = cli({"app-update", "--folder", folder});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith("current\t"));

    // Without an app entry there is nothing to compare with, which is a failure and not "current".
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=1\n"));
    QCOMPARE(cli({"app-update", "--folder", folder}).status, 1);
    QCOMPARE(cli({"app-update", "--folder"}).status, 2);
}

// The tests start processes and use the network but no windows, so the main function without a GUI
// is enough.
QTEST_GUILESS_MAIN(TestOnlineCli)
#include "TestOnlineCli.moc"
