/*
 * Runs the firmware and application update jobs against a local HTTPS server, with temporary
 * folders standing in for pens, and checks the files, dialogs and outcomes they leave. The server
 * is filled once in initTestCase(), while init() gives each test fresh pens, version state and
 * scripted answers. Firmware tests go through updateFirmware(), which builds one job from those
 * members and keeps its list of updated pens. The scripted interaction records dialogs and job
 * ends for the tests to read back, so a test must set its answers before it runs a job.
 */
#include "app/AppState.h"
#include "online/AppUpdate.h"
#include "online/FirmwareUpdate.h"
#include "online/HttpClient.h"
#include "online/UpdateServer.h"
#include "support/ScriptedInteraction.h"
#include "support/TestPens.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected in the closing message once a pen holds the new image, and checked to be absent when
// the job ends without installing one.
const QString Instructions = QStringLiteral(
    "移除點讀筆後開機，指示燈會恆亮橘燈，熄滅後再開機一次，直到聽見開機音樂表示更新完成。");
// init() uses this both as the newest firmware version and as the version on the first pen, so
// that pen needs no update.
const QString Latest = QStringLiteral("123456789");

// MEMO/00000.memo holding a nine-digit version in the low bytes of its first words.
} // namespace

class TestUpdates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void onlyTheDifferingPenIsUpdated();
    void cancelAtThePenWaitDeletesTheImage();
    void failedDownloads_data();
    void failedDownloads();
    void upToDatePens();
    void noAddressOrNoCharge();
    void completeImage_data();
    void completeImage();
    void installerPackage_data();
    void installerPackage();
    void packageIsSavedNeverRun();
    void pageAddressOpensInBrowser_data();
    void pageAddressOpensInBrowser();

private:
    FirmwareUpdate::Outcome updateFirmware(const QString &image);
    QString downloadFolder() const { return m_dir->filePath(QStringLiteral("download/")); }

    UpdateServer m_server;
    // Replaced by init(), which deletes the folder of the test before, with its pens and
    // downloads.
    std::unique_ptr<QTemporaryDir> m_dir;
    AppState m_state;
    ScriptedInteraction m_ui;
    // Folder paths of the pens. File names are appended directly, so each path has to end in a
    // separator.
    QStringList m_pens;
    // Scripted results of successive pen searches, used up from the front. Once the list is empty,
    // a search finds all of m_pens.
    QList<QStringList> m_findResults;
    int m_homeShown = 0;
    QStringList m_updated;
};

void TestUpdates::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/FW.bin"), QByteArray(300 * 1024, 'F')));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/slow.bin"), QByteArray(400 * 1024, 'S')));
    // The cancelled row uses this file, since a cancel needs a download that is still under way.
    m_server.setMode(QStringLiteral("/QUPO/fw/slow.bin"),
                     QJsonObject{{"mode", "slow"}, {"delay", 0.02}});
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/empty.bin"), QByteArray()));
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/fw/cut.bin"), QByteArray(100 * 1024, 'C')));
    m_server.setMode(QStringLiteral("/QUPO/fw/cut.bin"), QJsonObject{{"mode", "drop"}});
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/app/QUPO-2.0.deb"), "package bytes"));
}

// Qt Test calls this before each test function and each data row, so nothing a test changes in
// these members carries over. The new folder must come first, as the pen and download paths are
// taken from it.
void TestUpdates::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(downloadFolder());
    m_pens = {TestPens::MakePen(m_dir->filePath(QStringLiteral("pen1"))),
              TestPens::MakePen(m_dir->filePath(QStringLiteral("pen2")))};
    QVERIFY(TestPens::WriteFile(m_pens.at(0) + "MEMO/00000.memo", TestPens::VersionMemo(Latest)));
    // 100000000 differs from Latest, 123456789, which makes this second pen the only one due for
    // an update.
    QVERIFY(
        TestPens::WriteFile(m_pens.at(1) + "MEMO/00000.memo", TestPens::VersionMemo("100000000")));
    m_state = AppState();
    m_state.Versions.LatestFwVer = Latest;
    m_state.Versions.LatestAppVer = QStringLiteral("2.0.0.0");
    m_ui.dialogs.clear();
    m_ui.jobEnds.clear();
    // One Left accepts the battery question. Tests that go through more questions replace the
    // list.
    m_ui.answers = {Answer::Left};
    m_ui.dialogVisible = false;
    m_ui.cancelOnDownload = false;
    m_findResults.clear();
    m_homeShown = 0;
    m_updated.clear();
    // The server outlives the single tests, so its log is emptied for tests that expect no request
    // at all.
    m_server.clearRequests();
}

