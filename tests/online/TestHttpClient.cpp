/*
 * Runs HttpClient against a local server whose mode for a path makes it hang up, stall, drip,
 * answer with an error or leave out the length. The tests then compare the result, the client's
 * progress state, the local file, the debug log and the requests the server saw. Server, folders
 * and payload are shared: initTestCase sets them up once, and init wipes modes, requests, log and
 * the downloaded file before each test row. Limits come from QUPO_ environment variables, so a
 * test that changes one must restore it for those that follow.
 */
#include "app/DebugLog.h"
#include "app/Settings.h"
#include "app/WorkingFolder.h"
#include "online/HttpClient.h"
#include "online/OnlineSettings.h"
#include "online/UpdateServer.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// HttpGet and DownloadFile against the local HTTPS update server.
class TestHttpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void downloadPercent_data();
    void downloadPercent();
    void downloadLandsUnderLastSegmentWithFreshId();
    void probeFailureSendsNoGet_data();
    void probeFailureSendsNoGet();
    void failedTransfers_data();
    void failedTransfers();
    void bodyWithoutLengthArrives();
    void downloadIsBounded_data();
    void downloadIsBounded();
    void tooSlowDownloadEnds_data();
    void tooSlowDownloadEnds();
    void cancelGivesAbortAfterStatus200();
    void unusableLocalNameIsRefused_data();
    void unusableLocalNameIsRefused();
    void plainHttpIsRefused();
    void httpGetTakesNoBodyOfAnErrorStatus();
    void httpGetUnreachableLogsOneLine();
    void silentServerIsGivenUp();
    void textFetchIsBounded_data();
    void textFetchIsBounded();
    void noServerSetMakesNoConnection();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();
    // Last: once the application has quit, every later wait ends at once.
    void waitEndedByQuitIsACancel();

private:
    QStringList logLines() const;
    // An address on this machine where nothing listens, for the tests that need a refused
    // connection.
    static QString ClosedPortUrl();

    UpdateServer m_server;
    QTemporaryDir m_tmp;
    WorkingFolder m_working;
    // Body served as lab.bin; finished downloads are compared with it byte for byte.
    QByteArray m_payload;
};

void TestHttpClient::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Points the client at this server and its authority through the environment. Tests that
    // change QUPO_SERVER or QUPO_CA_FILE call it again to get back to this state.
    m_server.configureClient();
    SetSettingsFile(m_tmp.filePath(QStringLiteral("qupo.ini")));
    QVERIFY(m_working.create(m_tmp.path(), &error));
    SetDebugLogPath(m_working.debugLog());
    // Makes 307200 bytes that run a, h, o, v, c and repeat after 26. A lost 4 KiB block would put
    // the rest out of step, as 4096 leaves 14 when divided by 26, so the comparison catches gaps
    // as well as a wrong length.
    for (int i = 0; i < 300 * 1024; ++i)
        m_payload.append(char('a' + (i * 7) % 26));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/lab.bin"), m_payload));
}

// Qt Test calls this before each data row too, not just once per test function. The tests that
// count log lines or requests, or expect an empty download folder, rely on it.
void TestHttpClient::init()
{
    m_server.clearModes();
    m_server.clearRequests();
    QFile::remove(m_working.debugLog());
    QFile::remove(m_working.download() + QStringLiteral("lab.bin"));
}

void TestHttpClient::cleanupTestCase()
{
    m_server.stop();
    m_working.remove();
}

