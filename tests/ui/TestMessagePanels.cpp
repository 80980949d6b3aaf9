/*
 * Puts the message dialog, the progress overlay and the numbering question in a plain window and
 * checks what they show and what answer they leave. Calls go either straight to the dialog or
 * through the WindowInteraction object, which passes them to the panels. The answers end up in the
 * shared AppState, where the tests read them. Since ask() and its like wait while events go on, a
 * click must be scheduled or an answer queued before the call. Main layout and tabs stand for the
 * rest of the window, which a question blocks and its end releases.
 */
#include "app/AppState.h"
#include "ui/AutogenPanel.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressOverlay.h"
#include "ui/ScaledWindow.h"
#include "ui/WindowInteraction.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

// The message dialog, the progress overlay and the sequential-numbering question,
// driven as a user would, through the window's Interaction.
class TestMessagePanels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void kindArrangement_data();
    void kindArrangement();
    void kindEightSplitsAtFirstCarriageReturn_data();
    void kindEightSplitsAtFirstCarriageReturn();
    void longMessagesShowEveryLine_data();
    void longMessagesShowEveryLine();
    void cardStandsOutOfTheScaledWindow();
    void buttonsSetResultAndEnableMainLayout_data();
    void buttonsSetResultAndEnableMainLayout();
    void hidingByAnyPathRestoresMainLayout_data();
    void hidingByAnyPathRestoresMainLayout();
    void downloadCancelKeepsDialogOpen();
    void captionsFromCaller();
    void askWaitsForTheAnswer();
    void progressStates();
    void progressCancelHoldsUntilTheNextJob();
    void sequentialQuestion();
    // Last: once the application has quit, every later wait ends at once.
    void askEndedByQuitIsNoAnswer();

private:
    // Looks a widget up by object name and type anywhere below the window. The result is null if
    // either does not match, so the names here must be those the panels set.
    template <typename T> T *child(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QStringList visibleElements() const;

    // The dialog and the interaction record their mode and answers in parts of this object, so it
    // has to live as long as the window.
    AppState m_state;
    // Owns the widgets below, which are created as its descendants. The other pointers are
    // therefore stale once it has been deleted, until init() sets them again.
    QWidget *m_window = nullptr;
    // Stands for the page area that a question disables while it is open.
    QWidget *m_mainLayout = nullptr;
    // Disabled during the numbering question, in place of the whole main layout.
    QWidget *m_tabs = nullptr;
    MessageDialog *m_dialog = nullptr;
    ProgressOverlay *m_progress = nullptr;
    AutogenPanel *m_autogen = nullptr;
    WindowInteraction *m_interaction = nullptr;
};

void TestMessagePanels::init()
{
    // Clears the answers of the test before. The object itself stays in place and only its values
    // are replaced.
    m_state = AppState();
    m_window = new QWidget;
    m_window->resize(1024, 770);
    m_mainLayout = new QWidget(m_window);
    m_tabs = new QWidget(m_mainLayout);
    // The order matters: the dialog is handed the main layout, and the interaction below is handed
    // the panels and the tabs, so these must exist first.
    m_dialog = new MessageDialog(m_state.Dialog, m_mainLayout, m_window);
    m_progress = new ProgressOverlay(m_window);
    m_autogen = new AutogenPanel(m_window);
    m_interaction = new WindowInteraction(m_state.Dialog, m_state.Tracks, m_dialog, m_progress,
                                          m_autogen, m_tabs, m_window);
    m_window->show();
}

void TestMessagePanels::cleanup()
{
    // Deleting the window takes its children along, so the panels need no delete of their own.
    delete m_window;
}

QStringList TestMessagePanels::visibleElements() const
{
    QStringList names;
    // The names are tried in a fixed order and the result is compared as a list, so the rows of
    // the table must name their elements in this same order.
    for (const char *name : {"EmptyDlgImg", "NoBookDlgImg", "PrepareStkImg", "DlgNormalLabel",
                             "DlgRedLabel", "DlgMainLabel1", "DlgMainLabel2", "DlgProgressBar",
                             "DlgLeftBtn", "DlgRightBtn", "DlgCenterBtn"}) {
        // isHidden() asks for the element's own flag, so the answer is the same whether or not the
        // dialog around it is showing.
        if (!child<QWidget>(name)->isHidden())
            names << QLatin1String(name);
    }
    return names;
}

