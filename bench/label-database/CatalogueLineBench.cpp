// A catalogue line of a barcode and a million commas: splitting it as a record,
// looking its barcode up, and reading a catalogue that holds it among 50 000
// real-looking lines (where it is skipped).
#include "bench/label-database/PeakMemory.h"
#include "bench/window-paths/BenchTiming.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/IsbnLookup.h"
#include "online/CatalogueFile.h"

#include <QCoreApplication>
#include <QTextStream>

// Times three operations on one oversized line with MedianMs and keeps the size each returned, so
// the exit code checks the results while the output gives the speed. The line is first split and
// searched alone, then placed in a catalogue of ordinary lines that is read as bytes. Peak memory
// is taken last and so covers all three steps.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An unset or non-numeric BENCH_ROUNDS gives 0, but MedianMs needs at least one round because
    // it indexes its list of times.
    const int rounds = qMax(1, qEnvironmentVariableIntValue("BENCH_ROUNDS"));
    const QString hostile = QStringLiteral(",@9789860000001,") + QString(1000000, QLatin1Char(','));

    qsizetype fields = 0;
    const double split = MedianMs(rounds, [&] { fields = SplitRecord(hostile).size(); });
    qsizetype found = 0;
    const double lookup = MedianMs(rounds, [&] {
        found = FindCandidates({hostile}, QStringLiteral("9789860000001")).candidates.size();
    });

    QByteArray catalogue;
    for (int i = 0; i < 50000; ++i) {
        catalogue +=
            QStringLiteral("%1,書名第 %1 冊,套書 %2,@978%3,@979%4,C,N,1,1~12,12,185,242,201\n")
                .arg(i)
                .arg(i / 10)
                .arg(i, 10, 10, QLatin1Char('0'))
                .arg(i / 10, 10, 10, QLatin1Char('0'))
                .toUtf8();
        // Placed midway, so the ordinary lines on both sides of it have to be counted.
        if (i == 25000)
            catalogue += hostile.toUtf8() + '\n';
    }
    qsizetype lines = 0;
    const double read = MedianMs(rounds, [&] { lines = CatalogueFile::Lines(catalogue).size(); });

    QTextStream out(stdout);
    out << "million-comma line split (" << fields << " fields) " << QString::number(split, 'f', 1)
        << " ms\n"
        << "lookup of its barcode (" << found << " found) " << QString::number(lookup, 'f', 1)
        << " ms\n"
        << "catalogue of " << lines << " lines read, the hostile line skipped "
        << QString::number(read, 'f', 1) << " ms\n"
        << "peak memory " << QString::number(PeakMegabytes(RUSAGE_SELF), 'f', 0) << " MB\n";
    // The two commas of the prefix and the 1000000 after them make 1000002, hence 1000003 fields.
    return fields == 1000003 && found == 0 && lines == 50000 ? 0 : 1;
}