// A log that can't be opened counts as no lines. After init() has removed the file, that is the
// normal case until something is logged.
QStringList TestHttpClient::logLines() const
{
    QFile file(m_working.debugLog());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Listening without a port number lets the system pick a free one. Closing the socket again leaves
// a port that refuses connections, so a test fails fast instead of waiting for a timeout.
QString TestHttpClient::ClosedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

void TestHttpClient::downloadPercent_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    // 1 of 8 is 12.5 percent and 3 of 8 is 37.5: a tie goes to the even neighbour, so one falls to
    // 12 and the other rises to 38.
    QTest::newRow("tie rounds down to even") << qint64(1) << qint64(8) << 12;
    QTest::newRow("tie rounds up to even") << qint64(3) << qint64(8) << 38;
    QTest::newRow("below half") << qint64(1) << qint64(3) << 33;
    QTest::newRow("above half") << qint64(2) << qint64(3) << 67;
    QTest::newRow("all") << qint64(10) << qint64(10) << 100;
    // Qt reports a total of -1 while the length is unknown; that must give 0, not a negative
    // percentage.
    QTest::newRow("size unknown") << qint64(500) << qint64(-1) << 0;
    // Both sizes are beyond a signed 32-bit integer, so the whole calculation has to stay in a
    // wider type.
    QTest::newRow("big file") << qint64(3'000'000'000) << qint64(4'000'000'000) << 75;
}

void TestHttpClient::downloadPercent()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(DownloadPercent(received, total), percent);
}

// A download is two requests: a HEAD without a query, then a GET with an id in the query. The id
// is not part of the local name, which comes from the last path segment alone.
void TestHttpClient::downloadLandsUnderLastSegmentWithFreshId()
{
    ScriptedInteraction ui;
    HttpClient http(m_working.download(), &ui);
    const QString address = m_server.url() + QStringLiteral("/QUPO/lab.bin");
    // The id is a 1 and seven more digits, 10000000 to 19999999. The group captures it so that the
    // two rounds can be compared.
    const QRegularExpression getLine(QStringLiteral("^GET /QUPO/lab\\.bin\\?id=(1\\d{7})$"));

    QStringList ids;
    // The second round finds the first one's file in place and must write to the same path again,
    // not to a new name.
    for (int round = 0; round < 2; ++round) {
        m_server.clearRequests();
        const DownloadResult result = http.DownloadFile(address);
        QCOMPARE(result.path, m_working.download() + QStringLiteral("lab.bin"));
        QVERIFY(result.error.isEmpty());
        QVERIFY(http.download().HttpDone);
        QCOMPARE(http.download().HttpProgress, 100);
        QCOMPARE(http.download().HttpStatus, QStringLiteral("OK"));
        QCOMPARE(http.download().HttpTotalSize, m_payload.size());
        QFile file(result.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_payload);

        const QStringList requests = m_server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0), QStringLiteral("HEAD /QUPO/lab.bin"));
        const QRegularExpressionMatch match = getLine.match(requests.at(1));
        QVERIFY2(match.hasMatch(), qPrintable(requests.at(1)));
        ids << match.captured(1);
    }
    QVERIFY(ids.at(0) != ids.at(1));
    // The dialog's bar moved up to the end.
    QVERIFY(!ui.dialogProgress.isEmpty());
    QCOMPARE(ui.dialogProgress.constLast(), 100);
}

void TestHttpClient::probeFailureSendsNoGet_data()
{
    QTest::addColumn<bool>("serverHangsUp");
    QTest::newRow("server unreachable") << false;
    QTest::newRow("server hangs up on HEAD") << true;
}

// The first, good download leaves a whole lab.bin and a progress of 100. The failing one must
// clear both, which the checks for 0 at the end could not show on a fresh client.
void TestHttpClient::probeFailureSendsNoGet()
{
    QFETCH(bool, serverHangsUp);
    // The interaction object is optional: with null the client has to download without a dialog.
    HttpClient http(m_working.download(), nullptr);
    QString base = m_server.url();
    // A finished download first, so that the failing one must reset its progress.
    QVERIFY(!http.DownloadFile(base + QStringLiteral("/QUPO/lab.bin")).path.isEmpty());
    QCOMPARE(http.download().HttpProgress, 100);
    m_server.clearRequests();
    if (serverHangsUp)
        m_server.setMode(QStringLiteral("/QUPO/lab.bin"), {{"mode", "headdrop"}});
    else
        base = ClosedPortUrl();

    const DownloadResult result = http.DownloadFile(base + QStringLiteral("/QUPO/lab.bin"));
    QVERIFY(result.path.isEmpty());
    QVERIFY(!result.error.isEmpty());
    // The client hands out its error text in lower case, so other tests must compare with
    // lower-cased messages or search for lower-case words.
    QCOMPARE(result.error, result.error.toLower());
    QCOMPARE(http.download().HttpProgress, 0);
    // Qt may repeat a HEAD the server hung up on; a GET never follows.
    const QStringList requests = m_server.requests();
    // A closed port leaves this server without any request, while the hang-up case must have
    // reached it at least once.
    QCOMPARE(requests.isEmpty(), !serverHangsUp);
    for (const QString &request : requests)
        QCOMPARE(request, QStringLiteral("HEAD /QUPO/lab.bin"));
    // The local file is there but empty.
    QCOMPARE(QFileInfo(m_working.download() + QStringLiteral("lab.bin")).size(), 0);
}