// An empty caption means that the button is not part of that kind and its text is not checked. The
// last column tells whether the main layout stays usable: it does for the notices and progress
// kinds 2, 3, 4 and 7, and does not for 5, 6, 8 and 9.
void TestMessagePanels::kindArrangement_data()
{
    QTest::addColumn<DlgKind>("kind");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<bool>("mainEnabled");
    QTest::newRow("2 progress message")
        << DlgKind::ProgressMessage
        << QStringList{"EmptyDlgImg", "DlgNormalLabel", "DlgProgressBar"} << ""
        << ""
        << "" << true;
    QTest::newRow("3 no book") << DlgKind::NoBookNotice
                               << QStringList{"NoBookDlgImg", "DlgMainLabel1", "DlgMainLabel2",
                                              "DlgCenterBtn"}
                               << ""
                               << ""
                               << "確定" << true;
    QTest::newRow("4 prepare stickers")
        << DlgKind::PrepareStickersNotice
        << QStringList{"PrepareStkImg", "DlgMainLabel2", "DlgCenterBtn"} << ""
        << ""
        << "確定" << true;
    QTest::newRow("5 information")
        << DlgKind::Information << QStringList{"EmptyDlgImg", "DlgNormalLabel", "DlgCenterBtn"}
        << ""
        << ""
        << "確定" << false;
    QTest::newRow("6 ok/cancel") << DlgKind::OkCancel
                                 << QStringList{"EmptyDlgImg", "DlgNormalLabel", "DlgLeftBtn",
                                                "DlgRightBtn"}
                                 << "確定"
                                 << "取消"
                                 << "" << false;
    QTest::newRow("7 download") << DlgKind::CancellableDownload
                                << QStringList{"EmptyDlgImg", "DlgNormalLabel", "DlgProgressBar",
                                               "DlgCenterBtn"}
                                << ""
                                << ""
                                << "取消" << true;
    QTest::newRow("8 yes/no") << DlgKind::YesNoWithNote
                              << QStringList{"EmptyDlgImg", "DlgNormalLabel", "DlgLeftBtn",
                                             "DlgRightBtn"}
                              << "是"
                              << "否"
                              << "" << false;
    QTest::newRow("9 go now/ask later")
        << DlgKind::GoNowAskLater
        << QStringList{"EmptyDlgImg", "DlgNormalLabel", "DlgLeftBtn", "DlgRightBtn"} << "即刻前往"
        << "下次再問"
        << "" << false;
}

