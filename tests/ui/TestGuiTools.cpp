/*
 * Opens the tool pages directly by page index, types into their fields and presses their write or
 * install buttons. A server started once serves the textbook list and files, while each test gets
 * its own pen path through the environment. Refused input is checked twice, by the label or
 * message on the page and by the absence of files on the pen. Accepted input is checked by the
 * files written and by the return to the tools page. Server content and dialog answers must be in
 * place before the page is entered or the button is pressed.
 */
#include "app/DebugLog.h"
#include "online/UpdateServer.h"
#include "pen/PenNaming.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

// The tool pages in the window: typing rules, the write and install buttons.
class TestGuiTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void totalPlayPage();
    void totalPlayRangeCheckedWhenWriting();
    void cardPageRefusesSeventeen();
    void textbookPage();
    void textbookListErrorPageIsNoList();

private:
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    void click(const QString &name) { m_window.click(name); }
    void type(const QString &field, const QString &text);
    // The page now in front, used to tell a finished job, which goes back to Tools, from a refused
    // one, which stays.
    PageIndex page() const { return ShownPage(m_window.form()); }

    WindowFixture m_window;
    QString m_pen;
    UpdateServer m_server;
};

void TestGuiTools::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Done once after the server has started; the tests share that server, so replies changed by
    // one of them must be put back.
    m_server.configureClient();
}

void TestGuiTools::init()
{
    m_window.init([this](WindowFixture &window) {
        m_pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        // Set again for each test, as the variable outlives the window and would otherwise still
        // name the previous pen.
        qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    });
}

void TestGuiTools::cleanup()
{
    m_window.cleanup();
}