void TestHttpClient::failedTransfers_data()
{
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<QString>("error");
    QTest::newRow("404 with its whole body")
        << QJsonObject{{"mode", "status"}, {"status", 404}, {"body", "no such file here"}}
        << QStringLiteral("Not Found");
    QTest::newRow("500 with a body")
        << QJsonObject{{"mode", "status"}, {"status", 500}, {"body", "broken"}}
        << QStringLiteral("Internal Server Error");
    // An empty expected text means that the wording is not fixed; the test then asks only for some
    // error other than OK.
    QTest::newRow("dropped mid-body") << QJsonObject{{"mode", "drop"}} << QString();
    // The client gives up after QUPO_STALL_SECONDS (2), long before the server would.
    QTest::newRow("stalled mid-body") << QJsonObject{{"mode", "stall"}, {"delay", 30}}
                                      << QStringLiteral("no data received for 2 seconds");
}

// A transfer can be complete and still fail: the 404 row delivers its whole body, yet no path may
// come back.
void TestHttpClient::failedTransfers()
{
    QFETCH(QJsonObject, mode);
    QFETCH(QString, error);
    HttpClient http(m_working.download(), nullptr);
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), mode);

    const DownloadResult result =
        http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"));
    QVERIFY(result.path.isEmpty());
    // HttpDone means that the transfer has ended, not that it worked. HttpAbort stays false, which
    // tells a failure from a cancel.
    QVERIFY(http.download().HttpDone);
    QCOMPARE(http.download().HttpProgress, 0);
    QVERIFY(!http.download().HttpAbort);
    QCOMPARE(result.error, http.download().HttpStatus);
    if (!error.isEmpty())
        QCOMPARE(result.error, error);
    else
        QVERIFY2(!result.error.isEmpty() && result.error != QStringLiteral("OK"),
                 qPrintable(result.error));
}

void TestHttpClient::downloadIsBounded_data()
{
    // The payload is 300 KiB; the bound is lowered to 100 KiB for the test.
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<QStringList>("requests"); // without the query
    // Here the HEAD already gives 307200 bytes against a bound of 102400, so no GET is sent. In
    // the other two rows the size is not known beforehand, and the client has to stop while the
    // body is coming in.
    QTest::newRow("announced larger") << QJsonObject{} << QStringList{"HEAD /QUPO/lab.bin"};
    QTest::newRow("no length") << QJsonObject{{"mode", "nolength"}}
                               << QStringList{"HEAD /QUPO/lab.bin", "GET /QUPO/lab.bin"};
    QTest::newRow("body without end") << QJsonObject{{"mode", "endless"}}
                                      << QStringList{"HEAD /QUPO/lab.bin", "GET /QUPO/lab.bin"};
}

void TestHttpClient::downloadIsBounded()
{
    QFETCH(QJsonObject, mode);
    QFETCH(QStringList, requests);
    HttpClient http(m_working.download(), nullptr);
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), mode);
    const DownloadResult result =
        http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"), 100 * 1024);
    QVERIFY(result.path.isEmpty());
    QCOMPARE(result.error, QStringLiteral("lab.bin is larger than 102400 bytes"));
    QCOMPARE(http.download().HttpProgress, 0);
    // Nothing of it is kept.
    QVERIFY(!QFileInfo::exists(m_working.download() + QStringLiteral("lab.bin")));
    QStringList seen = m_server.requests();
    // The id after the question mark differs from run to run, so it is cut off before the
    // comparison.
    for (QString &request : seen)
        request = request.section(QLatin1Char('?'), 0, 0);
    QCOMPARE(seen, requests);
}

