/*
 * Checks inside the test process that the main window and its dialog cards work from the keyboard
 * and through Qt's accessibility interface. Before each test init sets up a window and makes it
 * active, as the keys go to whichever widget holds the application's focus. The page tests run
 * once for each page of AllPages and gather the names of failing widgets, so that one failure
 * reports them together. The dialog test reads its result from the form's shared dialog state,
 * while the card test builds a card in a bare host and counts clicks with signal spies.
 */
#include "app/DialogState.h"
#include "support/ShownPage.h"
#include "support/WindowFixture.h"
#include "ui/ControlPanel.h"
#include "ui/DiscBookDialog.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PageTable.h"
#include "ui/PagingTypeDialog.h"
#include "ui/PictureButton.h"
#include "ui/SelBookDialog.h"
#include "ui/SelDirPanel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

// The window without a mouse: every picture button is a button with a name a
// screen reader can say and press, Tab reaches every control of a page, and the
// dialog cards answer Enter and Escape.
class TestKeyboardUse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    // The _data ending keeps QtTest from running this slot as a test; the two page tests share its
    // rows through forwarders named after themselves.
    void pages_data();
    void pictureButtonsHaveNames();
    void pictureButtonsHaveNames_data() { pages_data(); }
    void readerPressesAPictureButton();
    void tabReachesEveryControl();
    void tabReachesEveryControl_data() { pages_data(); }
    void dialogKeys_data();
    void dialogKeys();
    void cardKeys_data();
    void cardKeys();

private:
    void showPage(PageIndex page);
    // The controls of the top bar and the page shown that take the keyboard.
    QList<QWidget *> focusableShown() const;

    WindowFixture m_window;
};

void TestKeyboardUse::init()
{
    m_window.init();
    m_window.form()->activateWindow();
    // QApplication::focusWidget is null while no window of the application is active, so the wait
    // comes before any key. A failure here makes QtTest skip the test function.
    QVERIFY(QTest::qWaitForWindowActive(m_window.form()));
}

void TestKeyboardUse::cleanup()
{
    m_window.cleanup();
}

void TestKeyboardUse::pages_data()
{
    QTest::addColumn<PageIndex>("page");
    for (const PageIndex page : AllPages())
        QTest::newRow(qPrintable(LookOfPage(page).objectName)) << page;
}

