/*
 * Drives the main window by object name and checks the page, dialog, menu or control state that
 * results. Each test gets a window from the fixture's init, and table-driven tests get one for
 * each row. Clicks and page changes go in through the form, and results are read back from the
 * widgets, the top bar and the form's state. A click that raises a question blocks until it is
 * answered, so answers and file names are queued beforehand. Pens and discs are simulated through
 * an environment variable and a setting, which the window looks at again while it runs.
 */
#include "support/CdImage.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/ControlPanel.h"
#include "ui/FileDialogs.h"
#include "ui/LayerMenuLayout.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PageTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Drags local `paths` onto the grid and drops them, through the view's own drag events
// as the file manager's drop arrives. True when the grid took the drop.
bool DropOn(QAbstractItemView *grid, const QStringList &paths)
{
    // Can live on the stack because sendEvent delivers each event before it returns.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    // Item views take their drag events on the viewport, so the position is in viewport
    // coordinates and the events go there.
    const QPointF at = grid->viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    // A widget that refuses the enter event gets no move or drop from Qt, so the imitation stops
    // here too.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    return drop.isAccepted();
}

// Reads column 3, the title, from top to bottom as the grid's model lists the rows.
QStringList Titles(const QAbstractItemView *grid)
{
    QStringList titles;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        titles << grid->model()->index(row, 3).data().toString();
    return titles;
}

} // namespace

// The real main window, built offscreen and driven by objectName as a user would.
class TestGui : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void topBarFollowsEveryPage_data();
    void topBarFollowsEveryPage();
    void unchangedColourKeepsPreviousPage();
    void navigationButtons_data();
    void navigationButtons();
    void homeButtonAndMenuEntries();
    void trackPagesResetOnEntry();
    void filesDroppedOnTheGrid();
    void sharedSelectorsMoveIntoTrackPages();
    void selectorFieldsOpenTheirMenus();
    void loudnessStepArrowsAreDrawn();
    void backupModeNeedsAPen();
    void cdButtonWaitsForADisc();
    void layerMenuClosesOnPageBackground();
    void deviceTimerLeavesQuestionsOpen();
    void startButtonsWaitForTheRunningJob_data();
    void startButtonsWaitForTheRunningJob();
    void menuExitClosesWindow();

private:
    // Goes through the fixture, so it looks in the window of the current test only.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    PageIndex currentPage() const { return ShownPage(m_form); }
    void click(const QString &name) { m_window.click(name); }

    // Owns the window under test; the three pointers below borrow from it and are set again in
    // init.
    WindowFixture m_window;
    TMainForm *m_form = nullptr;
    QStackedWidget *m_tabs = nullptr;
    ControlPanel *m_bar = nullptr;
};

void TestGui::init()
{
    // Must come first: the form does not exist before it, and both lookups search in it.
    m_window.init();
    m_form = m_window.form();
    m_tabs = find<QStackedWidget>(QStringLiteral("MainTabControl"));
    m_bar = find<ControlPanel>(QStringLiteral("ControlPanel"));
}

void TestGui::cleanup()
{
    m_window.cleanup();
}

