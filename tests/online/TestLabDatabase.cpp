/*
 * Runs LabDatabase::UpdateDB and ExtractBookLabs in process against a local update server, then
 * compares what is left in the settings folder, the working folder, the loaded catalogue, the
 * dialogs and the debug log. The server and two password-protected archives are made once per run;
 * the folders, the client and the database are made again before each test and each data row. A
 * test usually puts an archive and a version file in place as if an earlier update had left them,
 * changes what the server sends, calls the database and checks the result. Server modes and
 * environment variables outlive a test, so they are set again before the next one starts.
 */
#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/Settings.h"
#include "app/WorkingFolder.h"
#include "online/HttpClient.h"
#include "online/LabDatabase.h"
#include "online/UpdateServer.h"
#include "support/ScriptedInteraction.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A missing or unreadable file gives the same empty array as an empty file. Comparing with bytes
// that are not empty therefore also proves that the file exists.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &data)
{
    // Truncate drops the old contents, so shorter data leaves no tail of a longer file. A partial
    // write counts as a failure.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// An archive with hand-made entry names (no password), which zip would not write.
bool MakeCraftedArchive(const QString &archive)
{
    // Three entries would land outside the folder or point out of it: a path climbing with "..",
    // an absolute path and a symbolic link. The upper 16 bits of external_attr hold the Unix mode,
    // where 0o120777 marks a link, and the entry's data is the link's target.
    const char *script = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("pages.db", "x\n")
    z.writestr("books/../../9_1.lab", "outside")
    z.writestr("/tmp/abs/8_1.lab", "absolute")
    link = zipfile.ZipInfo("books/55_1.lab")
    link.external_attr = (0o120777 << 16)
    z.writestr(link, "/etc/hostname")
)";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), archive});
    // waitForFinished is false on a timeout or when python3 cannot start, so the exit code counts
    // only after a finished run.
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// An archive (no password) whose pages.db is hostile: "bomb" unpacks to 70 MiB
// from a few hundred bytes; "fifo" and "device" are special entries; "empty" is
// what unar leaves of a FIFO that a tar's listing does not mark.
bool MakeHostileCatalogueArchive(const QString &archive, const QString &kind)
{
    // For "bomb", 70 blocks of 1 << 20 bytes make 73400320 bytes, the number the test expects in
    // the log. create_system 3 means Unix, which makes the upper half of external_attr a file
    // mode. Each kind also gets an ordinary label entry, so pages.db is the only odd part of the
    // archive.
    const char *script = R"(
import stat, sys, zipfile
path, kind = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path, "w", compression=zipfile.ZIP_BZIP2) as z:
    if kind == "empty":
        z.writestr("pages.db", "")
    elif kind == "bomb":
        with z.open("pages.db", "w") as f:
            block = b"0" * (1 << 20)
            for _ in range(70):
                f.write(block)
    else:
        info = zipfile.ZipInfo("pages.db")
        info.create_system = 3
        info.external_attr = ((stat.S_IFIFO if kind == "fifo" else stat.S_IFCHR) | 0o644) << 16
        z.writestr(info, "")
    z.writestr("books/1_1.lab", "label")
)";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), archive, kind});
    return python.waitForFinished(60000) && python.exitCode() == 0;
}

} // namespace

// The label database update and the extraction of label files, against the
// local update server and real unar/lsar.
class TestLabDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these four slots by name: the two TestCase slots run once per run, init and
    // cleanup around each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newerVersionIsDownloaded();
    void equalVersionsReloadTheKeptArchive();
    void equalVersionsWithoutArchiveDownload();
    void forcedUpdateDownloadsAgain();
    void noNetworkAndNoArchive();
    // A slot ending in _data fills a table for the slot of the same name, which then runs once per
    // row.
    void failedDownloadKeepsTheOldArchive_data();
    void failedDownloadKeepsTheOldArchive();
    void unwritableSettingsFolderIsNamed();
    void unreadableArchiveKeepsTheCatalogue_data();
    void unreadableArchiveKeepsTheCatalogue();
    void hostileCatalogueIsRefusedBeforeExtracting_data();
    void hostileCatalogueIsRefusedBeforeExtracting();
    void extractsOnlyTheFirstMatchingLabel();
    void labelNamesOutsideTheLabFolderAreRefused_data();
    void labelNamesOutsideTheLabFolderAreRefused();

