// Ripping alone: every audio track of the given disc images (or drives) read to
// WAV files, as the paging build and the CD page read them, and nothing else.
//   build/bin/rip-discs DRIVE...
// Prints "rip X.XX s" (wall time of all the rips).
#include "device/CdDrive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList drives = app.arguments().mid(1);
    QTextStream err(stderr);
    if (drives.isEmpty()) {
        err << "usage: rip-discs DRIVE...\n";
        return 2;
    }
    QTemporaryDir folder;
    QElapsedTimer clock;
    clock.start();
    int tracks = 0;
    for (const QString &drive : drives) {
        QList<CdTrack> toc;
        if (!ReadCdToc(drive, &toc)) {
            err << "no audio disc in " << drive << '\n';
            return 1;
        }
        for (const CdTrack &track : std::as_const(toc)) {
            QString error;
            const QString wav = folder.filePath(QStringLiteral("%1.wav").arg(++tracks));
            if (!RipTrackToWav(drive, track.number, wav, nullptr, &error)) {
                err << error << '\n';
                return 1;
            }
        }
    }
    QTextStream(stdout) << QStringLiteral("rip %1 s (%2 tracks)\n")
                               .arg(clock.elapsed() / 1000.0, 0, 'f', 2)
                               .arg(tracks);
    return 0;
}