// One row for each page: the title, colour, menu look, home highlight and icon that the bar must
// show there. Settings and History have no title, colour or icon of their own.
void TestGui::topBarFollowsEveryPage_data()
{
    QTest::addColumn<PageIndex>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRgb>("colour"); // 0: unchanged
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("home");
    QTest::addColumn<QString>("icon");
    // The home page is the one row with a home highlight of 0.
    QTest::newRow("home") << PageIndex::Home << "" << 0xFFDCDCDCu << 1 << 0 << "";
    QTest::newRow("source") << PageIndex::Source << "智慧傳輸模式" << 0xFF00B0E5u << 2 << 2
                            << "IconSmartTransferImg";
    QTest::newRow("cd") << PageIndex::CdTracks << "CD 轉檔轉入" << 0xFFD97BA5u << 3 << 3
                        << "IconCDTransferImg";
    QTest::newRow("mp3") << PageIndex::AudioFiles << "MP3 轉檔轉入" << 0xFFF8C058u << 4 << 4
                         << "IconMP3TransferImg";
    QTest::newRow("paging") << PageIndex::Paging << "智慧分頁模式" << 0xFF80AE41u << 5 << 5
                            << "IconSmartPagingImg";
    QTest::newRow("settings") << PageIndex::Settings << "" << 0u << 0 << 2 << "";
    QTest::newRow("history") << PageIndex::History << "" << 0u << 0 << 2 << "";
    QTest::newRow("backup mode") << PageIndex::BackupMode << "資料備份" << 0xFFA660A3u << 3 << 3
                                 << "IconBackupMainImg";
    QTest::newRow("backup") << PageIndex::BackupFolders << "資料備份" << 0xFFBB75AEu << 3 << 3
                            << "IconBackupImg";
    QTest::newRow("restore") << PageIndex::RestoreFolders << "資料回復" << 0xFFCC98C2u << 3 << 3
                             << "IconRestoreImg";
    QTest::newRow("tools") << PageIndex::Tools << "小工具" << 0xFFE85298u << 6 << 6
                           << "IconToolImg";
    QTest::newRow("play edit") << PageIndex::PlayEdit << "總播放編輯" << 0xFFA4ABD6u << 7 << 7
                               << "IconPlayEditImg";
    QTest::newRow("card") << PageIndex::Card << "雜誌卡製作" << 0xFFF3ADC7u << 8 << 8
                          << "IconCardImg";
    QTest::newRow("textbook") << PageIndex::Textbook << "教材音檔下載" << 0xFF71C6BFu << 9 << 9
                              << "IconTextbookImg";
}

// Compares the whole bar after one page change, so a page that forgets to set one part shows up as
// a leftover of the source page.
void TestGui::topBarFollowsEveryPage()
{
    QFETCH(PageIndex, page);
    QFETCH(QString, title);
    QFETCH(QRgb, colour);
    QFETCH(int, menu);
    QFETCH(int, home);
    QFETCH(QString, icon);
    m_form->goToPage(PageIndex::Source); // a coloured page first, so "unchanged" is visible
    // Queued before goToPage, because entering the paging page raises the message.
    if (page == PageIndex::Paging)
        MessageDialog::setNextAnswer(Answer::Centre); // the label database cannot be fetched here
    m_form->goToPage(page);
    QCOMPARE(PageIndex(m_tabs->currentIndex()), page);
    QCOMPARE(currentPage(), page);
    QCOMPARE(m_bar->title(), title);
    // A row with colour 0 must still show 0xFF00B0E5, the colour of the source page visited first.
    QCOMPARE(m_bar->barColour().rgba(), colour ? colour : 0xFF00B0E5u);
    QCOMPARE(m_bar->menuLook(), menu);
    QCOMPARE(m_bar->homeHighlight(), home);
    QCOMPARE(m_bar->iconShown(), icon);
    // The menu opens on top of the page now shown.
    QVERIFY(find(QStringLiteral("MainMenuPanel"))->isHidden());
    // One menu panel serves all pages, so it must have been moved to the page now shown or it
    // would open out of sight.
    QCOMPARE(find(QStringLiteral("MainMenuPanel"))->parentWidget(), m_tabs->currentWidget());
}

// Passes through two pages without a colour in a row, so the CD page's colour has to survive more
// than one change.
void TestGui::unchangedColourKeepsPreviousPage()
{
    m_form->goToPage(PageIndex::CdTracks);
    m_form->goToPage(PageIndex::Settings);
    QCOMPARE(m_bar->barColour().rgba(), 0xFFD97BA5u);
    QCOMPARE(m_bar->menuLook(), 0);
    QVERIFY(m_bar->title().isEmpty());
    m_form->goToPage(PageIndex::History);
    QCOMPARE(m_bar->barColour().rgba(), 0xFFD97BA5u);
}

