/*
 * Takes the main window from a typed barcode to a grid of books with numbers and sticker ranges,
 * and checks separately how single grid cells look. One local server runs for the whole class,
 * while init() sets up the window and pen folder before each test and leaves the barcode page
 * open. A test can therefore start with findBarcode(), which ends at the confirmation panel.
 * Answers to dialogs and file pickers are queued before the click or keystroke that calls for
 * them. Results are read back from the grid's model, the widgets, the form's state and the pen
 * folder.
 */
#include "online/PagingBooks.h"
#include "online/UpdateServer.h"
#include "support/ShownPage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/FileDialogs.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"
#include "ui/PagingGridView.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

// From a barcode to a paired paging page, through the window's own dialogs with
// scripted answers, against a local update server and a pen folder.
class TestGuiPaging : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void setMemberToPairedPage();
    void loneFileBookPicksItsOwnFiles();
    void cellLook_data();
    void cellLook();

private:
    // With no type given it returns a plain QWidget, which is enough for checks of visibility and
    // enabling; name the type to read text or a model.
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    void click(const QString &name) { m_window.click(name); }
    void findBarcode(const QString &isbn);
    // In the book choice of a three-book set: the header tick clears and sets
    // every tick, none ticked is refused, and the first and third are kept.
    void keepFirstAndThirdBook();
    // Display text of one PagingGrid cell, empty when the cell holds nothing.
    QString cell(int row, int column) const;

    UpdateServer m_server;
    WindowFixture m_window;
    // Relative names such as MARK/SB0098.lab are appended to this path as they are, so it has to
    // end with a separator.
    QString m_pen;
    // Belongs to m_window and is fetched again in each init(), so no pointer is carried over from
    // the test before.
    TMainForm *m_form = nullptr;
};

void TestGuiPaging::initTestCase()
{
    QString error;
    // A failure here makes Qt Test skip the test functions, so none of them runs without its
    // server.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    QVERIFY(PagingBooks::Serve(m_server, QStringLiteral("3")));
}

void TestGuiPaging::cleanupTestCase()
{
    m_server.stop();
}

void TestGuiPaging::init()
{
    // Runs before each test and also before each data row of cellLook(). The callback puts the
    // password setting and the pen in place from inside the fixture's own set-up, and the form is
    // fetched only after that call has returned.
    m_window.init([this](WindowFixture &window) {
        window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
        m_pen = TestPens::MakePen(window.path(QStringLiteral("pen")));
        // The variable is process-wide, so each test points it at its own pen again.
        qputenv("QUPO_SIMULATED_PEN", m_pen.toLocal8Bit());
    });
    m_form = m_window.form();
    click(QStringLiteral("SmartPagingBtn"));
    QVERIFY(find(QStringLiteral("ISBNLayout"))->isVisible());
    // Pins the starting state: four entries before a barcode is looked up.
    QCOMPARE(m_form->state().Paging.PagesDB.size(), 4);
}

void TestGuiPaging::cleanup()
{
    m_window.cleanup();
}

// Sends real key events, so whatever filtering the field does applies to the digits, then presses
// the find button. It leaves the confirmation panel open over a disabled barcode page, and the
// caller has to answer Yes or No.
void TestGuiPaging::findBarcode(const QString &isbn)
{
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("ISBNEdit")), isbn);
    click(QStringLiteral("ISBNFindBtn"));
    QVERIFY(find(QStringLiteral("ISBNCfmDlgLayout"))->isVisible());
    QVERIFY(!find(QStringLiteral("ISBNLayout"))->isEnabled());
}

QString TestGuiPaging::cell(int row, int column) const
{
    // Asks the model and not the painted view. A label cell thus gives its full path here,
    // although the delegate's look for that column shows the bare file name.
    const QAbstractItemModel *grid = find<QTableView>(QStringLiteral("PagingGrid"))->model();
    return grid->index(row, column).data().toString();
}

// Expects the book choice to be open already, as it is after SomeBookBtn, and leaves it accepted
// with the middle book dropped.
void TestGuiPaging::keepFirstAndThirdBook()
{
    auto *books = find<QTableWidget>(QStringLiteral("SelBookGrid"));
    QVERIFY(books->isVisible());
    QCOMPARE(books->rowCount(), 3);
    // Reads the check states afresh on each call, so the same lambda can be compared before and
    // after each click.
    const auto ticked = [books] {
        QList<bool> ticks;
        for (int row = 0; row < books->rowCount(); ++row)
            ticks << (books->item(row, 0)->checkState() == Qt::Checked);
        return ticks;
    };
    QCOMPARE(ticked(), QList<bool>({true, true, true}));
    QHeaderView *header = books->horizontalHeader();
    // Mouse events for a header go to its viewport. The point lies 10 pixels inside section 0,
    // measured with the viewport position so that it stays right if the header is scrolled.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    QCOMPARE(ticked(), QList<bool>({false, false, false}));
    // Queued before the click because the click itself brings up the message.
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("SelBookDlgBtn")); // "未選擇項目?" and the dialog stays
    // The retrying check runs the event loop while it waits, so it also passes when the message
    // closes a moment after the click.
    QTRY_VERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(books->isVisible());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    QCOMPARE(ticked(), QList<bool>({true, true, true}));
    // Rows count from 0, so this clears the second of the three books.
    books->item(1, 0)->setCheckState(Qt::Unchecked);
    MessageDialog::setNextAnswer(Answer::Centre); // the prepare-stickers notice
    click(QStringLiteral("SelBookDlgBtn"));
    QTRY_VERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
}

