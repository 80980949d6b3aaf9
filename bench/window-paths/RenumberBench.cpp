// Renumbering a grid of 1000 checked files on layer A while two pens hold
// 10 000 recordings each, the look-up of files already on the pens included:
// what the window does after every number typed into the grid.
#include "app/AppState.h"
#include "bench/window-paths/BenchTiming.h"
#include "pen/PenNaming.h"
#include "transfer/RenumberGrid.h"
#include "transfer/TrackGridModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Rows = 1000;
constexpr int FilesPerPen = 10000;

bool MakePen(const QString &root)
{
    if (!QDir().mkpath(root + QStringLiteral("BOOK")))
        return false;
    if (!QFile(root + QStringLiteral("BOOK/OPEN.GMP")).open(QIODevice::WriteOnly))
        return false;
    for (int number = 1; number <= FilesPerPen; ++number) {
        const QString name =
            root + PenNaming::TargetName(PenNaming::SingleColour, QLatin1Char('A'), number);
        QDir().mkpath(name.left(name.lastIndexOf(QLatin1Char('/'))));
        QFile file(name + QStringLiteral(".mp3"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    QTemporaryDir tmp;
    AppState state;
    for (const char *pen : {"/pen1/", "/pen2/"}) {
        state.Devices.QupoPath << tmp.path() + QLatin1String(pen);
        if (!MakePen(state.Devices.QupoPath.last()))
            return 2;
    }
    TrackGridModel model(TrackGridModel::Files, state.Tracks, state.Devices);
    model.setSticker(PenNaming::SingleColour, QStringLiteral("A"));
    QStringList files;
    for (int i = 0; i < Rows; ++i)
        files << QStringLiteral("/music/track %1.mp3").arg(i);
    model.addFiles(files);
    // The first row numbered 1 and the rest following: every target is on both pens.
    state.Tracks.LabelRec[0] = {0, 1, true};
    state.Tracks.LabelRecCount = 1;

    bool existing = false;
    const double ms = MedianMs(rounds, [&] { existing = model.RenumberGrid(true); });
    if (!existing || model.rows().constLast().number != QString::number(Rows) ||
        model.rows().constLast().status != ExistingFileText())
        return 1;
    QTextStream(stdout) << Rows << " rows, two pens of " << FilesPerPen << " files, median of "
                        << rounds << " rounds\nrenumber-grid " << QString::number(ms, 'f', 1)
                        << " ms\n";
    return 0;
}