// Each row starts on one page, clicks one button and names the page it must lead to. The back
// buttons go to a fixed parent page, not to the page visited before.
void TestGui::navigationButtons_data()
{
    QTest::addColumn<PageIndex>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<PageIndex>("to");
    QTest::newRow("smart transfer") << PageIndex::Home << "SmartTransferBtn" << PageIndex::Source;
    QTest::newRow("smart paging") << PageIndex::Home << "SmartPagingBtn" << PageIndex::Paging;
    QTest::newRow("tools") << PageIndex::Home << "SmartToolBtn" << PageIndex::Tools;
    QTest::newRow("audio files") << PageIndex::Source << "MP3Btn" << PageIndex::AudioFiles;
    QTest::newRow("backup") << PageIndex::Source << "BackupBtn" << PageIndex::BackupMode;
    QTest::newRow("cd back") << PageIndex::CdTracks << "CDBackBtn" << PageIndex::Source;
    QTest::newRow("mp3 back") << PageIndex::AudioFiles << "MP3BackBtn" << PageIndex::Source;
    QTest::newRow("paging back") << PageIndex::Paging << "PagingBackBtn" << PageIndex::Home;
    QTest::newRow("backup mode back")
        << PageIndex::BackupMode << "BackResBackBtn" << PageIndex::Source;
    QTest::newRow("backup back") << PageIndex::BackupFolders << "BackupBackBtn"
                                 << PageIndex::BackupMode;
    QTest::newRow("restore back") << PageIndex::RestoreFolders << "RestoreBackBtn"
                                  << PageIndex::BackupMode;
    QTest::newRow("play edit") << PageIndex::Tools << "PlayEditBtn" << PageIndex::PlayEdit;
    QTest::newRow("card") << PageIndex::Tools << "CardBtn" << PageIndex::Card;
    QTest::newRow("textbook") << PageIndex::Tools << "TextbookBtn" << PageIndex::Textbook;
    QTest::newRow("tool back 1") << PageIndex::PlayEdit << "ToolBackBtn1" << PageIndex::Tools;
    QTest::newRow("tool back 2") << PageIndex::Card << "ToolBackBtn2" << PageIndex::Tools;
    QTest::newRow("tool back 3") << PageIndex::Textbook << "ToolBackBtn3" << PageIndex::Tools;
}

void TestGui::navigationButtons()
{
    QFETCH(PageIndex, from);
    QFETCH(QString, button);
    QFETCH(PageIndex, to);
    // The paging page raises its message whether the row starts there or ends there.
    if (from == PageIndex::Paging || to == PageIndex::Paging)
        MessageDialog::setNextAnswer(Answer::Centre); // the label database cannot be fetched here
    m_form->goToPage(from);
    // A three-picture button acts on release over its pressed look.
    click(button);
    QCOMPARE(currentPage(), to);
}

// Walks through the home button, the menu texts, the language switch and two menu entries in one
// window, so each part starts from the state the last one left.
void TestGui::homeButtonAndMenuEntries()
{
    m_form->goToPage(PageIndex::AudioFiles);
    auto *home = find(QStringLiteral("HomeBtn"));
    QVERIFY(!home->isHidden());
    click(QStringLiteral("HomeBtn"));
    QCOMPARE(currentPage(), PageIndex::Home);
    // The home button hides itself on the home page, where it would lead nowhere.
    QVERIFY(home->isHidden());

    auto *menu = find(QStringLiteral("MainMenuPanel"));
    click(QStringLiteral("MainMenuBtn"));
    QVERIFY(!menu->isHidden());
    // The captions are padded with full-width spaces (U+3000), which belong to the text and are
    // compared with it.
    QCOMPARE(find<QPushButton>(QStringLiteral("MainMenu1Btn"))->text(),
             QStringLiteral("設\u3000\u3000\u3000\u3000\u3000  定"));
    QCOMPARE(find<QPushButton>(QStringLiteral("MainMenu5Btn"))->text(),
             QStringLiteral("結 \u3000束\u3000程\u3000 式"));
    QCOMPARE(find<QLabel>(QStringLiteral("MainMenu1Label"))->text(),
             QStringLiteral("關\u3000\u3000\u3000\u3000\u3000  於"));
    // The language switch closes the menu and stays on the page; used twice, the
    // window speaks Chinese again.
    for (int i = 0; i < 2; ++i) {
        click(QStringLiteral("MainMenuBtn"));
        click(QStringLiteral("MainMenu4Btn"));
        QVERIFY(menu->isHidden());
        QCOMPARE(currentPage(), PageIndex::Home);
        QVERIFY(m_form->isVisible());
    }

    click(QStringLiteral("MainMenuBtn"));
    click(QStringLiteral("MainMenu1Btn"));
    QCOMPARE(currentPage(), PageIndex::Settings);
    // No pen is simulated in this test, so the settings page must say that none is connected.
    QCOMPARE(find<QLabel>(QStringLiteral("FirmwareLabel"))->text(),
             QStringLiteral("QUPO未接上。請接上後重新檢查"));
    QVERIFY(find(QStringLiteral("UpgradeAppBtn"))->isHidden());
    // The menu is opened again from the home page, so the History entry is tried from a coloured
    // page as well.
    m_form->goToPage(PageIndex::Home);
    click(QStringLiteral("MainMenuBtn"));
    click(QStringLiteral("MainMenu2Btn"));
    QCOMPARE(currentPage(), PageIndex::History);
}

