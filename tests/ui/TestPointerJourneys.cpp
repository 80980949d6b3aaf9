// Journeys through the real top-level window on a real X display (Xvfb), driven
// by the window system's own input: the pointer glides onto a control, presses,
// releases and hovers, as a hand does, at the scale the screen gives the window
// (0.875 on 1366 x 768, 1 on 1440 x 900, 1.25 on 1920 x 1080).
#include "app/QtTranslations.h"
#include "support/FaultyPen.h"
#include "support/JourneyFixture.h"
#include "support/TestPens.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/PageTable.h"
#include "ui/Theme.h"
#include "ui/UiScale.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <X11/keysym.h>

#include <memory>

class TestPointerJourneys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_journey.startServer(); }
    void cleanupTestCase() { m_journey.stopServer(); }
    void init();
    void cleanup();
    void homeFromEveryPage_data();
    void homeFromEveryPage();
    void controlsAnswerRealPress_data();
    void controlsAnswerRealPress();
    void menuEntryReachedByGlide_data();
    void menuEntryReachedByGlide();
    void menuStaysWhileOverButtonOrPanel();
    void transferByPointer();
    void smartPagingByPointer();
    void checkAndRepairByPointer();
    void disabledFieldsShowNoCaret();
    void volumeArrowsStepByPointer();

private:
    QWidget *host() const { return m_journey.host(); }
    PageIndex currentPage() const { return m_journey.currentPage(); }
    QWidget *find(const QString &name) const { return m_journey.find(name); }
    RealInput &input() { return m_journey.input(); }
    TMainForm *form() { return m_journey.window().form(); }
    // A point on the page's bare background, below the top bar.
    void glideToBackground();
    // The menu's effect of entry `entry` (MainMenu1Btn ... MainMenu5Btn).
    void checkMenuEntryDone(const QString &entry, UiLanguage before);
    // Clicks `name` with the pointer once it shows, also from inside a wait of
    // the window; `clicked` tells when.
    void clickWhenShown(const QString &name, bool *clicked);

    JourneyFixture m_journey;
};

void TestPointerJourneys::init()
{
    m_journey.init();
}

void TestPointerJourneys::cleanup()
{
    m_journey.cleanup();
}

void TestPointerJourneys::glideToBackground()
{
    // The bare strip left of the back buttons, low on the page.
    input().glideTo(form(), QPointF(0.02, 0.6));
}

void TestPointerJourneys::homeFromEveryPage_data()
{
    QTest::addColumn<PageIndex>("page");
    for (const PageIndex page : AllPages()) {
        if (page != PageIndex::Home)
            QTest::newRow(qPrintable(LookOfPage(page).objectName)) << page;
    }
}

void TestPointerJourneys::homeFromEveryPage()
{
    QFETCH(PageIndex, page);
    form()->goToPage(page);
    QCOMPARE(currentPage(), page);
    input().click(find(QStringLiteral("HomeBtn")));
    QCOMPARE(currentPage(), PageIndex::Home);
}

void TestPointerJourneys::controlsAnswerRealPress_data()
{
    QTest::addColumn<PageIndex>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<PageIndex>("nextPage");
    QTest::newRow("mode button") << PageIndex::Home << QStringLiteral("SmartToolBtn")
                                 << PageIndex::Tools;
    QTest::newRow("back button") << PageIndex::AudioFiles << QStringLiteral("MP3BackBtn")
                                 << PageIndex::Source;
    QTest::newRow("source button")
        << PageIndex::Source << QStringLiteral("BackupBtn") << PageIndex::BackupMode;
    QTest::newRow("ISBN field") << PageIndex::Paging << QStringLiteral("ISBNEdit")
                                << PageIndex::Paging;
}