// Runs one firmware job to its end. "FW.bin" becomes the server's address plus /QUPO/fw/FW.bin,
// while an empty name leaves the address empty to test that case. The job is local, so its list of
// pens is saved to m_updated before it goes away.
FirmwareUpdate::Outcome TestUpdates::updateFirmware(const QString &image)
{
    m_state.Versions.LatestFwUrl =
        image.isEmpty() ? QString() : m_server.url() + "/QUPO/fw/" + image;
    HttpClient http(downloadFolder(), &m_ui);
    FirmwareUpdate job(m_state.Versions, m_ui, http);
    job.findPens = [this] { return m_findResults.isEmpty() ? m_pens : m_findResults.takeFirst(); };
    connect(&job, &FirmwareUpdate::showHomePage, this, [this] { ++m_homeShown; });
    const FirmwareUpdate::Outcome outcome = job.run();
    m_updated = job.updatedPens();
    return outcome;
}

// The pens differ only in their stored version, so a file on the first pen or its path in the
// closing message would mean the comparison went wrong.
void TestUpdates::onlyTheDifferingPenIsUpdated()
{
    QCOMPARE(updateFirmware(QStringLiteral("FW.bin")), FirmwareUpdate::Outcome::Updated);
    QVERIFY(!QFile::exists(m_pens.at(0) + "FWUPDATE.bin"));
    QCOMPARE(TestPens::ReadFile(m_pens.at(1) + "FWUPDATE.bin"), QByteArray(300 * 1024, 'F'));
    QCOMPARE(m_updated, QStringList{m_pens.at(1)});
    const QString last = m_ui.messages().last();
    QVERIFY(last.contains(Instructions));
    QVERIFY(last.contains(m_pens.at(1)));
    QVERIFY(!last.contains(m_pens.at(0)));
    QCOMPARE(m_ui.dialogs.at(0).kind, Interaction::YesNoWithNote);
    QCOMPARE(m_ui.dialogs.at(0).message,
             QStringLiteral(
                 "請確認點讀筆是否滿電？\r（若無法確定，請勿更新，電量不足更新會造成無法開機）"));
    QCOMPARE(m_ui.dialogs.at(1).kind, Interaction::CancellableDownload);
    QCOMPARE(m_homeShown, 1);
    QVERIFY(!m_ui.dialogVisible);
    QVERIFY(!QFile::exists(downloadFolder() + "FW.bin"));
    // Told done before the closing notice waits for the user.
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.kind == JobKind::FirmwareInstall);
    QVERIFY(m_ui.jobEnds.at(0).end.result == JobResult::Completed);
    // If the run showed three dialogs, the job end must have come after two, leaving just the
    // closing notice.
    QCOMPARE(m_ui.jobEnds.at(0).dialogsBefore, m_ui.dialogs.size() - 1);
}

void TestUpdates::cancelAtThePenWaitDeletesTheImage()
{
    // The list holds one empty result, so the first search finds no pen although both folders
    // exist. Left then accepts the battery question and Right gives up the wait for a pen.
    m_findResults = {{}};
    m_ui.answers = {Answer::Left, Answer::Right};
    QCOMPARE(updateFirmware(QStringLiteral("FW.bin")), FirmwareUpdate::Outcome::NoPen);
    for (const QString &pen : std::as_const(m_pens))
        QVERIFY(!QFile::exists(pen + "FWUPDATE.bin"));
    QVERIFY(!QFile::exists(downloadFolder() + "FW.bin"));
    QVERIFY(!m_ui.messages().last().contains(Instructions));
    QVERIFY(!m_ui.dialogVisible);
    QCOMPARE(m_homeShown, 0); // stays on the settings page
}