void TestHttpClient::tooSlowDownloadEnds_data()
{
    // The floor is raised to 16 KiB a second over 1 second for the test; the
    // stall time (2 s) never trips, as both keep sending.
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<bool>("arrives");
    // One byte each 0.2 s is about 5 bytes a second, far below 16384.
    QTest::newRow("a byte every 0.2 s") << QJsonObject{{"mode", "drip"}, {"delay", 0.2}} << false;
    // 4 KiB each 0.02 s is at most 204800 bytes a second. The payload takes 75 such blocks, about
    // 1.5 s, so the download outlasts the one-second window and is really measured.
    QTest::newRow("4 KiB every 0.02 s") << QJsonObject{{"mode", "slow"}, {"delay", 0.02}} << true;
}

void TestHttpClient::tooSlowDownloadEnds()
{
    QFETCH(QJsonObject, mode);
    QFETCH(bool, arrives);
    qputenv("QUPO_SLOW_SECONDS", "1");
    qputenv("QUPO_SLOW_RATE", "16384");
    // A failing QVERIFY or QCOMPARE returns from the function at once. The guard still runs then,
    // so the raised floor can't leak into later tests.
    const auto restore = qScopeGuard([] {
        qunsetenv("QUPO_SLOW_SECONDS");
        qunsetenv("QUPO_SLOW_RATE");
    });
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), mode);
    HttpClient http(m_working.download(), nullptr);
    // Only a guard: a download that never ends is cancelled, and fails below.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &http, &HttpClient::cancelDownload);
    guard.start(60000);
    const DownloadResult result =
        http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"));
    // False shows that the 60-second guard did not end the download, so the result below is the
    // client's own decision.
    QVERIFY(!result.cancelled);
    if (arrives) {
        QVERIFY2(!result.path.isEmpty(), qPrintable(result.error));
        QCOMPARE(TestPens::ReadFile(result.path), m_payload);
        return;
    }
    const QString tooSlow =
        m_server.url() +
        QStringLiteral(" is too slow: less than 16384 bytes a second for 1 seconds");
    QVERIFY(result.path.isEmpty());
    // The same message comes back twice: givenUp keeps it as written, error holds it in lower
    // case.
    QCOMPARE(result.givenUp, tooSlow);
    QCOMPARE(result.error, tooSlow.toLower());
    QCOMPARE(http.download().HttpProgress, 0);
}

void TestHttpClient::bodyWithoutLengthArrives()
{
    HttpClient http(m_working.download(), nullptr);
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), {{"mode", "nolength"}});
    const DownloadResult result =
        http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"));
    QVERIFY2(!result.path.isEmpty(), qPrintable(result.error));
    // An unknown size counts as 0 percent on the way, but a finished download must still end at
    // 100.
    QCOMPARE(http.download().HttpProgress, 100);
    QFile file(result.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), m_payload);
}

// At 4 KiB each 0.05 s the payload needs nearly 4 seconds, which leaves the 10 ms poll ample time
// to cancel in the middle.
void TestHttpClient::cancelGivesAbortAfterStatus200()
{
    ScriptedInteraction ui;
    HttpClient http(m_working.download(), &ui);
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), {{"mode", "slow"}, {"delay", 0.05}});
    // Cancel as soon as the first block of the 200 answer has arrived.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &ui, [&] {
        if (!ui.dialogProgress.isEmpty()) {
            poll.stop();
            ui.requestCancel();
        }
    });
    // Must start before DownloadFile, which does not return until the transfer ends. The timer
    // fires from the event loop that runs during that wait.
    poll.start();

    const DownloadResult result =
        http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"));
    // The status 200 has arrived by now, but the cancel wins: the error is ABORT, not OK, and no
    // path is given.
    QCOMPARE(result.error, QStringLiteral("ABORT"));
    QVERIFY(result.path.isEmpty());
    QVERIFY(http.download().HttpAbort);
    QVERIFY(http.download().HttpDone);
    QCOMPARE(http.download().HttpProgress, 0);
    // The total learned from the server survives the abort; only the progress goes back to 0.
    QCOMPARE(http.download().HttpTotalSize, m_payload.size());
    QVERIFY(ui.dialogProgress.constLast() < 100);
}

