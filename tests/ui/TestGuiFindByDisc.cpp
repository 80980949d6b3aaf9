/*
 * Runs the real main window against a local update server that supplies a four-row catalogue, with
 * disc images standing in for a CD drive. The server and both images are made once, while the
 * window, its settings and a simulated pen are set up before every test and data row, ending on
 * the ISBN page. The central test takes the same book by typed barcode and then by disc, records
 * each outcome in a Reached, and compares the two records field by field. The other tests cover
 * the button's enabled state and a disc that matches nothing.
 */
#include "online/UpdateServer.h"
#include "support/CdImage.h"
#include "support/TestPens.h"
#include "support/WindowFixture.h"
#include "ui/MainForm.h"
#include "ui/MessageDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A two-book set whose first member has the layout of the disc, a lone book 2 s
// off it, and a near miss 3 s off.
const QStringList Catalogue{
    QStringLiteral("0201,第一冊,英文套書,@9789860000201,@9789860000900,C,N,1,1~3,3,4,9,15"),
    QStringLiteral("0202,第二冊,英文套書,@9789860000202,@9789860000900,C,N,2,1~2,2,7,9,9"),
    QStringLiteral("0301,聽力本,,@9789860000301,,A,N,,1~3,3,5,9,16"),
    QStringLiteral("0401,差一點,,@9789860000401,,A,N,,1~3,3,4,9,18"),
};

} // namespace

// Find by CD on the ISBN page: the button follows the drive, the books of the disc
// are listed, and the one chosen goes on exactly as its typed barcode would.
class TestGuiFindByDisc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void buttonFollowsTheDrive();
    void chosenBookGoesOnAsItsBarcode_data();
    void chosenBookGoesOnAsItsBarcode();
    void discOfNoBook();

private:
    // Where a find and a yes in the title check lead.
    struct Reached
    {
        // The fields down to comboShown are read while the title check is open, the later ones
        // after its yes button. A default Reached, with an empty barcode, means the title check
        // never appeared.
        QString barcode;
        QString nameLabel;
        QStringList comboItems;
        bool comboShown = false;
        bool makeModeAsked = false;
        bool thisBookEnabled = false;
        bool pagingPageShown = false;
        CatalogueSelection selection;
    };
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window.find<T>(name);
    }
    void click(const QString &name) { m_window.click(name); }
    void insertDisc(const QString &image);
    Reached confirmFoundBook() const;

    UpdateServer m_server;
    // Deletes its folder when the test object is destroyed. It is declared before m_window, so the
    // images outlast the window that reads them.
    QTemporaryDir m_discs;
    QString m_disc;
    QString m_otherDisc;
    WindowFixture m_window;
    // Owned by the fixture and fetched again in every init(), so it must not be kept from one test
    // to the next.
    TMainForm *m_form = nullptr;
};

void TestGuiFindByDisc::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_server.configureClient();
    QVERIFY(m_server.serveLabDatabase(QStringLiteral("3"), Catalogue));
    // The three lengths equal the last three columns of row 0201. Row 0301 differs by 1 + 0 + 1 =
    // 2, and row 0401 by 0 + 0 + 3 = 3.
    m_disc = MakeAudioCdImage(m_discs.filePath(QStringLiteral("disc")), {4, 9, 15});
    // A last track of 25 is at least 7 away from every three-track row, so this disc matches none
    // of them.
    m_otherDisc = MakeAudioCdImage(m_discs.filePath(QStringLiteral("other")), {4, 9, 25});
    QVERIFY(!m_disc.isEmpty() && !m_otherDisc.isEmpty());
}

void TestGuiFindByDisc::cleanupTestCase()
{
    m_server.stop();
}

void TestGuiFindByDisc::init()
{
    m_window.init([](WindowFixture &window) {
        window.setSetting(Setting::LabPassword, QString::fromLatin1(TestLabPassword));
        qputenv("QUPO_SIMULATED_PEN",
                TestPens::MakePen(window.path(QStringLiteral("pen"))).toLocal8Bit());
    });
    m_form = m_window.form();
    click(QStringLiteral("SmartPagingBtn"));
    QVERIFY(find(QStringLiteral("ISBNLayout"))->isVisible());
    // Checked at once, without waiting: the lookups by barcode and by disc both need the catalogue
    // loaded by now.
    QCOMPARE(m_form->state().Paging.PagesDB.size(), Catalogue.size());
}

void TestGuiFindByDisc::cleanup()
{
    m_window.cleanup();
}

void TestGuiFindByDisc::insertDisc(const QString &image)
{
    m_window.setSetting(Setting::CdDrive, image);
    // The button reacts to the setting with a delay, so this polls while events run. On a timeout
    // the macro leaves only this helper, and the calling test carries on with its failure
    // recorded.
    QTRY_VERIFY(find(QStringLiteral("ISBNDiscBtn"))->isEnabled());
}