// Builds a small folder tree, then drops files, a folder, unsuitable files and finally a file on
// the CD grid. The rows add up, so each check includes those before it.
void TestGui::filesDroppedOnTheGrid()
{
    QTemporaryDir dir;
    // A QVERIFY that fails in here leaves only the lambda, though the test is still marked as
    // failed. The file is closed when `file` goes out of scope.
    const auto make = [&](const QString &name) {
        QFile file(dir.filePath(name));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    for (const char *name : {"a.mp3", "notes.txt", "B.WAV", "lesson/10 ten.m4a", "lesson/2 two.mp3",
                             "lesson/cover.jpg", "lesson/deeper/3.mp3"})
        make(QLatin1String(name));
    // A link to a real audio file with an audio name, so that only its being a link can keep it
    // out.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.mp3")),
                        dir.filePath(QStringLiteral("lesson/link.mp3"))));

    m_form->goToPage(PageIndex::AudioFiles);
    auto *grid = find<QAbstractItemView>(QStringLiteral("MP3Grid"));
    // Files: the audio ones in the order dropped, the text file skipped.
    QVERIFY(DropOn(grid, {dir.filePath(QStringLiteral("a.mp3")),
                          dir.filePath(QStringLiteral("notes.txt")),
                          dir.filePath(QStringLiteral("B.WAV"))}));
    QCOMPARE(Titles(grid), QStringList({"a.mp3", "B.WAV"}));
    // A folder adds its own audio files by name, after those already listed, as the
    // add button does; no subfolder, no link.
    QVERIFY(DropOn(grid, {dir.filePath(QStringLiteral("lesson"))}));
    // Names are ordered by character and not by number, so "10 ten" comes before "2 two": 1 sorts
    // before 2.
    QCOMPARE(Titles(grid), QStringList({"a.mp3", "B.WAV", "10 ten.m4a", "2 two.mp3"}));
    // Row and list position match: the third row is entry 2, which holds the full path while the
    // grid shows the name.
    QCOMPARE(m_form->state().Tracks.MP3List.value(2),
             dir.filePath(QStringLiteral("lesson/10 ten.m4a")));
    // Nothing audio: the drop is refused and the grid stays.
    QVERIFY(!DropOn(grid, {dir.filePath(QStringLiteral("notes.txt")),
                           dir.filePath(QStringLiteral("lesson/cover.jpg"))}));
    // Two single files and two from the folder make four rows, unchanged by the refused drop.
    QCOMPARE(grid->model()->rowCount(), 4);
    // The CD page lists the disc's tracks only.
    QVERIFY(!DropOn(find<QAbstractItemView>(QStringLiteral("CDGrid")),
                    {dir.filePath(QStringLiteral("a.mp3"))}));
}

// Fills in the CD page, leaves it and comes back; entering must clear what was typed and checked.
void TestGui::trackPagesResetOnEntry()
{
    m_form->goToPage(PageIndex::CdTracks);
    auto *memoCheck = find<QCheckBox>(QStringLiteral("CreateMemo1CheckBox"));
    auto *memoEdit = find<QLineEdit>(QStringLiteral("CreateMemo1Edit"));
    memoCheck->setChecked(true);
    // The field opens with its box, and it has to be enabled before it can take the typed keys.
    QVERIFY(memoEdit->isEnabled());
    QTest::keyClicks(memoEdit, QStringLiteral("500"));
    QVERIFY(!find(QStringLiteral("CreateMemo1Label"))->isHidden());
    // The loudness box checked enables all three number boxes.
    auto *gain = find<QCheckBox>(QStringLiteral("CDGainCheckBox"));
    gain->setChecked(true);
    for (const char *box : {"CDGainNumberBox", "MP3GainNumberBox", "PagingGainNumberBox"}) {
        QVERIFY(find(QLatin1String(box))->isEnabled());
        // Moves each box away from 10.0, the value expected after the reset, so that an unchanged
        // box cannot pass.
        find<QDoubleSpinBox>(QLatin1String(box))->setValue(-3.5);
    }

    // The reset belongs to entering the page, so the page has to be left before it is opened
    // again.
    click(QStringLiteral("CDBackBtn"));
    m_form->goToPage(PageIndex::CdTracks);
    QVERIFY(!memoCheck->isChecked());
    QVERIFY(memoEdit->text().isEmpty());
    QVERIFY(!memoEdit->isEnabled());
    QVERIFY(find(QStringLiteral("CreateMemo1Label"))->isHidden());
    QVERIFY(!gain->isChecked());
    // One check box on the CD page governs boxes on three pages, and the reset must reach all of
    // them.
    for (const char *box : {"CDGainNumberBox", "MP3GainNumberBox", "PagingGainNumberBox"}) {
        QCOMPARE(find<QDoubleSpinBox>(QLatin1String(box))->value(), 10.0);
        QVERIFY(!find(QLatin1String(box))->isEnabled());
    }
    QVERIFY(find(QStringLiteral("CDGainLabel"))->isHidden());
    QVERIFY(find(QStringLiteral("MP3GainLabel"))->isHidden());
}