QList<QWidget *> TestKeyboardUse::focusableShown() const
{
    QList<QWidget *> shown;
    const QWidget *page =
        m_window.find<QStackedWidget>(QStringLiteral("MainTabControl"))->currentWidget();
    const QWidget *bar = m_window.find(QStringLiteral("ControlPanel"));
    for (QWidget *widget : m_window.form()->findChildren<QWidget *>()) {
        const bool inView = page->isAncestorOf(widget) || bar->isAncestorOf(widget);
        // A widget with a focus proxy passes the focus on and never becomes the focus widget
        // itself, so listing it would make tabReachesEveryControl report it as missed.
        if (inView && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            shown << widget;
    }
    return shown;
}

// The answer is set before the page change, so that it is ready when the paging page's message
// comes up and nobody is there to press a button.
void TestKeyboardUse::showPage(PageIndex page)
{
    // Without its server the paging page's database update says so and waits.
    if (page == PageIndex::Paging)
        MessageDialog::setNextAnswer(Answer::Centre);
    m_window.form()->goToPage(page);
}

void TestKeyboardUse::pictureButtonsHaveNames()
{
    QFETCH(PageIndex, page);
    showPage(page);
    QStringList unnamed;
    for (QWidget *widget : m_window.form()->findChildren<QWidget *>()) {
        const bool picture =
            qobject_cast<PictureButton *>(widget) || qobject_cast<BarButton *>(widget);
        // The search covers the whole form, including pages that are not showing; those are
        // checked in their own rows.
        if (!picture || !widget->isVisible())
            continue;
        const QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
        // The name is checked both as the widget's property and as the interface reports it to a
        // reader. The null test on the interface has to stand before the calls on it.
        if (widget->accessibleName().isEmpty() || !reader ||
            reader->role() != QAccessible::Button || reader->text(QAccessible::Name).isEmpty())
            unnamed << widget->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void TestKeyboardUse::readerPressesAPictureButton()
{
    showPage(PageIndex::Home);
    auto *tools = m_window.find<PictureButton>(QStringLiteral("SmartToolBtn"));
    // Qt owns the interfaces returned here, so the test does not delete them. A widget without
    // actions gives a null action interface, hence the check that follows.
    QAccessibleActionInterface *actions =
        QAccessible::queryAccessibleInterface(tools)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(ShownPage(m_window.form()), PageIndex::Tools);
}

void TestKeyboardUse::tabReachesEveryControl()
{
    QFETCH(PageIndex, page);
    showPage(page);
    const QList<QWidget *> controls = focusableShown();
    QVERIFY(!controls.isEmpty());
    controls.first()->setFocus(Qt::TabFocusReason);
    QSet<QWidget *> reached;
    // Focus is noted before each press, so the first control counts without a Tab. Three rounds
    // leave room for stops outside the list: 5 controls get 15 presses. The order of the stops is
    // not checked.
    for (int press = 0; press < 3 * controls.size(); ++press) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList missed;
    for (QWidget *control : controls) {
        if (!reached.contains(control))
            missed << control->objectName();
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
}

void TestKeyboardUse::dialogKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("question, Enter")
        << int(DlgKind::OkCancel) << int(Qt::Key_Return) << int(Answer::Left);
    QTest::newRow("question, Escape")
        << int(DlgKind::OkCancel) << int(Qt::Key_Escape) << int(Answer::Right);
    // The notice has a single answer, so Enter and Escape both give Centre. This row uses the
    // keypad's Key_Enter where the question uses Key_Return, which covers both keys.
    QTest::newRow("notice, Enter")
        << int(DlgKind::Information) << int(Qt::Key_Enter) << int(Answer::Centre);
    QTest::newRow("notice, Escape")
        << int(DlgKind::Information) << int(Qt::Key_Escape) << int(Answer::Centre);
}

// The stored answer starts out different from the expected one: Right when Left is expected, Left
// when Right or Centre is. A key that closes the dialog without storing an answer therefore fails
// the last comparison.
void TestKeyboardUse::dialogKeys()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(int, answer);
    auto *dialog = m_window.find<MessageDialog>(QStringLiteral("DlgLayout"));
    // Anything but the expected answer beforehand.
    m_window.form()->state().Dialog.OpenDlgResult =
        Answer(answer) == Answer::Left ? Answer::Right : Answer::Left;
    dialog->ShowDlg(DlgKind(kind), QStringLiteral("?"));
    // The keyboard goes to the dialog's default button.
    QTRY_VERIFY(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(dialog->isHidden());
    QCOMPARE(int(m_window.form()->state().Dialog.OpenDlgResult), answer);
}

void TestKeyboardUse::cardKeys_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed"); // empty: no button
    const auto row = [](const char *card, const char *key, const char *pressed) {
        // Any key text other than "Escape" becomes Return, so a row for a third key needs a change
        // here too.
        const int code = QByteArray(key) == "Escape" ? Qt::Key_Escape : Qt::Key_Return;
        QTest::addRow("%s, %s", card, key)
            << QString::fromLatin1(card) << code << QString::fromLatin1(pressed);
    };
    // On Escape the first two cards must close or stay without clicking any button, while the last
    // two must click their refusing button.
    row("SelBookDlgLayout", "Enter", "SelBookDlgBtn");
    row("SelBookDlgLayout", "Escape", "");
    row("PagingTypeDlgLayout", "Enter", "ThisBookBtn");
    row("PagingTypeDlgLayout", "Escape", "");
    row("SelDirLayout", "Enter", "SelDirOKBtn");
    row("SelDirLayout", "Escape", "SelDirCancelBtn");
    row("DiscBookDlgLayout", "Enter", "DiscBookYesBtn");
    row("DiscBookDlgLayout", "Escape", "DiscBookNoBtn");
}

void TestKeyboardUse::cardKeys()
{
    QFETCH(QString, card);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    // The cards on their own, so that no page acts on the button pressed.
    QWidget host;
    host.resize(900, 600);
    auto *page = new QWidget(&host); // what a card blocks while it shows
    page->resize(host.size());
    QWidget *shown = nullptr;
    if (card == QLatin1String("SelBookDlgLayout"))
        shown = new SelBookDialog(page, &host);
    else if (card == QLatin1String("PagingTypeDlgLayout"))
        shown = new PagingTypeDialog(page, &host);
    else if (card == QLatin1String("SelDirLayout"))
        shown = new SelDirPanel(&host);
    else
        shown = new DiscBookDialog(page, &host);
    // The last branch above takes any name it does not know, so this comparison catches a misspelt
    // row. The card is a child of the host and goes with it.
    QCOMPARE(shown->objectName(), card);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QList<QSignalSpy *> spies;
    QSignalSpy *expected = nullptr;
    for (QWidget *button : shown->findChildren<QWidget *>()) {
        QSignalSpy *spy = nullptr;
        // Both button types have their own clicked signal, so each needs its own connection; other
        // child widgets get no spy.
        if (auto *picture = qobject_cast<PictureButton *>(button))
            spy = new QSignalSpy(picture, &PictureButton::clicked);
        else if (auto *plain = qobject_cast<QAbstractButton *>(button))
            spy = new QSignalSpy(plain, &QAbstractButton::clicked);
        if (!spy)
            continue;
        spies << spy;
        if (!pressed.isEmpty() && button->objectName() == pressed)
            expected = spy;
    }
    // A failing QVERIFY or QCOMPARE returns at once, so the spies are deleted by a guard. It is
    // declared after the host and so runs before the host destroys the buttons.
    const auto deleteSpies = qScopeGuard([&] { qDeleteAll(spies); });
    // Without this check a button name that matches nothing would leave the spy null, and the last
    // comparison would be skipped.
    QVERIFY(pressed.isEmpty() || expected);
    shown->show();
    shown->raise();
    // The keyboard goes to the card's default button, then the key is pressed.
    QTRY_VERIFY(QApplication::focusWidget() && shown->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    int clicks = 0;
    for (const QSignalSpy *spy : std::as_const(spies))
        clicks += int(spy->size());
    // The sum covers all the card's buttons: a total of 1 together with 1 on the expected spy
    // means that no other button was clicked.
    QCOMPARE(clicks, pressed.isEmpty() ? 0 : 1);
    if (expected)
        QCOMPARE(expected->size(), 1);
}

QTEST_MAIN(TestKeyboardUse)
#include "TestKeyboardUse.moc"
