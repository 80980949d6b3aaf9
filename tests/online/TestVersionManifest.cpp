/*
 * Checks how manifest text turns into a LatestVersions record, and how a fetched manifest changes
 * the version state or leaves it alone. The reading tests call the parser directly, while the
 * others go through an HttpClient, either waiting for the result or using VersionCheck and its
 * signal. Fetching tests build their own state but share one server and the answer mode stored for
 * /QUPO/vers.txt, so a test that relies on an answer must set that mode first. Server and download
 * page reach the client through environment variables set in initTestCase().
 */
#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/Settings.h"
#include "app/WorkingFolder.h"
#include "online/HttpClient.h"
#include "online/UpdateServer.h"
#include "online/VersionManifest.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Lets the type be used as a test data column through QVariant. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(LatestVersions)

namespace {
// The address expected for an app entry that gives none of its own.
const QString Page = QStringLiteral("https://www.example.test/download/linux");
// The values known before reading, in the order DBVer, FwVer, FwUrl, AppVer, AppUrl. No two are
// equal, so a field that was kept or mixed up shows in the comparison.
const LatestVersions Before{QStringLiteral("100"), QStringLiteral("111111111"),
                            QStringLiteral("https://old/fw.bin"), QStringLiteral("1.0"),
                            QStringLiteral("https://old/app.pkg")};
} // namespace

// The version manifest: the reading rules, and fetching it from the update server.
class TestVersionManifest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void reading_data();
    void reading();
    void checkFromServer_data();
    void checkFromServer();
    void checkUnreachableChangesNothing();
    void startupCheckDoesNotWait();

private:
    UpdateServer m_server;
    QTemporaryDir m_tmp;
    WorkingFolder m_working;
};

void TestVersionManifest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    qputenv("QUPO_DOWNLOAD_PAGE", Page.toUtf8());
    // Settings and debug log are pointed into the temporary folder, away from the files of the
    // user who runs the tests.
    SetSettingsFile(m_tmp.filePath(QStringLiteral("qupo.ini")));
    QVERIFY(m_working.create(m_tmp.path(), &error));
    SetDebugLogPath(m_working.debugLog());
}

void TestVersionManifest::cleanupTestCase()
{
    m_server.stop();
    m_working.remove();
}

void TestVersionManifest::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LatestVersions>("expected");

    // The first colon parts version from address, and of two app addresses joined by a plus the
    // second one is taken.
    QTest::newRow("all three entries")
        << QStringLiteral("db=125\nfw=202401021:https://127.0.0.1/fw/FWUPDATE.bin\n"
                          "app=1.3.0:https://127.0.0.1/a.pkg+https://127.0.0.1/b.pkg")
        << LatestVersions{QStringLiteral("125"), QStringLiteral("202401021"),
                          QStringLiteral("https://127.0.0.1/fw/FWUPDATE.bin"),
                          QStringLiteral("1.3.0"), QStringLiteral("https://127.0.0.1/b.pkg")};
    // A lone \r ends a line just as \n and \r\n do, and blanks are dropped around keys, versions
    // and addresses.
    QTest::newRow("keys in any case, blanks, any line break")
        << QStringLiteral("  DB  =  126 \r\n Fw\t= 222222222:u \r App = 2.0:v\r\n")
        << LatestVersions{QStringLiteral("126"), QStringLiteral("222222222"), QStringLiteral("u"),
                          QStringLiteral("2.0"), QStringLiteral("v")};
    // No fw line is present, so both firmware fields must keep their earlier values.
    QTest::newRow("later line wins")
        << QStringLiteral("db=1\ndb=2\napp=3:x\napp=4:y")
        << LatestVersions{QStringLiteral("2"), Before.FwVer, Before.FwUrl, QStringLiteral("4"),
                          QStringLiteral("y")};
    // Without an address the given version is not taken over: 987654321 becomes 000000000, while
    // the known address stays.
    QTest::newRow("fw without address keeps the old address")
        << QStringLiteral("fw=987654321")
        << LatestVersions{Before.DBVer, QStringLiteral("000000000"), Before.FwUrl, Before.AppVer,
                          Before.AppUrl};
    QTest::newRow("app without address points at the download page")
        << QStringLiteral("app=1.4")
        << LatestVersions{Before.DBVer, Before.FwVer, Before.FwUrl, QStringLiteral("1.4"), Page};
    // Only the first plus splits: u1+u2+u3 gives u2+u3, not u3.
    QTest::newRow("app keeps what follows the first plus")
        << QStringLiteral("app=2:u1+u2+u3")
        << LatestVersions{Before.DBVer, Before.FwVer, Before.FwUrl, QStringLiteral("2"),
                          QStringLiteral("u2+u3")};
    // Only the first equals sign and the first colon split, so the port and the query stay part of
    // the address.
    QTest::newRow("equals and colons inside the value")
        << QStringLiteral("app=1.0:https://h:8443/d?a=b")
        << LatestVersions{Before.DBVer, Before.FwVer, Before.FwUrl, QStringLiteral("1.0"),
                          QStringLiteral("https://h:8443/d?a=b")};
    // Keys must match exactly: dbx is not db, an empty key is ignored, and a line without an
    // equals sign is no entry.
    QTest::newRow("garbage changes nothing")
        << QStringLiteral("<html>\nversion 5\nxyz=5\n=7\ndbx=9\n\n") << Before;
}

