#include "online/UpdateServer.h"
#include "support/CdImage.h"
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
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    const QPointF at = grid->viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    return drop.isAccepted();
}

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
    void initTestCase();
    void cleanupTestCase();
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
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    QString currentPage() const { return m_tabs->currentWidget()->objectName(); }
    void click(const QString &name) { m_window.click(name); }

    UpdateServer m_server;
    WindowFixture m_window;
    TMainForm *m_form = nullptr;
    QStackedWidget *m_tabs = nullptr;
    ControlPanel *m_bar = nullptr;
};

void TestGui::initTestCase()
{
    // The update server announces this very version: nothing newer.
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    QVERIFY(m_server.serve(QStringLiteral("/QUPO/vers.txt"),
                           "app=" QUPO_VERSION ":https://127.0.0.1/qupo.pkg\n"));
}

void TestGui::cleanupTestCase()
{
    m_server.stop();
}

void TestGui::init()
{
    m_window.init();
    m_form = m_window.form();
    m_tabs = find<QStackedWidget>(QStringLiteral("MainTabControl"));
    m_bar = find<ControlPanel>(QStringLiteral("ControlPanel"));
}

void TestGui::cleanup()
{
    m_window.cleanup();
}

void TestGui::topBarFollowsEveryPage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRgb>("colour"); // 0: unchanged
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("home");
    QTest::addColumn<QString>("icon");
    QTest::newRow("home") << 0 << "TabItem1"
                          << "" << 0xFFDCDCDCu << 1 << 0 << "";
    QTest::newRow("source") << 1 << "TabItem2"
                            << "智慧傳輸模式" << 0xFF00B0E5u << 2 << 2 << "IconSmartTransferImg";
    QTest::newRow("cd") << 2 << "TabItem3"
                        << "CD 轉檔轉入" << 0xFFD97BA5u << 3 << 3 << "IconCDTransferImg";
    QTest::newRow("mp3") << 3 << "TabItem4"
                         << "MP3 轉檔轉入" << 0xFFF8C058u << 4 << 4 << "IconMP3TransferImg";
    QTest::newRow("paging") << 4 << "TabItem5"
                            << "智慧分頁模式" << 0xFF80AE41u << 5 << 5 << "IconSmartPagingImg";
    QTest::newRow("settings") << 5 << "TabItem6"
                              << "" << 0u << 0 << 2 << "";
    QTest::newRow("history") << 6 << "TabItem7"
                             << "" << 0u << 0 << 2 << "";
    QTest::newRow("backup mode") << 7 << "TabItem8"
                                 << "資料備份" << 0xFFA660A3u << 3 << 3 << "IconBackupMainImg";
    QTest::newRow("backup") << 8 << "TabItem9"
                            << "資料備份" << 0xFFBB75AEu << 3 << 3 << "IconBackupImg";
    QTest::newRow("restore") << 9 << "TabItem10"
                             << "資料回復" << 0xFFCC98C2u << 3 << 3 << "IconRestoreImg";
    QTest::newRow("tools") << 10 << "TabItem11"
                           << "小工具" << 0xFFE85298u << 6 << 6 << "IconToolImg";
    QTest::newRow("play edit") << 11 << "TabItem12"
                               << "總播放編輯" << 0xFFA4ABD6u << 7 << 7 << "IconPlayEditImg";
    QTest::newRow("card") << 12 << "TabItem13"
                          << "雜誌卡製作" << 0xFFF3ADC7u << 8 << 8 << "IconCardImg";
    QTest::newRow("textbook") << 13 << "TabItem14"
                              << "教材音檔下載" << 0xFF71C6BFu << 9 << 9 << "IconTextbookImg";
}