// The name has to be judged after percent-decoding: %2E%2E becomes "..", and ..%2Fescape becomes
// "../escape", which would land one folder above the downloads. The last rows decode to control
// characters: line feed, escape and delete.
void TestHttpClient::unusableLocalNameIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QStringLiteral("/QUPO/");
    QTest::newRow("dot") << QStringLiteral("/QUPO/.");
    QTest::newRow("dot dot") << QStringLiteral("/QUPO/..");
    QTest::newRow("encoded dot dot") << QStringLiteral("/QUPO/%2E%2E");
    QTest::newRow("encoded slash") << QStringLiteral("/QUPO/..%2Fescape");
    QTest::newRow("encoded backslash") << QStringLiteral("/QUPO/a%5Cb");
    QTest::newRow("encoded line feed") << QStringLiteral("/QUPO/a%0Ab.gmp");
    QTest::newRow("encoded escape") << QStringLiteral("/QUPO/%1B%5B2J.gmp");
    QTest::newRow("encoded delete") << QStringLiteral("/QUPO/a%7F.gmp");
}

void TestHttpClient::unusableLocalNameIsRefused()
{
    QFETCH(QString, path);
    HttpClient http(m_working.download(), nullptr);
    const DownloadResult result = http.DownloadFile(m_server.url() + path);
    QVERIFY(result.path.isEmpty());
    QVERIFY(result.error.contains(QStringLiteral("refused")));
    QCOMPARE(http.download().HttpProgress, 0);
    // The refusal comes before the HEAD, so the server sees nothing at all.
    QVERIFY(m_server.requests().isEmpty());
    // Relies on init() having removed lab.bin, the one name under which the other tests download.
    // A test that saves under another name must clean up after itself.
    QCOMPARE(QDir(m_working.download()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{});
    QVERIFY(!QFile::exists(m_working.root() + QStringLiteral("escape")));
}

void TestHttpClient::plainHttpIsRefused()
{
    HttpClient http(m_working.download(), nullptr);
    // Only the scheme changes; host and port still lead to the running server.
    const QString address =
        QString(m_server.url()).replace(QLatin1String("https:"), QLatin1String("http:")) +
        QStringLiteral("/QUPO/lab.bin");
    const DownloadResult result = http.DownloadFile(address);
    QVERIFY(result.path.isEmpty());
    QVERIFY(result.error.contains(QStringLiteral("refused")));
    // Clears whatever the refused download logged, so that the count below is for HttpGet alone.
    QFile::remove(m_working.debugLog());
    QCOMPARE(http.HttpGet(address), QString());
    QCOMPARE(logLines().size(), 1);
    QVERIFY(m_server.requests().isEmpty());
}

// HttpGet gives just the text, empty on failure, while fetchText also keeps the status, so a
// caller can tell a 503 from an empty answer.
void TestHttpClient::httpGetTakesNoBodyOfAnErrorStatus()
{
    HttpClient http(m_working.download(), nullptr);
    const QString address = m_server.url() + QStringLiteral("/QUPO/vers.txt");
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=7\n版本"));
    QCOMPARE(http.HttpGet(address), QStringLiteral("db=7\n版本"));
    // No query is added to a text fetch.
    QCOMPARE(m_server.requests(), QStringList{QStringLiteral("GET /QUPO/vers.txt")});
    QVERIFY(logLines().isEmpty());

    // An error page is no content, whatever it says; its status is kept.
    m_server.setMode(QStringLiteral("/QUPO/vers.txt"),
                     {{"mode", "status"}, {"status", 503}, {"body", "db=8\n<html>busy</html>"}});
    QCOMPARE(http.HttpGet(address), QString());
    const TextAnswer answer = http.fetchText(address);
    QCOMPARE(answer.body, QString());
    QCOMPARE(answer.status, 503);
    const QStringList lines = logLines();
    // One line for each of the two calls, HttpGet first.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).contains(QStringLiteral(" HttpGet Error: the server answered 503")),
             qPrintable(lines.at(0)));
}

