// The history table on forty lines of a million commas each (40 MB, below the
// viewer's 64 MiB part), offscreen: the viewer's model in a table view, opened
// and drawn, with the time and the process's peak resident size.
#include "../label-database/PeakMemory.h"
#include "history/LogTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Lines = 40;
constexpr int CommasPerLine = 1000 * 1000;

bool WriteCommaLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = QByteArray(CommasPerLine, ',') + '\n';
    for (int i = 0; i < Lines; ++i) {
        if (file.write(line) != line.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!WriteCommaLog(tmp.filePath(QStringLiteral("QupoTransLog.csv"))))
        return 2;
    QTextStream out(stdout);
    const double before = PeakMegabytes(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    LogTableModel model;
    model.setMode(1);
    model.load(tmp.path());
    QTableView view;
    view.resize(1024, 770);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    view.viewport()->grab(); // every row of the first screen drawn
    const double opened = timer.nsecsElapsed() / 1e6;
    if (model.rowCount() != Lines)
        return 1;
    out << Lines << " lines of " << CommasPerLine << " commas: open and draw " << opened
        << " ms; peak resident " << PeakMegabytes(RUSAGE_SELF) << " MB (" << before
        << " MB before opening)" << Qt::endl;
    return 0;
}