private:
    // The debug log without its time stamps, so that lines can be compared exactly.
    QStringList logLines() const;
    // The label file the database gives for one book number, or empty.
    QString labOf(const QString &key) { return m_db->ExtractBookLabs({key}).value(key); }
    // True only when a whole line equals the text; a part of a line does not count.
    bool logHas(const QString &text) const;
    // Leaves lab.bin and ver.txt in the settings folder as an earlier update would. A null array
    // leaves that file out.
    void keep(const QByteArray &archive, const QByteArray &version);
    // Points QUPO_SERVER at a local port where nothing listens. The variable stays set after the
    // test, and init configures the client again before the next one.
    void useClosedServer();

    UpdateServer m_server;
    QTemporaryDir m_fixtures;
    QByteArray m_v120;
    QByteArray m_v121;
    QStringList m_lines120;
    QStringList m_lines121;

    // Fresh for every test.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Ends with a slash, because file names are appended to it directly.
    QString m_settings;
    WorkingFolder m_working;
    // The database is built on the Versions and Paging members of this object, so a loaded
    // catalogue shows up in m_state.Paging.PagesDB.
    AppState m_state;
    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<LabDatabase> m_db;
};

void TestLabDatabase::initTestCase()
{
    QString error;
    // A failure here stops the whole run, since Qt Test runs no test function after a failed
    // initTestCase.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();

    // The two catalogues have no line in common, so PagesDB alone tells which archive was loaded.
    m_lines120 = {QStringLiteral("1,舊書,,@9780000000001,,C,N,1,1-3,3,100,200,300")};
    m_lines121 = {
        QStringLiteral("1,新書一,,@9780000000001,,C,N,1,1-3,3,100,200,300"),
        QStringLiteral("123,新書二,套書,@9780000000002,@9780000000009,D,Y,,a.mp3,0,0,0,0")};
    const QString v120 = m_fixtures.filePath(QStringLiteral("v120.bin"));
    const QString v121 = m_fixtures.filePath(QStringLiteral("v121.bin"));
    QVERIFY(MakeLabArchive(v120, TestLabPassword,
                           {{QStringLiteral("pages.db"), m_lines120.join('\n').toUtf8() + '\n'},
                            {QStringLiteral("books/1_1.lab"), "old label"}}));
    // This catalogue starts with a UTF-8 byte order mark and uses CRLF, while the one for 120 has
    // plain newlines. Tests compare PagesDB with m_lines121 itself, so loading has to drop both.
    // The entry 1234_1 stands before 123_1, and 123 has two labels, so a match by prefix or an
    // extraction of every match would be noticed.
    QVERIFY(MakeLabArchive(
        v121, TestLabPassword,
        {{QStringLiteral("pages.db"), "\xEF\xBB\xBF" + m_lines121.join("\r\n").toUtf8() + "\r\n"},
         {QStringLiteral("books/1234_1.lab"), "other book"},
         {QStringLiteral("books/123_1.lab"), "first label"},
         {QStringLiteral("books/123_2.lab"), "second label"},
         {QStringLiteral("sets/5_1.lab"), "set label"}}));
    m_v120 = ReadAll(v120);
    m_v121 = ReadAll(v121);
    // ReadAll reports a failure only as an empty array, so this catches an archive that was not
    // read.
    QVERIFY(!m_v120.isEmpty() && !m_v121.isEmpty());
}