void TestHttpClient::httpGetUnreachableLogsOneLine()
{
    HttpClient http(m_working.download(), nullptr);
    QCOMPARE(http.HttpGet(ClosedPortUrl() + QStringLiteral("/QUPO/vers.txt")), QString());
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains(QStringLiteral(" HttpGet Error: ")), qPrintable(lines.at(0)));
}

void TestHttpClient::silentServerIsGivenUp()
{
    // Accepts connections and never says a word, not even the TLS handshake.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());
    HttpClient http(m_working.download(), nullptr);
    // The connection itself succeeds, so nothing is refused and only a time limit can end the
    // wait.
    QCOMPARE(http.HttpGet(base + QStringLiteral("/QUPO/vers.txt")), QString());
    QCOMPARE(logLines().size(), 1);
    const DownloadResult result = http.DownloadFile(base + QStringLiteral("/QUPO/lab.bin"));
    // The stall time thus covers the time before the first answer as well, not just gaps within a
    // body.
    QCOMPARE(result.error, QStringLiteral("no data received for 2 seconds"));
}

// The bound on a text is 1 MiB, 1048576 bytes. The rows pass it in different ways: without end, in
// one piece, without an announced length, and by a single byte, (1 << 20) + 1 = 1048577. The last
// row stays small and breaks the time limit instead.
void TestHttpClient::textFetchIsBounded_data()
{
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<int>("size"); // of the served body
    QTest::addColumn<QString>("logged");
    const int eight = 8 << 20;
    const QString tooLarge = QStringLiteral("larger than 1048576 bytes");
    QTest::newRow("body without end") << QJsonObject{{"mode", "endless"}} << 5 << tooLarge;
    // Sent at once, the whole body is in before a progress signal would tell.
    QTest::newRow("8 MiB at once") << QJsonObject{} << eight << tooLarge;
    QTest::newRow("8 MiB without a length")
        << QJsonObject{{"mode", "nolength"}} << eight << tooLarge;
    QTest::newRow("one byte over")
        << QJsonObject{{"mode", "nolength"}} << (1 << 20) + 1 << tooLarge;
    // Each byte comes well within the stall time, so only the overall limit ends it.
    QTest::newRow("a byte now and then")
        << QJsonObject{{"mode", "drip"}, {"delay", 0.5}} << 5 << QStringLiteral("within 3 seconds");
}

void TestHttpClient::textFetchIsBounded()
{
    QFETCH(QJsonObject, mode);
    QFETCH(int, size);
    QFETCH(QString, logged);
    // Lowers the limit for a whole fetch to the 3 seconds named in the last row's message.
    qputenv("QUPO_FETCH_SECONDS", "3");
    const auto restore = qScopeGuard([] { qunsetenv("QUPO_FETCH_SECONDS"); });
    // The body is size bytes with its line feed included: size 5 gives "####\n".
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"), QByteArray(size - 1, '#') + '\n'));
    m_server.setMode(QStringLiteral("/QUPO/vers.txt"), mode);
    HttpClient http(m_working.download(), nullptr);
    // A text over a limit is dropped whole; the part that did arrive is not returned.
    QCOMPARE(http.HttpGet(m_server.url() + QStringLiteral("/QUPO/vers.txt")), QString());
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains(QStringLiteral("HttpGet Error: ")) &&
                 lines.at(0).contains(logged),
             qPrintable(lines.at(0)));
}