void TestGui::topBarFollowsEveryPage()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QRgb, colour);
    QFETCH(int, menu);
    QFETCH(int, home);
    QFETCH(QString, icon);
    m_form->goToPage(PageIndex::Source); // a coloured page first, so "unchanged" is visible
    if (index == 4)
        MessageDialog::setNextAnswer(Answer::Centre); // the label database cannot be fetched here
    m_form->goToPage(PageIndex(index));
    QCOMPARE(currentPage(), page);
    QCOMPARE(m_bar->title(), title);
    QCOMPARE(m_bar->barColour().rgba(), colour ? colour : 0xFF00B0E5u);
    QCOMPARE(m_bar->menuLook(), menu);
    QCOMPARE(m_bar->homeHighlight(), home);
    QCOMPARE(m_bar->iconShown(), icon);
    QCOMPARE(LookOfPage(index).page, page);
    // The menu opens on top of the page now shown.
    QVERIFY(find(QStringLiteral("MainMenuPanel"))->isHidden());
    QCOMPARE(find(QStringLiteral("MainMenuPanel"))->parentWidget(), m_tabs->currentWidget());
}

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

void TestGui::navigationButtons_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");
    QTest::newRow("smart transfer") << 0 << "SmartTransferBtn"
                                    << "TabItem2";
    QTest::newRow("smart paging") << 0 << "SmartPagingBtn"
                                  << "TabItem5";
    QTest::newRow("tools") << 0 << "SmartToolBtn"
                           << "TabItem11";
    QTest::newRow("audio files") << 1 << "MP3Btn"
                                 << "TabItem4";
    QTest::newRow("backup") << 1 << "BackupBtn"
                            << "TabItem8";
    QTest::newRow("cd back") << 2 << "CDBackBtn"
                             << "TabItem2";
    QTest::newRow("mp3 back") << 3 << "MP3BackBtn"
                              << "TabItem2";
    QTest::newRow("paging back") << 4 << "PagingBackBtn"
                                 << "TabItem1";
    QTest::newRow("backup mode back") << 7 << "BackResBackBtn"
                                      << "TabItem2";
    QTest::newRow("backup back") << 8 << "BackupBackBtn"
                                 << "TabItem8";
    QTest::newRow("restore back") << 9 << "RestoreBackBtn"
                                  << "TabItem8";
    QTest::newRow("play edit") << 10 << "PlayEditBtn"
                               << "TabItem12";
    QTest::newRow("card") << 10 << "CardBtn"
                          << "TabItem13";
    QTest::newRow("textbook") << 10 << "TextbookBtn"
                              << "TabItem14";
    QTest::newRow("tool back 1") << 11 << "ToolBackBtn1"
                                 << "TabItem11";
    QTest::newRow("tool back 2") << 12 << "ToolBackBtn2"
                                 << "TabItem11";
    QTest::newRow("tool back 3") << 13 << "ToolBackBtn3"
                                 << "TabItem11";
}

void TestGui::navigationButtons()
{
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    if (from == 4 || to == QLatin1String("TabItem5"))
        MessageDialog::setNextAnswer(Answer::Centre); // the label database cannot be fetched here
    m_form->goToPage(PageIndex(from));
    // A three-picture button acts on release over its pressed look.
    click(button);
    QCOMPARE(currentPage(), to);
}

void TestGui::homeButtonAndMenuEntries()
{
    m_form->goToPage(PageIndex::AudioFiles);
    auto *home = find(QStringLiteral("HomeBtn"));
    QVERIFY(!home->isHidden());
    click(QStringLiteral("HomeBtn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem1"));
    QVERIFY(home->isHidden());

    auto *menu = find(QStringLiteral("MainMenuPanel"));
    click(QStringLiteral("MainMenuBtn"));
    QVERIFY(!menu->isHidden());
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
        QCOMPARE(currentPage(), QStringLiteral("TabItem1"));
        QVERIFY(m_form->isVisible());
    }

    // The answer is in, so a hidden upgrade button means "nothing newer".
    QTRY_COMPARE_WITH_TIMEOUT(m_form->state().Versions.LatestAppVer, QStringLiteral(QUPO_VERSION),
                              10000);
    click(QStringLiteral("MainMenuBtn"));
    click(QStringLiteral("MainMenu1Btn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem6"));
    QCOMPARE(find<QLabel>(QStringLiteral("FirmwareLabel"))->text(),
             QStringLiteral("QUPO未接上。請接上後重新檢查"));
    QVERIFY(find(QStringLiteral("UpgradeAppBtn"))->isHidden());
    m_form->goToPage(PageIndex::Home);
    click(QStringLiteral("MainMenuBtn"));
    click(QStringLiteral("MainMenu2Btn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem7"));
}

