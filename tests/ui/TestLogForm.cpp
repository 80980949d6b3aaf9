/*
 * Runs the history window on log files that init writes into a fresh temporary directory for each
 * test. The form is given its directory and its kind of history before it is shown, because
 * showing is what loads the table and hiding empties it. Tests that change a file, the path or the
 * mode therefore hide the form and show it again. Results are read back through cell and
 * searchFor, with row 0 as the newest entry.
 */
#include "history/HistoryLog.h"
#include "history/LogTable.h"
#include "support/TestPens.h"
#include "ui/LogForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The history window as the user sees it: rows newest first, the columns of
// each history, and the search.
class TestLogForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void threeTransfersNewestFirst();
    void columnsOfEachHistory();
    void search_data();
    void search();
    void reloadsOnEveryShowing();
    void otherLogStartsWithoutTheSearch();
    void veryLargeFileIsShownInParts();

private:
    QString cell(int row, int column) const
    {
        return m_grid->model()->index(row, column).data().toString();
    }
    // Runs a search; returns the not-found text, empty when no message appeared.
    QString searchFor(const QString &text);

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<TLogForm> m_form;
    // Owned by the form, so it is valid only from init until cleanup resets the form.
    QTableView *m_grid = nullptr;
};

void TestLogForm::init()
{
    // Replacing the pointer deletes the previous test's directory; cleanup has already destroyed
    // the form that read from it.
    m_tmp = std::make_unique<QTemporaryDir>();
    // The lines run from oldest to newest and each has its purpose: capitals in "ABC" for the case
    // rule, a comma inside a title, and a last line with empty fields.
    QVERIFY(TestPens::WriteFile(m_tmp->filePath("QupoTransLog.csv"),
                                "2026/01/01 10:00:00,alpha ABC,單色貼紙,A,1,\n"
                                "2026/01/01 10:00:01,Hello, World,單色貼紙,B,2,\n"
                                "2026/01/01 10:00:02,Third abc,四色貼紙,,,\n"));
    QVERIFY(TestPens::WriteFile(m_tmp->filePath("QupoPageLog.csv"),
                                "2026/01/02 09:00:00,書,四色貼紙,12,SB0012,5~9\n"));
    m_form = std::make_unique<TLogForm>();
    m_grid = m_form->findChild<QTableView *>("LogGrid");
    QVERIFY(m_grid);
    m_form->SetPath(m_tmp->path());
    m_form->SetMode(HistoryLog::Transfer);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestLogForm::cleanup()
{
    m_form.reset();
}

void TestLogForm::threeTransfersNewestFirst()
{
    QCOMPARE(m_form->size(), QSize(829, 590));
    QCOMPARE(m_grid->model()->rowCount(), 3);
    QCOMPARE(cell(0, 1), QStringLiteral("Third abc"));
    QCOMPARE(cell(0, 3), QString()); // the empty fields stay empty
    QCOMPARE(cell(2, 1), QStringLiteral("alpha ABC"));
    // The comma in the title moves the rest one column right.
    QCOMPARE(cell(1, 1), QStringLiteral("Hello"));
    QCOMPARE(cell(1, 2), QStringLiteral("World"));
    // The line splits into date, Hello, World, sticker, B and 2, so the 2 that would be in column
    // 4 lands in column 5. The space after the title's comma is not kept.
    QCOMPARE(cell(1, 5), QStringLiteral("2"));
    QVERIFY(m_grid->editTriggers() == QAbstractItemView::NoEditTriggers);
    QCOMPARE(m_grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestLogForm::columnsOfEachHistory()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // The name column takes the row's width that the others leave: no horizontal
    // scroll bar.
    const auto nameWidth = [&] {
        // Hidden columns take no room in the view and are left out of the sum.
        int others = 0;
        for (int column : {0, 2, 3, 4, 5}) {
            if (!m_grid->isColumnHidden(column))
                others += m_grid->columnWidth(column);
        }
        return m_grid->viewport()->width() - others;
    };
    QVERIFY(m_grid->isColumnHidden(LogTable::RangeColumn));
    // The date keeps its seconds.
    QVERIFY(m_grid->columnWidth(0) >= 153);
    QVERIFY(m_grid->columnWidth(0) > m_grid->fontMetrics().horizontalAdvance(cell(0, 0)));
    QCOMPARE(m_grid->columnWidth(1), nameWidth());
    QVERIFY(!m_grid->horizontalScrollBar()->isVisible());
    QCOMPARE(m_grid->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("音軌 / 檔名"));
    const int transferName = m_grid->columnWidth(1);

    m_form->resize(1000, 600);
    // The new width reaches the columns through events, so the comparison is retried.
    QTRY_COMPARE(m_grid->columnWidth(1), nameWidth());
    QVERIFY(m_grid->columnWidth(1) > transferName);
    // Back to the first size, so that the name widths of the two histories can be compared below.
    m_form->resize(829, 590);

    m_form->hide();
    m_form->SetMode(HistoryLog::Paging);
    m_form->show();
    QVERIFY(!m_grid->isColumnHidden(LogTable::RangeColumn));
    QVERIFY(m_grid->columnWidth(LogTable::RangeColumn) >= 119);
    QTRY_COMPARE(m_grid->columnWidth(1), nameWidth());
    // At the same window size the range column takes its room from the name column alone: if it is
    // 119 wide, the name column is 119 narrower.
    QCOMPARE(transferName - m_grid->columnWidth(1), m_grid->columnWidth(LogTable::RangeColumn));
    QCOMPARE(header->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("智慧分頁"));
    QCOMPARE(m_grid->model()->rowCount(), 1);
    QCOMPARE(cell(0, 5), QStringLiteral("5~9"));
}

QString TestLogForm::searchFor(const QString &text)
{
    auto *edit = m_form->findChild<QLineEdit *>("SearchEdit");
    edit->setText(text);
    QTest::mouseClick(m_form->findChild<QToolButton *>("SearchBtn"), Qt::LeftButton);
    // The click returns while the box is still open, so it can be looked up as a child of the form
    // and read before it is closed.
    auto *box = m_form->findChild<QMessageBox *>("NotFoundMessage");
    if (!box)
        return {};
    const QString message = box->text();
    box->close();
    // Waits until the closed box is really gone; a later search in the same test would otherwise
    // find the old one and return its text.
    if (!QTest::qWaitFor([this] { return !m_form->findChild<QMessageBox *>("NotFoundMessage"); }))
        qWarning("the message box stayed open");
    return message;
}

void TestLogForm::search_data()
{
    QTest::addColumn<int>("selectedRow"); // -1 none
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("foundRow"); // the selected row afterwards
    QTest::addColumn<QString>("message");
    QTest::newRow("word of the oldest line") << -1 << "alpha" << 2 << QString();
    QTest::newRow("from the selected row itself") << 0 << "abc" << 0 << QString();
    // The search starts at the selected row and goes down. Row 1 has no "abc" and row 2 has only
    // "ABC"; the match in row 0 is newer and is not considered, so the selection stays at 1.
    QTest::newRow("towards older lines") << 1 << "abc" << 1 << "找不到關於 \"abc\" 的任何紀錄";
    // Starting from the top, "Third abc" in row 0 is passed over because its case differs, and row
    // 2 matches.
    QTest::newRow("case counts") << -1 << "ABC" << 2 << QString();
    QTest::newRow("nowhere") << 2 << "zeta" << 2 << "找不到關於 \"zeta\" 的任何紀錄";
    QTest::newRow("spaces only") << 1 << "   " << 1 << QString();
    // The text runs across the date and title cells, so it can match only the joined line, not one
    // cell at a time.
    QTest::newRow("time and commas count") << -1 << "10:00:01,Hello" << 1 << QString();
}

void TestLogForm::search()
{
    QFETCH(int, selectedRow);
    QFETCH(QString, text);
    QFETCH(int, foundRow);
    QFETCH(QString, message);
    // The current column is kept.
    if (selectedRow >= 0)
        m_grid->setCurrentIndex(m_grid->model()->index(selectedRow, 3));
    QCOMPARE(searchFor(text), message);
    QCOMPARE(m_grid->currentIndex().row(), foundRow);
    QCOMPARE(m_grid->currentIndex().column(), selectedRow >= 0 ? 3 : 0);
    // With no row selected, value(0) gives an invalid index whose row is -1, so the comparison
    // fails without reading past the list.
    QCOMPARE(m_grid->selectionModel()->selectedRows().value(0).row(), foundRow);
}

void TestLogForm::otherLogStartsWithoutTheSearch()
{
    QCOMPARE(searchFor(QStringLiteral("alpha")), QString());
    // Makes sure there is a selection to lose before the other history is opened.
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
    QTest::mouseClick(m_form->findChild<QPushButton *>("CloseBtn"), Qt::LeftButton);
    m_form->SetMode(HistoryLog::Paging);
    m_form->show();
    QCOMPARE(m_form->findChild<QLineEdit *>("SearchEdit")->text(), QString());
    QVERIFY(!m_grid->selectionModel()->hasSelection());
    QVERIFY(!m_grid->currentIndex().isValid());
}

void TestLogForm::reloadsOnEveryShowing()
{
    QTest::mouseClick(m_form->findChild<QPushButton *>("CloseBtn"), Qt::LeftButton);
    QVERIFY(m_form->isHidden());
    QCOMPARE(m_form->model()->rowCount(), 0); // emptied when hidden
    QFile log(m_tmp->filePath("QupoTransLog.csv"));
    QVERIFY(log.open(QIODevice::Append));
    log.write("2026/01/01 10:00:03,Fourth,單色貼紙,C,3,\n");
    // Closing writes out the buffered line before the form reads the file.
    log.close();
    m_form->show();
    QCOMPARE(m_grid->model()->rowCount(), 4);
    QCOMPARE(cell(0, 1), QStringLiteral("Fourth"));
    // A missing file gives an empty table.
    m_form->hide();
    m_form->SetPath(m_tmp->filePath("nowhere"));
    m_form->show();
    QCOMPARE(m_grid->model()->rowCount(), 0);
    // Searching an empty table brings up no not-found message.
    QCOMPARE(searchFor("x"), QString());
}

void TestLogForm::veryLargeFileIsShownInParts()
{
    // Over the viewer's bound, in lines of a megabyte: the oldest entry is left out
    // of the table at first, but the search finds it and brings its part into view.
    QFile log(m_tmp->filePath("QupoTransLog.csv"));
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    log.write("2026/01/01 10:00:00,oldest entry,單色貼紙,A,1,\n");
    const QByteArray filler =
        "2026/01/01 11:00:00," + QByteArray(1 << 20, 'x') + ",單色貼紙,A,2,\n";
    // The loop ends once the filler lines alone are larger than MaxFileBytes, which pushes the
    // entry written before them outside a part of that size at the file's end.
    for (qint64 written = 0; written <= LogTable::MaxFileBytes; written += filler.size())
        log.write(filler);
    log.write("2026/01/02 10:00:00,newest,單色貼紙,A,3,\n");
    log.close();
    // The form was showing the short log from init; hiding and showing it loads the new file.
    m_form->hide();
    m_form->show();
    auto *notice = m_form->findChild<QLabel *>("PartNoticeLabel");
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("較舊的紀錄未列出")),
             qPrintable(notice->text()));
    QCOMPARE(cell(0, 1), QStringLiteral("newest"));
    // The cell ends up one character longer than MaxCellChars, in place of the 1,048,576 in the
    // file.
    QCOMPARE(cell(1, 1).size(), LogTable::MaxCellChars + 1); // a megabyte, cut
    QCOMPARE(searchFor("oldest entry"), QString());
    // The row is taken from the selection, as the entry's place depends on which part is now
    // loaded. The notice then changes from older entries left out to newer ones.
    QCOMPARE(cell(m_grid->currentIndex().row(), 1), QStringLiteral("oldest entry"));
    QVERIFY(notice->text().contains(QStringLiteral("較新的紀錄未列出")));
}

QTEST_MAIN(TestLogForm)
#include "TestLogForm.moc"
