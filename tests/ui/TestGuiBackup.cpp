/*
 * Runs a form against a folder that stands in for the pen and checks both what the lists and
 * dialogs show and which files end up on disk. Before each test, init builds the pen folder,
 * points QUPO_SIMULATED_PEN at it and takes the backup folder from the form's own state. Tests
 * then reach a page through openPage, work the columns with mouse or keyboard helpers, and press a
 * button. An answer for each expected dialog has to be set before the click that opens it. Message
 * text is read from the dialog's label after the click has returned.
 */
#include "support/FaultyPen.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

// The backup and restore pages of the real window, driven by objectName.
class TestGuiBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each test slot, so files changed by one test don't
    // carry over through the members below.
    void init();
    void cleanup();
    void browsingAndCheckMarks();
    void backupThenRestore();
    void keyboardAndUnselectedTicksCopyWhatIsShown();
    void penPulledOutBeforeTheButton();
    void restoreAsksOnceAboutNewerPenFiles();
    void settingsRefuseABackupFolderOnThePen();
    void checkAndRepairThePen();

private:
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    void click(const QString &name) { m_window.click(name); }
    QListView *column(const QString &page, int number) const
    {
        // Column numbers start at 1: page "Backup" and number 2 give "BackupListBox2". The page
        // text must match the prefix of the object names, here "Backup" or "Restore".
        return find<QListView>(page + QStringLiteral("ListBox%1").arg(number));
    }
    static QStringList texts(QListView *view);
    static QList<bool> checks(QListView *view);
    void clickItem(QListView *view, const QString &text);
    void toggleItem(QListView *view, const QString &text);
    void clickCheckBox(QListView *view, const QString &text);
    void openPage(const QString &modeButton);

    WindowFixture m_window;
    // Ends with a separator, so paths are built as m_pen + "REC/A/one.wav". m_backup is used
    // without one and needs the slash written out.
    QString m_pen;
    QString m_backup;
    // Set by init from the fixture, which the tests don't have to free here.
    TMainForm *m_form = nullptr;
    QStackedWidget *m_tabs = nullptr;
};

void TestGuiBackup::init()
{
    // The callback fills the pen folder and sets the environment; the form is fetched from the
    // fixture only after init has returned.
    m_window.init([this](WindowFixture &window) {
        window.setSetting(Setting::Ffplay, QStringLiteral("/nonexistent/ffplay")); // no sound
        m_pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        // Two recordings share a folder and differ in the case of their extension, and text and
        // memo files lie beside them for the recordings-only filter. Each file's content is its
        // own path, which later tells a restored file from one rewritten on the pen.
        for (const char *file : {"REC/A/one.wav", "REC/A/two.WAV", "REC/A/memo.txt",
                                 "REC/B/three.wav", "MEMO/00001.memo", "root.wav", "notes.txt"})
            QVERIFY(TestPens::WriteFile(m_pen + file, file));
        qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    });
    m_form = m_window.form();
    m_tabs = find<QStackedWidget>(QStringLiteral("MainTabControl"));
    m_backup = m_form->state().Folders.BackupDir;
    QVERIFY(!m_backup.isEmpty());
}

// Leaves QUPO_SIMULATED_PEN set; the next init overwrites it with its own pen path.
void TestGuiBackup::cleanup()
{
    m_window.cleanup();
}

// Reads the model rather than the painted view, so rows scrolled out of sight are included and the
// order is that of the list. An empty column gives an empty list.
QStringList TestGuiBackup::texts(QListView *view)
{
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        names << view->model()->index(row, 0).data().toString();
    return names;
}

