/*
 * Checks how history files are read back, laid out as a table and searched. A file is walked from
 * its end towards its start in windows of limited size, each line is split at its commas, and the
 * model shows the newest line as row 0. Most tests write a CSV file into a temporary folder, load
 * that folder into a model and then ask for cells or search results. The window size can be passed
 * in, so reading in parts is tested with a file of a few hundred bytes.
 */
#include "history/LogTable.h"
#include "support/TestPens.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// The viewer's table: line splitting, newest first, the column layout and search.
class TestLogTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitLine_data();
    void splitLine();
    void newestLineFirst();
    void readsWindowsBounded();
    void columnLayout();
    void search_data();
    void search();
    void wholeFileInParts_data();
    void wholeFileInParts();
    void longCellsAreCut();
};

namespace {
QStringList Lines(const QString &path, qint64 windowBytes)
{
    QStringList lines;
    LogTable::ForEachLineNewestFirst(
        path, [&](QByteArrayView line) { lines << QString::fromUtf8(line); }, windowBytes);
    return lines;
}
} // namespace

void TestLogTable::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // The line ends with a comma because its sixth field is empty, yet five fields come back: an
    // empty last field is dropped.
    QTest::newRow("transfer, kinds 1 to 3")
        << "2026/01/02 03:04:05,小星星,單色貼紙,A,7,"
        << QStringList{"2026/01/02 03:04:05", "小星星", "單色貼紙", "A", "7"};
    // The commas make six parts, the last three of them empty. Only the very last is dropped, so
    // two empty fields remain.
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
    // An empty line is a single empty part, and dropping it leaves no fields at all.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("quotes are text") << "\"a,b\"" << QStringList{"\"a", "b\""};
    // Only the first six commas separate fields. The seventh entry takes the rest as it stands,
    // with its commas and inner blanks.
    QTest::newRow("past six fields the rest is one")
        << "t,n,k,A,7,r,x, y ,z" << QStringList{"t", "n", "k", "A", "7", "r", "x, y ,z"};
    // Six commas close six empty fields and the other 999,994 stay together in the seventh entry,
    // so the list does not grow with the number of commas.
    QTest::newRow("a million commas")
        << QString(1000 * 1000, QLatin1Char(','))
        << (QStringList(6) << QString(1000 * 1000 - 6, QLatin1Char(',')));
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
    // The mode is set before each load: 1 reads QupoTransLog.csv and 2 reads QupoPageLog.csv, and
    // the column headings change with it.
    model.setMode(1);
    model.load(tmp.path());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    // Holds the model by reference, so the same helper reads the new rows after the second load.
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

void TestLogTable::readsWindowsBounded()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("log.csv");
    QVERIFY(TestPens::WriteFile(path, "a,b\r\n\nc"));
    // The carriage return is removed with the line feed, the empty line counts as a line, and the
    // last line needs no line feed to be seen.
    QCOMPARE(Lines(path, LogTable::MaxFileBytes), QStringList({"c", "", "a,b"}));
    // Only regular files are read.
    QVERIFY(QDir().mkpath(tmp.filePath("folder.csv")));
    QCOMPARE(LogTable::ReadWindow(tmp.filePath("folder.csv")).lineCount(), 0);
    // A file beyond the bound shows its newest whole lines and says so.
    QByteArray big(LogTable::MaxFileBytes, 'x');
    // The file ends up 8 bytes over the bound, so the newest MaxFileBytes bytes begin at offset 8,
    // in the middle of the first line. That line is left out, and the window starts after this
    // line feed, at offset 101.
    big[100] = '\n';
    big += "\nnewest\n";
    QVERIFY(TestPens::WriteFile(path, big));
    const LogTable::Window window = LogTable::ReadWindow(path);
    QCOMPARE(window.lineCount(), 2);
    // A window keeps its lines in file order, oldest first, the reverse of the model's rows.
    QCOMPARE(window.line(1), QByteArrayView("newest"));
    QCOMPARE(window.line(0).size(), LogTable::MaxFileBytes - 101);
    QCOMPARE(window.start, 101);
    QVERIFY(LogTable::PartNotice(window).contains(QStringLiteral("較舊的紀錄未列出")));
}

void TestLogTable::columnLayout()
{
    // Transfer: the range column is hidden and its width goes to the name.
    const QList<int> transfer = LogTable::ColumnWidths(1, 824);
    // -1 marks the hidden column. The name gets what the others leave: 824 - 153 - 100 - 82 - 101
    // = 388.
    QCOMPARE(transfer, QList<int>({153, 824 - 153 - 100 - 82 - 101, 100, 82, 101, -1}));
    const QList<int> paging = LogTable::ColumnWidths(2, 824);
    // The range column takes 119 of those 388, which leaves 269 for the name.
    QCOMPARE(paging, QList<int>({153, 824 - 153 - 100 - 82 - 101 - 119, 100, 82, 101, 119}));
    QCOMPARE(transfer.at(1) - paging.at(1), 119);
    // Longer texts widen their columns; the name gives way and the row still fits.
    const QList<int> english = LogTable::ColumnWidths(2, 824, {170, 900, 60, 120, 0, 150});
    // Every column but the name takes the larger of its default and the wanted width: 170 beats
    // 153, while 60 loses to 100 and 0 to 101. The 900 wanted for the name is not granted; it gets
    // the remaining 183.
    QCOMPARE(english, QList<int>({170, 824 - 170 - 100 - 120 - 101 - 150, 100, 120, 101, 150}));
    // A very narrow window keeps a usable name column.
    QVERIFY(LogTable::ColumnWidths(2, 300).at(1) > 0);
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
    // The search goes from row 1 to the oldest line and does not wrap round, so the match in row 0
    // is not found.
    QTest::newRow("goes towards older lines") << "ABC" << 1 << -1;
    QTest::newRow("case counts") << "abc" << -1 << 2;
    QTest::newRow("upper case") << "ABC" << -1 << 0;
    QTest::newRow("trimmed") << "  beta " << -1 << 2;
    // The text is looked for in the line as stored, so it may reach across commas, which no single
    // cell could match.
    QTest::newRow("commas and time count") << "10:00:01,gamma," << -1 << 1;
    // Trimming leaves nothing to look for. That counts as no match, although an empty text is
    // contained in every line.
    QTest::newRow("spaces only") << "   " << -1 << -1;
    QTest::newRow("nowhere") << "zeta" << -1 << -1;
}