void TestGui::filesDroppedOnTheGrid()
{
    QTemporaryDir dir;
    const auto make = [&](const QString &name) {
        QFile file(dir.filePath(name));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    for (const char *name : {"a.mp3", "notes.txt", "B.WAV", "lesson/10 ten.m4a", "lesson/2 two.mp3",
                             "lesson/cover.jpg", "lesson/deeper/3.mp3"})
        make(QLatin1String(name));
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
    QCOMPARE(Titles(grid), QStringList({"a.mp3", "B.WAV", "10 ten.m4a", "2 two.mp3"}));
    QCOMPARE(m_form->state().Tracks.MP3List.value(2),
             dir.filePath(QStringLiteral("lesson/10 ten.m4a")));
    // Nothing audio: the drop is refused and the grid stays.
    QVERIFY(!DropOn(grid, {dir.filePath(QStringLiteral("notes.txt")),
                           dir.filePath(QStringLiteral("lesson/cover.jpg"))}));
    QCOMPARE(grid->model()->rowCount(), 4);
    // The CD page lists the disc's tracks only.
    QVERIFY(!DropOn(find<QAbstractItemView>(QStringLiteral("CDGrid")),
                    {dir.filePath(QStringLiteral("a.mp3"))}));
}

void TestGui::trackPagesResetOnEntry()
{
    m_form->goToPage(PageIndex::CdTracks);
    auto *memoCheck = find<QCheckBox>(QStringLiteral("CreateMemo1CheckBox"));
    auto *memoEdit = find<QLineEdit>(QStringLiteral("CreateMemo1Edit"));
    memoCheck->setChecked(true);
    QVERIFY(memoEdit->isEnabled());
    QTest::keyClicks(memoEdit, QStringLiteral("500"));
    QVERIFY(!find(QStringLiteral("CreateMemo1Label"))->isHidden());
    // The loudness box checked enables all three number boxes.
    auto *gain = find<QCheckBox>(QStringLiteral("CDGainCheckBox"));
    gain->setChecked(true);
    for (const char *box : {"CDGainNumberBox", "MP3GainNumberBox", "PagingGainNumberBox"}) {
        QVERIFY(find(QLatin1String(box))->isEnabled());
        find<QDoubleSpinBox>(QLatin1String(box))->setValue(-3.5);
    }

    click(QStringLiteral("CDBackBtn"));
    m_form->goToPage(PageIndex::CdTracks);
    QVERIFY(!memoCheck->isChecked());
    QVERIFY(memoEdit->text().isEmpty());
    QVERIFY(!memoEdit->isEnabled());
    QVERIFY(find(QStringLiteral("CreateMemo1Label"))->isHidden());
    QVERIFY(!gain->isChecked());
    for (const char *box : {"CDGainNumberBox", "MP3GainNumberBox", "PagingGainNumberBox"}) {
        QCOMPARE(find<QDoubleSpinBox>(QLatin1String(box))->value(), 10.0);
        QVERIFY(!find(QLatin1String(box))->isEnabled());
    }
    QVERIFY(find(QStringLiteral("CDGainLabel"))->isHidden());
    QVERIFY(find(QStringLiteral("MP3GainLabel"))->isHidden());
}

void TestGui::sharedSelectorsMoveIntoTrackPages()
{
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
        QCOMPARE(find(QStringLiteral("StkLabel"))->property("Tag").toInt(), 0);
        QCOMPARE(find(QStringLiteral("LayerLabel"))->property("Tag").toInt(), 0);
        QVERIFY(find(QStringLiteral("StkMenuLayout"))->isHidden());
        QVERIFY(find(QStringLiteral("LayerMenuLayout"))->isHidden());
    }
}

