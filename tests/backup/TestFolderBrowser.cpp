/*
 * Drives a four-column folder browser over a small file tree on disk and compares what each column
 * shows, which row is selected and which items are checked. Clicking or moving to a folder lists
 * it in the next column; changing a check mark passes it down to the columns showing that folder's
 * contents and up to the folders that contain it. Columns count from 1 and rows from 0, while the
 * result of selection() is indexed from 0. Later steps in a test rest on the clicks before them.
 */
#include "backup/FolderBrowser.h"
#include "support/TestPens.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Backup;

// The four-column browser: listing into columns, item clicks, and check marks
// that follow between a folder and the contents shown for it.
class TestFolderBrowser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this slot before each test function, so each one starts with a new tree and a
    // new browser.
    void init();
    void clicksOpenFoldersIntoTheNextColumn();
    void uncheckingTheLastItemUnchecksTheFoldersAbove();
    void checkingASelectedFolderChecksWhatItShows();
    void checkingAnUnselectedItemSelectsItFirst();
    void keyboardMoveListsLikeAClick();
    void switchesListColumnOneAgain();
    void restorePageListsBelowTheBackupFolder();

private:
    QStringList texts(int column) const;
    QList<bool> checks(int column) const;
    // Gives -1 with a warning if the name is not shown, and click and check pass that on as the
    // row.
    int row(int column, const QString &text) const;
    void click(int column, const QString &text) { m_browser->itemClick(column, row(column, text)); }
    void check(int column, const QString &text, bool on)
    {
        m_browser->setChecked(column, row(column, text), on);
    }

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_pen;
    // Both flags are handed to the browsers and are not reset by init. The tests expect them to be
    // false again once a check mark has spread. They are declared before m_browser, so they
    // outlive it.
    bool m_upperwardLock = false;
    bool m_lowerwardLock = false;
    std::unique_ptr<FolderBrowser> m_browser;
};

void TestFolderBrowser::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_pen = TestPens::MakePen(m_tmp->filePath("pen"));
    // The names are appended to m_pen without a slash, so MakePen has to return a path that ends
    // in one. notes.txt and 00001.memo are no recordings and serve to test the filter.
    for (const char *file :
         {"MEMO/00001.memo", "REC/r.wav", "REC/A/x1.wav", "REC/A/x2.WAV", "REC/A/SUB/y.wav",
          "REC/A/SUB/DEEP/z.wav", "REC/A/SUB/DEEP/E/q.wav", "REC/B/z.wav", "root.wav", "notes.txt"})
        QVERIFY(TestPens::WriteFile(m_pen + file, "x"));
    m_browser =
        std::make_unique<FolderBrowser>(Direction::Backup, m_upperwardLock, m_lowerwardLock);
    m_browser->setRoot(m_pen);
    m_browser->open();
}

QStringList TestFolderBrowser::texts(int column) const
{
    QStringList names;
    for (const BrowserItem &item : m_browser->column(column)->items())
        names << item.text;
    return names;
}

QList<bool> TestFolderBrowser::checks(int column) const
{
    QList<bool> marks;
    for (const BrowserItem &item : m_browser->column(column)->items())
        marks << item.checked;
    return marks;
}

int TestFolderBrowser::row(int column, const QString &text) const
{
    const int index = int(texts(column).indexOf(text));
    if (index < 0)
        qWarning("no item %s in column %d", qPrintable(text), column);
    return index;
}