void TestMessagePanels::kindArrangement()
{
    QFETCH(DlgKind, kind);
    QFETCH(QStringList, visible);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, centre);
    QFETCH(bool, mainEnabled);
    // A previous kind leaves things behind that the next one must reset.
    m_dialog->ShowDlg(DlgKind::YesNoWithNote, QStringLiteral("a\rb"));
    // Leaves the bar at 70, so that the 0 expected further down proves a reset and not just a
    // starting value.
    m_dialog->setProgress(70);
    // The question just shown has disabled the layout. It is enabled again so that the final check
    // sees the effect of the tested kind alone.
    m_mainLayout->setEnabled(true);
    // A stale answer, which the next ShowDlg() must replace with Centre.
    m_state.Dialog.OpenDlgResult = Answer::Left;

    m_dialog->ShowDlg(kind, QStringLiteral("訊息"));
    QCOMPARE(visibleElements(), visible);
    QVERIFY(!m_dialog->isHidden());
    QCOMPARE(m_state.Dialog.OpenDlgMode, std::optional(kind));
    QCOMPARE(m_state.Dialog.OpenDlgResult, Answer::Centre);
    QCOMPARE(child<QLabel>("DlgTitleLabel")->text(), QStringLiteral("QUPO 小提醒"));
    // Captions are compared only where the row gives one, as a hidden button may still carry the
    // text of an earlier kind.
    if (!left.isEmpty())
        QCOMPARE(child<QPushButton>("DlgLeftBtn")->text(), left);
    if (!right.isEmpty())
        QCOMPARE(child<QPushButton>("DlgRightBtn")->text(), right);
    if (!centre.isEmpty()) {
        QCOMPARE(child<QPushButton>("DlgCenterBtn")->text(), centre);
        // A cancelled download leaves this button disabled, so a new message must come with one
        // that can be pressed.
        QVERIFY(child<QPushButton>("DlgCenterBtn")->isEnabled());
    }
    if (visible.contains(QStringLiteral("DlgNormalLabel")))
        QCOMPARE(child<QLabel>("DlgNormalLabel")->text(), QStringLiteral("訊息"));
    if (visible.contains(QStringLiteral("DlgProgressBar")))
        QCOMPARE(child<QProgressBar>("DlgProgressBar")->value(), 0);
    if (kind == DlgKind::NoBookNotice) {
        QCOMPARE(child<QLabel>("DlgMainLabel1")->text(), QStringLiteral("該書未建立資料庫"));
        QCOMPARE(child<QLabel>("DlgMainLabel2")->text(), QStringLiteral("請聯繫 QUPO 客服"));
    }
    if (kind == DlgKind::PrepareStickersNotice)
        QCOMPARE(child<QLabel>("DlgMainLabel2")->text(),
                 QStringLiteral("請準備自製書碼貼紙與單色貼紙"));
    // With the layout enabled beforehand, false here means that this kind disabled it.
    QCOMPARE(m_mainLayout->isEnabled(), mainEnabled);
}

void TestMessagePanels::kindEightSplitsAtFirstCarriageReturn_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("red"); // empty: red label hidden
    QTest::newRow("split") << "A\rB"
                           << "A"
                           << "B";
    // The split takes away just the first carriage return. The "\n" after it and the later "\r"
    // stay in the red part: "A" and "\nB\rC".
    QTest::newRow("line feed kept") << "A\r\nB\rC"
                                    << "A"
                                    << "\nB\rC";
    // A carriage return at position 0 would leave the normal text empty, so the message is not
    // split and keeps it.
    QTest::newRow("carriage return first") << "\rAB"
                                           << "\rAB"
                                           << "";
    QTest::newRow("none") << "AB"
                          << "AB"
                          << "";
}

void TestMessagePanels::kindEightSplitsAtFirstCarriageReturn()
{
    QFETCH(QString, message);
    QFETCH(QString, normal);
    QFETCH(QString, red);
    m_dialog->ShowDlg(DlgKind::YesNoWithNote, message);
    QCOMPARE(child<QLabel>("DlgNormalLabel")->text(), normal);
    // The red label must be hidden when there is no note, or it could show the text of the message
    // before.
    QCOMPARE(child<QLabel>("DlgRedLabel")->isHidden(), red.isEmpty());
    if (!red.isEmpty())
        QCOMPARE(child<QLabel>("DlgRedLabel")->text(), red);
}

// "grows" means taller than the card's usual 330 pixels, and "scrolls" means that the text area
// has a range to scroll. Two lines need neither, nine make the card grow, and sixty need both.
void TestMessagePanels::longMessagesShowEveryLine_data()
{
    QTest::addColumn<DlgKind>("kind");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short stays") << DlgKind::Information << 2 << false << false;
    QTest::newRow("four pens grow the card") << DlgKind::Information << 9 << true << false;
    QTest::newRow("a long list scrolls") << DlgKind::Information << 60 << true << true;
    QTest::newRow("question") << DlgKind::OkCancel << 12 << true << false;
    QTest::newRow("with a note") << DlgKind::YesNoWithNote << 12 << true << false;
    QTest::newRow("with a bar") << DlgKind::ProgressMessage << 7 << true << false;
}