void TestLabDatabase::init()
{
    // Undoes what an earlier test did to the shared server and the environment: other modes,
    // recorded requests, a closed server address.
    m_server.configureClient();
    m_server.clearModes();
    m_server.clearRequests();
    // By default the server offers version 121 together with the archive that belongs to it. Tests
    // that need another answer replace one of these two paths.
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"),
                           "db=121\nfw=100000001:https://127.0.0.1/f.bin\n"));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/lab.bin"), m_v121));

    m_tmp = std::make_unique<QTemporaryDir>();
    // The ini file, the settings folder and the working folder are all placed under one new
    // temporary folder, so no test sees files of another.
    SetSettingsFile(m_tmp->filePath(QStringLiteral("qupo.ini")));
    m_settings = m_tmp->filePath(QStringLiteral("settings/"));
    QVERIFY(QDir().mkpath(m_settings));
    QString error;
    QVERIFY(m_working.create(m_tmp->path(), &error));
    SetDebugLogPath(m_working.debugLog());
    // Reset before the database is built on it; noNetworkAndNoArchive relies on PagesDB starting
    // empty.
    m_state = AppState{};
    m_ui = std::make_unique<ScriptedInteraction>();
    m_http = std::make_unique<HttpClient>(m_working.download(), m_ui.get());
    // The database works through the client and the interaction object, so both must exist before
    // it and be released after it.
    m_db = std::make_unique<LabDatabase>(m_state.Versions, m_state.Paging, *m_http, *m_ui,
                                         m_working, m_settings);
}

void TestLabDatabase::cleanup()
{
    // The password reaches unar only; no file of the run holds it.
    const QByteArray password(TestLabPassword);
    // This has to run before m_working.remove() below. A file that the test never caused to be
    // written reads as empty and passes.
    for (const QString &name :
         {QStringLiteral("debug.log"), QStringLiteral("unar.out"), QStringLiteral("lsar.out")}) {
        QVERIFY2(!ReadAll(m_working.file(name)).contains(password), qPrintable(name));
    }
    // The reverse of the order in init: the database goes before the client and interaction it
    // uses, and the client before the interaction it was given.
    m_db.reset();
    m_http.reset();
    m_ui.reset();
    m_working.remove();
    m_tmp.reset();
}

void TestLabDatabase::cleanupTestCase()
{
    m_server.stop();
}

QStringList TestLabDatabase::logLines() const
{
    QStringList lines;
    const QString text = QString::fromUtf8(ReadAll(m_working.debugLog()));
    // Skipping empty parts drops the one after the last newline. The cut of 20 characters is 10
    // for the date, 8 for the time and a space after each.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.mid(20); // after "yyyy/mm/dd hh:nn:ss "
    return lines;
}

bool TestLabDatabase::logHas(const QString &text) const
{
    return logLines().contains(text);
}

void TestLabDatabase::keep(const QByteArray &archive, const QByteArray &version)
{
    // The check is for null, not for empty: {} writes no file, while an empty array that is not
    // null would write an empty one.
    if (!archive.isNull())
        QVERIFY(WriteAll(m_settings + QStringLiteral("lab.bin"), archive));
    if (!version.isNull())
        QVERIFY(WriteAll(m_settings + QStringLiteral("ver.txt"), version));
}

void TestLabDatabase::useClosedServer()
{
    // Listening without a port number lets the system pick a free one. Once the probe is closed
    // the number is still known but no longer answered.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    qputenv("QUPO_SERVER", QStringLiteral("https://127.0.0.1:%1").arg(port).toUtf8());
}