void TestPointerJourneys::controlsAnswerRealPress()
{
    QFETCH(PageIndex, page);
    QFETCH(QString, control);
    QFETCH(PageIndex, nextPage);
    form()->goToPage(page);
    input().click(find(control));
    QCOMPARE(currentPage(), nextPage);
    // A field takes the keyboard at a press and then the typed keys.
    if (auto *field = qobject_cast<QLineEdit *>(find(control))) {
        QTRY_VERIFY(field->hasFocus());
        input().type(QStringLiteral("9789"));
        QCOMPARE(field->text(), QStringLiteral("9789"));
    }
}

void TestPointerJourneys::menuEntryReachedByGlide_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("settings") << QStringLiteral("MainMenu1Btn");
    QTest::newRow("history") << QStringLiteral("MainMenu2Btn");
    QTest::newRow("database update") << QStringLiteral("MainMenu3Btn");
    QTest::newRow("language switch") << QStringLiteral("MainMenu4Btn");
    QTest::newRow("quit") << QStringLiteral("MainMenu5Btn");
}

void TestPointerJourneys::menuEntryReachedByGlide()
{
    QFETCH(QString, entry);
    QVERIFY(form()->state().Paging.PagesDB.isEmpty());
    const UiLanguage language = CurrentUiLanguage();
    // From a page with a coloured bar: hover opens the menu, the pointer glides
    // down from the button into the panel and onto the entry.
    form()->goToPage(PageIndex::Source);
    QWidget *menu = find(QStringLiteral("MainMenuPanel"));
    QVERIFY(menu->isHidden());
    input().glideTo(find(QStringLiteral("MainMenuBtn")));
    QVERIFY(menu->isVisible());
    input().glideTo(find(entry), QPointF(0.9, 0.5));
    QVERIFY2(menu->isVisible(), "the menu closed on the way to its entry");
    input().press();
    input().release();
    QVERIFY(menu->isHidden());
    checkMenuEntryDone(entry, language);
}

void TestPointerJourneys::checkMenuEntryDone(const QString &entry, UiLanguage language)
{
    if (entry == QLatin1String("MainMenu1Btn"))
        QCOMPARE(currentPage(), PageIndex::Settings);
    else if (entry == QLatin1String("MainMenu2Btn"))
        QCOMPARE(currentPage(), PageIndex::History);
    else if (entry == QLatin1String("MainMenu3Btn"))
        QTRY_COMPARE(form()->state().Paging.PagesDB, QStringList{QStringLiteral("line one")});
    else if (entry == QLatin1String("MainMenu4Btn"))
        QVERIFY(CurrentUiLanguage() != language);
    else
        QVERIFY(!host()->isVisible());
}

void TestPointerJourneys::menuStaysWhileOverButtonOrPanel()
{
    QWidget *menu = find(QStringLiteral("MainMenuPanel"));
    QWidget *button = find(QStringLiteral("MainMenuBtn"));
    input().glideTo(button);
    QVERIFY(menu->isVisible());
    // Into the panel, back onto the button, into the panel again: it stays.
    input().glideTo(find(QStringLiteral("MainMenu3Btn")));
    input().glideTo(button);
    input().glideTo(find(QStringLiteral("MainMenu1Label")));
    QVERIFY(menu->isVisible());
    // Out of the panel onto the page: it closes.
    glideToBackground();
    QTRY_VERIFY(menu->isHidden());
    // Escape closes it; so does a press elsewhere in the window.
    input().glideTo(button);
    QVERIFY(menu->isVisible());
    input().key(XK_Escape);
    QVERIFY(menu->isHidden());
    // Off the button onto the bar and back: open again, and it stays on the bar.
    QWidget *bar = find(QStringLiteral("ControlPanel"));
    input().glideTo(bar, QPointF(0.5, 0.5));
    QVERIFY(menu->isHidden());
    input().glideTo(button);
    QVERIFY(menu->isVisible());
    input().glideTo(bar, QPointF(0.5, 0.5));
    QVERIFY(menu->isVisible());
    input().press();
    input().release();
    QVERIFY(menu->isHidden());
    QCOMPARE(currentPage(), PageIndex::Home);
}