// Follows a book that belongs to a set: confirm the barcode, choose some of the books, pair them
// with numbers and stickers, then undo the pairing and go back.
void TestGuiPaging::setMemberToPairedPage()
{
    findBarcode(QStringLiteral("x9789860000202")); // the letter is not accepted
    QCOMPARE(find<QLineEdit>(QStringLiteral("ISBNEdit"))->text(), QStringLiteral("9789860000202"));
    QCOMPARE(find<QLabel>(QStringLiteral("ISBNNameLabel"))->text(),
             QStringLiteral("第二冊 (英文套書)"));
    QVERIFY(find(QStringLiteral("ISBNComboBox"))->isHidden());
    click(QStringLiteral("ISBNCfmYesBtn"));

    // A member of a set: the whole set is loaded and the make mode asked.
    QVERIFY(find(QStringLiteral("PagingTypeDlgLayout"))->isVisible());
    QVERIFY(find<QPushButton>(QStringLiteral("ThisBookBtn"))->isEnabled());
    // One barcode was typed, yet all three books of its set are in the catalogue.
    QCOMPARE(m_form->state().Catalogue.size(), 3);
    click(QStringLiteral("SomeBookBtn"));

    keepFirstAndThirdBook();
    // A failed check inside a helper returns from the helper only. Without this test the function
    // would carry on with a grid that was never filled.
    if (QTest::currentTestFailed())
        return;

    // The paging page with the two books kept and the disc column of type C.
    QVERIFY(find(QStringLiteral("PagingLayout"))->isVisible());
    QVERIFY(!find(QStringLiteral("ISBNLayout"))->isVisible());
    auto *grid = find<QTableView>(QStringLiteral("PagingGrid"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(cell(0, 0), QStringLiteral("第一冊"));
    QCOMPARE(cell(1, 0), QStringLiteral("第三冊"));
    // The second row is the set's third book, and its disc value stays 3; it is not renumbered by
    // grid row.
    QCOMPARE(cell(1, 3), QStringLiteral("3"));
    QVERIFY(!grid->isColumnHidden(3));
    QVERIFY(grid->isColumnHidden(4) && grid->isColumnHidden(5));
    // The title column takes what the four amounts leave of 982, which is 698 pixels.
    QCOMPARE(grid->columnWidth(0), 982 - 72 - 135 - 5 - 72);
    QVERIFY(!find(QStringLiteral("PagingMakeBtn"))->isEnabled());

    // Pair without a start number, then with an out-of-range one corrected.
    MessageDialog::setNextAnswer(Answer::Centre);
    auto *start = find<QLineEdit>(QStringLiteral("PagingStartEdit"));
    // Only the sticker start is filled in. Pairing has to be refused for want of a start number,
    // and column 1 stays empty.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("PagingStk1Edit")), QStringLiteral("120"));
    click(QStringLiteral("PagingPairBtn"));
    QTRY_VERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(cell(0, 1).isEmpty());
    MessageDialog::setNextAnswer(Answer::Centre);
    // The prefixes 3, 30 and 300 lie below the limit, so it is the last digit that goes over it,
    // and the text comes back as 3000.
    QTest::keyClicks(start, QStringLiteral("3001"));
    QTRY_COMPARE(start->text(), QStringLiteral("3000"));
    // Without clearing, 98 would be appended to the corrected 3000.
    start->clear();
    QTest::keyClicks(start, QStringLiteral("98"));
    click(QStringLiteral("PagingPairBtn"));

    // The start number goes to the first row and each row after it takes the next one, so two
    // books get 98 and 99.
    QCOMPARE(cell(0, 1), QStringLiteral("98"));
    QCOMPARE(cell(1, 1), QStringLiteral("99"));
    // Sticker ranges follow each other without a gap. The first book takes the 16 stickers 120 to
    // 135, the second begins at 136, and as it needs just one, its range is written without a
    // tilde.
    QCOMPARE(cell(0, 2), QStringLiteral("120~135"));
    QCOMPARE(cell(1, 2), QStringLiteral("136"));
    QVERIFY(find(QStringLiteral("PagingMakeBtn"))->isEnabled());
    // Pairing prepares the labels; each reaches the pen only with its audio.
    QVERIFY(!QFileInfo::exists(m_pen + QStringLiteral("MARK/SB0098.lab")));
    QVERIFY(!QFileInfo::exists(m_pen + QStringLiteral("MARK/SB0099.lab")));

    // Typing a sticker start undoes the pairing.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("PagingStk4Edit")), QStringLiteral("5"));
    // The edit in the fourth sticker field empties the first one as well as both result columns,
    // and the make button goes back to disabled. A changed start can therefore not be used with
    // old ranges.
    QVERIFY(find<QLineEdit>(QStringLiteral("PagingStk1Edit"))->text().isEmpty());
    QVERIFY(cell(0, 1).isEmpty() && cell(0, 2).isEmpty());
    QVERIFY(!find(QStringLiteral("PagingMakeBtn"))->isEnabled());

    click(QStringLiteral("PagingBackBtn"));
    QCOMPARE(ShownPage(m_form), PageIndex::Home);
}

// Follows a book that is not offered a choice of set members: its label and audio files are picked
// in the grid, and pairing reads the label file to work out the range.
void TestGuiPaging::loneFileBookPicksItsOwnFiles()
{
    findBarcode(QStringLiteral("9789860000400"));
    click(QStringLiteral("ISBNCfmNoBtn"));
    QVERIFY(find(QStringLiteral("ISBNCfmDlgLayout"))->isHidden());
    QVERIFY(find(QStringLiteral("ISBNLayout"))->isEnabled());
    // Nothing is typed again: after No the barcode is still in the field, so a second find opens
    // the same confirmation.
    click(QStringLiteral("ISBNFindBtn"));
    click(QStringLiteral("ISBNCfmYesBtn"));

    // Type E: label and audio columns, no disc column; no label in the database.
    auto *grid = find<QTableView>(QStringLiteral("PagingGrid"));
    QVERIFY(find(QStringLiteral("PagingLayout"))->isVisible());
    QVERIFY(grid->isColumnHidden(3));
    QVERIFY(!grid->isColumnHidden(4) && !grid->isColumnHidden(5));
    const QString lab = m_window.path(QStringLiteral("mine/Book1.Lab"));
    const QString mp3 = m_window.path(QStringLiteral("mine/Book1.mp3"));
    // Both files must exist before the cell is clicked, since the click looks for the audio too.
    // The label file made with 3 gives the three stickers 50 to 52 below.
    QVERIFY(TestPens::WriteFile(lab, TestPens::LabelFile(0, 3)) &&
            TestPens::WriteFile(mp3, "audio"));
    // Only the label is queued. The audio cell is filled from the file of the same base name
    // beside it, Book1.mp3 for Book1.Lab.
    FileDialogs::setNextFileNames({lab});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 4)).center());
    QCOMPARE(cell(0, 4), lab);
    QCOMPARE(cell(0, 5), mp3);

    QTest::keyClicks(find<QLineEdit>(QStringLiteral("PagingStartEdit")), QStringLiteral("7"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("PagingStk1Edit")), QStringLiteral("50"));
    click(QStringLiteral("PagingPairBtn"));
    QCOMPARE(cell(0, 2), QStringLiteral("50~52"));
    QVERIFY(find(QStringLiteral("PagingMakeBtn"))->isEnabled());
    // Number 7 is padded to four digits, as in the MARK file names.
    QCOMPARE(m_form->state().Catalogue.ISBN_List_CD, QStringList{"SB0007"});

    // The same file deleted since: missing, and make stays disabled.
    QVERIFY(QFile::remove(lab));
    MessageDialog::setNextAnswer(Answer::Centre);
    // The fields are unchanged and the button is enabled from the first pairing, so this pairing
    // has to look at the disk again and take the button back.
    click(QStringLiteral("PagingPairBtn"));
    QTRY_VERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(!find(QStringLiteral("PagingMakeBtn"))->isEnabled());
}

