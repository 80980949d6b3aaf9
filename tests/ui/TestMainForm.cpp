/*
 * Builds the program's main window inside a private folder and checks what it reads, shows and
 * writes there. A test first arranges files, environment or current folder, then builds the
 * window, because start-up already acts on them. It then works the settings page through its
 * widgets and compares three places that must agree: the field, the window's state and the dir.ini
 * file. The shared fixture holds the window and the folder, and cleanup() takes both down and
 * restores the current folder.
 */
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

// The real window built offscreen: start-up folders, splash, settings page, shutdown.
class TestMainForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsOnSplashThenHome();
    void existingDirIniIsShown();
    void settingsPageSavesBackupChoice();
    void shutdownRemovesWorkingFolderOnly();
    void windowDiesWithAnEditOpen();
    void startupStopsWithoutWorkingFolder();
    void backupFolderMustBeAbsolute();

private:
    // The file holds one line: the backup folder, with "=0" after it when auto backup is off.
    // "/x/QUPOBackup" thus means on and "/x/QUPOBackup=0" means off.
    QString dirIni() const { return m_window.path(QStringLiteral(".qttest/share/QUPO/dir.ini")); }

    // Makes an empty folder the current one, so that a relative path would show there.
    QString enterStartFolder();
    // The window as the program builds it, before it is shown.
    TMainForm &buildWindow()
    {
        // The reference returned below is good until the fixture destroys the window.
        m_window.buildWindow();
        return *m_window.form();
    }

    // Each test builds its window itself: what happens before it is shown counts.
    WindowFixture m_window;
    // Empty as long as the test has not changed the current folder, which is how cleanup() knows
    // whether to restore it.
    QString m_previousFolder;
};

void TestMainForm::init()
{
    m_window.prepare();
    // Variables inherited from the surroundings could steer the data and temporary folders
    // elsewhere. With TMP and TEMP gone, a test can set TMPDIR without a rival.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("TMP");
    qunsetenv("TEMP");
}

void TestMainForm::cleanup()
{
    m_window.cleanup();
    if (!m_previousFolder.isEmpty())
        QDir::setCurrent(m_previousFolder);
    // The same object serves all the tests, so a folder left here would be restored again after
    // the next one.
    m_previousFolder.clear();
}

QString TestMainForm::enterStartFolder()
{
    const QString start = m_window.path(QStringLiteral("start"));
    QDir().mkpath(start);
    // Noted before the change, since the old folder cannot be asked for afterwards.
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(start);
    return start;
}

void TestMainForm::startsOnSplashThenHome()
{
    TMainForm &form = buildWindow();
    auto *splash = form.findChild<QWidget *>(QStringLiteral("SplashLayout"));
    auto *main = form.findChild<QWidget *>(QStringLiteral("MainLayout"));
    QCOMPARE(form.windowTitle(), QStringLiteral("QUPO"));
    QCOMPARE(form.size(), QSize(1024, 770));
    // The form is not shown yet, so isVisible() would be false for both layouts. isHidden() tells
    // them apart by their own flag.
    QVERIFY(!splash->isHidden());
    QVERIFY(main->isHidden());
    // No dir.ini: the window's settings folder gets one with the default folder
    // and auto backup on.
    const QString backup = m_window.path(QStringLiteral("Documents/QUPO/QUPOBackup"));
    QCOMPARE(TestPens::ReadFile(dirIni()), backup.toUtf8() + '\n');
    QCOMPARE(form.state().Folders.BackupDir, backup);
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("BackupDirEdit"))->text(), backup);
    QVERIFY(form.findChild<QCheckBox *>(QStringLiteral("AutoBackupCheckBox"))->isChecked());
    // The version and the line break are joined into one literal, so the version must be the whole
    // first line of the label.
    QVERIFY(form.findChild<QLabel *>(QStringLiteral("AppVersionLabel"))
                ->text()
                .startsWith(QStringLiteral(QUPO_VERSION "\r\n")));
    QVERIFY(form.findChild<QWidget *>(QStringLiteral("UpgradeAppBtn"))->isHidden());

    form.show();
    // The splash goes away by itself once the window is shown, so the test waits, for five seconds
    // at the longest.
    QTRY_VERIFY_WITH_TIMEOUT(splash->isHidden(), 5000);
    QVERIFY(!main->isHidden());
    QCOMPARE(ShownPage(&form), PageIndex::Home);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("FirmwareLabel"))->text(),
             QStringLiteral("QUPO未接上。請接上後重新檢查"));
    const QString log = form.workingFolder().debugLog();
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("LogPathEdit"))->text(), log);
    QVERIFY(TestPens::ReadFile(log).contains("No QupoPath found"));
    // The working folder is private to this run.
    QVERIFY(form.workingFolder().root().startsWith(m_window.path(QStringLiteral("qupo-"))));
    // The mask keeps the read rights of the group and of others, and the result must be empty:
    // neither may read the folder.
    QCOMPARE(QFileInfo(form.workingFolder().root()).permissions() &
                 (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

void TestMainForm::existingDirIniIsShown()
{
    // How the line is read is the start-up settings' test; here, that the window
    // reads its settings folder's file and shows what it says.
    const QByteArray line = m_window.path(QStringLiteral("Backups/")).toUtf8() + "=0\n";
    // Written before the window is built, because the file is read at start-up. The folder
    // "Backups/" becomes "Backups/QUPOBackup", and "=0" turns auto backup off.
    QVERIFY(TestPens::WriteFile(dirIni(), line));
    TMainForm &form = buildWindow();
    const QString folder = m_window.path(QStringLiteral("Backups/QUPOBackup"));
    QCOMPARE(form.state().Folders.BackupDir, folder);
    QVERIFY(!form.state().Folders.AutoBackup);
    QVERIFY(!form.findChild<QCheckBox *>(QStringLiteral("AutoBackupCheckBox"))->isChecked());
    QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("BackupDirEdit"))->text(), folder);
}