void TestLabDatabase::newerVersionIsDownloaded()
{
    // The kept 120 is older than the served 121, so an update without force has to download.
    keep(m_v120, "120\n");
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    QVERIFY(result.downloadTried && result.downloaded && result.catalogueLoaded);
    // The version file holds the served number and a newline. It must change together with the
    // archive, because the next update trusts it to say which archive is kept.
    QCOMPARE(ReadAll(m_settings + QStringLiteral("ver.txt")), QByteArray("121\n"));
    QCOMPARE(ReadAll(m_settings + QStringLiteral("lab.bin")), m_v121);
    QCOMPARE(m_state.Paging.PagesDB, m_lines121);
    // The catalogue ends up in memory only; no unpacked copy stays in the lab folder.
    QVERIFY(!QFile::exists(m_working.lab() + QStringLiteral("pages.db")));

    // One progress dialog, hidden once, and nothing after it: success is not announced by a
    // message.
    QCOMPARE(m_ui->dialogs.size(), 1);
    QCOMPARE(m_ui->dialogs.at(0).kind, DlgKind::ProgressMessage);
    QCOMPARE(m_ui->dialogs.at(0).message, QStringLiteral("資料下載中..."));
    QCOMPARE(m_ui->hideDialogCalls, 1);
    const QString download = m_working.download() + QStringLiteral("lab.bin");
    // The whole log is compared, so an extra, missing or reordered line fails the test.
    QCOMPARE(logLines(),
             (QStringList{QStringLiteral("UpdateDB(FALSE)"),
                          QStringLiteral("UpdateDB LatestDBVer = 121, OldDBVer = 120"),
                          QStringLiteral("UpdateDB Copy ") + download + QStringLiteral(" to ") +
                              m_settings + QStringLiteral("lab.bin"),
                          QStringLiteral("UpdateDB download done")}));
}

void TestLabDatabase::equalVersionsReloadTheKeptArchive()
{
    keep(m_v121, "121\n");
    // A line that is in neither archive shows that loading replaces the list and does not append
    // to it.
    m_state.Paging.PagesDB = {QStringLiteral("stale")};
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    QVERIFY(!result.downloadTried);
    QVERIFY(result.catalogueLoaded);
    QCOMPARE(m_state.Paging.PagesDB, m_lines121);
    QVERIFY(m_ui->dialogs.isEmpty());
    // init cleared the recorded requests, so this list proves that the manifest was fetched and
    // lab.bin was not.
    QCOMPARE(m_server.requests(), QStringList{QStringLiteral("GET /QUPO/vers.txt")});
    QCOMPARE(logLines(),
             (QStringList{QStringLiteral("UpdateDB(FALSE)"),
                          QStringLiteral("UpdateDB LatestDBVer = 121, OldDBVer = 121")}));
}

void TestLabDatabase::equalVersionsWithoutArchiveDownload()
{
    // Only the version file is kept. The numbers are equal, 121 and 121, but without an archive
    // there is nothing to load, so the download must happen all the same.
    keep({}, "121\n");
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    QVERIFY(result.downloaded);
    QVERIFY(logHas(QStringLiteral("UpdateDB not DoDownload AND not FileExists(") + m_settings +
                   QStringLiteral("lab.bin)")));
    QCOMPARE(ReadAll(m_settings + QStringLiteral("lab.bin")), m_v121);
    QCOMPARE(m_state.Paging.PagesDB, m_lines121);
}

void TestLabDatabase::forcedUpdateDownloadsAgain()
{
    // The leading zero makes a rewritten ver.txt visible, since "0121" has to become "121". The
    // kept archive is the old one, so its bytes must change too.
    keep(m_v120, "0121\n");
    const LabDatabase::UpdateResult result = m_db->UpdateDB(true);
    QVERIFY(result.downloaded);
    QCOMPARE(logLines().constFirst(), QStringLiteral("UpdateDB(TRUE)"));
    QCOMPARE(ReadAll(m_settings + QStringLiteral("lab.bin")), m_v121);
    QCOMPARE(ReadAll(m_settings + QStringLiteral("ver.txt")), QByteArray("121\n"));
    QCOMPARE(m_state.Paging.PagesDB, m_lines121);
}