// Marks come in the same row order as texts(), so the two lists can be read side by side. A partly
// checked row, or one without a check state, counts as false.
QList<bool> TestGuiBackup::checks(QListView *view)
{
    QList<bool> marks;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        marks << (view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return marks;
}

void TestGuiBackup::clickItem(QListView *view, const QString &text)
{
    // A name that isn't listed gives row -1, which makes an invalid index; the next line then
    // fails with the name that was looked for.
    const QModelIndex index = view->model()->index(int(texts(view).indexOf(text)), 0);
    QVERIFY2(index.isValid(), qPrintable(text));
    const QRect rect = view->visualRect(index);
    // Right of the check box, on the name.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 20, rect.center().y()));
}

// Ticks by keyboard. Making the row current comes first because the space key acts on the current
// item, so the column to its right may change as well. Use clickCheckBox to change a tick without
// moving the selection.
void TestGuiBackup::toggleItem(QListView *view, const QString &text)
{
    const QModelIndex index = view->model()->index(int(texts(view).indexOf(text)), 0);
    QVERIFY2(index.isValid(), qPrintable(text));
    view->setFocus();
    view->setCurrentIndex(index);
    QTest::keyClick(view, Qt::Key_Space);
}

// Ticks with the mouse and leaves the current row alone. The box's place isn't exposed by the
// view, so the style is asked for it with an option built like the painted row.
void TestGuiBackup::clickCheckBox(QListView *view, const QString &text)
{
    const QModelIndex index = view->model()->index(int(texts(view).indexOf(text)), 0);
    QVERIFY2(index.isValid(), qPrintable(text));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    // The indicator's rectangle depends on which parts the row has and on the icon size, so these
    // have to agree with what the list really draws or the click may miss the box.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                      QStyleOptionViewItem::HasDecoration;
    option.decorationSize = QSize(24, 24);
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// Both the backup and the restore button sit behind the same mode page, so going there first works
// from whichever page the test is on.
void TestGuiBackup::openPage(const QString &modeButton)
{
    m_form->goToPage(PageIndex::BackupMode);
    click(modeButton);
}

void TestGuiBackup::browsingAndCheckMarks()
{
    openPage(QStringLiteral("BackupModeBtn"));
    QCOMPARE(ShownPage(m_form), PageIndex::BackupFolders);
    QVERIFY(find<QCheckBox>(QStringLiteral("BackupAllCheckBox1"))->isChecked());
    QVERIFY(find<QCheckBox>(QStringLiteral("BackupWavOnlyCheckBox"))->isChecked());
    QListView *first = column(QStringLiteral("Backup"), 1);
    // notes.txt is left out by the recordings-only box, while MEMO is listed although it holds no
    // recording. Files come before folders.
    QCOMPARE(texts(first), QStringList({"root.wav", "BOOK", "MEMO", "REC"}));
    QCOMPARE(checks(first), QList<bool>({true, true, true, true}));

    clickItem(first, QStringLiteral("REC"));
    QListView *second = column(QStringLiteral("Backup"), 2);
    QCOMPARE(texts(second), QStringList({"A", "B"}));
    clickItem(second, QStringLiteral("A"));
    QListView *third = column(QStringLiteral("Backup"), 3);
    QCOMPARE(texts(third), QStringList({"one.wav", "two.WAV"}));
    // Unticking both recordings leaves A with nothing ticked, so A's own mark in column 2 goes
    // off; B keeps its mark.
    toggleItem(third, QStringLiteral("one.wav"));
    toggleItem(third, QStringLiteral("two.WAV"));
    QCOMPARE(checks(third), QList<bool>({false, false}));
    QCOMPARE(checks(second), QList<bool>({false, true}));
    // Checking an unselected item selects it first: B opens in column 3.
    toggleItem(second, QStringLiteral("B"));
    QCOMPARE(texts(third), QStringList{"three.wav"});
    QCOMPARE(checks(third), QList<bool>{false});
    // With A and B both off, REC goes off too. Marks travel up to the parent here, and ticking REC
    // next sends them down again to B's file in column 3.
    QCOMPARE(checks(first), QList<bool>({true, true, true, false}));
    toggleItem(first, QStringLiteral("REC"));
    QCOMPARE(checks(second), QList<bool>({true, true}));
    QCOMPARE(checks(third), QList<bool>{true});

    // Recordings-only off lists the other files; select-all off unchecks column 1.
    find<QCheckBox>(QStringLiteral("BackupWavOnlyCheckBox"))->setChecked(false);
    // The five rows are the earlier four plus notes.txt. Changing the filter also drops the
    // selection in column 1, which is why column 2 is empty.
    QCOMPARE(texts(first).size(), 5);
    QVERIFY(texts(second).isEmpty());
    find<QCheckBox>(QStringLiteral("BackupAllCheckBox1"))->setChecked(false);
    QCOMPARE(checks(first), QList<bool>({false, false, false, false, false}));
    find<QCheckBox>(QStringLiteral("BackupWavOnlyCheckBox"))->setChecked(true);

    // Four equal columns that follow the page's width, on both pages.
    for (const QString &page : {QStringLiteral("Backup"), QStringLiteral("Restore")}) {
        m_form->goToPage(page == QLatin1String("Backup") ? PageIndex::BackupFolders
                                                         : PageIndex::RestoreFolders);
        QWidget *outer = find(page + QStringLiteral("Layout"));
        QWidget *browser = find(page + QStringLiteral("FolderLayout"));
        const int before = column(page, 1)->width();
        outer->resize(outer->width() + 200, outer->height());
        // Waits because the layout may follow the resize only once events have been processed. A
        // gain of 200 in page width is worth about 50 for each column.
        QTRY_VERIFY(column(page, 1)->width() > before);
        for (int number = 2; number <= 4; ++number)
            QVERIFY(qAbs(column(page, number)->width() - column(page, 1)->width()) <= 1);
        // The columns share the browser's width less 24 pixels: a browser 1024 wide gives (1024 -
        // 24) / 4 = 250 each. The slack of 4 allows one pixel of rounding per column.
        QVERIFY(qAbs(4 * column(page, 1)->width() - (browser->width() - 24)) <= 4);
        outer->resize(outer->width() - 200, outer->height());
    }
}

// Takes one unticked file through both directions: two.WAV must be absent from the backup and so
// can't come back to the pen.
void TestGuiBackup::backupThenRestore()
{
    openPage(QStringLiteral("BackupModeBtn"));
    QListView *first = column(QStringLiteral("Backup"), 1);
    clickItem(first, QStringLiteral("REC"));
    clickItem(column(QStringLiteral("Backup"), 2), QStringLiteral("A"));
    toggleItem(column(QStringLiteral("Backup"), 3), QStringLiteral("two.WAV"));
    // Has to be set before the click, since the dialog opens and closes while the click is being
    // handled. The label and OpenDlgMode keep their last values, so they can still be checked once
    // the dialog is hidden.
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoBackupBtn"));
    QCOMPARE(m_form->state().Dialog.OpenDlgMode, std::optional(DlgKind::Information));
    QCOMPARE(find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             QStringLiteral("資料備份完成"));
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(QFile::exists(m_backup + "/REC/A/one.wav"));
    QVERIFY(QFile::exists(m_backup + "/REC/B/three.wav"));
    QVERIFY(QFile::exists(m_backup + "/root.wav"));
    QVERIFY(!QFile::exists(m_backup + "/REC/A/two.WAV"));
    QVERIFY(!QFile::exists(m_backup + "/REC/A/memo.txt"));

    // Restore onto the pen after it lost its recordings.
    QVERIFY(QDir(m_pen + "REC").removeRecursively());
    openPage(QStringLiteral("RestoreModeBtn"));
    QCOMPARE(ShownPage(m_form), PageIndex::RestoreFolders);
    // MEMO and BOOK were ticked but held no recordings to copy, so the backup has no such folders
    // to list.
    QCOMPARE(texts(column(QStringLiteral("Restore"), 1)), QStringList({"root.wav", "REC"}));
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoRestoreBtn"));
    QVERIFY(QFile::exists(m_pen + "REC/A/one.wav"));
    QVERIFY(QFile::exists(m_pen + "REC/B/three.wav"));
    QVERIFY(!QFile::exists(m_pen + "REC/A/two.WAV"));
}

void TestGuiBackup::keyboardAndUnselectedTicksCopyWhatIsShown()
{
    openPage(QStringLiteral("BackupModeBtn"));
    clickItem(column(QStringLiteral("Backup"), 1), QStringLiteral("REC"));
    QListView *second = column(QStringLiteral("Backup"), 2);
    QListView *third = column(QStringLiteral("Backup"), 3);
    clickItem(second, QStringLiteral("A"));
    QCOMPARE(texts(third), QStringList({"one.wav", "two.WAV"}));
    // The arrow key moves to B: column 3 follows, as after a click.
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    QCOMPARE(second->currentIndex().data().toString(), QStringLiteral("B"));
    QCOMPARE(texts(third), QStringList{"three.wav"});
    toggleItem(third, QStringLiteral("three.wav"));
    // B loses its mark because its only recording is off; A still has its recordings ticked.
    QCOMPARE(checks(second), QList<bool>({true, false}));
    // Unticking A's box, A not selected, keeps B in column 3.
    clickCheckBox(second, QStringLiteral("A"));
    QCOMPARE(checks(second), QList<bool>({false, false}));
    QCOMPARE(second->currentIndex().data().toString(), QStringLiteral("B"));
    QCOMPARE(texts(third), QStringList{"three.wav"});

    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoBackupBtn"));
    QCOMPARE(find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             QStringLiteral("資料備份完成"));
    // Compares the whole backup folder, so a file copied against its tick would show up. REC is
    // fully off and MEMO has no recordings, which leaves the one file in the root.
    QCOMPARE(TestPens::FilesBelow(m_backup), QStringList{"root.wav"});
}

void TestGuiBackup::penPulledOutBeforeTheButton()
{
    openPage(QStringLiteral("BackupModeBtn"));
    // Emptied so that a root.wav found afterwards could only come from this click.
    QDir(m_backup).removeRecursively();
    // The page was opened with the pen present and still shows its files; the button has to look
    // for the pen again rather than rely on that.
    qunsetenv("QUPO_SIMULATED_PEN");
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoBackupBtn"));
    // Put back before the checks, because a failing check leaves the test at once.
    qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    QCOMPARE(m_form->state().Dialog.OpenDlgMode, std::optional(DlgKind::Information));
    QCOMPARE(find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             QStringLiteral("未偵測到多功能點讀筆無法進行備份"));
    QVERIFY(!QFileInfo::exists(m_backup + "/root.wav"));
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
}

void TestGuiBackup::checkAndRepairThePen()
{
    // Puts faults on the pen and fills the backup folder with files for the repair, replacing the
    // simple setup of the other tests.
    QVERIFY(FaultyPen::Make(m_pen, m_backup));
    const auto before = FaultyPen::Snapshot(m_pen);
    openPage(QStringLiteral("BackupModeBtn"));
    QVERIFY(find(QStringLiteral("RepairPenBtn"))->isHidden());
    // The row of controls at the bottom of the page: none covers another.
    QList<QRect> row;
    for (const char *name :
         {"BackupBackBtn", "CheckPenBtn", "RepairPenBtn", "BackupWavOnlyCheckBox", "DoBackupBtn"}) {
        QWidget *control = find(QString::fromLatin1(name));
        // Sizes are mapped to the form so that controls with different parents can be compared.
        // The repair button is still hidden but counts too, since it must not cover a neighbour
        // once it appears.
        row << QRect(control->mapTo(m_form, QPoint()), control->size());
    }
    for (qsizetype i = 0; i < row.size(); ++i) {
        for (qsizetype j = i + 1; j < row.size(); ++j)
            QVERIFY2(!row.at(i).intersects(row.at(j)), qPrintable(QString("%1 %2").arg(i).arg(j)));
    }

    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("CheckPenBtn"));
    const QString found = find<QLabel>(QStringLiteral("DlgNormalLabel"))->text();
    for (const char *line :
         {"韌體版本：123456789", "智慧分頁標籤檔缺少音檔：1", "智慧分頁音檔缺少標籤檔：1",
          "清單中沒有音檔的號碼：3", "損壞的清單：", "不是 MPEG-1 Layer III 的音檔：1",
          "無法解碼的音檔：1", "不符合命名規則的檔案：", "遺留的暫存檔：1"})
        QVERIFY2(found.contains(QString::fromUtf8(line)), qPrintable(found));
    // Checking must only read: the pen is the same before and after, faults included.
    QCOMPARE(FaultyPen::Snapshot(m_pen), before);
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(find(QStringLiteral("RepairPenBtn"))->isVisible());

    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("RepairPenBtn"));
    const QString repaired = find<QLabel>(QStringLiteral("DlgNormalLabel"))->text();
    QVERIFY2(repaired.contains(QStringLiteral("已從備份補回 3 個檔案")), qPrintable(repaired));
    QVERIFY2(repaired.contains(QStringLiteral("已刪除 1 個遺留的暫存檔")), qPrintable(repaired));
    // Of the three numbers without a sound file, one has no copy in the backup either, so the
    // repair reports it instead of failing.
    QVERIFY2(repaired.contains(
                 QStringLiteral("清單中沒有音檔的號碼：1（備份資料夾中沒有可補回的檔案）")),
             qPrintable(repaired));
    auto after = FaultyPen::Snapshot(m_pen);
    for (const char *file : {"MARK/SB0001.mp3", "REC/A/A001/00004.mp3", "REC/B/B001/00006.wav"})
        QCOMPARE(after.take(file).bytes, TestPens::ReadFile(m_backup + "/" + file));
    auto expected = before;
    expected.remove(FaultyPen::StaleTemporary());
    // With the three restored files taken out and the stale temporary file struck from the old
    // snapshot, the rest must match exactly. The repair may therefore not touch a fault it can't
    // mend.
    QCOMPARE(after, expected);
    // Still broken: the button stays for another try.
    QVERIFY(find(QStringLiteral("RepairPenBtn"))->isVisible());
}