// Qt Test runs slots in the order of their declaration, so this one still comes last although two
// more tests are defined below it. Keep it at the end of the slot list when adding tests.
void TestHttpClient::waitEndedByQuitIsACancel()
{
    // The application quits while a download runs: its wait ends early, and a
    // reply still running (status 200 from the headers) must not count as done.
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), {{"mode", "slow"}, {"delay", 0.2}});
    HttpClient http(m_working.download(), nullptr);
    const QString local = m_working.download() + QStringLiteral("lab.bin");
    // The preset path makes the test fail if the lambda never runs, since an empty path is
    // expected at the end.
    DownloadResult result{QStringLiteral("not run"), {}};
    // Queued, so that the download starts inside exec() below. DownloadFile then waits within that
    // loop, and one quit() ends both its wait and exec().
    QTimer::singleShot(0, &http, [&] {
        result = http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"));
    });
    QTimer poll;
    connect(&poll, &QTimer::timeout, &http, [&] {
        // Bytes in the file mean that the headers and part of the body are in. At 4 KiB each 0.2 s
        // the rest would take about 15 s, so the quit falls well inside the transfer.
        if (QFileInfo(local).size() > 0)
            QCoreApplication::quit();
    });
    poll.start(20);
    QCoreApplication::exec();
    // A file shorter than the payload proves that the transfer was really cut off and had not
    // finished before the quit.
    QVERIFY(QFileInfo(local).size() < m_payload.size());
    QCOMPARE(result.path, QString());
    QCOMPARE(result.error, QStringLiteral("ABORT"));
    QCOMPARE(http.download().HttpProgress, 0);
    QVERIFY(http.download().HttpAbort);
}

// Without QUPO_SERVER, ServerUrl gives an empty address. Both calls must turn that into a clear
// log line instead of trying to connect.
void TestHttpClient::noServerSetMakesNoConnection()
{
    qunsetenv("QUPO_SERVER");
    const auto restore = qScopeGuard([this] { m_server.configureClient(); });
    HttpClient http(m_working.download(), nullptr);
    QCOMPARE(OnlineSettings::ServerUrl(QStringLiteral("/QUPO/vers.txt")), QString());
    QCOMPARE(http.HttpGet(OnlineSettings::ServerUrl(QStringLiteral("/QUPO/vers.txt"))), QString());
    const DownloadResult result =
        http.DownloadFile(OnlineSettings::ServerUrl(QStringLiteral("/QUPO/lab.bin")));
    QVERIFY(result.path.isEmpty());
    QCOMPARE(http.download().HttpProgress, 0);
    // HttpGet and DownloadFile log one line each, in that order; only the first carries the
    // HttpGet prefix.
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).endsWith(QStringLiteral(" HttpGet Error: No update server is set")),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(" No update server is set")),
             qPrintable(lines.at(1)));
}

// The test server's certificate is signed by its own authority. The first row leaves the client
// with the system's authorities, the second gives it the file of an authority that did not sign
// it.
void TestHttpClient::untrustedCertificateIsRefused_data()
{
    QTest::addColumn<bool>("otherAuthority");
    QTest::newRow("only the system authorities") << false;
    QTest::newRow("another authority") << true;
}

void TestHttpClient::untrustedCertificateIsRefused()
{
    QFETCH(bool, otherAuthority);
    // An empty value stands for no extra authority file. The client reads the setting later than
    // this line, so it must be in place before the first request.
    qputenv("QUPO_CA_FILE", otherAuthority ? m_server.otherCaFile().toUtf8() : QByteArray());
    const auto restore = qScopeGuard([this] { m_server.configureClient(); });
    HttpClient http(m_working.download(), nullptr);

    QCOMPARE(http.HttpGet(m_server.url() + QStringLiteral("/QUPO/lab.bin")), QString());
    // Counted before the download, which may log lines of its own.
    QCOMPARE(logLines().size(), 1);
    const DownloadResult result =
        http.DownloadFile(m_server.url() + QStringLiteral("/QUPO/lab.bin"));
    QVERIFY(result.path.isEmpty());
    // The wording depends on the TLS library, so either word will do; both are in lower case
    // because the client lower-cases its errors.
    QVERIFY2(result.error.contains(QStringLiteral("ssl")) ||
                 result.error.contains(QStringLiteral("certificate")),
             qPrintable(result.error));
    QCOMPARE(http.download().HttpProgress, 0);
    // Nothing got past the handshake.
    QVERIFY(m_server.requests().isEmpty());
}

// Creates a QCoreApplication, so no display is needed. Its event loop is the one that
// waitEndedByQuitIsACancel runs and quits.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "TestHttpClient.moc"