void TestLabDatabase::noNetworkAndNoArchive()
{
    useClosedServer();
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    QVERIFY(result.downloadTried && !result.downloaded && !result.catalogueLoaded);
    QVERIFY(m_state.Paging.PagesDB.isEmpty());
    // The order matters: first the progress dialog of the attempt, then the message about its
    // failure.
    QCOMPARE(m_ui->dialogs.size(), 2);
    QCOMPARE(m_ui->dialogs.at(0).kind, DlgKind::ProgressMessage);
    QCOMPARE(m_ui->dialogs.at(1).kind, DlgKind::Information);
    QCOMPARE(m_ui->dialogs.at(1).message, QStringLiteral("網路連線錯誤"));
    QVERIFY(logHas(QStringLiteral("UpdateDB lab.bin download failed.")));
    // A failed first download leaves neither file. The next update then starts from the same state
    // as this one.
    QVERIFY(!QFile::exists(m_settings + QStringLiteral("lab.bin")));
    QVERIFY(!QFile::exists(m_settings + QStringLiteral("ver.txt")));
}

void TestLabDatabase::failedDownloadKeepsTheOldArchive_data()
{
    // The mode is handed to the server unchanged. Its "bytes" value of 3.0 * (1 << 30) is a
    // floating-point product because the same product in int would overflow; it gives 3221225472,
    // above the 2147483648 named in the expected message.
    QTest::addColumn<QJsonObject>("mode");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("served"); // "padded", "plain" or "damaged"
    QTest::addColumn<QString>("shown");  // the message; empty: "網路連線錯誤"
    QTest::newRow("dropped mid-download")
        << QJsonObject{{"mode", "drop"}} << false << "padded" << QString();
    QTest::newRow("404") << QJsonObject{{"mode", "status"}, {"status", 404}, {"body", "gone"}}
                         << false << "padded" << QString();
    // Slow sending keeps the transfer open long enough for the test's poll timer to see progress
    // and cancel it.
    QTest::newRow("cancelled") << QJsonObject{{"mode", "slow"}, {"delay", 0.2}} << true << "padded"
                               << QString();
    // Status 200 both times: only the archive itself shows that it is no good.
    QTest::newRow("200 cut short without length")
        << QJsonObject{{"mode", "nolengthcut"}} << false << "plain" << QString();
    QTest::newRow("200 with a damaged archive") << QJsonObject{} << false << "damaged" << QString();
    // Turned away by the client itself: the message says why, not "network error".
    QTest::newRow("announced past 2 GiB")
        << QJsonObject{{"mode", "zeros"}, {"bytes", 3.0 * (1 << 30)}} << false << "plain"
        << "無法更新資料庫：lab.bin is larger than 2147483648 bytes";
    // QUPO_SLOW_SECONDS is 1 for this row.
    QTest::newRow("trickling") << QJsonObject{{"mode", "drip"}, {"delay", 0.2}} << false << "plain"
                               << "無法更新資料庫：SERVER is too slow: less than 1024 bytes a "
                                  "second for 1 seconds";
}

