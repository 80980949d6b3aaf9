// Journeys by the keyboard alone through the real top-level window on a real X
// display (Xvfb): the keys go in through the window system and, on a small
// screen, through the scaled view, as a person's do. The pointer stays in the
// screen's corner.
#include "app/DialogState.h"
#include "app/QtTranslations.h"
#include "support/JourneyFixture.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/ScaledWindow.h"
#include "ui/Theme.h"
#include "ui/UiScale.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <X11/keysym.h>

class TestKeyJourneys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_journey.startServer(); }
    void cleanupTestCase() { m_journey.stopServer(); }
    void init();
    void cleanup();
    void tabReachesControl_data();
    void tabReachesControl();
    void homeToJobPageAndBack_data();
    void homeToJobPageAndBack();
    void menuByKeys();
    void cardKeys_data();
    void cardKeys();
    void transferByKeys();
    void smartPagingByKeys();

private:
    QWidget *find(const QString &name) const { return m_journey.find(name); }
    RealInput &input() { return m_journey.input(); }
    TMainForm *form() { return m_journey.window().form(); }
    // The name of the control that has the keyboard.
    QString focusName() const;
    // Presses Tab (Shift+Tab when `backward`) until `name` has the keyboard.
    void tabTo(const QString &name, bool backward = false);
    // Opens `menu` by Enter on `button`; Escape closes it with the keyboard back
    // on the button, and Enter opens it again.
    void openMenuByKeys(const QString &button, const QString &menu);
    // The keyboard is on a control that shows, not left on one gone from view.
    void checkKeyboardOnShownControl();
    // The focus ring's colour drawn on the screen where `widget` shows, or only
    // where its part `local` (in its own coordinates) shows.
    bool focusMarkShown(const QWidget *widget) const
    {
        return focusMarkShown(widget, widget->rect());
    }
    bool focusMarkShown(const QWidget *widget, const QRect &local) const;

    JourneyFixture m_journey;
};

namespace {
// More presses than any page has controls.
constexpr int MostTabs = 60;

} // namespace

QString TestKeyJourneys::focusName() const
{
    const QWidget *focus = ScaledWindow::FocusIn(m_journey.window().form());
    return focus ? focus->objectName() : QString();
}

void TestKeyJourneys::init()
{
    m_journey.init();
}

void TestKeyJourneys::cleanup()
{
    m_journey.cleanup();
}

void TestKeyJourneys::tabTo(const QString &name, bool backward)
{
    QStringList passed;
    for (int press = 0; press < MostTabs && focusName() != name; ++press) {
        input().key(XK_Tab, backward);
        if (QTest::currentTestFailed())
            return;
        passed << focusName();
    }
    QVERIFY2(focusName() == name, qPrintable(passed.join(QStringLiteral(" "))));
}

void TestKeyJourneys::openMenuByKeys(const QString &button, const QString &menu)
{
    QWidget *shown = find(menu);
    tabTo(button);
    input().key(XK_Return);
    QVERIFY(shown->isVisible());
    input().key(XK_Escape);
    QVERIFY(shown->isHidden());
    QCOMPARE(focusName(), button);
    input().key(XK_Return);
    QVERIFY(shown->isVisible());
}

void TestKeyJourneys::checkKeyboardOnShownControl()
{
    const QWidget *focus = ScaledWindow::FocusIn(form());
    QVERIFY(focus);
    QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
}

bool TestKeyJourneys::focusMarkShown(const QWidget *widget, const QRect &local) const
{
    const QRect whole = ScaledWindow::ScreenRect(widget);
    const double scale = double(whole.width()) / widget->width();
    const QRect area = QRect(whole.topLeft() + local.topLeft() * scale, local.size() * scale)
                           .adjusted(-2, -2, 2, 2);
    const QImage shot =
        widget->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    int marked = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (std::abs(pixel.red() - Theme::FocusRing.red()) < 24 &&
                std::abs(pixel.green() - Theme::FocusRing.green()) < 24 &&
                std::abs(pixel.blue() - Theme::FocusRing.blue()) < 24)
                ++marked;
        }
    }
    // A ring around the control, not a speck of its art.
    return marked > shot.width() + shot.height();
}

void TestKeyJourneys::tabReachesControl_data()
{
    QTest::addColumn<PageIndex>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("backward");
    const auto row = [](const char *name, PageIndex page, const char *control) {
        QTest::addRow("%s, Tab", name) << page << QString::fromLatin1(control) << false;
        QTest::addRow("%s, Shift+Tab", name) << page << QString::fromLatin1(control) << true;
    };
    row("home button", PageIndex::Source, "HomeBtn");
    row("menu button", PageIndex::Home, "MainMenuBtn");
    row("mode button", PageIndex::Home, "SmartPagingBtn");
    row("back button", PageIndex::AudioFiles, "MP3BackBtn");
}