// Every line of a long message can be read: the card grows inside the window and
// what still does not fit scrolls; buttons and bar stay below the text.
void TestMessagePanels::longMessagesShowEveryLine()
{
    QFETCH(DlgKind, kind);
    QFETCH(int, lines);
    QFETCH(bool, grows);
    QFETCH(bool, scrolls);
    QStringList text;
    for (int line = 1; line <= lines; ++line)
        text << QStringLiteral("第 %1 支筆：韌體已更新為 V1.0.%1").arg(line);
    // Only the kind with a note splits its message, so the other kinds get no carriage return. The
    // note brings the red label into the layout below the text.
    const QString note = kind == DlgKind::YesNoWithNote ? QStringLiteral("\r注意") : QString();
    m_dialog->ShowDlg(kind, text.join(QLatin1Char('\n')) + note);

    auto *area = child<QScrollArea>("DlgMessageArea");
    auto *label = child<QLabel>("DlgNormalLabel");
    // However long the text, the card may not grow past the edges of the window.
    QVERIFY(m_window->rect().contains(m_dialog->geometry()));
    QCOMPARE(m_dialog->height() > 330, grows);
    // A maximum of 0 means that the whole text is in view and there is nothing to scroll.
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, scrolls);
    // The label holds all of its text; the viewport and the scroll range reach it all.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // The furthest scroll plus the height in view must reach the label's end. A label of 1000 in a
    // viewport of 400 needs a range of at least 600.
    QVERIFY(area->viewport()->height() + area->verticalScrollBar()->maximum() >= label->height());
    const QRect textArea = area->geometry();
    for (const char *below : {"DlgLeftBtn", "DlgCenterBtn", "DlgProgressBar", "DlgRedLabel"}) {
        auto *other = child<QWidget>(below);
        // A hidden element need not lie below the text, but it must still lie inside the card, as
        // the next check asks of hidden and shown ones alike.
        if (!other->isHidden())
            QVERIFY2(other->geometry().top() >= textArea.bottom(), below);
        QVERIFY2(m_dialog->rect().contains(other->geometry()), below);
    }
    // The next short message gives the card its own size back.
    m_dialog->ShowDlg(DlgKind::Information, QStringLiteral("訊息"));
    QCOMPARE(m_dialog->height(), 330);
}

// In a window drawn through a scaled view, a card has an edge and a shadow that
// set it apart from a white page.
void TestMessagePanels::cardStandsOutOfTheScaledWindow()
{
    QPalette white = m_window->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_window->setPalette(white);
    // Makes the window paint its palette colour itself. The test needs this white as the ground
    // against which the edge and shadow are measured.
    m_window->setAutoFillBackground(true);
    // Hidden while it is handed to the scaled view, then shown again inside it.
    m_window->hide();
    ScaledWindow scaled(m_window, 0.875);
    m_window->show();
    scaled.show();
    m_dialog->ShowDlg(DlgKind::Information, QStringLiteral("訊息"));
    // The picture is taken after the view has appeared on the screen, when its layout and size are
    // settled.
    QVERIFY(QTest::qWaitForWindowExposed(&scaled));
    const QImage image = scaled.grab().toImage();
    const QRect card = m_dialog->geometry();
    // Turns window coordinates into those of the scaled picture: 40 becomes 35. The points are
    // thus given in the same units as the card's geometry.
    const auto at = [&](int x, int y) { return image.pixelColor(QPointF(x, y).toPoint() * 0.875); };
    // The distance from white summed over the three colours: 0 for white and 765 for black.
    const auto darkness = [](QColor c) { return 255 * 3 - c.red() - c.green() - c.blue(); };
    QCOMPARE(darkness(at(40, 40)), 0); // far from the card: the white page
    // Three points just outside the card, to its left, to its right and below it. A sum of 30 is a
    // grey of 245 or darker, enough to be told from the page.
    for (const QPoint outside :
         {QPoint(card.left() - 3, card.center().y()), QPoint(card.right() + 4, card.center().y()),
          QPoint(card.center().x(), card.bottom() + 6)})
        QVERIFY2(darkness(at(outside.x(), outside.y())) >= 30,
                 qPrintable(QStringLiteral("%1,%2").arg(outside.x()).arg(outside.y())));
    scaled.hide();
}