void TestGuiBackup::restoreAsksOnceAboutNewerPenFiles()
{
    openPage(QStringLiteral("BackupModeBtn"));
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoBackupBtn"));
    QVERIFY(QFile::exists(m_backup + "/REC/A/one.wav"));
    // Recordings made on the pen since, under the same numbers.
    const QDateTime later = QFileInfo(m_backup + "/REC/A/one.wav").lastModified().addSecs(60);
    for (const char *file : {"REC/A/one.wav", "REC/B/three.wav"}) {
        QVERIFY(TestPens::WriteFile(m_pen + file, "made since"));
        QFile newer(m_pen + file);
        QVERIFY(newer.open(QIODevice::ReadWrite));
        QVERIFY(newer.setFileTime(later, QFileDevice::FileModificationTime));
    }

    // Asked once for both: keep them.
    openPage(QStringLiteral("RestoreModeBtn"));
    // Answers are used in the order they are set: Right keeps the newer files, Centre closes the
    // final message. A second question would use up the Centre answer, so this also holds the
    // restore to asking once.
    MessageDialog::setNextAnswer(Answer::Right);
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoRestoreBtn"));
    const QString done = find<QLabel>(QStringLiteral("DlgNormalLabel"))->text();
    QVERIFY2(done.startsWith(QStringLiteral("資料回復完成")) &&
                 done.contains(QStringLiteral("以下 2 個點讀筆上較新的檔案已保留")) &&
                 done.contains(QStringLiteral("REC/A/one.wav")),
             qPrintable(done));
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/A/one.wav"), QByteArray("made since"));
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/B/three.wav"), QByteArray("made since"));

    // Asked again on the next restore: replace them.
    MessageDialog::setNextAnswer(Answer::Left);
    // Left replaces the newer files. The earlier choice isn't remembered, so the question comes up
    // again without reopening the page.
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoRestoreBtn"));
    QCOMPARE(find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             QStringLiteral("資料回復完成"));
    QCOMPARE(TestPens::ReadFile(m_pen + "REC/A/one.wav"), QByteArray("REC/A/one.wav"));
    // The restored file keeps the backup's modification time. Stamped with the time of copying, it
    // would count as newer than its backup and bring the question up again.
    QCOMPARE(QFileInfo(m_pen + "REC/A/one.wav").lastModified(),
             QFileInfo(m_backup + "/REC/A/one.wav").lastModified());
}