// Replaces the field's text the way a user would: select, delete, type. Setting the text in code
// would bypass validators and the signals sent for user edits. The field has to be enabled, so a
// start is typed before its end.
void TestGuiTools::type(const QString &field, const QString &text)
{
    auto *edit = find<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void TestGuiTools::totalPlayPage()
{
    m_window.form()->goToPage(PageIndex::PlayEdit);
    auto *end = find<QLineEdit>(QStringLiteral("PlayEdit1EndEdit"));
    auto *endLabel = find<QLabel>(QStringLiteral("PlayEdit1EndLabel"));
    // The end field opens only once a valid start is there.
    QVERIFY(!end->isEnabled());
    // 0 is not a number the field keeps, so the text is empty again straight after the keystroke.
    type(QStringLiteral("PlayEdit1StartEdit"), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("PlayEdit1StartEdit"))->text(), QString());
    type(QStringLiteral("PlayEdit1StartEdit"), QStringLiteral("10"));
    QVERIFY(end->isEnabled());
    // 9 lies below the start 10, so the label beside the end field appears with the reason.
    type(QStringLiteral("PlayEdit1EndEdit"), QStringLiteral("9"));
    QVERIFY(!endLabel->isHidden());
    QCOMPARE(endLabel->text(), QStringLiteral("終止號不得小於起始號"));
    type(QStringLiteral("PlayEdit1NumEdit"), QStringLiteral("469"));
    QVERIFY(!find<QLabel>(QStringLiteral("PlayEdit1NumLabel"))->isHidden());

    // The write button refuses while a label shows.
    click(QStringLiteral("DoPlayEditBtn"));
    // The click is refused without a dialog, so no answer is queued for it; the labels already say
    // what is wrong.
    QVERIFY(find<QWidget>(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(!QFile::exists(m_pen + "MEMO/00005.memo"));

    // 12 is not below 10, so the label disappears, and with the new list number after it nothing
    // blocks the write button any longer.
    type(QStringLiteral("PlayEdit1EndEdit"), QStringLiteral("12"));
    QVERIFY(endLabel->isHidden());
    type(QStringLiteral("PlayEdit1NumEdit"), QStringLiteral("5"));
    MessageDialog::setNextAnswer(Answer::Centre); // "總播放編輯完成"
    click(QStringLiteral("DoPlayEditBtn"));
    // Needed by the encoder's signature; the comparison below judges the result.
    QString error;
    // The range 10 to 12 is written out as three single codes, and list number 5 becomes the
    // five-digit file name 00005.
    QCOMPARE(TestPens::ReadFile(m_pen + "MEMO/00005.memo"),
             PenNaming::EncodeCodeList({10, 11, 12}, &error));
    QCOMPARE(page(), PageIndex::Tools);
    QVERIFY(find<QWidget>(QStringLiteral("DlgLayout"))->isHidden());
    // The button is usable again after the job, so the page can be used a second time in the same
    // window.
    QVERIFY(find<QWidget>(QStringLiteral("DoPlayEditBtn"))->isEnabled());

    // Entering the page again clears it; column 3 shows its range.
    m_window.form()->goToPage(PageIndex::PlayEdit);
    QCOMPARE(find<QLineEdit>(QStringLiteral("PlayEdit1StartEdit"))->text(), QString());
    // 100 is a valid start in column 1 but lies outside the range of column 3, which shows that
    // each column has limits of its own.
    type(QStringLiteral("PlayEdit3StartEdit"), QStringLiteral("100"));
    auto *musicLabel = find<QLabel>(QStringLiteral("PlayEdit3StartLabel"));
    QVERIFY(!musicLabel->isHidden());
    QCOMPARE(musicLabel->text(), QStringLiteral("範圍為 59501~59900 號"));
}

// Shows that the labels alone do not decide: the write button checks the range again on the values
// as they stand.
void TestGuiTools::totalPlayRangeCheckedWhenWriting()
{
    // The end is typed past 20000 while the start is small, then the start is
    // edited again: no label shows any more, yet 20001 up are four-colour codes.
    m_window.form()->goToPage(PageIndex::PlayEdit);
    type(QStringLiteral("PlayEdit1StartEdit"), QStringLiteral("1"));
    type(QStringLiteral("PlayEdit1EndEdit"), QStringLiteral("20050"));
    QVERIFY(!find<QLabel>(QStringLiteral("PlayEdit1EndLabel"))->isHidden());
    // Editing the start again hides the end's label: 20050 is not below 20000, although it is
    // still beyond the last allowed code.
    type(QStringLiteral("PlayEdit1StartEdit"), QStringLiteral("20000"));
    QVERIFY(find<QLabel>(QStringLiteral("PlayEdit1EndLabel"))->isHidden());
    type(QStringLiteral("PlayEdit1NumEdit"), QStringLiteral("5"));
    // This refusal comes as a dialog, unlike the silent one while a label shows, so an answer has
    // to be queued.
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoPlayEditBtn"));
    // Read after the dialog has been answered; the label keeps its last text.
    QCOMPARE(find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             QStringLiteral("終止號 20050 超出單色貼紙的範圍 1 ~ 20000"));
    QVERIFY(!QFile::exists(m_pen + "MEMO/00005.memo"));
    QCOMPARE(page(), PageIndex::PlayEdit);
    QVERIFY(find<QWidget>(QStringLiteral("DoPlayEditBtn"))->isEnabled());
}

// Tries the limit from both sides: 100 to 116 is 17 codes counting both ends, and 100 to 115 is
// the 16 allowed.
void TestGuiTools::cardPageRefusesSeventeen()
{
    m_window.form()->goToPage(PageIndex::Card);
    type(QStringLiteral("CardStartEdit"), QStringLiteral("100"));
    type(QStringLiteral("CardEndEdit"), QStringLiteral("116"));
    type(QStringLiteral("CardNumEdit"), QStringLiteral("3"));
    QCOMPARE(find<QLabel>(QStringLiteral("CardEndLabel"))->text(),
             QStringLiteral("起始號到終止號不得超過 16 個"));
    click(QStringLiteral("DoCardBtn"));
    // The refused click does not even create the folder, so the 16 files counted below come from
    // the second click alone.
    QVERIFY(!QDir(m_pen + "MAGC").exists());
    type(QStringLiteral("CardEndEdit"), QStringLiteral("115"));
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("DoCardBtn"));
    // One file for each code in the range, both ends included.
    QCOMPARE(QDir(m_pen + "MAGC").entryList(QDir::Files).size(), 16);
    QCOMPARE(page(), PageIndex::Tools);
}

// Serves a list of two books, installs the second only, and checks that the pen and the grid
// agree.
void TestGuiTools::textbookPage()
{
    const QString base = m_server.url() + "/QUPO/books/";
    // Each line of the list is a title, an arrow and the address of the file. It must be served
    // before the page is entered, because entering loads it.
    QVERIFY(m_server.serve("/QUPO/gmp.list",
                           ("國語-->" + base + "a.gmp\n英語-->" + base + "b.gmp\n").toUtf8()));
    QVERIFY(m_server.serve("/QUPO/books/a.gmp", "AAAA"));
    QVERIFY(m_server.serve("/QUPO/books/b.gmp", "BBBB"));
    m_window.form()->goToPage(PageIndex::Textbook);
    auto *grid = find<QTableWidget>(QStringLiteral("TextbookGrid"));
    QCOMPARE(grid->rowCount(), 2);
    // Rows keep the order of the list. Column 1 holds a running number from 1, column 2 the title,
    // and column 3 later the state of the installation.
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("英語"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("2"));

    // The check column's header ticks every row, then unticks them.
    QHeaderView *header = grid->horizontalHeader();
    // A point 5 pixels inside the check column, kept because the same spot is clicked twice.
    const QPoint checkHeader(header->sectionPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    QCOMPARE(grid->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(grid->item(1, 0)->checkState(), Qt::Checked);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkHeader);
    QCOMPARE(grid->item(1, 0)->checkState(), Qt::Unchecked);

    // Ticking one row of two makes it visible if the job ignored the ticks or mixed up the rows.
    grid->item(1, 0)->setCheckState(Qt::Checked);
    MessageDialog::setNextAnswer(Answer::Centre); // "教材音檔安裝完成"
    click(QStringLiteral("DoTextbookBtn"));
    // The file takes the last part of its address as its name in BOOK, and its bytes arrive
    // unchanged.
    QCOMPARE(TestPens::ReadFile(m_pen + "BOOK/b.gmp"), QByteArray("BBBB"));
    QVERIFY(!QFile::exists(m_pen + "BOOK/a.gmp"));
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("已安裝"));
    QCOMPARE(page(), PageIndex::Tools);
    QVERIFY(find<QWidget>(QStringLiteral("DoTextbookBtn"))->isEnabled());
}

// An error reply must not be read as a list, and the page has to explain the empty grid by itself.
void TestGuiTools::textbookListErrorPageIsNoList()
{
    // The body has a line with the arrow that separates title and address. Parsed as a list, it
    // would give a row, so the count of 0 below proves that the status was respected.
    m_server.setMode("/QUPO/gmp.list",
                     QJsonObject{{"mode", "status"},
                                 {"status", 503},
                                 {"body", "<html>\n<title>503</title>\n<p>busy-->later</p>\n"}});
    // A failed check leaves the function early, so the shared server is put back by a guard and
    // not by a last line that might not be reached.
    const auto clear = qScopeGuard([this] { m_server.clearModes(); });
    m_window.form()->goToPage(PageIndex::Textbook);
    QCOMPARE(find<QTableWidget>(QStringLiteral("TextbookGrid"))->rowCount(), 0);
    // The page says why, with the status, and no dialog holds the window.
    auto *notice = find<QLabel>(QStringLiteral("TextbookListNotice"));
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("網路連線錯誤")) &&
                 notice->text().contains(QStringLiteral("503")),
             qPrintable(notice->text()));
    // Readable: neither the grid nor a button covers it, and its text fits.
    QWidget *page = m_window.form()->findChild<QWidget *>(QStringLiteral("TabItem14"));
    const QRect shown(notice->mapTo(page, QPoint()), notice->size());
    for (const QString &name : {QStringLiteral("TextbookGrid"), QStringLiteral("ToolBackBtn3"),
                                QStringLiteral("DoTextbookBtn")}) {
        QWidget *other = find(name);
        QVERIFY2(!shown.intersects(QRect(other->mapTo(page, QPoint()), other->size())),
                 qPrintable(name));
    }
    // Measures the text as a single line in the notice's own font; a longer one would be cut off
    // at the label's edge.
    QVERIFY(notice->fontMetrics().horizontalAdvance(notice->text()) <= notice->width());
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    // The window's diagnostic log says why.
    QVERIFY(TestPens::ReadFile(DebugLogPath()).contains("HttpGet Error: the server answered 503"));
}

QTEST_MAIN(TestGuiTools)
#include "TestGuiTools.moc"