void TestPointerJourneys::clickWhenShown(const QString &name, bool *clicked)
{
    QWidget *button = find(name);
    m_journey.whenShown(
        name, [this, button] { input().click(button); }, clicked);
}

// From the home page to files on the pen, every control reached by the pointer;
// only the number is typed, and the system's file chooser answered by the test.
void TestPointerJourneys::transferByPointer()
{
    const QStringList files = m_journey.transferFiles();
    input().click(find(QStringLiteral("SmartTransferBtn")));
    QCOMPARE(currentPage(), PageIndex::Source);
    input().click(find(QStringLiteral("MP3Btn")));
    QCOMPARE(currentPage(), PageIndex::AudioFiles);
    FileDialogs::setNextFileNames(files);
    input().click(find(QStringLiteral("MP3SelBtn")));
    auto *grid = m_journey.window().find<QTableView>(QStringLiteral("MP3Grid"));
    QAbstractItemModel *model = grid->model();
    QTRY_COMPARE(model->rowCount(), 2);

    // The sticker field opens its menu like the button beside it.
    input().click(find(QStringLiteral("StkLabel")));
    input().click(find(QStringLiteral("StkMenu1Btn")));
    input().click(find(QStringLiteral("MP3LayerBtn")));
    input().click(find(QStringLiteral("LayerMenuImg01")));
    QCOMPARE(m_journey.window().find<QLabel>(QStringLiteral("LayerLabel"))->text(),
             QStringLiteral("A"));

    // The first number typed into its cell; the rest numbered on the panel's yes.
    input().glideToPoint(grid->viewport(), grid->visualRect(model->index(0, 6)).center());
    input().press();
    input().release();
    input().type(QStringLiteral("7"));
    // The panel's question waits inside the key's handling: answered from there.
    bool answered = false;
    clickWhenShown(QStringLiteral("AutogenYes"), &answered);
    input().key(XK_Return);
    QTRY_VERIFY(answered);
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("8"));

    // The finished overlay is closed by the pointer too, while the job waits for it.
    bool closedOverlay = false;
    clickWhenShown(QStringLiteral("ProgressDoneBtn"), &closedOverlay);
    input().click(find(QStringLiteral("MP3ConvBtn")));
    QTRY_VERIFY_WITH_TIMEOUT(closedOverlay, 60000);
    QTRY_COMPARE(currentPage(), PageIndex::Source);
    m_journey.checkTransferred();
}

// A smart-paging run from the home page to the files on the pen, every control
// reached by the pointer; only the numbers are typed, and the system's file
// chooser answered by the test. The book brings its own label and audio files.
void TestPointerJourneys::smartPagingByPointer()
{
    const JourneyFixture::PagingBook book = m_journey.preparePagingBook();
    if (QTest::currentTestFailed())
        return;
    input().click(find(QStringLiteral("SmartPagingBtn")));
    QCOMPARE(currentPage(), PageIndex::Paging);
    QTRY_COMPARE(form()->state().Paging.PagesDB.size(), 4);
    input().click(find(QStringLiteral("ISBNEdit")));
    input().type(book.isbn);
    input().click(find(QStringLiteral("ISBNFindBtn")));
    input().click(find(QStringLiteral("ISBNCfmYesBtn")));

    // The label cell asks for its file; the audio of the same name comes with it.
    auto *grid = m_journey.window().find<QTableView>(QStringLiteral("PagingGrid"));
    const QAbstractItemModel *model = grid->model();
    FileDialogs::setNextFileNames({book.labelFile});
    input().glideToPoint(grid->viewport(), grid->visualRect(model->index(0, 4)).center());
    input().press();
    input().release();
    QCOMPARE(model->index(0, 5).data().toString(), book.audioFile);
    input().click(find(QStringLiteral("PagingStartEdit")));
    input().type(QStringLiteral("7"));
    input().click(find(QStringLiteral("PagingStk1Edit")));
    input().type(QStringLiteral("50"));
    input().click(find(QStringLiteral("PagingPairBtn")));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("50~52"));

    bool closedOverlay = false;
    clickWhenShown(QStringLiteral("ProgressDoneBtn"), &closedOverlay);
    input().click(find(QStringLiteral("PagingMakeBtn")));
    QTRY_VERIFY_WITH_TIMEOUT(closedOverlay, 60000);
    m_journey.checkPaged();
}