TestGuiFindByDisc::Reached TestGuiFindByDisc::confirmFoundBook() const
{
    Reached reached;
    if (!find(QStringLiteral("ISBNCfmDlgLayout"))->isVisible())
        return reached;
    reached.barcode = find<QLineEdit>(QStringLiteral("ISBNEdit"))->text();
    reached.nameLabel = find<QLabel>(QStringLiteral("ISBNNameLabel"))->text();
    auto *combo = find<QComboBox>(QStringLiteral("ISBNComboBox"));
    for (int i = 0; i < combo->count(); ++i)
        reached.comboItems << combo->itemText(i);
    // Asks whether the combo box is shown relative to the dialog, so the state of the dialog's own
    // ancestors does not matter.
    reached.comboShown = combo->isVisibleTo(find(QStringLiteral("ISBNCfmDlgLayout")));
    m_window.click(QStringLiteral("ISBNCfmYesBtn"));
    reached.makeModeAsked = find(QStringLiteral("PagingTypeDlgLayout"))->isVisible();
    reached.thisBookEnabled = find<QPushButton>(QStringLiteral("ThisBookBtn"))->isEnabled();
    reached.pagingPageShown = find(QStringLiteral("PagingLayout"))->isVisible();
    // Kept by value, so the typed result survives when the test clears the form's selection before
    // the disc run.
    reached.selection = m_form->state().Catalogue;
    return reached;
}

void TestGuiFindByDisc::buttonFollowsTheDrive()
{
    auto *button = find(QStringLiteral("ISBNDiscBtn"));
    QVERIFY(!button->isEnabled());
    insertDisc(m_disc);
    m_window.setSetting(Setting::CdDrive, m_window.path(QStringLiteral("no-drive")));
    QTRY_VERIFY(!button->isEnabled());
}

void TestGuiFindByDisc::chosenBookGoesOnAsItsBarcode_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("isbn");
    QTest::addColumn<bool>("setMember");
    // The row number is the position in the disc's result list, not in the catalogue: 0301 is the
    // third catalogue entry but the second match, hence 1.
    QTest::newRow("member of a set") << 0 << "9789860000201" << true;
    QTest::newRow("lone book 2 s off") << 1 << "9789860000301" << false;
}

void TestGuiFindByDisc::chosenBookGoesOnAsItsBarcode()
{
    QFETCH(int, row);
    QFETCH(QString, isbn);
    QFETCH(bool, setMember);

    QTest::keyClicks(find<QLineEdit>(QStringLiteral("ISBNEdit")), isbn);
    click(QStringLiteral("ISBNFindBtn"));
    const Reached typed = confirmFoundBook();
    QCOMPARE(typed.barcode, isbn);
    QCOMPARE(typed.makeModeAsked, setMember);
    QCOMPARE(typed.pagingPageShown, !setMember);

    m_form->goToPage(PageIndex::Paging);
    QVERIFY(find(QStringLiteral("ISBNLayout"))->isVisible());
    // Emptied so that the selection compared at the end can only come from the disc run, not be
    // left over from the typed one.
    m_form->state().Catalogue = {};
    insertDisc(m_disc);
    click(QStringLiteral("ISBNDiscBtn"));
    QVERIFY(find(QStringLiteral("DiscBookDlgLayout"))->isVisible());
    QVERIFY(!find(QStringLiteral("ISBNLayout"))->isEnabled());
    auto *books = find<QTableWidget>(QStringLiteral("DiscBookGrid"));
    QStringList rows;
    for (int r = 0; r < books->rowCount(); ++r) {
        QStringList cells;
        for (int column = 0; column < books->columnCount(); ++column)
            cells << books->item(r, column)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    // The exact layout first; the near miss is not offered.
    QCOMPARE(rows, (QStringList{"第一冊|英文套書|1", "聽力本||"}));
    // The first match is already current when the list opens, so only the data row with row 1
    // shows that a click moves the choice.
    QCOMPARE(books->currentRow(), 0);
    const QRect cell = books->visualItemRect(books->item(row, 0));
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(books->currentRow(), row);
    click(QStringLiteral("DiscBookYesBtn"));
    QVERIFY(find(QStringLiteral("DiscBookDlgLayout"))->isHidden());
    const Reached chosen = confirmFoundBook();

    QCOMPARE(chosen.barcode, typed.barcode);
    QCOMPARE(chosen.nameLabel, typed.nameLabel);
    QCOMPARE(chosen.comboItems, typed.comboItems);
    QCOMPARE(chosen.comboShown, typed.comboShown);
    QCOMPARE(chosen.makeModeAsked, typed.makeModeAsked);
    QCOMPARE(chosen.thisBookEnabled, typed.thisBookEnabled);
    QCOMPARE(chosen.pagingPageShown, typed.pagingPageShown);
    QCOMPARE(chosen.selection.ISBN_No, typed.selection.ISBN_No);
    QCOMPARE(chosen.selection.ISBN_List_Str, typed.selection.ISBN_List_Str);
    QCOMPARE(chosen.selection.ISBN_List_CD, typed.selection.ISBN_List_CD);
    QCOMPARE(chosen.selection.ISBN_Type, typed.selection.ISBN_Type);
}

void TestGuiFindByDisc::discOfNoBook()
{
    insertDisc(m_otherDisc);
    // Queued before the click, because the message is answered during it; by the next line the
    // dialog has closed and its label still holds the text.
    MessageDialog::setNextAnswer(Answer::Centre);
    click(QStringLiteral("ISBNDiscBtn"));
    QCOMPARE(find<QLabel>(QStringLiteral("DlgNormalLabel"))->text(),
             QStringLiteral("目錄中找不到與這片光碟相符的書"));
    QVERIFY(find(QStringLiteral("DlgLayout"))->isHidden());
    QVERIFY(find(QStringLiteral("DiscBookDlgLayout"))->isHidden());
    QVERIFY(find(QStringLiteral("ISBNLayout"))->isEnabled());
}

QTEST_MAIN(TestGuiFindByDisc)
#include "TestGuiFindByDisc.moc"
