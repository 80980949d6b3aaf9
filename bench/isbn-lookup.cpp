// The ISBN lookup on a catalogue of 50 000 lines, for a barcode near its end.
//   build/bin/isbn-lookup [LINES] [ROUNDS]
#include "catalogue/IsbnLookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

// Builds a made-up catalogue in memory, runs the same FindCandidates search over it once per
// round, and prints the best, median and worst time. The exit code carries the outcome: 0 when
// exactly one candidate came back, 1 for another count, 2 for bad arguments.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = args.size() > 1 ? args.at(1).toInt() : 50000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 50;
    // toInt gives 0 for text that is not a number, so such an argument also ends in the usage
    // message.
    if (lines < 10 || rounds < 1) {
        QTextStream(stderr) << "usage: isbn-lookup [LINES >= 10] [ROUNDS >= 1]\n";
        return 2;
    }

    // Books of ten-book sets with quoted titles now and then, as the catalogue has.
    QStringList catalogue;
    catalogue.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        const QString isbn = QStringLiteral("978%1").arg(i, 10, 10, QLatin1Char('0'));
        const QString set = QStringLiteral("979%1").arg(i / 10, 10, 10, QLatin1Char('0'));
        // Every seventh title holds a comma inside quotes, so cutting the line at bare commas
        // would shift the fields behind it.
        const QString title = i % 7 == 0 ? QStringLiteral("\"書名, 第 %1 冊\"").arg(i)
                                         : QStringLiteral("書名第 %1 冊").arg(i);
        catalogue << QStringLiteral("%1,%2,套書 %3,@%4,@%5,C,N,%6,1~12,12,185,242,201")
                         .arg(i, 5, 10, QLatin1Char('0'))
                         .arg(title)
                         .arg(i / 10)
                         .arg(isbn, set)
                         .arg(i % 10 + 1);
    }
    const QString wanted = QStringLiteral("978%1").arg(lines - 3, 10, 10, QLatin1Char('0'));

    QList<double> times;
    int found = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        found = int(FindCandidates(catalogue, wanted).candidates.size());
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "catalogue lines: " << lines << ", rounds: " << rounds
                        << ", candidates found: " << found << '\n'
                        << "lookup ms: best " << QString::number(times.first(), 'f', 2)
                        << ", median " << QString::number(times.at(times.size() / 2), 'f', 2)
                        << ", worst " << QString::number(times.last(), 'f', 2) << '\n';
    return found == 1 ? 0 : 1;
}