// Fields are compared one by one, so a failing row names the field that is wrong.
void TestVersionManifest::reading()
{
    QFETCH(QString, text);
    QFETCH(LatestVersions, expected);
    const LatestVersions read = ReadVersionManifest(text, Before, Page);
    QCOMPARE(read.DBVer, expected.DBVer);
    QCOMPARE(read.FwVer, expected.FwVer);
    QCOMPARE(read.FwUrl, expected.FwUrl);
    QCOMPARE(read.AppVer, expected.AppVer);
    QCOMPARE(read.AppUrl, expected.AppUrl);
}

void TestVersionManifest::checkFromServer_data()
{
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("dbVer");
    // An empty mode removes any special answer left by an earlier row or test, so the manifest
    // file itself is served.
    QTest::newRow("manifest") << QJsonObject{} << true << QStringLiteral("121");
    QTest::newRow("empty body") << QJsonObject{{"mode", "status"}, {"status", 200}, {"body", ""}}
                                << false << Before.DBVer;
    QTest::newRow("blank body") << QJsonObject{{"mode", "status"},
                                               {"status", 200},
                                               {"body", " \r\n"}}
                                << false << Before.DBVer;
    // A text without a single entry is no manifest: nothing is read from it.
    QTest::newRow("garbage") << QJsonObject{{"mode", "status"},
                                            {"status", 200},
                                            {"body", "%PDF\x01"}}
                             << false << Before.DBVer;
    QTest::newRow("words without an entry")
        << QJsonObject{{"mode", "status"}, {"status", 200}, {"body", "hello world"}} << false
        << Before.DBVer;
    // 64 MiB of zeros as 64 KB of gzip: taken as sent, never inflated, and no manifest.
    QTest::newRow("gzip bomb") << QJsonObject{{"mode", "gzipzeros"}, {"bytes", 64 << 20}} << false
                               << Before.DBVer;
    // An error page is no manifest, whatever it says.
    QTest::newRow("500 with a body")
        << QJsonObject{{"mode", "status"}, {"status", 500}, {"body", "db=7"}} << false
        << Before.DBVer;
}

// A valid manifest is on the server in every row; only the mode decides what the client gets.
// Starting from Before shows whether a refused answer has changed anything: with status 500 the
// body db=7 must leave DBVer at 100.
void TestVersionManifest::checkFromServer()
{
    QFETCH(QJsonObject, mode);
    QFETCH(bool, read);
    QFETCH(QString, dbVer);
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"),
                           "db=121\nfw=200000001:https://127.0.0.1/FWUPDATE.bin\napp=1.2.0:https://"
                           "127.0.0.1/q.pkg\n"));
    m_server.setMode(QStringLiteral("/QUPO/vers.txt"), mode);
    AppState state;
    SetLatestVersions(state.Versions, Before);
    HttpClient http(m_working.download(), nullptr);
    QCOMPARE(CheckLatestVersions(state.Versions, http), read);
    QCOMPARE(state.Versions.LatestDBVer, dbVer);
    // Only the first row has an empty mode, and it is the only one whose manifest is read.
    if (mode.isEmpty()) {
        QCOMPARE(state.Versions.LatestFwVer, QStringLiteral("200000001"));
        QCOMPARE(state.Versions.LatestAppUrl, QStringLiteral("https://127.0.0.1/q.pkg"));
    } else {
        QCOMPARE(state.Versions.LatestFwVer, Before.FwVer);
    }
}

void TestVersionManifest::checkUnreachableChangesNothing()
{
    // Listening briefly yields a port that was free. After close() nothing answers there, so the
    // connection fails without relying on a fixed port number.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    qputenv("QUPO_SERVER", QStringLiteral("https://127.0.0.1:%1").arg(port).toUtf8());
    // Restores the server address even when a check below returns early, since the variable is
    // shared by the whole process.
    const auto restore = qScopeGuard([this] { m_server.configureClient(); });
    AppState state;
    HttpClient http(m_working.download(), nullptr);
    QVERIFY(!CheckLatestVersions(state.Versions, http));
    // The state began empty here, so a failed check must leave every field empty.
    QCOMPARE(LatestVersionsOf(state.Versions), LatestVersions{});
}

// Checks that start() returns at once and the result arrives later through the signal. The late
// mode holds the answer back, so the checks right after start() run before any result can be in.
void TestVersionManifest::startupCheckDoesNotWait()
{
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"),
                           "db=130\napp=9.9:https://127.0.0.1/n.pkg\n"));
    m_server.setMode(QStringLiteral("/QUPO/vers.txt"), {{"mode", "late"}, {"delay", 1}});
    AppState state;
    HttpClient http(m_working.download(), nullptr);
    VersionCheck check(state.Versions, http);
    // The spy is connected before start(), so no signal can be missed.
    QSignalSpy checked(&check, &VersionCheck::checked);
    check.start();
    // start() came back before the server answered.
    QVERIFY(checked.isEmpty());
    QVERIFY(state.Versions.LatestDBVer.isEmpty());
    // Runs the event loop, which the reply needs in order to arrive.
    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.at(0).at(0).toBool(), true);
    QCOMPARE(state.Versions.LatestDBVer, QStringLiteral("130"));
    QCOMPARE(state.Versions.LatestAppVer, QStringLiteral("9.9"));

    // The same object is started again, now with an empty answer. The second signal must carry
    // false, and version 130 from the first round must survive.
    m_server.setMode(QStringLiteral("/QUPO/vers.txt"),
                     {{"mode", "status"}, {"status", 200}, {"body", ""}});
    check.start();
    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.at(1).at(0).toBool(), false);
    QCOMPARE(state.Versions.LatestDBVer, QStringLiteral("130"));
}

QTEST_GUILESS_MAIN(TestVersionManifest)
#include "TestVersionManifest.moc"