// The button is given by object name, so one test covers the left, right and centre ones.
// ShowDlg() already sets the answer to Centre, so the two centre rows check that the press leaves
// it alone.
void TestMessagePanels::buttonsSetResultAndEnableMainLayout_data()
{
    QTest::addColumn<DlgKind>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Answer>("result");
    QTest::newRow("6 left") << DlgKind::OkCancel << "DlgLeftBtn" << Answer::Left;
    QTest::newRow("6 right") << DlgKind::OkCancel << "DlgRightBtn" << Answer::Right;
    QTest::newRow("8 right") << DlgKind::YesNoWithNote << "DlgRightBtn" << Answer::Right;
    QTest::newRow("9 left") << DlgKind::GoNowAskLater << "DlgLeftBtn" << Answer::Left;
    QTest::newRow("5 centre leaves 0") << DlgKind::Information << "DlgCenterBtn" << Answer::Centre;
    QTest::newRow("3 centre leaves 0") << DlgKind::NoBookNotice << "DlgCenterBtn" << Answer::Centre;
}

void TestMessagePanels::buttonsSetResultAndEnableMainLayout()
{
    QFETCH(DlgKind, kind);
    QFETCH(QString, button);
    QFETCH(Answer, result);
    m_dialog->ShowDlg(kind, QStringLiteral("?"));
    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(m_state.Dialog.OpenDlgResult, result);
    QVERIFY(m_dialog->isHidden());
    // Kind 3 never disabled the layout and the others did. After the press it must be enabled in
    // both cases.
    QVERIFY(m_mainLayout->isEnabled());
}

// These are the four kinds that disable the main layout, so there is something to restore.
void TestMessagePanels::hidingByAnyPathRestoresMainLayout_data()
{
    QTest::addColumn<DlgKind>("kind");
    QTest::newRow("information") << DlgKind::Information;
    QTest::newRow("ok/cancel") << DlgKind::OkCancel;
    QTest::newRow("yes/no") << DlgKind::YesNoWithNote;
    QTest::newRow("go now/ask later") << DlgKind::GoNowAskLater;
}

void TestMessagePanels::hidingByAnyPathRestoresMainLayout()
{
    // Hidden by the program (a timer, the window closing) rather than a button.
    QFETCH(DlgKind, kind);
    m_dialog->ShowDlg(kind, QStringLiteral("?"));
    QVERIFY(!m_mainLayout->isEnabled());
    QVERIFY(m_dialog->awaitsAnswer());
    // Goes through the interaction, as a job would, with no button pressed.
    m_interaction->hideDialog();
    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_mainLayout->isEnabled());

    // A dialog that never disabled it leaves a disabling of someone else alone.
    m_dialog->ShowDlg(DlgKind::ProgressMessage, QStringLiteral("..."));
    QVERIFY(!m_dialog->awaitsAnswer());
    // Here the test plays the other party that disables the layout. The dialog must remember
    // whether it did the disabling itself, and enable the layout again only then.
    m_mainLayout->setEnabled(false);
    m_dialog->HideDlg();
    QVERIFY(!m_mainLayout->isEnabled());
    m_mainLayout->setEnabled(true);
}

void TestMessagePanels::askEndedByQuitIsNoAnswer()
{
    // The application quits while an overwrite question waits: that is no yes.
    Answer result = Answer::Left;
    // The question is asked from inside the event loop, so its wait is nested in exec() below.
    // exec() cannot return before ask() has, which keeps the captured result alive.
    QTimer::singleShot(0, m_window, [&] {
        result = m_interaction->ask(DlgKind::YesNoWithNote, QStringLiteral("覆蓋？"));
    });
    // 50 milliseconds later the question is open and waiting, and quitting must end that wait as
    // well as the outer loop.
    QTimer::singleShot(50, m_window, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    // The result started as Left, the yes of this kind, so Right shows that ask() returned and
    // that the question counts as refused.
    QCOMPARE(result, Answer::Right);
    QCOMPARE(m_state.Dialog.OpenDlgResult, Answer::Right);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_mainLayout->isEnabled());
}

