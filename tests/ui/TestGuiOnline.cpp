#include "online/UpdateServer.h"
#include "support/TestPens.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QJsonObject>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    void menuUpdatesLabelDatabase();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    UpdateServer m_server;
};

void TestGuiOnline::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("TMPDIR", m_home->path().toLocal8Bit());
    qputenv("QUPO_MOUNT_TABLE", m_home->filePath(QStringLiteral("mountinfo")).toLocal8Bit());
    qputenv("QUPO_LAB_PASSWORD", TestLabPassword);
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
}

void TestGuiOnline::cleanup()
{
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
    TMainForm form;
    // The window is built before the server has answered.
    auto *upgrade = form.findChild<QPushButton *>(QStringLiteral("UpgradeAppBtn"));
    QVERIFY(form.state().LatestAppVer.isEmpty());
    QVERIFY(upgrade->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(form.state().LatestAppVer, QStringLiteral("9.9.9"), 10000);
    QCOMPARE(form.state().LatestDBVer, QStringLiteral("3"));
    QCOMPARE(form.state().LatestFwVer, QStringLiteral("100000007"));
    QVERIFY(!upgrade->isHidden());
    QVERIFY(form.findChild<QTimer *>(QStringLiteral("UpgradeTimer"))->isActive());
}

void TestGuiOnline::menuUpdatesLabelDatabase()
{
    m_server.serve(QStringLiteral("/QUPO/vers.txt"), "db=5\n");
    const QString archive = m_home->filePath(QStringLiteral("lab.bin"));
    QVERIFY(MakeLabArchive(archive, QString::fromLatin1(TestLabPassword),
                           {{QStringLiteral("pages.db"), QByteArray("line one\nline two\n")},
                            {QStringLiteral("books/123_1.lab"), QByteArray(64, 'x')}}));
    m_server.serve(QStringLiteral("/QUPO/lab.bin"), TestPens::ReadFile(archive));
    TMainForm form;
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QWidget *>(QStringLiteral("SplashLayout"))->isHidden(),
                             5000);
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenuBtn")), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("MainMenu3Btn")), Qt::LeftButton);
    QCOMPARE(form.state().PagesDB,
             QStringList({QStringLiteral("line one"), QStringLiteral("line two")}));
    const QString settings = m_home->filePath(QStringLiteral(".qttest/share/QUPO/"));
    QCOMPARE(TestPens::ReadFile(settings + QStringLiteral("ver.txt")).trimmed(), QByteArray("5"));
    QCOMPARE(TestPens::ReadFile(settings + QStringLiteral("lab.bin")), TestPens::ReadFile(archive));
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("DlgLayout"))->isHidden());
}

QTEST_MAIN(TestGuiOnline)
#include "TestGuiOnline.moc"