void TestGui::sharedSelectorsMoveIntoTrackPages()
{
    // Page index, then the x of the sticker and of the layer selector. The rest is measured from
    // these: on page 2 the labels sit at 198 and 574, and the layer menu at 563.
    const struct
    {
        int page;
        int stk;
        int layer;
    } cases[] = {{2, 190, 566}, {3, 440, 690}};
    for (const auto &c : cases) {
        m_form->goToPage(PageIndex(c.page));
        for (const char *name :
             {"StkImg", "StkLabel", "LayerImg", "LayerLabel", "StkMenuLayout", "LayerMenuLayout"})
            QCOMPARE(find(QLatin1String(name))->parentWidget(), m_tabs->currentWidget());
        QCOMPARE(find(QStringLiteral("StkImg"))->x(), c.stk);
        QCOMPARE(find(QStringLiteral("StkLabel"))->x(), c.stk + 8);
        QCOMPARE(find(QStringLiteral("StkMenuLayout"))->x(), c.stk);
        QCOMPARE(find(QStringLiteral("LayerImg"))->x(), c.layer);
        QCOMPARE(find(QStringLiteral("LayerLabel"))->x(), c.layer + 8);
        QCOMPARE(find(QStringLiteral("LayerMenuLayout"))->x(), c.layer - 3);
        QCOMPARE(find<QLabel>(QStringLiteral("StkLabel"))->text(), QStringLiteral("選擇貼紙"));
        QCOMPARE(find<QLabel>(QStringLiteral("LayerLabel"))->text(), QStringLiteral("選擇分層"));
        // A Tag of 0 goes with the prompt text, as nothing has been chosen yet.
        QCOMPARE(find(QStringLiteral("StkLabel"))->property("Tag").toInt(), 0);
        QCOMPARE(find(QStringLiteral("LayerLabel"))->property("Tag").toInt(), 0);
        QVERIFY(find(QStringLiteral("StkMenuLayout"))->isHidden());
        QVERIFY(find(QStringLiteral("LayerMenuLayout"))->isHidden());
    }
}

// Clicks the label and the picture of each selector, first without files and then with two, and
// ends with a press that must not count.
void TestGui::selectorFieldsOpenTheirMenus()
{
    m_form->goToPage(PageIndex::AudioFiles);
    auto *stkMenu = find(QStringLiteral("StkMenuLayout"));
    auto *layerMenu = find(QStringLiteral("LayerMenuLayout"));
    // Like the picture button beside it, the sticker field waits for files.
    click(QStringLiteral("StkLabel"));
    QVERIFY(stkMenu->isHidden());

    // The names are queued first, because the click on MP3SelBtn asks for them at once.
    FileDialogs::setNextFileNames({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")});
    click(QStringLiteral("MP3SelBtn"));
    for (const char *field : {"StkLabel", "StkImg"}) {
        // Closed again before each click, so an open menu is the work of this field and not of the
        // one before.
        stkMenu->hide();
        // The image's edge that the label does not cover.
        QWidget *target = find(QLatin1String(field));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, 20));
        // isVisible also requires every parent to be shown, so a menu on a page out of sight would
        // fail here.
        QVERIFY2(stkMenu->isVisible(), field);
    }
    click(QStringLiteral("StkMenu2Btn"));
    QVERIFY(stkMenu->isHidden());
    QCOMPARE(find<QLabel>(QStringLiteral("StkLabel"))->text(), QStringLiteral("四色貼紙"));
    // The layer fields are tried after a sticker was chosen, which has already closed the other
    // menu.
    for (const char *field : {"LayerLabel", "LayerImg"}) {
        layerMenu->hide();
        QWidget *target = find(QLatin1String(field));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, 20));
        QVERIFY2(layerMenu->isVisible(), field);
    }
    // A press that slides off the field before release is no click.
    layerMenu->hide();
    QWidget *label = find(QStringLiteral("LayerLabel"));
    // Pressed inside the label and released at x = -30, left of it. The menu was hidden just
    // before, so a click taken by mistake would show it.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-30, 10));
    QVERIFY(layerMenu->isHidden());
    m_form->goToPage(PageIndex::AudioFiles);
}