void TestFolderBrowser::clicksOpenFoldersIntoTheNextColumn()
{
    // A new browser starts with recordings only and select all switched on: notes.txt is missing
    // and the items are checked. BOOK is not among the files written by init, so it comes from
    // MakePen.
    QCOMPARE(texts(1), QStringList({"root.wav", "BOOK", "MEMO", "REC"}));
    QCOMPARE(checks(1), QList<bool>({true, true, true, true}));
    click(1, "REC");
    QCOMPARE(texts(2), QStringList({"r.wav", "A", "B"}));
    click(2, "A");
    QCOMPARE(texts(3), QStringList({"x1.wav", "x2.WAV", "SUB"}));
    click(3, "SUB");
    click(4, "DEEP");
    QCOMPARE(texts(4), QStringList({"y.wav", "DEEP"}));
    // No fifth column: a folder in column 4 opens nothing and keeps the others.
    QCOMPARE(texts(3), QStringList({"x1.wav", "x2.WAV", "SUB"}));
    // Row 1 is DEEP: the click still selects it in the last column.
    QCOMPARE(m_browser->column(4)->selected(), 1);

    // A file empties the columns to its right.
    click(2, "r.wav");
    QCOMPARE(texts(2), QStringList({"r.wav", "A", "B"}));
    QVERIFY(texts(3).isEmpty());
    QVERIFY(texts(4).isEmpty());
    // A folder opens with its own check mark.
    check(2, "B", false);
    // B was unchecked while it was not selected, so its mark had no column to spread to; opening
    // it now hands the mark to z.wav.
    click(2, "B");
    QCOMPARE(texts(3), QStringList{"z.wav"});
    QCOMPARE(checks(3), QList<bool>{false});

    const BrowserSelection selection = m_browser->selection();
    // selection[0] is column 1, where row 3 is REC; selection[1] is column 2, where row 2 is B.
    // Nothing was clicked in column 3 after it was filled, hence -1 there.
    QCOMPARE(selection[0].selected, 3);
    QCOMPARE(selection[1].selected, 2);
    QCOMPARE(selection[1].items.at(2), (BrowserItem{"B", FolderItem, false}));
    QCOMPARE(selection[2].selected, -1);
    QVERIFY(selection[3].items.isEmpty());
}

void TestFolderBrowser::uncheckingTheLastItemUnchecksTheFoldersAbove()
{
    click(1, "REC");
    click(2, "A");
    check(3, "x1.wav", false);
    check(3, "x2.WAV", false);
    // SUB is still checked, so A keeps its mark although both recordings are off.
    QCOMPARE(checks(2), QList<bool>({true, true, true}));
    check(3, "SUB", false);
    QCOMPARE(checks(3), QList<bool>({false, false, false}));
    // A loses its last checked entry; REC still holds r.wav and B.
    QCOMPARE(checks(2), QList<bool>({true, false, true}));
    QCOMPARE(checks(1), QList<bool>({true, true, true, true}));
    check(2, "r.wav", false);
    check(2, "B", false);
    // With r.wav, A and B unchecked, REC in row 3 loses its mark; its siblings keep theirs.
    QCOMPARE(checks(1), QList<bool>({true, true, true, false}));
    // Checking one entry again checks the folders above it.
    check(3, "x2.WAV", true);
    // The mark climbs from x2.WAV to A and then to REC, without coming back down to r.wav or B.
    QCOMPARE(checks(2), QList<bool>({false, true, false}));
    QCOMPARE(checks(1), QList<bool>({true, true, true, true}));
    // Only the checked entry: the rest of column 3 stays as it was.
    QCOMPARE(checks(3), QList<bool>({false, true, false}));
    QVERIFY(!m_upperwardLock);
    QVERIFY(!m_lowerwardLock);
}

void TestFolderBrowser::checkingASelectedFolderChecksWhatItShows()
{
    click(1, "REC");
    click(2, "A");
    click(3, "SUB");
    // REC, A and SUB are selected, so columns 2 to 4 show one chain below REC and the new mark has
    // to reach each of them.
    check(1, "REC", false);
    QCOMPARE(checks(2), QList<bool>({false, false, false}));
    QCOMPARE(checks(3), QList<bool>({false, false, false}));
    QCOMPARE(checks(4), QList<bool>({false, false}));
    check(1, "REC", true);
    QCOMPARE(checks(2), QList<bool>({true, true, true}));
    QCOMPARE(checks(3), QList<bool>({true, true, true}));
    QCOMPARE(checks(4), QList<bool>({true, true}));
    // Unselected folders keep only their own mark; the selection stays.
    QCOMPARE(texts(4), QStringList({"y.wav", "DEEP"}));
    QCOMPARE(m_browser->column(3)->selected(), 2);
    QVERIFY(!m_upperwardLock);
    QVERIFY(!m_lowerwardLock);
}

