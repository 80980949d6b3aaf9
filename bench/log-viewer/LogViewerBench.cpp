// Time to open the history window on a 100 000-line transfer log: read the
// file, fill the table and draw the first screen. For comparison the same log
// is also put into a table of 600 000 ready-made cells, the way a grid that
// copies every field at opening would do it.
#include "history/LogTable.h"
#include "ui/LogForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Lines = 100000;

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

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    QTemporaryDir tmp;
    if (!WriteLog(tmp.filePath(QStringLiteral("QupoTransLog.csv"))))
        return 2;
    QTextStream out(stdout);
    out << "log of " << Lines << " lines, " << QFile(tmp.filePath("QupoTransLog.csv")).size()
        << " bytes\n";

    TLogForm form;
    form.SetPath(tmp.path());
    form.SetMode(1);
    auto *grid = form.findChild<QTableView *>(QStringLiteral("LogGrid"));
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

    QElapsedTimer timer;
    timer.start();
    QTableWidget eager(0, LogTable::ColumnCount);
    const QStringList lines = LogTable::ReadLines(tmp.filePath("QupoTransLog.csv"));
    eager.setRowCount(int(lines.size()));
    for (int k = int(lines.size()) - 1; k >= 0; --k) {
        const QStringList fields = LogTable::SplitLine(lines.at(k));
        for (int j = 0; j < fields.size() && j < LogTable::ColumnCount; ++j)
            eager.setItem(int(lines.size()) - 1 - k, j, new QTableWidgetItem(fields.at(j)));
    }
    eager.show();
    QApplication::processEvents();
    eager.viewport()->grab();
    out << "every cell filled at opening: " << timer.nsecsElapsed() / 1e6 << " ms" << Qt::endl;
    return 0;
}