// Draws the spin box and counts pixels of the arrow colour inside each step button, once enabled
// and once disabled.
void TestGui::loudnessStepArrowsAreDrawn()
{
    m_form->goToPage(PageIndex::AudioFiles);
    auto *gain = find<QCheckBox>(QStringLiteral("MP3GainCheckBox"));
    auto *box = find<QDoubleSpinBox>(QStringLiteral("MP3GainNumberBox"));
    // The check box switches the number box on and off, and each state has its own arrow colour.
    const struct
    {
        bool enabled;
        QColor arrow;
    } looks[] = {{true, QColor(0x1b, 0x8f, 0xc9)}, {false, QColor(0xb9, 0xc3, 0xcc)}};
    for (const auto &look : looks) {
        gain->setChecked(look.enabled);
        box->setValue(0);
        QCOMPARE(box->isEnabled(), look.enabled);
        const QImage image = box->grab().toImage();
        // Built by hand because the box's own option is not public. It must describe the box as it
        // is drawn, or the style would give other button rectangles.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_All;
        option.frame = true;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        // Rectangles are in logical pixels and the image in device pixels; at a ratio of 2, the
        // point (40, 10) is read at (80, 20).
        const double ratio = image.devicePixelRatio();
        for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect button =
                box->style()->subControlRect(QStyle::CC_SpinBox, &option, part, box);
            QVERIFY(!button.isEmpty());
            QVERIFY(box->rect().contains(button));
            // The arrow: a solid stroke of its colour in the button's middle.
            int strokePixels = 0;
            // QRect's bottom and right are the last row and column inside the rectangle, hence the
            // <= in both loops.
            for (int y = button.top(); y <= button.bottom(); ++y) {
                for (int x = button.left(); x <= button.right(); ++x) {
                    const QColor pixel = image.pixelColor(QPoint(x, y) * ratio);
                    // Leaves room for smoothed edges: the enabled arrow's red of 27 accepts 4 to
                    // 50, and green and blue must match as well.
                    if (qAbs(pixel.red() - look.arrow.red()) < 24 &&
                        qAbs(pixel.green() - look.arrow.green()) < 24 &&
                        qAbs(pixel.blue() - look.arrow.blue()) < 24)
                        ++strokePixels;
                }
            }
            // A few stray pixels are not enough for an arrow; the message gives the number that
            // was found.
            QVERIFY2(strokePixels >= 12, qPrintable(QString::number(strokePixels)));
        }
    }
    gain->setChecked(false);
}

// Tries one button without a pen and the other with one. Refusal shows as an information dialog
// and an unchanged page.
void TestGui::backupModeNeedsAPen()
{
    m_form->goToPage(PageIndex::BackupMode);
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("BackupModeBtn"));
    QCOMPARE(currentPage(), PageIndex::BackupMode);
    // The state still names the dialog after it has been answered and closed, so it can be checked
    // here.
    QCOMPARE(m_form->state().Dialog.OpenDlgMode, std::optional(DlgKind::Information));

    const QString pen = TestPens::MakePen(m_window.path(QStringLiteral("pen")));
    // Set while the window is already open; the next click has to look for the pen again to find
    // it.
    qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
    click(QStringLiteral("RestoreModeBtn"));
    QCOMPARE(currentPage(), PageIndex::RestoreFolders);
}