void TestLogTable::search()
{
    QFETCH(QString, text);
    QFETCH(int, selectedRow);
    QFETCH(int, foundRow);
    QTemporaryDir tmp;
    // The times of the second and third lines are out of order. Rows follow the position in the
    // file and not the time, so gamma becomes row 1 and beta row 2.
    QVERIFY(TestPens::WriteFile(
        tmp.filePath("QupoTransLog.csv"),
        "10:00:00,alpha\n10:00:02,beta abc\n10:00:01,gamma,x\n10:00:03,delta ABC\n"));
    LogTableModel model;
    // No mode was set, so this also relies on a new model reading the transfer file.
    model.load(tmp.path());
    QCOMPARE(model.search(text, selectedRow), foundRow);
}

void TestLogTable::wholeFileInParts_data()
{
    QTest::addColumn<qint64>("windowBytes");
    QTest::addColumn<bool>("part"); // the newest window leaves older lines out
    QTest::newRow("all at once") << qint64(1 << 20) << false;
    // The long last line has 46 bytes and the others about 20, so 64 bytes hold only the newest
    // lines.
    QTest::newRow("a few lines a time") << qint64(64) << true;
    // The newest line is longer than a window: it is seen once, cut.
    QTest::newRow("less than the long line") << qint64(30) << true;
}

// Files larger than what the viewer holds: listed and searched whole, a part at
// a time; a found line older than the shown part brings its part into view.
void TestLogTable::wholeFileInParts()
{
    QFETCH(qint64, windowBytes);
    QFETCH(bool, part);
    QTemporaryDir tmp;
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("t%1,entry %2,kind").arg(i).arg(i == 0 ? "oldest" : "other");
    lines << QStringLiteral("t12,a long line %1").arg(QString(30, u'x'));
    QVERIFY(
        TestPens::WriteFile(tmp.filePath("QupoTransLog.csv"), lines.join('\n').toUtf8() + '\n'));

    // The lines are plain ASCII, so left() counts bytes as well as characters. The 46 bytes of the
    // last line fit a window of 64 and are cut to the first 30 by a window of 30.
    QStringList newestFirst;
    for (const QString &line : std::as_const(lines))
        newestFirst.prepend(line.left(windowBytes));
    const QString path = tmp.filePath("QupoTransLog.csv");
    QCOMPARE(Lines(path, windowBytes), newestFirst);

    LogTableModel model(nullptr, windowBytes);
    model.load(tmp.path());
    QCOMPARE(model.rowCount() < lines.size(), part);
    QCOMPARE(model.partNotice().isEmpty(), !part);
    // The search may replace the shown part by the one that holds the match. The returned row
    // counts within that new part, so it is used on the model as it stands after the call.
    const int row = model.search(QStringLiteral("entry oldest"), -1);
    QVERIFY(row >= 0);
    QCOMPARE(model.data(model.index(row, 1), Qt::DisplayRole).toString(),
             QStringLiteral("entry oldest"));
    // A text that occurs nowhere has to end the walk through all the parts with -1.
    QCOMPARE(model.search(QStringLiteral("nowhere"), -1), -1);
}

void TestLogTable::longCellsAreCut()
{
    QTemporaryDir tmp;
    // A name of a million characters, and one of characters outside the BMP
    // whose cut would fall between the two halves of one.
    const QString huge(1000000, u'名');
    // Each character added below takes two UTF-16 units. The single "a" shifts the pairs to odd
    // offsets, so that a cut at an even limit falls inside a pair.
    QString wide = QStringLiteral("a");
    for (int i = 0; i < LogTable::MaxCellChars; ++i)
        wide += QStringLiteral("\U00020000");
    QVERIFY(TestPens::WriteFile(tmp.filePath("QupoTransLog.csv"),
                                ("t," + huge + ",kind\nt," + wide + ",x\n").toUtf8()));
    LogTableModel model;
    model.load(tmp.path());
    // The huge name is written first, so it is the older line and stands in row 1; the wide one is
    // row 0.
    const QString cut = model.data(model.index(1, 1), Qt::DisplayRole).toString();
    QCOMPARE(cut, QString(LogTable::MaxCellChars, u'名') + QChar(0x2026));
    // The cut applies to the cell and not to the line: the field after the huge name is still read
    // whole.
    QCOMPARE(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("kind"));
    const QString wideCut = model.data(model.index(0, 1), Qt::DisplayRole).toString();
    QVERIFY(wideCut.endsWith(QChar(0x2026)));
    QVERIFY(!wideCut.at(wideCut.size() - 2).isHighSurrogate());
    // A cut at the limit would keep the first half of a pair, so one unit fewer is kept. With the
    // ellipsis the cell has MaxCellChars units, one less than the other cut name.
    QCOMPARE(wideCut.size(), LogTable::MaxCellChars - 1 + 1);
    // The search still sees the whole line.
    QCOMPARE(model.search(QString(2000, u'名'), -1), 1);
}

QTEST_GUILESS_MAIN(TestLogTable)
#include "TestLogTable.moc"
