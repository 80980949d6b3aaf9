#include "history/LogTable.h"
#include "support/TestPens.h"

#include <QTemporaryDir>
#include <QTest>

// The viewer's table: line splitting, newest first, the column layout and search.
class TestLogTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitLine_data();
    void splitLine();
    void newestLineFirst();
    void readsLinesBounded();
    void columnLayout();
    void search_data();
    void search();
};

void TestLogTable::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("transfer, kinds 1 to 3")
        << "2026/01/02 03:04:05,小星星,單色貼紙,A,7,"
        << QStringList{"2026/01/02 03:04:05", "小星星", "單色貼紙", "A", "7"};
    QTest::newRow("last four fields empty")
        << "2026/01/02 03:04:05,Song,Kind,,,"
        << QStringList{"2026/01/02 03:04:05", "Song", "Kind", "", ""};
    QTest::newRow("paging") << "t,書,四色貼紙,12,SB0012,5~9"
                            << QStringList{"t", "書", "四色貼紙", "12", "SB0012", "5~9"};
    QTest::newRow("comma in the title pushes the rest right")
        << "t,Hello, World,單色貼紙,A,7,"
        << QStringList{"t", "Hello", "World", "單色貼紙", "A", "7"};
    QTest::newRow("fields trimmed") << "  t , a b ,c  " << QStringList{"t", "a b", "c"};
    QTest::newRow("leading comma") << ",x" << QStringList{"", "x"};
    QTest::newRow("no comma") << "alone" << QStringList{"alone"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("quotes are text") << "\"a,b\"" << QStringList{"\"a", "b\""};
}

void TestLogTable::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(LogTable::SplitLine(line), fields);
}

void TestLogTable::newestLineFirst()
{
    QTemporaryDir tmp;
    QVERIFY(TestPens::WriteFile(tmp.filePath("QupoTransLog.csv"),
                                "2026/01/01 10:00:00,First,單色貼紙,A,1,\n"
                                "2026/01/01 10:00:01,Second, with comma,單色貼紙,B,2,\n"
                                "2026/01/01 10:00:02,Third,四色貼紙,,,\n"));
    QVERIFY(TestPens::WriteFile(tmp.filePath("QupoPageLog.csv"), "t,書,四色貼紙,12,SB0012,5~9\n"));
    LogTableModel model;
    model.setMode(1);
    model.load(tmp.path());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    const auto cell = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    };
    QCOMPARE(cell(0, 1), QStringLiteral("Third"));
    QCOMPARE(cell(0, 2), QStringLiteral("四色貼紙"));
    QCOMPARE(cell(0, 3), QString());
    QCOMPARE(cell(2, 0), QStringLiteral("2026/01/01 10:00:00"));
    QCOMPARE(cell(2, 4), QStringLiteral("1"));
    // The comma moves the rest one column right; the sixth column shows the number.
    QCOMPARE(cell(1, 1), QStringLiteral("Second"));
    QCOMPARE(cell(1, 2), QStringLiteral("with comma"));
    QCOMPARE(cell(1, 5), QStringLiteral("2"));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("音軌 / 檔名"));
    QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("號碼"));

    model.setMode(2);
    model.load(tmp.path());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(cell(0, 5), QStringLiteral("5~9"));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("書名"));
    QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("智慧分頁"));
    QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("SB 號碼"));
    QCOMPARE(model.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("起始號~終止號"));

    // A missing file gives an empty table.
    model.load(tmp.filePath("elsewhere"));
    QCOMPARE(model.rowCount(), 0);
}

void TestLogTable::readsLinesBounded()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("log.csv");
    QVERIFY(TestPens::WriteFile(path, "a,b\r\n\nc"));
    QCOMPARE(LogTable::ReadLines(path), QStringList({"a,b", "", "c"}));
    // Only regular files are read.
    QVERIFY(QDir().mkpath(tmp.filePath("folder.csv")));
    QCOMPARE(LogTable::ReadLines(tmp.filePath("folder.csv")), QStringList());
    // A file beyond the bound shows its newest whole lines.
    QByteArray big(LogTable::MaxFileBytes, 'x');
    big[100] = '\n';
    big += "\nnewest\n";
    QVERIFY(TestPens::WriteFile(path, big));
    const QStringList lines = LogTable::ReadLines(path);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.last(), QStringLiteral("newest"));
    QCOMPARE(lines.first().size(), LogTable::MaxFileBytes - 101);
}

void TestLogTable::columnLayout()
{
    // Transfer: the range column is hidden and its width goes to the name.
    const QList<int> transfer = LogTable::ColumnWidths(1, 829, 100);
    QCOMPARE(transfer, QList<int>({153, 829 - 153 - 100 - 82 - 101 - 5, 100, 82, 101, -1}));
    const QList<int> paging = LogTable::ColumnWidths(2, 829, 100);
    QCOMPARE(paging, QList<int>({153, 829 - 153 - 100 - 82 - 101 - 119 - 5, 100, 82, 101, 119}));
    QCOMPARE(transfer.at(1) - paging.at(1), 119);
    QCOMPARE(LogTable::ColumnWidths(2, 1200, 64).at(1), 1200 - 153 - 64 - 82 - 101 - 119 - 5);
    // A very narrow window keeps a usable name column.
    QVERIFY(LogTable::ColumnWidths(2, 300, 100).at(1) > 0);
}

void TestLogTable::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<int>("foundRow");
    // Rows: 0 newest "delta ABC", 1 "gamma,x", 2 "beta abc", 3 oldest "alpha".
    QTest::newRow("only in the oldest line") << "alpha" << -1 << 3;
    QTest::newRow("newest match from no selection") << "a" << -1 << 0;
    QTest::newRow("starts at the selected row itself") << "abc" << 2 << 2;
    QTest::newRow("goes towards older lines") << "ABC" << 1 << -1;
    QTest::newRow("case counts") << "abc" << -1 << 2;
    QTest::newRow("upper case") << "ABC" << -1 << 0;
    QTest::newRow("trimmed") << "  beta " << -1 << 2;
    QTest::newRow("commas and time count") << "10:00:01,gamma," << -1 << 1;
    QTest::newRow("spaces only") << "   " << -1 << -1;
    QTest::newRow("nowhere") << "zeta" << -1 << -1;
}

void TestLogTable::search()
{
    QFETCH(QString, text);
    QFETCH(int, selectedRow);
    QFETCH(int, foundRow);
    LogTableModel model;
    model.setLines(
        {"10:00:00,alpha", "10:00:02,beta abc", "10:00:01,gamma,x", "10:00:03,delta ABC"});
    QCOMPARE(model.search(text, selectedRow), foundRow);
}

QTEST_GUILESS_MAIN(TestLogTable)
#include "TestLogTable.moc"
