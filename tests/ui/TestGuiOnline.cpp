#include "online/UpdateServer.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PageTable.h"
#include "ui/StopJobQuestion.h"
#include "ui/pages/TrackPage.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

// The window against a local update server: the start-up manifest and the
// menu's database update.
class TestGuiOnline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startupDecidesUpgradeWhenAnswerArrives();
    void sameVersionOffersNothing();
    void menuUpdatesLabelDatabase();
    void lateManifestStillOffersFirmware();
    void secondJobWhileUpdatingIsIgnored();
    // Last: once the application has quit, every later wait ends at once.
    void quitWhileDownloadingKeepsTheDatabase();

private:
    QString settings() const { return m_window.path(QStringLiteral(".qttest/share/QUPO/")); }
    // A label archive whose catalogue is `lines`, padded with data that does not
    // compress, so that a slow server takes a few seconds to send it.
    QByteArray archive(const QStringList &lines) const;
    void startUpdateFromMenu(TMainForm &form);
    void serveSlowly(const QString &path, const QByteArray &data);

    // Each test serves what the window asks for at its start, then opens it.
    WindowFixture m_window;
    UpdateServer m_server;
};

void TestGuiOnline::init()
{
    m_window.prepare();
    m_window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    m_server.clearModes();
}

void TestGuiOnline::cleanup()
{
    // Scripted answers a faulty window left unused must not reach the next test.
    m_window.cleanup();
    m_server.stop();
}

void TestGuiOnline::startupDecidesUpgradeWhenAnswerArrives()
{
    m_server.serve(
        QStringLiteral("/QUPO/vers.txt"),
        "db=3\nfw=100000007:https://127.0.0.1/fw.bin\napp=9.9.9:https://127.0.0.1/qupo.pkg\n");
    m_server.setMode(
        QStringLiteral("/QUPO/vers.txt"),
        {{QStringLiteral("mode"), QStringLiteral("late")}, {QStringLiteral("delay"), 1}});
    m_window.buildWindow();
    TMainForm &form = *m_window.form();
    // The window is built before the server has answered.
    auto *upgrade = form.findChild<QPushButton *>(QStringLiteral("UpgradeAppBtn"));
    QVERIFY(form.state().Versions.LatestAppVer.isEmpty());
    QVERIFY(upgrade->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(form.state().Versions.LatestAppVer, QStringLiteral("9.9.9"), 10000);
    QCOMPARE(form.state().Versions.LatestDBVer, QStringLiteral("3"));
    QCOMPARE(form.state().Versions.LatestFwVer, QStringLiteral("100000007"));
    QVERIFY(!upgrade->isHidden());
    QVERIFY(form.findChild<QTimer *>(QStringLiteral("UpgradeTimer"))->isActive());
}

void TestGuiOnline::sameVersionOffersNothing()
{
    // The server announces this very version: the answer comes, and nothing is offered.
    m_server.serve(QStringLiteral("/QUPO/vers.txt"),
                   "app=" QUPO_VERSION ":https://127.0.0.1/qupo.pkg\n");
    m_window.openWindow();
    TMainForm &form = *m_window.form();
    QTRY_COMPARE_WITH_TIMEOUT(form.state().Versions.LatestAppVer, QStringLiteral(QUPO_VERSION),
                              10000);
    form.goToPage(PageIndex::Settings);
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("UpgradeAppBtn"))->isHidden());
    QVERIFY(!form.findChild<QTimer *>(QStringLiteral("UpgradeTimer"))->isActive());
}

void TestGuiOnline::menuUpdatesLabelDatabase()
{
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=5\n");
    const QString archive = m_window.path(QStringLiteral("lab.bin"));
    QVERIFY(MakeLabArchive(archive, QString::fromLatin1(TestLabPassword),
                           {{QStringLiteral("pages.db"), QByteArray("line one\nline two\n")},
                            {QStringLiteral("books/123_1.lab"), QByteArray(64, 'x')}}));
    m_server.serve(QStringLiteral("/QUPO/lab.bin"), TestPens::ReadFile(archive));
    m_window.openWindow(); // shown, and its splash gone
    TMainForm &form = *m_window.form();
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenuBtn")), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenu3Btn")), Qt::LeftButton);
    QCOMPARE(form.state().Paging.PagesDB,
             QStringList({QStringLiteral("line one"), QStringLiteral("line two")}));
    const QString settings = m_window.path(QStringLiteral(".qttest/share/QUPO/"));
    QCOMPARE(TestPens::ReadFile(settings + QStringLiteral("ver.txt")).trimmed(), QByteArray("5"));
    QCOMPARE(TestPens::ReadFile(settings + QStringLiteral("lab.bin")), TestPens::ReadFile(archive));
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("DlgLayout"))->isHidden());
}

QByteArray TestGuiOnline::archive(const QStringList &lines) const
{
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(lines.size());
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    const QString path = m_window.path(QStringLiteral("fixture.bin"));
    if (!MakeLabArchive(path, QString::fromLatin1(TestLabPassword),
                        {{QStringLiteral("pages.db"), lines.join(u'\n').toUtf8() + '\n'},
                         {QStringLiteral("books/noise_1.lab"), noise}}))
        return {};
    return TestPens::ReadFile(path);
}

void TestGuiOnline::startUpdateFromMenu(TMainForm &form)
{
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenuBtn")), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenu3Btn")), Qt::LeftButton);
}

void TestGuiOnline::serveSlowly(const QString &path, const QByteArray &data)
{
    m_server.serve(path, data);
    m_server.setMode(
        path, {{QStringLiteral("mode"), QStringLiteral("slow")}, {QStringLiteral("delay"), 0.2}});
}