void TestLabDatabase::failedDownloadKeepsTheOldArchive()
{
    QFETCH(QJsonObject, mode);
    QFETCH(bool, cancel);
    QFETCH(QString, served);
    QFETCH(QString, shown);
    // Has to be set before UpdateDB starts the download. Only the row that expects the "too slow"
    // message shortens the time.
    if (shown.contains(QLatin1String("too slow")))
        qputenv("QUPO_SLOW_SECONDS", "1");
    // QCOMPARE and QVERIFY return from the function when they fail, so a scope guard is needed to
    // keep the variable from reaching the next row.
    const auto restore = qScopeGuard([] { qunsetenv("QUPO_SLOW_SECONDS"); });
    keep(m_v120, "120\n");
    QByteArray body = m_v121;
    // For "damaged", the 30 bytes from 60 to 89 are XORed with a value that is not zero, so each
    // of them changes while the length stays right. Only reading the archive can show the damage.
    if (served == QLatin1String("padded")) {
        // A big archive, so that the slow answer is still running when cancel comes.
        body += QByteArray(64 * 1024, 'z');
    } else if (served == QLatin1String("damaged")) {
        // The catalogue's data starts right after the first local header.
        for (int i = 60; i < 90; ++i)
            body[i] = char(body[i] ^ 0x5A);
    }
    // Replaces the archive that init put under the same path, so it must come before UpdateDB.
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/lab.bin"), body));
    m_server.setMode(QStringLiteral("/QUPO/lab.bin"), mode);
    // Only a guard: a download that never ends is cancelled, and its message is wrong.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, m_http.get(), &HttpClient::cancelDownload);
    guard.start(60000);
    // Both timers fire only while UpdateDB runs an event loop, because the test itself is held up
    // in that call.
    QTimer poll;
    if (cancel) {
        // A progress entry shows that data is already arriving, so the cancel falls into the
        // middle of the transfer. The timer is stopped first so that cancel is requested once.
        connect(&poll, &QTimer::timeout, m_ui.get(), [&] {
            if (!m_ui->dialogProgress.isEmpty()) {
                poll.stop();
                m_ui->requestCancel();
            }
        });
        poll.start(10);
    }
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    QVERIFY(result.downloadTried && !result.downloaded);
    // Archive and version must stay a pair. A ver.txt of 121 beside the archive of 120 would make
    // the next update find equal versions and keep the old archive.
    QCOMPARE(ReadAll(m_settings + QStringLiteral("lab.bin")), m_v120);
    QCOMPARE(ReadAll(m_settings + QStringLiteral("ver.txt")), QByteArray("120\n"));
    // The kept archive is still loaded.
    QCOMPARE(m_state.Paging.PagesDB, m_lines120);
    // The server's address is known only at run time, so the table writes SERVER in its place. The
    // text is copied first because replace changes the string it is called on.
    QCOMPARE(m_ui->dialogs.constLast().message,
             shown.isEmpty() ? QStringLiteral("網路連線錯誤")
                             : QString(shown).replace(QLatin1String("SERVER"), m_server.url()));
    QVERIFY(logHas(QStringLiteral("UpdateDB lab.bin download failed.")));
}

void TestLabDatabase::unwritableSettingsFolderIsNamed()
{
    // A folder below a plain file can be neither created nor written, even by root.
    QVERIFY(WriteAll(m_tmp->filePath(QStringLiteral("plain")), "x"));
    const QString settings = m_tmp->filePath(QStringLiteral("plain/QUPO/"));
    // A second database is needed because m_db was built with the writable folder. It shares the
    // client, the state and the dialogs.
    LabDatabase database(m_state.Versions, m_state.Paging, *m_http, *m_ui, m_working, settings);
    const LabDatabase::UpdateResult result = database.UpdateDB(false);
    QVERIFY(result.downloadTried && !result.downloaded);
    QCOMPARE(m_ui->dialogs.constLast().kind, DlgKind::Information);
    // The message gives the folder's path, which sets this failure apart from the general network
    // error.
    QCOMPARE(m_ui->dialogs.constLast().message, QStringLiteral("無法寫入資料夾：") + settings);
}

void TestLabDatabase::unreadableArchiveKeepsTheCatalogue_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("wrong password") << QStringLiteral("password");
    QTest::newRow("damaged data") << QStringLiteral("flip");
    QTest::newRow("cut short") << QStringLiteral("truncate");
    QTest::newRow("not an archive") << QStringLiteral("text");
}

