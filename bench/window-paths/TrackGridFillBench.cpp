// Filling the file grid of the transfer page with 1000 chosen files and drawing
// its first screen, offscreen.
#include "app/AppState.h"
#include "bench/window-paths/BenchTiming.h"
#include "pen/PenNaming.h"
#include "transfer/TrackGridModel.h"
#include "ui/TrackGridView.h"

#include <QApplication>
#include <QTextStream>

// Puts a TrackGridModel behind a shown TrackGridView and times emptying and refilling it through
// MedianMs. The exit code is 1 unless exactly 1000 rows remain after the last round, which also
// shows that rounds do not pile up.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    constexpr int Rows = 1000;
    QStringList files;
    for (int i = 0; i < Rows; ++i)
        files << QStringLiteral("/home/u/音樂/第 %1 首 小星星.mp3").arg(i);

    AppState state;
    TrackGridModel model(TrackGridModel::Files, state.Tracks, state.Devices);
    model.setSticker(PenNaming::SingleColour, QStringLiteral("AB"));
    TrackGridView view(QStringLiteral("MP3Grid"));
    view.setModel(&model);
    view.resize(800, 500);
    view.show();
    const double ms = MedianMs(rounds, [&] {
        // The warm-up call leaves its rows behind, so each timed round includes clearing them. The
        // list in the shared state is emptied separately from the model.
        model.clear();
        state.Tracks.MP3List.clear();
        model.addFiles(files);
        QApplication::processEvents();
        view.viewport()->grab();
    });
    if (model.rowCount() != Rows)
        return 1;
    QTextStream(stdout) << Rows << " files, median of " << rounds << " rounds\ntrack-grid-fill "
                        << QString::number(ms, 'f', 1) << " ms\n";
    return 0;
}