// Tab and Shift+Tab carry the keyboard into the window and through it, each
// control in turn showing the focus ring while it has the keyboard.
void TestKeyJourneys::tabReachesControl()
{
    QFETCH(PageIndex, page);
    QFETCH(QString, control);
    QFETCH(bool, backward);
    form()->goToPage(page);
    QWidget *target = find(control);
    QVERIFY(!focusMarkShown(target));
    tabTo(control, backward);
    QTRY_VERIFY(focusMarkShown(target));
    input().key(XK_Tab, backward);
    QVERIFY(focusName() != control);
    QTRY_VERIFY(!focusMarkShown(target));
    input().key(XK_Tab, !backward);
    QCOMPARE(focusName(), control);
}

void TestKeyJourneys::homeToJobPageAndBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<unsigned long>("key");
    QTest::addColumn<PageIndex>("jobPage");
    QTest::newRow("transfer, Space")
        << QStringLiteral("SmartTransferBtn") << (unsigned long)XK_space << PageIndex::Source;
    QTest::newRow("tools, Enter") << QStringLiteral("SmartToolBtn") << (unsigned long)XK_Return
                                  << PageIndex::Tools;
}

// From the home page to a job's page and home again, by keys only.
void TestKeyJourneys::homeToJobPageAndBack()
{
    QFETCH(QString, button);
    QFETCH(unsigned long, key);
    QFETCH(PageIndex, jobPage);
    tabTo(button);
    input().key(key);
    QCOMPARE(m_journey.currentPage(), jobPage);
    tabTo(QStringLiteral("HomeBtn"), true);
    input().key(key);
    QCOMPARE(m_journey.currentPage(), PageIndex::Home);
}

// The menu opens from its button with the keyboard in it, Escape closes it
// back onto the button, and an entry chosen by keys does its work.
void TestKeyJourneys::menuByKeys()
{
    QWidget *menu = find(QStringLiteral("MainMenuPanel"));
    tabTo(QStringLiteral("MainMenuBtn"));
    input().key(XK_Return);
    QVERIFY(menu->isVisible());
    QCOMPARE(focusName(), QStringLiteral("MainMenu1Btn"));
    input().key(XK_Escape);
    QVERIFY(menu->isHidden());
    QCOMPARE(focusName(), QStringLiteral("MainMenuBtn"));
    input().key(XK_space);
    QVERIFY(menu->isVisible());
    tabTo(QStringLiteral("MainMenu2Btn"));
    QTRY_VERIFY(focusMarkShown(find(QStringLiteral("MainMenu2Btn"))));
    input().key(XK_Return);
    QVERIFY(menu->isHidden());
    QCOMPARE(m_journey.currentPage(), PageIndex::History);
    checkKeyboardOnShownControl();
}

void TestKeyJourneys::cardKeys_data()
{
    QTest::addColumn<QString>("target"); // empty: the keyboard stays where the card put it
    QTest::addColumn<unsigned long>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << QString() << (unsigned long)XK_Return << int(Answer::Left);
    QTest::newRow("Tab to the other button, Enter")
        << QStringLiteral("DlgRightBtn") << (unsigned long)XK_Return << int(Answer::Right);
    QTest::newRow("Escape") << QString() << (unsigned long)XK_Escape << int(Answer::Right);
}

// A question card: Enter presses the button that has the keyboard, Escape the
// cancel button, and the card closes.
void TestKeyJourneys::cardKeys()
{
    QFETCH(QString, target);
    QFETCH(unsigned long, key);
    QFETCH(int, answer);
    auto *card = m_journey.window().find<MessageDialog>(QStringLiteral("DlgLayout"));
    form()->state().Dialog.OpenDlgResult = Answer::Centre;
    card->ShowDlg(DlgKind::OkCancel, QStringLiteral("?"));
    QTRY_COMPARE(focusName(), QStringLiteral("DlgLeftBtn"));
    if (!target.isEmpty())
        tabTo(target);
    input().key(key);
    QVERIFY(card->isHidden());
    QCOMPARE(int(form()->state().Dialog.OpenDlgResult), answer);
    checkKeyboardOnShownControl();
}