void TestUpdates::failedDownloads_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << "slow.bin" << true;
    // initTestCase() serves no file of this name, so the request has nothing to find.
    QTest::newRow("not found") << "none.bin" << false;
    QTest::newRow("empty") << "empty.bin" << false;
    QTest::newRow("cut short") << "cut.bin" << false;
}

// However the download fails, no pen may receive a file, the home page stays hidden and exactly
// one job end is reported. A cancel must be told apart from a failure: the first row expects
// Cancelled, the other three Failed.
void TestUpdates::failedDownloads()
{
    QFETCH(QString, image);
    QFETCH(bool, cancel);
    m_ui.cancelOnDownload = cancel;
    QCOMPARE(updateFirmware(image), FirmwareUpdate::Outcome::DownloadFailed);
    for (const QString &pen : std::as_const(m_pens))
        QVERIFY(!QFile::exists(pen + "FWUPDATE.bin"));
    for (const QString &message : m_ui.messages()) {
        QVERIFY(!message.contains(Instructions));
        // This text says that QUPO is not connected. A failed download must not be blamed on a
        // missing pen.
        QVERIFY(!message.contains(QStringLiteral("QUPO未接上")));
    }
    QVERIFY(!m_ui.dialogVisible);
    QCOMPARE(m_homeShown, 0);
    QCOMPARE(m_ui.jobEnds.size(), 1);
    QVERIFY(m_ui.jobEnds.at(0).end.result == (cancel ? JobResult::Cancelled : JobResult::Failed));
}

void TestUpdates::upToDatePens()
{
    // Overwrites the older version from init(), so both pens now match Latest and there is nothing
    // to install.
    QVERIFY(TestPens::WriteFile(m_pens.at(1) + "MEMO/00000.memo", TestPens::VersionMemo(Latest)));
    QCOMPARE(updateFirmware(QStringLiteral("FW.bin")), FirmwareUpdate::Outcome::UpToDate);
    for (const QString &pen : std::as_const(m_pens))
        QVERIFY(!QFile::exists(pen + "FWUPDATE.bin"));
    QVERIFY(!m_ui.messages().last().contains(Instructions));
}

void TestUpdates::noAddressOrNoCharge()
{
    QCOMPARE(updateFirmware(QString()), FirmwareUpdate::Outcome::NoAddress);
    QCOMPARE(m_ui.messages(), QStringList{QStringLiteral("點讀筆暫時無法下載")});

    // The second half needs a clean start: without this call, the dialogs of the first run would
    // still be recorded.
    init();
    m_ui.answers = {Answer::Right};
    QCOMPARE(updateFirmware(QStringLiteral("FW.bin")), FirmwareUpdate::Outcome::NotConfirmed);
    // Declining the battery question has to end the job before anything is asked of the server.
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(m_ui.jobEnds.isEmpty()); // nothing was done, nothing to tell
}

void TestUpdates::completeImage_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("complete");
    QTest::newRow("announced size") << 10 << qint64(10) << true;
    // An announced size of 0 means the size is unknown, so ten bytes are accepted. With 10
    // announced, nine bytes are refused, and an empty file is refused even when no size is known.
    QTest::newRow("no size announced") << 10 << qint64(0) << true;
    QTest::newRow("shorter than announced") << 9 << qint64(10) << false;
    QTest::newRow("empty") << 0 << qint64(0) << false;
}

void TestUpdates::completeImage()
{
    QFETCH(int, size);
    QFETCH(qint64, announced);
    const QString path = m_dir->filePath(QStringLiteral("image.bin"));
    QVERIFY(TestPens::WriteFile(path, QByteArray(size, 'x')));
    QTEST(IsCompleteImage(path, announced), "complete");
    QVERIFY(!IsCompleteImage(m_dir->filePath(QStringLiteral("missing.bin")), 0));
    QVERIFY(!IsCompleteImage(QString(), 0));
}