void TestGuiBackup::settingsRefuseABackupFolderOnThePen()
{
    m_form->goToPage(PageIndex::Settings);
    auto *edit = find<QLineEdit>(QStringLiteral("BackupDirEdit"));
    const QString kept = m_form->state().Folders.BackupDir;
    // On the pen: its root and a folder of it (both become ".../QUPOBackup").
    for (const QString &typed : {m_pen, m_pen + "REC"}) {
        MessageDialog::setNextAnswer(Answer::Centre);
        edit->setText(typed);
        // setText() doesn't emit editingFinished, so the signal is sent by hand to stand for
        // leaving the field.
        Q_EMIT edit->editingFinished();
        QCOMPARE(m_form->state().Dialog.OpenDlgMode, std::optional(DlgKind::Information));
        QVERIFY(find<QLabel>(QStringLiteral("DlgNormalLabel"))
                    ->text()
                    .contains(QStringLiteral("備份資料夾不可在點讀筆上")));
        // A refusal must leave both the stored folder and the visible text as they were, so the
        // second round starts from the same state as the first.
        QCOMPARE(m_form->state().Folders.BackupDir, kept);
        QCOMPARE(edit->text(), kept);
    }
    // The refusal has to come before the folder is created; neither try may leave one on the pen.
    QVERIFY(!QFileInfo::exists(m_pen + "QUPOBackup"));
    QVERIFY(!QFileInfo::exists(m_pen + "REC/QUPOBackup"));
}

// Supplies main() with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGuiBackup)
#include "TestGuiBackup.moc"