void TestMainForm::settingsPageSavesBackupChoice()
{
    TMainForm &form = buildWindow();
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("BackupDirEdit"));
    auto *check = form.findChild<QCheckBox *>(QStringLiteral("AutoBackupCheckBox"));
    const QString typed = m_window.path(QStringLiteral("Mine"));

    edit->setText(typed);
    // setText() does not emit editingFinished(), so the test emits it as Enter or a loss of focus
    // would.
    Q_EMIT edit->editingFinished();
    // The page adds its own folder name: "Mine" becomes "Mine/QUPOBackup" in the field, the state
    // and the file, and the folder is created.
    const QString expected = typed + QStringLiteral("/QUPOBackup");
    QCOMPARE(edit->text(), expected);
    QCOMPARE(form.state().Folders.BackupDir, expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(TestPens::ReadFile(dirIni()), expected.toUtf8() + '\n');

    // Toggling the box writes the file at once. The folder stays as it was and just the "=0" comes
    // and goes.
    check->setChecked(false);
    QCOMPARE(TestPens::ReadFile(dirIni()), expected.toUtf8() + "=0\n");
    QVERIFY(!form.state().Folders.AutoBackup);
    check->setChecked(true);
    QCOMPARE(TestPens::ReadFile(dirIni()), expected.toUtf8() + '\n');

    // An emptied field is refused and the previous folder kept.
    edit->setText(QString());
    Q_EMIT edit->editingFinished();
    QCOMPARE(edit->text(), expected);
    QCOMPARE(TestPens::ReadFile(dirIni()), expected.toUtf8() + '\n');

    // The folder chooser keeps a name that already says qupobackup.
    const QString chosen = m_window.path(QStringLiteral("USB/QupoBackup2021"));
    // Queued before the click, which opens the chooser and takes this folder as its answer.
    // "QupoBackup2021" holds the name in another case, so nothing is added to it, unlike "Mine"
    // above.
    FileDialogs::setNextFolder(chosen);
    auto *browse = form.findChild<QWidget *>(QStringLiteral("BackupDirBrowse"));
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(form.state().Folders.BackupDir, chosen);
    QVERIFY(QFileInfo(chosen).isDir());
    QCOMPARE(TestPens::ReadFile(dirIni()), chosen.toUtf8() + '\n');
    // Cancelling the chooser changes nothing.
    FileDialogs::setNextFolder(QString());
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(form.state().Folders.BackupDir, chosen);
}