void TestMessagePanels::downloadCancelKeepsDialogOpen()
{
    int cancels = 0;
    // Counts the presses that are passed on, since the job learns of the cancel by this signal and
    // not by the dialog closing.
    connect(m_interaction, &Interaction::downloadCancelPressed, this, [&] { ++cancels; });
    m_interaction->showDialog(DlgKind::CancellableDownload,
                              QStringLiteral("新版安裝程式下載中..."));
    m_interaction->setDialogProgress(40);
    QCOMPARE(child<QProgressBar>("DlgProgressBar")->value(), 40);
    auto *centre = child<QPushButton>("DlgCenterBtn");
    QTest::mouseClick(centre, Qt::LeftButton);
    // In this kind the centre button means cancel, so it records Right, where the centre button of
    // a notice leaves Centre.
    QCOMPARE(m_state.Dialog.OpenDlgResult, Answer::Right);
    QCOMPARE(centre->text(), QStringLiteral("取消中..."));
    // Disabled after the first press, so a second one cannot be reported while the job is still
    // stopping.
    QVERIFY(!centre->isEnabled());
    QCOMPARE(cancels, 1);
    QVERIFY(!m_interaction->cancelRequested()); // the job decides what a cancelled download means
    QVERIFY(!m_dialog->isHidden());
    m_interaction->hideDialog();
    QVERIFY(m_dialog->isHidden());
    // The next kind 7 enables its centre button again.
    m_interaction->showDialog(DlgKind::CancellableDownload, QStringLiteral("again"));
    QVERIFY(centre->isEnabled());
    QCOMPARE(centre->text(), QStringLiteral("取消"));
}

void TestMessagePanels::captionsFromCaller()
{
    // An empty caption asks for the kind's usual one: the left button takes the given text and the
    // right one keeps its own.
    m_dialog->ShowDlg(DlgKind::OkCancel, QStringLiteral("?"), QStringLiteral("好"), QString());
    QCOMPARE(child<QPushButton>("DlgLeftBtn")->text(), QStringLiteral("好"));
    QCOMPARE(child<QPushButton>("DlgRightBtn")->text(), QStringLiteral("取消"));
}

void TestMessagePanels::askWaitsForTheAnswer()
{
    // A user's click arrives while the job waits; the window keeps processing events.
    QTimer::singleShot(
        50, this, [this] { QTest::mouseClick(child<QPushButton>("DlgRightBtn"), Qt::LeftButton); });
    // The click has been scheduled above, because this call does not return before there is an
    // answer.
    QCOMPARE(m_interaction->ask(DlgKind::OkCancel, QStringLiteral("QUPO未接上！請接上QUPO後繼續")),
             Answer::Right);
    QVERIFY(m_dialog->isHidden());
    // The test seam answers the next questions in order.
    MessageDialog::setNextAnswer(Answer::Left);
    // Queued behind the Left above. The first question takes Left and the second takes Centre.
    MessageDialog::setNextAnswer(Answer::Centre);
    QCOMPARE(m_interaction->ask(DlgKind::YesNoWithNote, QStringLiteral("a\rb")), Answer::Left);
    QCOMPARE(m_interaction->ask(DlgKind::Information, QStringLiteral("ok")), Answer::Centre);
    // A question answered from the queue must also leave the main layout enabled.
    QVERIFY(m_mainLayout->isEnabled());
}

