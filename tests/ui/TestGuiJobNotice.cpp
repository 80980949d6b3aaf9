/*
 * Runs backup and restore jobs through the real window under a scripted clock and checks which
 * desktop notices reach a fake notification service. Each data row first settles whether the
 * window is active, then runs the job, then collects the notices and compares them with the
 * summary it expects. The fake service is started once and shared, so its recorded calls are
 * cleared before every test. One more test withdraws the service and looks for a line in the debug
 * log instead.
 */
#include "app/DebugLog.h"
#include "support/FakeNotifications.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/DesktopNotifier.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QLabel>
#include <QTest>

// A long backup or restore through the window ends with a desktop notice on a
// private session bus, when the window is not the active window.
class TestGuiJobNotice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void toldWhenLongAndElsewhere_data();
    void toldWhenLongAndElsewhere();
    void nothingWithoutTheService();

private:
    // Runs the backup or restore page's job with the clock moving `runningMs`
    // between its start and its end.
    void runJob(bool restore, qint64 runningMs);
    void lookElsewhere(bool elsewhere);
    // The notices sent so far: a last notice sent after them arrives after them.
    void noticesSoFar(QList<FakeNotifications::Call> *notices);

    FakeNotifications m_notifications;
    WindowFixture m_window;
    TMainForm *m_form = nullptr;
    // A QWidget needs an existing QApplication; QTEST_MAIN creates that before it constructs this
    // object.
    QWidget m_otherWindow;
    qint64 m_now = 0;
    // Added at each reading of the clock. With 10001 and the clock at 0, the start reads 10001 and
    // the end 20002, so the job ran for 10001 ms; with 0 the clock stands still.
    qint64 m_step = 0;
};

void TestGuiJobNotice::initTestCase()
{
    QString error;
    QVERIFY2(m_notifications.start(&error), qPrintable(error));
    m_otherWindow.setWindowTitle(QStringLiteral("elsewhere"));
    m_otherWindow.resize(200, 100);
}

void TestGuiJobNotice::init()
{
    m_window.init([](WindowFixture &window) {
        window.setSetting(Setting::Ffplay, QStringLiteral("/nonexistent/ffplay")); // no sound
        const QString pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        QVERIFY(TestPens::WriteFile(pen + QStringLiteral("REC/A/one.wav"), "one"));
        qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
    });
    m_form = m_window.form();
    // Read when the job starts and when it ends.
    m_form->jobs().setClock([this] { return m_now += m_step; });
    m_notifications.calls.clear();
}

void TestGuiJobNotice::cleanup()
{
    m_otherWindow.hide();
    m_notifications.setServiceOffered(true); // after the test that gives it up
    m_window.cleanup();
}

void TestGuiJobNotice::runJob(bool restore, qint64 runningMs)
{
    // A restore needs something to copy back, so a recording is put in the backup folder before
    // the page opens.
    if (restore) {
        const QString backup = m_form->state().Folders.BackupDir;
        QVERIFY(TestPens::WriteFile(backup + QStringLiteral("/REC/B/two.wav"), "two"));
    }
    m_form->goToPage(PageIndex::BackupMode);
    m_window.click(restore ? QStringLiteral("RestoreModeBtn") : QStringLiteral("BackupModeBtn"));
    m_step = runningMs;
    // Queued before the click, because the question comes up while the click is still being
    // handled. The label is checked right after it, so the click must not return before the job
    // has ended.
    MessageDialog::setNextAnswer(Answer::Centre);
    m_window.click(restore ? QStringLiteral("DoRestoreBtn") : QStringLiteral("DoBackupBtn"));
    m_step = 0;
    QCOMPARE(m_window.find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             restore ? QStringLiteral("資料回復完成") : QStringLiteral("資料備份完成"));
}

void TestGuiJobNotice::lookElsewhere(bool elsewhere)
{
    if (elsewhere) {
        m_otherWindow.show();
        m_otherWindow.activateWindow();
    } else {
        m_form->activateWindow();
    }
    // Activation goes through the window system and takes effect later, so the new state is waited
    // for.
    QTRY_COMPARE(m_form->isActiveWindow(), !elsewhere);
}

void TestGuiJobNotice::noticesSoFar(QList<FakeNotifications::Call> *notices)
{
    const QString last = QStringLiteral("last notice");
    DesktopNotifier notifier;
    notifier.notify(last, {});
    QTRY_VERIFY(!m_notifications.calls.isEmpty() &&
                m_notifications.calls.constLast().summary == last);
    *notices = m_notifications.calls.mid(0, m_notifications.calls.size() - 1);
}

void TestGuiJobNotice::toldWhenLongAndElsewhere_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<qint64>("runningMs");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<QString>("summary"); // empty: no notice
    // 10001 here and 10000 below stand on either side of the limit: a job must run for more than
    // ten seconds to be announced.
    QTest::newRow("long backup, window elsewhere") << false << qint64(10001) << true << "資料備份";
    QTest::newRow("long restore, window elsewhere") << true << qint64(45000) << true << "資料回復";
    QTest::newRow("ten seconds") << false << qint64(10000) << true << "";
    QTest::newRow("long, window active") << false << qint64(45000) << false << "";
}

void TestGuiJobNotice::toldWhenLongAndElsewhere()
{
    QFETCH(bool, restore);
    QFETCH(qint64, runningMs);
    QFETCH(bool, elsewhere);
    QFETCH(QString, summary);
    // Must be settled before the job, which starts and ends within runJob().
    lookElsewhere(elsewhere);
    runJob(restore, runningMs);
    QList<FakeNotifications::Call> notices;
    noticesSoFar(&notices);
    if (summary.isEmpty()) {
        QVERIFY(notices.isEmpty());
        return;
    }
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.at(0).summary, summary);
    QCOMPARE(notices.at(0).body, QStringLiteral("完成"));
    QCOMPARE(notices.at(0).appName, QStringLiteral("QUPO"));
    QCOMPARE(notices.at(0).hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("qupo"));
}

void TestGuiJobNotice::nothingWithoutTheService()
{
    // noticesSoFar() is no use in this test: its last notice would not be recorded either, and the
    // wait for it would time out.
    QVERIFY(m_notifications.setServiceOffered(false));
    lookElsewhere(true);
    // Well over the ten seconds, so only the absent service can hold the notice back.
    runJob(false, 60000);
    const QString debugLog = m_form->workingFolder().debugLog();
    QTRY_VERIFY(TestPens::ReadFile(debugLog).contains("Desktop notice not shown"));
    QVERIFY(m_notifications.calls.isEmpty());
    QVERIFY(m_form->isVisible());
}

QTEST_MAIN(TestGuiJobNotice)
#include "TestGuiJobNotice.moc"