void TestUpdates::installerPackage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("package");
    QTest::newRow("pkg") << "https://127.0.0.1/QUPO/app/Qupo.pkg" << true;
    QTest::newRow("capital PKG") << "https://127.0.0.1/QUPO/app/Qupo.PKG" << true;
    QTest::newRow("deb") << "https://127.0.0.1/QUPO/app/qupo_2.0_amd64.deb" << true;
    QTest::newRow("page") << "https://127.0.0.1/download.html" << false;
    // The address ends in .pkg, but its path is just /get. The decision rests on the path, not on
    // the query.
    QTest::newRow("query only") << "https://127.0.0.1/get?file=x.pkg" << false;
}

void TestUpdates::installerPackage()
{
    QFETCH(QString, address);
    QTEST(IsInstallerPackage(address), "package");
}

void TestUpdates::packageIsSavedNeverRun()
{
    const QString saved = m_dir->filePath(QStringLiteral("Downloads/"));
    // Takes the name the download would use. The job must leave this file alone and save beside it
    // as "QUPO-2.0 (2).deb", with the number before the extension.
    QVERIFY(TestPens::WriteFile(saved + "QUPO-2.0.deb", "the user's own file"));
    m_state.Versions.LatestAppUrl = m_server.url() + "/QUPO/app/QUPO-2.0.deb";
    m_ui.answers = {Answer::Left, Answer::Left};
    HttpClient http(downloadFolder(), &m_ui);
    AppUpdate job(m_state.Versions, m_ui, http);
    job.downloadFolder = saved;
    QList<QUrl> opened;
    // Records addresses instead of opening them, so the test can check what would have been shown
    // to the user.
    job.open = [&](const QUrl &url) { opened << url; };
    QSignalSpy close(&job, &AppUpdate::closeRequested);
    QCOMPARE(job.run(), AppUpdate::Outcome::Saved);
    QCOMPARE(job.savedPackage(), saved + "QUPO-2.0 (2).deb");
    QCOMPARE(TestPens::ReadFile(saved + "QUPO-2.0 (2).deb"), QByteArray("package bytes"));
    QCOMPARE(TestPens::ReadFile(saved + "QUPO-2.0.deb"), QByteArray("the user's own file"));
    // The folder is opened for the user, never the package itself.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
    QCOMPARE(close.count(), 1);
    QCOMPARE(m_ui.dialogs.at(0).message,
             QStringLiteral("新版本為 2.0.0.0。是否下載新版安裝程式？"));
    QCOMPARE(m_ui.dialogs.at(1).kind, Interaction::CancellableDownload);
}

void TestUpdates::pageAddressOpensInBrowser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("message");
    QTest::newRow("web page") << "https://127.0.0.1:9/download.html" << true
                              << "安裝程式下載完成後，請關閉本程式，再開始執行新版本的安裝。";
    // Nothing was opened, so nothing is said to be downloading.
    QTest::newRow("not a web address")
        << "file:///etc/passwd" << false
        << "新版本的下載位址不是網頁位址，無法開啟：file:///etc/passwd";
}

// An address that is no installer package is handed to open() instead of being downloaded. The
// file address must be refused before that call, which leaves urls empty and gives the outcome
// NotOpened.
void TestUpdates::pageAddressOpensInBrowser()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    m_state.Versions.LatestAppUrl = address;
    HttpClient http(downloadFolder(), &m_ui);
    AppUpdate job(m_state.Versions, m_ui, http);
    QList<QUrl> urls;
    job.open = [&](const QUrl &url) { urls << url; };
    QCOMPARE(job.run(),
             opened ? AppUpdate::Outcome::OpenedInBrowser : AppUpdate::Outcome::NotOpened);
    QCOMPARE(urls, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    QCOMPARE(m_ui.messages().last(), message);
    QVERIFY(m_server.requests().isEmpty());
}

// A QCoreApplication is enough, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUpdates)
#include "TestUpdates.moc"