void TestGui::selectorFieldsOpenTheirMenus()
{
    m_form->goToPage(PageIndex::AudioFiles);
    auto *stkMenu = find(QStringLiteral("StkMenuLayout"));
    auto *layerMenu = find(QStringLiteral("LayerMenuLayout"));
    // Like the picture button beside it, the sticker field waits for files.
    click(QStringLiteral("StkLabel"));
    QVERIFY(stkMenu->isHidden());

    FileDialogs::setNextFileNames({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")});
    click(QStringLiteral("MP3SelBtn"));
    for (const char *field : {"StkLabel", "StkImg"}) {
        stkMenu->hide();
        // The image's edge that the label does not cover.
        QWidget *target = find(QLatin1String(field));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, 20));
        QVERIFY2(stkMenu->isVisible(), field);
    }
    click(QStringLiteral("StkMenu2Btn"));
    QVERIFY(stkMenu->isHidden());
    QCOMPARE(find<QLabel>(QStringLiteral("StkLabel"))->text(), QStringLiteral("四色貼紙"));
    for (const char *field : {"LayerLabel", "LayerImg"}) {
        layerMenu->hide();
        QWidget *target = find(QLatin1String(field));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, 20));
        QVERIFY2(layerMenu->isVisible(), field);
    }
    // A press that slides off the field before release is no click.
    layerMenu->hide();
    QWidget *label = find(QStringLiteral("LayerLabel"));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-30, 10));
    QVERIFY(layerMenu->isHidden());
    m_form->goToPage(PageIndex::AudioFiles);
}

void TestGui::loudnessStepArrowsAreDrawn()
{
    m_form->goToPage(PageIndex::AudioFiles);
    auto *gain = find<QCheckBox>(QStringLiteral("MP3GainCheckBox"));
    auto *box = find<QDoubleSpinBox>(QStringLiteral("MP3GainNumberBox"));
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
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_All;
        option.frame = true;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const double ratio = image.devicePixelRatio();
        for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect button =
                box->style()->subControlRect(QStyle::CC_SpinBox, &option, part, box);
            QVERIFY(!button.isEmpty());
            QVERIFY(box->rect().contains(button));
            // The arrow: a solid stroke of its colour in the button's middle.
            int strokePixels = 0;
            for (int y = button.top(); y <= button.bottom(); ++y) {
                for (int x = button.left(); x <= button.right(); ++x) {
                    const QColor pixel = image.pixelColor(QPoint(x, y) * ratio);
                    if (qAbs(pixel.red() - look.arrow.red()) < 24 &&
                        qAbs(pixel.green() - look.arrow.green()) < 24 &&
                        qAbs(pixel.blue() - look.arrow.blue()) < 24)
                        ++strokePixels;
                }
            }
            QVERIFY2(strokePixels >= 12, qPrintable(QString::number(strokePixels)));
        }
    }
    gain->setChecked(false);
}

void TestGui::backupModeNeedsAPen()
{
    m_form->goToPage(PageIndex::BackupMode);
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("BackupModeBtn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem8"));
    QCOMPARE(m_form->state().Dialog.OpenDlgMode, std::optional(DlgKind::Information));

    const QString pen = TestPens::MakePen(m_window.path(QStringLiteral("pen")));
    qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit());
    click(QStringLiteral("RestoreModeBtn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem10"));
}