// Follows the notice through both ways out, the OK button and a disc that arrives, and then clicks
// with the disc already in.
void TestGui::cdButtonWaitsForADisc()
{
    auto *timer = m_form->findChild<QTimer *>(QStringLiteral("DetectDeviceTimer"));
    auto *notice = find(QStringLiteral("NoCDDlgLayout"));
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    QCOMPARE(currentPage(), PageIndex::Source);
    QVERIFY(!notice->isHidden());
    // The timer runs only while the notice waits; it is what discovers the disc later on.
    QVERIFY(timer->isActive());
    // OK gives up waiting.
    click(QStringLiteral("NoCDOKBtn"));
    QVERIFY(notice->isHidden());
    QVERIFY(!timer->isActive());

    // A disc inserted while the notice shows opens the CD page with its tracks.
    click(QStringLiteral("CDBtn"));
    QVERIFY(!notice->isHidden());
    // Two tracks of 2 and 3 seconds, the second without a title.
    const QString cue = MakeAudioCdImage(m_window.path(QStringLiteral("disc")), {2, 3},
                                         {QStringLiteral("Song One"), QString()});
    m_window.setSetting(Setting::CdDrive, cue);
    // Nothing is clicked here: the device timer has to notice the disc and change the page, so the
    // test keeps trying for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(currentPage(), PageIndex::CdTracks, 5000);
    QVERIFY(notice->isHidden());
    QAbstractItemModel *tracks = find<QTableView>(QStringLiteral("CDGrid"))->model();
    QCOMPARE(tracks->rowCount(), 2);
    QCOMPARE(tracks->index(0, 3).data().toString(), QStringLiteral("Song One"));
    // A track without a title gets a name made from its number, and the length of 3 seconds reads
    // 00:03.
    QCOMPARE(tracks->index(1, 3).data().toString(), QStringLiteral("CD音軌 2"));
    QCOMPARE(tracks->index(1, 4).data().toString(), QStringLiteral("00:03"));

    // With the disc in, the CD button goes straight to the CD page.
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    QCOMPARE(currentPage(), PageIndex::CdTracks);
    // The list is still two rows long, so entering again does not add the tracks a second time.
    QCOMPARE(tracks->rowCount(), 2);
}

// Moves the mouse over an item first, because that starts the selecting state which leaving the
// menu has to end.
void TestGui::layerMenuClosesOnPageBackground()
{
    m_form->goToPage(PageIndex::CdTracks);
    auto *menu = find<LayerMenuLayout>(QStringLiteral("LayerMenuLayout"));
    menu->open();
    QTest::mouseMove(find(QStringLiteral("LayerMenuImg01")));
    QVERIFY(menu->layerSelecting());
    QVERIFY(!menu->isHidden());
    // From the item straight onto the bare page below the grid.
    QTest::mouseMove(m_tabs->currentWidget(), QPoint(600, 500));
    QVERIFY(menu->isHidden());
}

void TestGui::deviceTimerLeavesQuestionsOpen()
{
    // The no-disc notice left open keeps the device timer polling for a pen.
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    auto *timer = m_form->findChild<QTimer *>(QStringLiteral("DetectDeviceTimer"));
    QVERIFY(timer->isActive());
    // Leaves the source page without answering the notice, so the timer keeps running beside the
    // question opened next.
    m_form->goToPage(PageIndex::BackupMode);

    // The pen arrives at a tick while the "no pen" notice waits for its OK; the
    // notice is answered after the next tick, the one that finds the pen.
    const QString pen = TestPens::MakePen(m_window.path(QStringLiteral("late-pen")));
    // Written by the timer's function and read after the click has returned.
    bool penPlugged = false;
    int ticksWithPen = 0;
    bool stillAsking = false;
    // Ties the connection to this function: when `watch` is destroyed the connection ends, and the
    // lambda cannot touch variables that are gone.
    QObject watch;
    connect(timer, &QTimer::timeout, &watch, [&] {
        // Ticks before the dialog opens do not count.
        if (find(QStringLiteral("DlgLayout"))->isHidden())
            return;
        // The first tick with the dialog open only plugs the pen in. Slots run in the order they
        // were connected, so those the window connected earlier have already run for this tick.
        if (!penPlugged) {
            qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
            penPlugged = true;
            return;
        }
        ++ticksWithPen;
        // The main area is disabled while a question is open. If the found pen had closed the
        // question, it would be enabled again by now.
        stillAsking = !find(QStringLiteral("MainLayout"))->isEnabled();
        // Answers the question, which lets the click below return.
        find<QPushButton>(QStringLiteral("DlgCenterBtn"))->click();
    });
    // Blocks until the dialog is answered; the timer's function above runs meanwhile in the
    // dialog's event loop.
    click(QStringLiteral("BackupModeBtn"));
    qunsetenv("QUPO_SIMULATED_PEN");
    // Exactly one tick saw both the pen and the open question, so the answer came from the button
    // and not from a timeout or an early close.
    QCOMPARE(ticksWithPen, 1);
    QVERIFY(stillAsking);
    QCOMPARE(m_form->state().Dialog.OpenDlgResult, Answer::Centre);
    QVERIFY(find(QStringLiteral("MainLayout"))->isEnabled());
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    // The question was about a missing pen, so its answer leaves the page as it was even though a
    // pen has arrived since.
    QCOMPARE(currentPage(), PageIndex::BackupMode);
}