// The backup page's pen check and repair, each pressed by the pointer, each
// telling its result on the message card, which the pointer closes too.
void TestPointerJourneys::checkAndRepairByPointer()
{
    QVERIFY(FaultyPen::Make(m_journey.pen(), form()->state().Folders.BackupDir));
    form()->goToPage(PageIndex::BackupMode);
    input().click(find(QStringLiteral("BackupModeBtn")));
    QCOMPARE(currentPage(), PageIndex::BackupFolders);
    QWidget *repair = find(QStringLiteral("RepairPenBtn"));
    QVERIFY(repair->isHidden());
    const struct
    {
        const char *button;
        const char *result;
    } presses[] = {
        {"CheckPenBtn", "遺留的暫存檔：1"},
        {"RepairPenBtn", "已從備份補回 3 個檔案"},
    };
    for (const auto &press : presses) {
        // The card shows inside the job's wait: read and closed from there.
        const auto shown = std::make_shared<QString>();
        bool closed = false;
        m_journey.whenShown(
            QStringLiteral("DlgCenterBtn"),
            [this, shown] {
                *shown = m_journey.window().find<QLabel>(QStringLiteral("DlgNormalLabel"))->text();
                input().click(find(QStringLiteral("DlgCenterBtn")));
            },
            &closed);
        input().click(find(QString::fromLatin1(press.button)));
        QTRY_VERIFY(closed);
        QVERIFY2(shown->contains(QString::fromUtf8(press.result)), qPrintable(*shown));
        QTRY_VERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
        // The pen is still not whole: the repair button stays for another try.
        QVERIFY(repair->isVisible());
    }
}

// A field that had the keyboard shows no blinking caret once its page is disabled
// for a job, scaled window or not.
void TestPointerJourneys::disabledFieldsShowNoCaret()
{
    form()->goToPage(PageIndex::Paging);
    auto *field = qobject_cast<QLineEdit *>(find(QStringLiteral("ISBNEdit")));
    QVERIFY(field);
    input().click(field);
    QTRY_VERIFY(field->hasFocus());
    QWidget *pages = find(QStringLiteral("MainTabControl"));
    pages->setEnabled(false);
    // A caret blinks at the flash rate: pictures over half a period apart differ.
    const QImage before = field->grab().toImage();
    QTest::qWait(QApplication::cursorFlashTime() * 3 / 5);
    QCOMPARE(field->grab().toImage(), before);
    pages->setEnabled(true);
}

// The volume box's arrows, drawn inside its frame, each take a press.
void TestPointerJourneys::volumeArrowsStepByPointer()
{
    form()->goToPage(PageIndex::AudioFiles);
    auto *box = qobject_cast<QDoubleSpinBox *>(find(QStringLiteral("MP3GainNumberBox")));
    QVERIFY(box);
    if (!box->isEnabled())
        input().click(find(QStringLiteral("MP3GainCheckBox")));
    QTRY_VERIFY(box->isEnabled());
    const double start = box->value();
    const auto pressAt = [this, box](QPointF at) {
        input().glideTo(box, at);
        input().press();
        input().release();
    };
    pressAt(QPointF(0.9, 0.25)); // the up arrow
    QTRY_COMPARE(box->value(), start + box->singleStep());
    pressAt(QPointF(0.9, 0.75)); // the down arrow
    QTRY_COMPARE(box->value(), start);
}

int main(int argc, char *argv[])
{
    const auto app = UiScale::MakeApplication(argc, argv);
    LoadQtTranslations();
    Theme::Apply();
    TestPointerJourneys test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPointerJourneys.moc"