void TestGui::cdButtonWaitsForADisc()
{
    auto *timer = m_form->findChild<QTimer *>(QStringLiteral("DetectDeviceTimer"));
    auto *notice = find(QStringLiteral("NoCDDlgLayout"));
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem2"));
    QVERIFY(!notice->isHidden());
    QVERIFY(timer->isActive());
    // OK gives up waiting.
    click(QStringLiteral("NoCDOKBtn"));
    QVERIFY(notice->isHidden());
    QVERIFY(!timer->isActive());

    // A disc inserted while the notice shows opens the CD page with its tracks.
    click(QStringLiteral("CDBtn"));
    QVERIFY(!notice->isHidden());
    const QString cue = MakeAudioCdImage(m_window.path(QStringLiteral("disc")), {2, 3},
                                         {QStringLiteral("Song One"), QString()});
    m_window.setSetting(Setting::CdDrive, cue);
    QTRY_COMPARE_WITH_TIMEOUT(currentPage(), QStringLiteral("TabItem3"), 5000);
    QVERIFY(notice->isHidden());
    QAbstractItemModel *tracks = find<QTableView>(QStringLiteral("CDGrid"))->model();
    QCOMPARE(tracks->rowCount(), 2);
    QCOMPARE(tracks->index(0, 3).data().toString(), QStringLiteral("Song One"));
    QCOMPARE(tracks->index(1, 3).data().toString(), QStringLiteral("CD音軌 2"));
    QCOMPARE(tracks->index(1, 4).data().toString(), QStringLiteral("00:03"));

    // With the disc in, the CD button goes straight to the CD page.
    m_form->goToPage(PageIndex::Source);
    click(QStringLiteral("CDBtn"));
    QCOMPARE(currentPage(), QStringLiteral("TabItem3"));
    QCOMPARE(tracks->rowCount(), 2);
}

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
    QVERIFY(m_form->findChild<QTimer *>(QStringLiteral("DetectDeviceTimer"))->isActive());
    m_form->goToPage(PageIndex::BackupMode);

    // The pen arrives while the "no pen" notice waits for its OK.
    const QString pen = TestPens::MakePen(m_window.path(QStringLiteral("late-pen")));
    QTimer arrive;
    arrive.setSingleShot(true);
    connect(&arrive, &QTimer::timeout, this,
            [&] { qputenv("QUPO_SIMULATED_PEN", pen.toLocal8Bit()); });
    arrive.start(100);
    bool stillAsking = false;
    QTimer answer;
    answer.setSingleShot(true);
    connect(&answer, &QTimer::timeout, this, [&] {
        stillAsking = !find(QStringLiteral("DlgLayout"))->isHidden() &&
                      !find(QStringLiteral("MainLayout"))->isEnabled();
        find<QPushButton>(QStringLiteral("DlgCenterBtn"))->click();
    });
    answer.start(2600); // more than two timer ticks after the pen came
    click(QStringLiteral("BackupModeBtn"));
    qunsetenv("QUPO_SIMULATED_PEN");
    QVERIFY(stillAsking);
    QCOMPARE(m_form->state().Dialog.OpenDlgResult, Answer::Centre);
    QVERIFY(find(QStringLiteral("MainLayout"))->isEnabled());
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QCOMPARE(currentPage(), QStringLiteral("TabItem8"));
}

void TestGui::menuExitClosesWindow()
{
    m_form->goToPage(PageIndex::Home);
    click(QStringLiteral("MainMenuBtn"));
    QVERIFY(!find(QStringLiteral("MainMenuPanel"))->isHidden());
    click(QStringLiteral("MainMenu5Btn"));
    QVERIFY(!m_form->isVisible());
}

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

void TestGui::startButtonsWaitForTheRunningJob()
{
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    for (const QString &field : fields)
        find<QLineEdit>(field)->setText(QStringLiteral("1"));
    find(QStringLiteral("UpgradeFirmwareBtn"))->setProperty("Tag", 1);
    const auto press = [&] {
        m_form->state().Dialog.OpenDlgMode.reset();
        MessageDialog::clearNextAnswers();
        MessageDialog::setNextAnswer(Answer::Right);
        QWidget *control = find(button);
        if (auto *push = qobject_cast<QPushButton *>(control))
            push->click();
        else
            QMetaObject::invokeMethod(control, "clicked");
        return m_form->state().Dialog.OpenDlgMode.has_value();
    };
    {
        const JobHost::Token running = m_form->jobs().tryStart();
        QVERIFY(running);
        QVERIFY2(!press(), "the button started a second job");
    }
    // The same press with no job running does reach its job.
    QVERIFY(press());
}

QTEST_MAIN(TestGui)
#include "TestGui.moc"