// Closing is seen as the window no longer being visible; the form object itself lives on until
// cleanup.
void TestGui::menuExitClosesWindow()
{
    m_form->goToPage(PageIndex::Home);
    click(QStringLiteral("MainMenuBtn"));
    QVERIFY(!find(QStringLiteral("MainMenuPanel"))->isHidden());
    click(QStringLiteral("MainMenu5Btn"));
    QVERIFY(!m_form->isVisible());
}

// One row for each button that starts a job, with the fields it insists on. A button stopped by an
// empty field would ask nothing, and that would look like waiting.
void TestGui::startButtonsWaitForTheRunningJob_data()
{
    QTest::addColumn<QString>("button");
    // Fields the button needs filled before it goes as far as asking something.
    QTest::addColumn<QStringList>("fields");
    const QStringList none;
    QTest::newRow("pairing") << QStringLiteral("PagingPairBtn") << none;
    QTest::newRow("total-play list")
        << QStringLiteral("DoPlayEditBtn")
        << QStringList{QStringLiteral("PlayEdit2StartEdit"), QStringLiteral("PlayEdit2EndEdit"),
                       QStringLiteral("PlayEdit2NumEdit")};
    QTest::newRow("magazine card")
        << QStringLiteral("DoCardBtn")
        << QStringList{QStringLiteral("CardStartEdit"), QStringLiteral("CardEndEdit"),
                       QStringLiteral("CardNumEdit")};
    QTest::newRow("textbooks") << QStringLiteral("DoTextbookBtn") << none;
    QTest::newRow("backup") << QStringLiteral("DoBackupBtn") << none;
    QTest::newRow("restore") << QStringLiteral("DoRestoreBtn") << none;
    QTest::newRow("firmware") << QStringLiteral("UpgradeFirmwareBtn") << none;
    QTest::newRow("application") << QStringLiteral("UpgradeAppBtn") << none;
}

// Presses the same button twice, first while a job is held and then without one, and sees from the
// dialog state whether it got as far as asking.
void TestGui::startButtonsWaitForTheRunningJob()
{
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    // The fields are filled through the form without opening their pages, as are the button
    // presses below.
    for (const QString &field : fields)
        find<QLineEdit>(field)->setText(QStringLiteral("1"));
    find(QStringLiteral("UpgradeFirmwareBtn"))->setProperty("Tag", 1);
    const auto press = [&] {
        // Cleared for each press, so a value afterwards can only come from a dialog this press
        // opened.
        m_form->state().Dialog.OpenDlgMode.reset();
        // A refused press leaves its answer unused. Clearing before queuing keeps exactly one
        // answer waiting.
        MessageDialog::clearNextAnswers();
        MessageDialog::setNextAnswer(Answer::Right);
        QWidget *control = find(button);
        // Some of the controls are not push buttons; for those, the member called "clicked" is
        // invoked by name.
        if (auto *push = qobject_cast<QPushButton *>(control))
            push->click();
        else
            QMetaObject::invokeMethod(control, "clicked");
        return m_form->state().Dialog.OpenDlgMode.has_value();
    };
    {
        // The token stands for a running job and is held until the end of this block. Releasing it
        // there is what lets the last press go through.
        const JobHost::Token running = m_form->jobs().tryStart();
        QVERIFY(running);
        QVERIFY2(!press(), "the button started a second job");
    }
    // The same press with no job running does reach its job.
    QVERIFY(press());
}

// Supplies a main with a QApplication, then the moc output for the test class, which is defined in
// this source file.
QTEST_MAIN(TestGui)
#include "TestGui.moc"