void TestLabDatabase::unreadableArchiveKeepsTheCatalogue()
{
    QFETCH(QString, damage);
    QByteArray archive = m_v121;
    if (damage == QLatin1String("password")) {
        // A big catalogue, so that a wrong key is caught by the data check
        // rather than by luck in the header check alone.
        const QString path = m_tmp->filePath(QStringLiteral("other.bin"));
        // Built with the same tool but another password, so the archive itself is sound and only
        // the key is wrong.
        QVERIFY(MakeLabArchive(path, QStringLiteral("SomeOtherPassword"),
                               {{QStringLiteral("pages.db"), m_lines121.join('\n').toUtf8()}}));
        archive = ReadAll(path);
    } else if (damage == QLatin1String("flip")) {
        // The catalogue's data starts right after the first local header.
        for (int i = 60; i < 90 && i < archive.size(); ++i)
            archive[i] = char(archive[i] ^ 0x5A);
    } else if (damage == QLatin1String("truncate")) {
        // A zip keeps its list of entries at the end, so cutting the file in half takes the list
        // away.
        archive.truncate(archive.size() / 2);
    } else {
        archive = "this is not an archive\n";
    }
    // The kept version equals the served one, so UpdateDB goes straight to the kept archive and
    // meets the damage while loading, not after a download.
    keep(archive, "121\n");
    m_state.Paging.PagesDB = {QStringLiteral("previous line")};
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    QVERIFY(!result.downloadTried);
    QVERIFY(!result.catalogueLoaded);
    // The catalogue in memory must survive a failed load unchanged, neither emptied nor partly
    // filled.
    QCOMPARE(m_state.Paging.PagesDB, QStringList{QStringLiteral("previous line")});
    QVERIFY(!QFile::exists(m_working.lab() + QStringLiteral("pages.db")));
    // An unreadable kept archive raises no dialog here; the caller learns of it from
    // catalogueLoaded.
    QVERIFY(m_ui->dialogs.isEmpty());
}

void TestLabDatabase::hostileCatalogueIsRefusedBeforeExtracting_data()
{
    // "logged" is the end of the expected log line and "shown" is the dialog text. An empty
    // "logged" selects the other form of the log line, the one about a catalogue without lines.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("shown");
    // 73400320 is 70 * 1048576 and the limit 67108864 is 64 * 1048576, so the MB in the dialog
    // count 1048576 bytes each.
    QTest::newRow("bomb") << "bomb"
                          << "unpacks to 73400320 bytes, over 67108864"
                          << "無法更新資料庫：pages.db 解開後有 70 MB，超過 64 MB";
    QTest::newRow("FIFO") << "fifo"
                          << "is not a regular file"
                          << "網路連線錯誤";
    QTest::newRow("device") << "device"
                            << "is not a regular file"
                            << "網路連線錯誤";
    QTest::newRow("empty") << "empty"
                           << ""
                           << "網路連線錯誤";
}

void TestLabDatabase::hostileCatalogueIsRefusedBeforeExtracting()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    QFETCH(QString, shown);
    const QString hostile = m_tmp->filePath(QStringLiteral("hostile.bin"));
    QVERIFY(MakeHostileCatalogueArchive(hostile, kind));
    // Even the archive that unpacks to 70 MiB is this small, so its download size cannot be the
    // reason for the refusal.
    QVERIFY(QFileInfo(hostile).size() < 4096);
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/lab.bin"), ReadAll(hostile)));
    keep(m_v120, "120\n");
    const LabDatabase::UpdateResult result = m_db->UpdateDB(false);
    // Two results at once: the download is refused, and the catalogue is then loaded from the kept
    // archive of 120.
    QVERIFY(result.downloadTried && !result.downloaded && result.catalogueLoaded);
    QCOMPARE(ReadAll(m_settings + QStringLiteral("lab.bin")), m_v120);
    QCOMPARE(ReadAll(m_settings + QStringLiteral("ver.txt")), QByteArray("120\n"));
    QCOMPARE(m_state.Paging.PagesDB, m_lines120);
    QVERIFY(!QFile::exists(m_working.lab() + QStringLiteral("pages.db")));
    const QString refusal = logged.isEmpty()
                                ? QStringLiteral("UpdateDB pages.db refused: pages.db in ") +
                                      m_working.download() + QStringLiteral("lab.bin holds no line")
                                : QStringLiteral("UpdateDB pages.db in ") + m_working.download() +
                                      QStringLiteral("lab.bin ") + logged;
    // On a mismatch the whole log is printed, which shows the line that was written in place of
    // the expected one.
    QVERIFY2(logHas(refusal), qPrintable(logLines().join('\n')));
    QCOMPARE(m_ui->dialogs.constLast().message, shown);
}