void TestGuiPaging::cellLook_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Tells a printed-code book from a sticker book; in these rows it makes a difference to column
    // 2.
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("grey");
    QTest::newRow("title") << 0 << "書" << false << "書" << false;
    QTest::newRow("range of a sticker book") << 2 << "1~3" << false << "1~3" << false;
    // Same column and text as the row above. Only the printed flag differs, and it replaces the
    // range with a grey note.
    QTest::newRow("range of a printed-code book")
        << 2 << "1~3" << true << "不需使用語音貼紙" << true;
    QTest::newRow("label file name only") << 4 << "/a/b/Book.Lab" << false << "Book.Lab" << false;
    // An empty file cell shows a grey prompt, which is never stored in the model.
    QTest::newRow("empty audio cell") << 5 << "" << false << "點選搜尋檔案" << true;
}

// Calls the delegate's static function directly, so the look is checked without painting a grid.
void TestGuiPaging::cellLook()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, printed);
    QFETCH(QString, shown);
    QFETCH(bool, grey);
    const PagingCellLook look = PagingGridDelegate::CellLook(column, text, printed, false);
    QCOMPARE(look.text, shown);
    // Colours compare as alpha, red, green, blue: opaque mid-grey for hints and opaque black for
    // real values.
    QCOMPARE(look.foreground.rgba(), grey ? 0xFF808080u : 0xFF000000u);
    // With the last argument true the background is light blue whatever the column, text or
    // printed flag of the row.
    QCOMPARE(PagingGridDelegate::CellLook(column, text, printed, true).background.rgba(),
             0xFFADD8E6u);
}

QTEST_MAIN(TestGuiPaging)
#include "TestGuiPaging.moc"