void TestMessagePanels::progressStates()
{
    // The count and the bar are given separately: "5 / 20" goes to the label and 25, the same
    // share in per cent, to the bar.
    m_interaction->showProgress(5, 20, 25);
    QVERIFY(!m_progress->isHidden());
    QCOMPARE(child<QLabel>("ProgressLabel")->text(), QStringLiteral("5 / 20"));
    QCOMPARE(child<QProgressBar>("ProgressBar1")->value(), 25);
    for (const char *running :
         {"ProgressImg", "ProgressTxtLabel", "ProgressCancelBtn", "ProgressBar1", "ProgressLabel"})
        QVERIFY2(!child<QWidget>(running)->isHidden(), running);
    for (const char *done : {"DoneImg", "DoneLabel", "ProgressDoneBtn"})
        QVERIFY2(child<QWidget>(done)->isHidden(), done);
    QCOMPARE(child<QPushButton>("ProgressCancelBtn")->text(), QStringLiteral("取  消"));

    // Swaps the two sets of elements: what shows a running job is hidden, and what reports the end
    // takes its place.
    m_interaction->showFinished(20);
    for (const char *running :
         {"ProgressImg", "ProgressTxtLabel", "ProgressCancelBtn", "ProgressBar1", "ProgressLabel"})
        QVERIFY2(child<QWidget>(running)->isHidden(), running);
    for (const char *done : {"DoneImg", "DoneLabel", "ProgressDoneBtn"})
        QVERIFY2(!child<QWidget>(done)->isHidden(), done);
    QCOMPARE(child<QLabel>("DoneLabel")->text(), QStringLiteral("傳輸完成"));
    QCOMPARE(child<QPushButton>("ProgressDoneBtn")->text(), QStringLiteral("確  定"));

    // Scheduled before the wait begins, since waitForProgressDone() holds this function until the
    // button is pressed.
    QTimer::singleShot(50, this, [this] {
        QTest::mouseClick(child<QPushButton>("ProgressDoneBtn"), Qt::LeftButton);
    });
    m_interaction->waitForProgressDone();
    QVERIFY(m_progress->isHidden());
}

void TestMessagePanels::progressCancelHoldsUntilTheNextJob()
{
    int cancels = 0;
    connect(m_interaction, &Interaction::cancelled, this, [&] { ++cancels; });
    // A request is kept until it is cleared, so a job clears it at its start and does not begin as
    // cancelled.
    m_interaction->clearCancel();
    m_interaction->showProgress(1, 3, 0);
    QVERIFY(!m_interaction->cancelRequested());
    auto *cancel = child<QPushButton>("ProgressCancelBtn");
    // The press sets the lasting request, changes the caption and emits the signal once. The job
    // may notice it either way.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(m_interaction->cancelRequested());
    QCOMPARE(cancel->text(), QStringLiteral("取消中..."));
    QCOMPARE(cancels, 1);
    // A progress call after the press, before the job looked, loses nothing.
    m_interaction->showProgress(2, 3, 33);
    QVERIFY(m_interaction->cancelRequested());
    QVERIFY(!cancel->isEnabled());
    QCOMPARE(cancel->text(), QStringLiteral("取消中..."));
    // Hiding the overlay ends the display but does not clear the request. That is left to
    // clearCancel().
    m_interaction->hideProgress();
    QVERIFY(m_progress->isHidden());

    m_interaction->clearCancel(); // the next job starts
    m_interaction->showProgress(1, 2, 0);
    // With the request cleared, showing progress enables the button again and gives it back its
    // first caption.
    QVERIFY(cancel->isEnabled());
    QCOMPARE(cancel->text(), QStringLiteral("取  消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The count goes from 1 to 2, so the second job's cancel is reported anew and the first job's
    // was not reported twice.
    QCOMPARE(cancels, 2);
    m_interaction->hideProgress();
}

void TestMessagePanels::sequentialQuestion()
{
    // These checks run while the question is open, the only time when the tabs are disabled. The
    // click at the end then lets the waiting call return.
    QTimer::singleShot(50, this, [this] {
        QVERIFY(!m_tabs->isEnabled());
        QVERIFY(!m_autogen->isHidden());
        QTest::mouseClick(child<QWidget>("AutogenNo"), Qt::LeftButton);
    });
    // The answer comes back twice, as the return value and in the track state, and both must say
    // no.
    QVERIFY(!m_interaction->askSequentialNumbering());
    QVERIFY(!m_state.Tracks.Autogen);
    QVERIFY(m_tabs->isEnabled());
    QVERIFY(m_autogen->isHidden());
    // A queued yes answers the next question without a click. It also shows that the stored value
    // changes from the earlier no.
    AutogenPanel::setNextAnswer(true);
    QVERIFY(m_interaction->askSequentialNumbering());
    QVERIFY(m_state.Tracks.Autogen);
}

// Creates the application and runs the slots in the order of their declaration, on which the test
// that quits it relies by being last.
QTEST_MAIN(TestMessagePanels)
#include "TestMessagePanels.moc"