void TestGuiOnline::lateManifestStillOffersFirmware()
{
    const QString pen = TestPens::MakePen(m_window.path(QStringLiteral("pen")));
    // Firmware 100000001: nine little-endian words, one digit each.
    QVERIFY(TestPens::WriteFile(pen + QStringLiteral("MEMO/00000.memo"),
                                QByteArray::fromHex("010000000000000000000000000000000100")));
    qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "fw=100000007:https://127.0.0.1/fw.bin\n");
    // The server holds its answer until the first device tick is over.
    qputenv("QUPO_STALL_SECONDS", "10");
    m_server.setMode(
        QStringLiteral("/QUPO/vers.txt"),
        {{QStringLiteral("mode"), QStringLiteral("held")}, {QStringLiteral("until"), "/go"}});
    m_window.openWindow(); // shown, and the first device tick ended the splash
    TMainForm &form = *m_window.form();
    // The first tick found the pen before the server answered.
    QVERIFY(form.state().Versions.LatestFwVer.isEmpty());
    QCOMPARE(form.state().Devices.QupoPath, QStringList{pen});
    auto *firmware = form.findChild<QPushButton *>(QStringLiteral("UpgradeFirmwareBtn"));
    QVERIFY(firmware->isHidden());
    QVERIFY(m_server.serve(QStringLiteral("/go"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(!firmware->isHidden(), 10000);
    QCOMPARE(firmware->text(), QStringLiteral("下載更新..."));
    QCOMPARE(firmware->property("Tag").toInt(), 1);
    QVERIFY(form.findChild<QTimer *>(QStringLiteral("UpgradeTimer"))->isActive());
}

void TestGuiOnline::quitWhileDownloadingKeepsTheDatabase()
{
    const QStringList kept{QStringLiteral("kept line")};
    const QByteArray keptArchive = archive(kept);
    QVERIFY(TestPens::WriteFile(settings() + QStringLiteral("lab.bin"), keptArchive));
    QVERIFY(TestPens::WriteFile(settings() + QStringLiteral("ver.txt"), "1\n"));
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=2\n");
    serveSlowly(QStringLiteral("/QUPO/lab.bin"), archive({QStringLiteral("new line")}));
    m_window.openWindow(); // shown, and the first device tick ended the splash
    TMainForm &form = *m_window.form();
    const QString partial = form.workingFolder().download() + QStringLiteral("lab.bin");
    QTimer::singleShot(0, &form, [&] { startUpdateFromMenu(form); });
    // The user closes the window and the application quits mid-download.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &form, [&] {
        if (QFileInfo(partial).size() > 0) {
            poll.stop();
            StopJobQuestion::setNextAnswer(true);
            form.close();
            QCoreApplication::quit();
        }
    });
    poll.start(20);
    QCoreApplication::exec();
    QCOMPARE(TestPens::ReadFile(settings() + QStringLiteral("lab.bin")), keptArchive);
    QCOMPARE(TestPens::ReadFile(settings() + QStringLiteral("ver.txt")), QByteArray("1\n"));
    QCOMPARE(form.state().Paging.PagesDB, kept);
}

void TestGuiOnline::secondJobWhileUpdatingIsIgnored()
{
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=4\n");
    const QStringList lines{QStringLiteral("fresh line")};
    const QByteArray fresh = archive(lines);
    serveSlowly(QStringLiteral("/QUPO/lab.bin"), fresh);
    m_window.openWindow(); // shown, and the first device tick ended the splash
    TMainForm &form = *m_window.form();
    const QString backup = form.state().Folders.BackupDir;
    const QString partial = form.workingFolder().download() + QStringLiteral("lab.bin");
    auto *dialog = form.findChild<QWidget *>(QStringLiteral("DlgLayout"));
    // A window that let the second job run would ask here; answer so it cannot hang.
    for (int press = 0; press < 7; ++press)
        MessageDialog::setNextAnswer(Answer::Centre);

    bool tried = false;
    bool undisturbed = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &form, [&] {
        if (QFileInfo(partial).size() == 0)
            return;
        poll.stop();
        tried = true;
        startUpdateFromMenu(form);
        Q_EMIT form.findChild<TrackPage *>(LookOfPage(PageIndex::AudioFiles).objectName)
            ->convertClicked();
        // Each of these asks something at once when it is free to start.
        for (const char *name : {"PagingPairBtn", "DoTextbookBtn", "DoBackupBtn", "DoRestoreBtn"})
            QMetaObject::invokeMethod(form.findChild<QWidget *>(QLatin1String(name)), "clicked");
        form.findChild<QPushButton *>(QStringLiteral("UpgradeAppBtn"))->click();
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("BackupDirEdit"));
        edit->setText(m_window.path(QStringLiteral("Other")));
        Q_EMIT edit->editingFinished();
        undisturbed = !dialog->isHidden() &&
                      form.state().Dialog.OpenDlgMode == DlgKind::ProgressMessage &&
                      form.state().Folders.BackupDir == backup && edit->text() == backup;
    });
    poll.start(20);
    startUpdateFromMenu(form); // returns when the first update has ended
    QVERIFY(tried);
    QVERIFY(undisturbed);
    QCOMPARE(form.state().Dialog.OpenDlgMode,
             std::optional(DlgKind::ProgressMessage)); // no "網路連線錯誤" after the download
    QVERIFY(dialog->isHidden());
    QCOMPARE(TestPens::ReadFile(settings() + QStringLiteral("lab.bin")), fresh);
    QCOMPARE(TestPens::ReadFile(settings() + QStringLiteral("ver.txt")), QByteArray("4\n"));
    QCOMPARE(form.state().Paging.PagesDB, lines);
    QCOMPARE(form.state().Folders.BackupDir, backup);
}

QTEST_MAIN(TestGuiOnline)
#include "TestGuiOnline.moc"
