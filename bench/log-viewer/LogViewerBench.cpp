// The history window on two logs, offscreen:
// - 100 000 ordinary transfer lines: open and draw, and a search that reaches the
//   oldest line; for comparison the same log put into a table of 600 000
//   ready-made cells, the way a grid that copies every field at opening would;
// - ten lines of a megabyte each: open and draw, then page down through them.
// Times are medians of BENCH_ROUNDS rounds; memory is the process's resident size.
#include "history/LogTable.h"
#include "ui/LogForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Lines = 100000;
constexpr int LongLines = 10;
constexpr int LongLineBytes = 1000 * 1000;

bool WriteLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < Lines; ++i) {
        out << QStringLiteral("2026/01/%1 10:%2:%3,第 %4 首 小星星 track %4,單色貼紙,%5,%6,\n")
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(QChar(u'A' + i % 4))
                   .arg(1 + i % 20000);
    }
    return true;
}

// Each line's name field is a megabyte of text.
bool WriteLongLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < LongLines; ++i) {
        file.write("2026/02/01 10:00:0" + QByteArray::number(i) + "," +
                   QByteArray(LongLineBytes, char('a' + i)) + ",單色貼紙,A," +
                   QByteArray::number(i + 1) + ",\n");
    }
    return true;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM"); -1 elsewhere.
double StatusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    QTemporaryDir tmp;
    QTemporaryDir longTmp;
    if (!WriteLog(tmp.filePath(QStringLiteral("QupoTransLog.csv"))) ||
        !WriteLongLog(longTmp.filePath(QStringLiteral("QupoTransLog.csv"))))
        return 2;
    QTextStream out(stdout);
    out << "log of " << Lines << " lines, " << QFile(tmp.filePath("QupoTransLog.csv")).size()
        << " bytes\n";

    TLogForm form;
    form.SetMode(1);
    auto *grid = form.findChild<QTableView *>(QStringLiteral("LogGrid"));
    form.SetPath(tmp.path());
    QList<double> opening;
    QList<double> searching;
    for (int round = 0; round < rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        form.show();
        QApplication::processEvents();
        grid->viewport()->grab(); // the first screen drawn
        const double opened = timer.nsecsElapsed() / 1e6;
        timer.restart();
        // The worst search: the text is only in the oldest line.
        const int row = form.model()->search(QStringLiteral("第 0 首"), -1);
        const double searched = timer.nsecsElapsed() / 1e6;
        if (grid->model()->rowCount() != Lines || row != Lines - 1)
            return 1;
        form.hide();
        if (round > 0) { // the first round warms the caches
            opening << opened;
            searching << searched;
        }
    }
    out << "model/view window: open and draw " << Median(opening)
        << " ms, search to the oldest line " << Median(searching) << " ms (median of " << rounds
        << ")\n";

    // Long lines: every cell is cut once, when its line is first shown.
    out << "log of " << LongLines << " lines of " << LongLineBytes << " bytes\n";
    form.SetPath(longTmp.path());
    const double residentBefore = StatusMegabytes("VmRSS:");
    QList<double> longOpening;
    QList<double> pageDowns;
    for (int round = 0; round < rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        form.show();
        QApplication::processEvents();
        grid->viewport()->grab();
        const double opened = timer.nsecsElapsed() / 1e6;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // The window shows a few of the rows: page down until the last is current.
        int pages = 0;
        timer.restart();
        while (grid->currentIndex().row() < LongLines - 1 && pages < LongLines) {
            QTest::keyClick(grid, Qt::Key_PageDown);
            grid->viewport()->grab();
            ++pages;
        }
        const double perPage = pages > 0 ? timer.nsecsElapsed() / 1e6 / pages : 0;
        if (grid->model()->rowCount() != LongLines || grid->currentIndex().row() != LongLines - 1)
            return 1;
        form.hide();
        if (round > 0) {
            longOpening << opened;
            pageDowns << perPage;
        }
    }
    out << "long lines: open and draw " << Median(longOpening) << " ms, page down "
        << Median(pageDowns) << " ms a page (median of " << rounds << "); resident "
        << StatusMegabytes("VmRSS:") - residentBefore << " MB more than before, peak "
        << StatusMegabytes("VmHWM:") << " MB\n";

    QElapsedTimer timer;
    timer.start();
    QTableWidget eager(0, LogTable::ColumnCount);
    const LogTable::Window window = LogTable::ReadWindow(tmp.filePath("QupoTransLog.csv"));
    const int count = int(window.lineCount());
    eager.setRowCount(count);
    for (int k = count - 1; k >= 0; --k) {
        const QStringList fields = LogTable::SplitLine(QString::fromUtf8(window.line(k)));
        for (int j = 0; j < fields.size() && j < LogTable::ColumnCount; ++j)
            eager.setItem(count - 1 - k, j, new QTableWidgetItem(fields.at(j)));
    }
    eager.show();
    QApplication::processEvents();
    eager.viewport()->grab();
    out << "every cell filled at opening: " << timer.nsecsElapsed() / 1e6 << " ms" << Qt::endl;
    return 0;
}