void TestFolderBrowser::checkingAnUnselectedItemSelectsItFirst()
{
    click(1, "REC");
    // A view selects the pressed item before its check box changes.
    m_browser->setCurrent(2, row(2, "A"));
    check(2, "A", false);
    QCOMPARE(texts(3), QStringList({"x1.wav", "x2.WAV", "SUB"}));
    QCOMPARE(checks(3), QList<bool>({false, false, false}));
    // r.wav and B are still checked, so REC stays checked.
    QCOMPARE(checks(1), QList<bool>({true, true, true, true}));
    // Through the model, as a view's check box does.
    BrowserColumn *column3 = m_browser->column(3);
    // Row 0 is x1.wav. A change made through setData must climb just as one made through
    // setChecked does, so A is checked again.
    QVERIFY(column3->setData(column3->index(0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(column3->data(column3->index(0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(checks(2), QList<bool>({true, true, true}));
    QCOMPARE(column3->data(column3->index(2), BrowserColumn::KindRole).toInt(), int(FolderItem));
}

void TestFolderBrowser::keyboardMoveListsLikeAClick()
{
    click(1, "REC");
    click(2, "A");
    // The arrow key moves column 2 from A to B: column 3 shows B, as after a click.
    m_browser->setCurrent(2, row(2, "B"));
    QCOMPARE(texts(3), QStringList{"z.wav"});
    QCOMPARE(m_browser->column(2)->selected(), row(2, "B"));
    // Ticking off a box in the unselected row A leaves column 3 on B.
    check(2, "A", false);
    QCOMPARE(texts(3), QStringList{"z.wav"});
    // z.wav keeps its mark: the change to A must not reach a column that shows another folder.
    QCOMPARE(checks(3), QList<bool>{true});
    QCOMPARE(m_browser->column(2)->selected(), row(2, "B"));
    // The copy sees the columns as shown.
    const BrowserSelection selection = m_browser->selection();
    QCOMPARE(selection[1].selected, row(2, "B"));
    QCOMPARE(selection[2].items.size(), 1);
    QCOMPARE(selection[2].items.at(0).text, QStringLiteral("z.wav"));
}

void TestFolderBrowser::switchesListColumnOneAgain()
{
    click(1, "REC");
    click(2, "A");
    // Changing the switch lists column 1 afresh with the new mark, which drops the selection and
    // empties the columns to the right.
    m_browser->setSelectAll(false);
    QCOMPARE(texts(1), QStringList({"root.wav", "BOOK", "MEMO", "REC"}));
    QCOMPARE(checks(1), QList<bool>({false, false, false, false}));
    for (int column = 2; column <= 4; ++column)
        QVERIFY(texts(column).isEmpty());
    QCOMPARE(m_browser->column(1)->selected(), -1);

    // The filter switch lists again too, but select all stays off, so notes.txt appears unchecked.
    m_browser->setRecordingsOnly(false);
    QCOMPARE(texts(1), QStringList({"notes.txt", "root.wav", "BOOK", "MEMO", "REC"}));
    QCOMPARE(checks(1), QList<bool>({false, false, false, false, false}));
    m_browser->setSelectAll(true);
    QCOMPARE(checks(1), QList<bool>({true, true, true, true, true}));
    click(1, "MEMO");
    QCOMPARE(texts(2), QStringList{"00001.memo"});
}

void TestFolderBrowser::restorePageListsBelowTheBackupFolder()
{
    const QString backup = m_tmp->filePath("QUPOBackup");
    for (const char *file : {"QupoTransLog.csv", "QupoPageLog.csv", "REC/A/a.wav", "REC/A/a.mp3",
                             "MEMO/00001.memo", "MARK/SB0001.lab"})
        QVERIFY(TestPens::WriteFile(backup + "/" + file, "x"));
    FolderBrowser restore(Direction::Restore, m_upperwardLock, m_lowerwardLock);
    restore.setRoot(backup);
    // The recordings filter starts switched on; without this call the mp3 and lab files expected
    // below would be left out.
    restore.setRecordingsOnly(false);
    QCOMPARE(restore.column(1)->rowCount(), 3); // MARK, MEMO, REC; never the history files
    // Rows 2, 1 and 0 of column 1 are REC, MEMO and MARK. Row 0 of column 2 is then A, which holds
    // a.mp3 and a.wav.
    restore.itemClick(1, 2);
    restore.itemClick(2, 0);
    QCOMPARE(restore.column(3)->rowCount(), 2);
    // MEMO is listed as a folder, but a restore does not list memo files, so its column stays
    // empty.
    restore.itemClick(1, 1);
    QCOMPARE(restore.column(2)->rowCount(), 0);
    restore.itemClick(1, 0);
    QCOMPARE(restore.column(2)->data(restore.column(2)->index(0), Qt::DisplayRole).toString(),
             QStringLiteral("SB0001.lab"));
}

QTEST_GUILESS_MAIN(TestFolderBrowser)
#include "TestFolderBrowser.moc"