void TestLabDatabase::extractsOnlyTheFirstMatchingLabel()
{
    // UpdateDB is not called: label files come straight from the kept lab.bin, whatever catalogue
    // is loaded.
    keep(m_v121, "121\n");
    const QString path = labOf(QStringLiteral("123"));
    QCOMPARE(path, m_working.lab() + QStringLiteral("books/123_1.lab"));
    QCOMPARE(ReadAll(path), QByteArray("first label"));
    QVERIFY(!QFile::exists(m_working.lab() + QStringLiteral("books/123_2.lab")));
    QVERIFY(!QFile::exists(m_working.lab() + QStringLiteral("books/1234_1.lab")));
    // The listing holds both labels of 123 but not 1234_1, so the number must be followed by the
    // underscore to match. The first line of the listing is the one extracted.
    QCOMPARE(ReadAll(m_working.file(QStringLiteral("lsar.out"))),
             QByteArray("books/123_1.lab\nbooks/123_2.lab\n"));

    // A label is found under sets as well as under books. Key 12 begins both 123 and 1234 yet
    // matches neither, and 77 has no entry at all.
    QCOMPARE(labOf(QStringLiteral("5")), m_working.lab() + QStringLiteral("sets/5_1.lab"));
    QCOMPARE(labOf(QStringLiteral("12")), QString());
    QCOMPARE(labOf(QStringLiteral("77")), QString());

    // Without the archive the answer is empty, even though the label for 123 was extracted a
    // moment ago.
    QFile::remove(m_settings + QStringLiteral("lab.bin"));
    QCOMPARE(labOf(QStringLiteral("123")), QString());
}

void TestLabDatabase::labelNamesOutsideTheLabFolderAreRefused_data()
{
    // Each key picks one entry of the crafted archive: 9 the climbing path, 8 the absolute one and
    // 55 the link.
    QTest::addColumn<QString>("key");
    QTest::newRow("parent folder") << QStringLiteral("9");
    QTest::newRow("absolute") << QStringLiteral("8");
    QTest::newRow("link") << QStringLiteral("55");
}

void TestLabDatabase::labelNamesOutsideTheLabFolderAreRefused()
{
    QFETCH(QString, key);
    // Written directly under the kept archive's name. No ver.txt is needed, since only the label
    // extraction is called.
    QVERIFY(MakeCraftedArchive(m_settings + QStringLiteral("lab.bin")));
    QCOMPARE(labOf(key), QString());
    // Seen from the lab folder, books/../../9_1.lab ends one level above it, so that is where a
    // stray file would turn up.
    QVERIFY(!QFile::exists(m_working.root() + QStringLiteral("9_1.lab")));
    QVERIFY(!QFile::exists(m_working.lab() + QStringLiteral("tmp/abs/8_1.lab")));
    QVERIFY(!QFileInfo::exists(m_working.lab() + QStringLiteral("books/55_1.lab")));
    // QFileInfo::exists follows a link and is false when the target is missing. isSymLink looks at
    // the link itself, so both checks are needed.
    QVERIFY(!QFileInfo(m_working.lab() + QStringLiteral("books/55_1.lab")).isSymLink());
}

// A QCoreApplication is enough for the timers, processes and network used here, so no display is
// needed. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLabDatabase)
#include "TestLabDatabase.moc"