// From the home page to files on the pen by keys only; the system's file
// chooser is answered by the test.
void TestKeyJourneys::transferByKeys()
{
    const QStringList files = m_journey.transferFiles();
    tabTo(QStringLiteral("SmartTransferBtn"));
    input().key(XK_Return);
    QCOMPARE(m_journey.currentPage(), PageIndex::Source);
    tabTo(QStringLiteral("MP3Btn"));
    input().key(XK_Return);
    QCOMPARE(m_journey.currentPage(), PageIndex::AudioFiles);
    FileDialogs::setNextFileNames(files);
    tabTo(QStringLiteral("MP3SelBtn"));
    input().key(XK_Return);
    auto *grid = m_journey.window().find<QTableView>(QStringLiteral("MP3Grid"));
    QAbstractItemModel *model = grid->model();
    QTRY_COMPARE(model->rowCount(), 2);

    openMenuByKeys(QStringLiteral("MP3StkBtn"), QStringLiteral("StkMenuLayout"));
    tabTo(QStringLiteral("StkMenu1Btn"));
    input().key(XK_space);
    checkKeyboardOnShownControl();
    openMenuByKeys(QStringLiteral("MP3LayerBtn"), QStringLiteral("LayerMenuLayout"));
    tabTo(QStringLiteral("LayerMenuImg01"));
    input().key(XK_Return);
    QCOMPARE(m_journey.window().find<QLabel>(QStringLiteral("LayerLabel"))->text(),
             QStringLiteral("A"));
    checkKeyboardOnShownControl();

    // The first number typed into its cell; the rest numbered on the panel's yes.
    tabTo(QStringLiteral("MP3Grid"));
    for (int press = 0; press < model->columnCount() && grid->currentIndex().column() < 6; ++press)
        input().key(XK_Right);
    QCOMPARE(grid->currentIndex(), model->index(0, 6));
    input().type(QStringLiteral("7"));
    bool answered = false;
    m_journey.whenShown(
        QStringLiteral("AutogenYes"), [this] { input().key(XK_Return); }, &answered);
    input().key(XK_Return);
    QTRY_VERIFY(answered);
    QTRY_COMPARE(model->index(1, 6).data().toString(), QStringLiteral("8"));

    bool closedOverlay = false;
    m_journey.whenShown(
        QStringLiteral("ProgressDoneBtn"), [this] { input().key(XK_Return); }, &closedOverlay);
    tabTo(QStringLiteral("MP3ConvBtn"));
    input().key(XK_Return);
    QTRY_VERIFY_WITH_TIMEOUT(closedOverlay, 60000);
    QTRY_COMPARE(m_journey.currentPage(), PageIndex::Source);
    m_journey.checkTransferred();
}

// From the home page to a paged book on the pen by keys only: the book looked
// up by its ISBN, its label file chosen from its cell in the grid (the system's
// file chooser answered by the test), numbered, paired and made.
void TestKeyJourneys::smartPagingByKeys()
{
    const JourneyFixture::PagingBook book = m_journey.preparePagingBook();
    if (QTest::currentTestFailed())
        return;
    tabTo(QStringLiteral("SmartPagingBtn"));
    input().key(XK_Return);
    QCOMPARE(m_journey.currentPage(), PageIndex::Paging);
    QTRY_COMPARE(form()->state().Paging.PagesDB.size(), 4);
    tabTo(QStringLiteral("ISBNEdit"));
    input().type(book.isbn);
    tabTo(QStringLiteral("ISBNFindBtn"));
    input().key(XK_Return);
    tabTo(QStringLiteral("ISBNCfmYesBtn"));
    input().key(XK_space);

    // Into the grid by Tab, along the book's row by the arrows to its label cell,
    // ringed while it has the keyboard; Space asks for the file.
    auto *grid = m_journey.window().find<QTableView>(QStringLiteral("PagingGrid"));
    const QAbstractItemModel *model = grid->model();
    QCOMPARE(model->rowCount(), 1);
    tabTo(QStringLiteral("PagingGrid"));
    for (int press = 0; press < model->columnCount() && grid->currentIndex().column() < 4; ++press)
        input().key(XK_Right);
    const QModelIndex labelCell = model->index(0, 4);
    QCOMPARE(grid->currentIndex(), labelCell);
    QTRY_VERIFY(focusMarkShown(grid->viewport(), grid->visualRect(labelCell)));
    FileDialogs::setNextFileNames({book.labelFile});
    input().key(XK_space);
    QCOMPARE(labelCell.data().toString(), book.labelFile);
    QCOMPARE(model->index(0, 5).data().toString(), book.audioFile);

    tabTo(QStringLiteral("PagingStartEdit"));
    input().type(QStringLiteral("7"));
    tabTo(QStringLiteral("PagingStk1Edit"));
    input().type(QStringLiteral("50"));
    tabTo(QStringLiteral("PagingPairBtn"));
    input().key(XK_Return);
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("50~52"));

    bool closedOverlay = false;
    m_journey.whenShown(
        QStringLiteral("ProgressDoneBtn"), [this] { input().key(XK_Return); }, &closedOverlay);
    tabTo(QStringLiteral("PagingMakeBtn"));
    input().key(XK_Return);
    QTRY_VERIFY_WITH_TIMEOUT(closedOverlay, 60000);
    m_journey.checkPaged();
}

int main(int argc, char *argv[])
{
    const auto app = UiScale::MakeApplication(argc, argv);
    LoadQtTranslations();
    Theme::Apply();
    TestKeyJourneys test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestKeyJourneys.moc"