void TestMainForm::shutdownRemovesWorkingFolderOnly()
{
    QString root;
    QString backup;
    {
        TMainForm &form = buildWindow();
        // Copied out of the form, since both paths are needed after the window is gone.
        root = form.workingFolder().root();
        backup = form.state().Folders.BackupDir;
        // The root ends in a separator, so the names are simply added to it.
        for (const char *sub : {"tracks", "download", "db"})
            QVERIFY(QFileInfo(root + QLatin1String(sub)).isDir());
        // A file inside makes the removal deal with a folder that is not empty.
        QVERIFY(
            TestPens::WriteFile(form.workingFolder().download() + QStringLiteral("lab.bin"), "x"));
        form.show();
        form.close();
    }
    m_window.destroyWindow();
    QVERIFY(!QFileInfo::exists(root));
    QVERIFY(QFileInfo::exists(dirIni()));
    QVERIFY(QFileInfo(backup).isDir());
}

void TestMainForm::windowDiesWithAnEditOpen()
{
    m_window.openWindow();
    TMainForm &form = *m_window.form();
    form.goToPage(PageIndex::Settings);
    form.activateWindow();
    // A widget gets the keyboard focus only in the active window, and without focus there would be
    // none to lose later.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("BackupDirEdit"));
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    const QByteArray saved = TestPens::ReadFile(dirIni());
    // No Enter follows, so the edit is still unfinished when the window is destroyed.
    QTest::keyClicks(edit, QStringLiteral("Half"));

    // The field loses its focus as the window dies: nothing answers the edit then,
    // so nothing reads the half-gone window (the sanitizers would tell) and the
    // half-typed folder is not saved.
    m_window.destroyWindow(false);
    QCOMPARE(TestPens::ReadFile(dirIni()), saved);
}

void TestMainForm::startupStopsWithoutWorkingFolder()
{
    const QString missing = m_window.path(QStringLiteral("no-such-tmp"));
    // Set before the window is built, because the working folder is made during start-up. The
    // window still gets built, but reports an error that names the folder.
    qputenv("TMPDIR", missing.toLocal8Bit());
    const QString start = enterStartFolder();
    QCOMPARE(QDir::currentPath(), start);
    {
        TMainForm &form = buildWindow();
        QVERIFY2(form.startupError().contains(missing), qPrintable(form.startupError()));
        QVERIFY(!form.workingFolder().isValid());
    }
    // Destroyed before the start folder is listed, so that anything written on the way out would
    // show too.
    m_window.destroyWindow();
    // Nothing fell back to a path relative to the start folder.
    QCOMPARE(QDir(start).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestMainForm::backupFolderMustBeAbsolute()
{
    const QString start = enterStartFolder();
    QCOMPARE(QDir::currentPath(), start);
    TMainForm &form = buildWindow();
    form.show();
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("BackupDirEdit"));
    const QString kept = form.state().Folders.BackupDir;
    const QByteArray saved = TestPens::ReadFile(dirIni());

    // "foo" is relative, and "~other/x" starts with a tilde but not with "~/", so neither names an
    // absolute folder.
    for (const QString &typed : {QStringLiteral("foo"), QStringLiteral("~other/x")}) {
        // The refusal opens a message. Its answer is queued first, or the message would wait for a
        // user.
        MessageDialog::setNextAnswer(Answer::Centre);
        edit->setText(typed);
        Q_EMIT edit->editingFinished();
        // The mode and the label's text remain after the message has been answered, which lets the
        // test look at them now.
        QCOMPARE(form.state().Dialog.OpenDlgMode, std::optional(DlgKind::Information));
        QVERIFY(form.findChild<QLabel *>(QStringLiteral("DlgNormalLabel"))->text().contains(typed));
        QCOMPARE(form.state().Folders.BackupDir, kept);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(TestPens::ReadFile(dirIni()), saved);
    }
    QCOMPARE(QDir(start).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A leading "~/" is the home folder.
    edit->setText(QStringLiteral("~/Elsewhere"));
    Q_EMIT edit->editingFinished();
    // The test's own folder serves as home, so "~/Elsewhere" lands there with the backup name
    // added.
    const QString expected = m_window.path(QStringLiteral("Elsewhere/QUPOBackup"));
    QCOMPARE(form.state().Folders.BackupDir, expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(TestPens::ReadFile(dirIni()), expected.toUtf8() + '\n');
}

QTEST_MAIN(TestMainForm)
#include "TestMainForm.moc"
