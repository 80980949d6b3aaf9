// Find by CD on a catalogue of 50 000 lines, 5 000 of them CD books: the search
// the ISBN page and qupo-cli find-disc run once the disc is listed.
//   build/bin/disc-lookup [LINES] [CD-RECORDS] [ROUNDS]
#include "catalogue/DiscSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = args.size() > 1 ? args.at(1).toInt() : 50000;
    const int cdRecords = args.size() > 2 ? args.at(2).toInt() : 5000;
    const int rounds = args.size() > 3 ? args.at(3).toInt() : 50;
    if (lines < 10 || cdRecords < 3 || cdRecords > lines || rounds < 1) {
        QTextStream(stderr) << "usage: disc-lookup [LINES >= 10] [CD-RECORDS 3..LINES] "
                               "[ROUNDS >= 1]\n";
        return 2;
    }

    // CD books spread evenly (every tenth line of the default sizes), each of a
    // ten-book set and with a layout of its own; the other lines are file books.
    // Three CD books share the layout of the disc looked up.
    const int cdEvery = lines / cdRecords;
    QStringList catalogue;
    catalogue.reserve(lines);
    int cdCount = 0;
    for (int i = 0; i < lines; ++i) {
        const QString isbn = QStringLiteral("978%1").arg(i, 10, 10, QLatin1Char('0'));
        const QString set = QStringLiteral("979%1").arg(i / 10, 10, 10, QLatin1Char('0'));
        const QString title = i % 7 == 0 ? QStringLiteral("\"書名, 第 %1 冊\"").arg(i)
                                         : QStringLiteral("書名第 %1 冊").arg(i);
        const bool cd = i % cdEvery == 0 && cdCount < cdRecords;
        QString layout = QStringLiteral("0,0,0,0");
        if (cd) {
            const bool wanted = cdCount % (cdRecords / 3) == 0 && cdCount / (cdRecords / 3) < 3;
            layout = wanted ? QStringLiteral("12,185,242,201")
                            : QStringLiteral("%1,%2,%3,%4")
                                  .arg(3 + cdCount % 20)
                                  .arg(60 + cdCount % 300)
                                  .arg(90 + cdCount % 200)
                                  .arg(120 + cdCount % 100);
            ++cdCount;
        }
        catalogue << QStringLiteral("%1,%2,套書 %3,@%4,@%5,%6,N,%7,1~12,%8")
                         .arg(i, 5, 10, QLatin1Char('0'))
                         .arg(title)
                         .arg(i / 10)
                         .arg(isbn, set, cd ? QStringLiteral("C") : QStringLiteral("G"))
                         .arg(i % 10 + 1)
                         .arg(layout);
    }
    QStringList disc;
    for (int track = 1; track <= 12; ++track)
        disc << QStringLiteral("%1=_:03:10").arg(track);
    disc[0] = QStringLiteral("1=_:03:06");
    disc[1] = QStringLiteral("2=_:04:02");
    disc[11] = QStringLiteral("12=_:03:21");

    QList<double> times;
    qsizetype found = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        found = FindBooksByDisc(catalogue, disc).size();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "catalogue lines: " << lines << ", CD books: " << cdCount
                        << ", rounds: " << rounds << ", books found: " << found << '\n'
                        << "lookup ms: best " << QString::number(times.first(), 'f', 2)
                        << ", median " << QString::number(times.at(times.size() / 2), 'f', 2)
                        << ", worst " << QString::number(times.last(), 'f', 2) << '\n';
    return found == 3 ? 0 : 1;
}
