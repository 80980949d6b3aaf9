#include "support/CdImage.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {
constexpr int SampleRate = 44100;
constexpr int SamplesPerSector = 588; // 2352 bytes of 16-bit stereo
constexpr int SectorBytes = 2352;
constexpr int DataSectors = 300;
constexpr int PregapSectors = 150;       // 2 seconds between data and audio
constexpr int SessionGapSectors = 11400; // lead-out, lead-in and pregap of a second session

QString Msf(qint64 sector)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sector / 75 / 60, 2, 10, QLatin1Char('0'))
        .arg(sector / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(sector % 75, 2, 10, QLatin1Char('0'));
}

QString TrackNumber(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

void WriteZeros(QFile &bin, int sectors)
{
    const QByteArray zeros(SectorBytes, '\0');
    for (int s = 0; s < sectors; ++s)
        bin.write(zeros);
}

// Track `index`'s tone, one sector after the other; returns its sector count.
qint64 WriteTone(QFile &bin, int index, int seconds)
{
    const qint64 sectors = qint64(seconds) * SampleRate / SamplesPerSector;
    const double frequency = 220.0 * (index + 2);
    QByteArray block(SectorBytes, '\0');
    for (qint64 s = 0; s < sectors; ++s) {
        for (int i = 0; i < SamplesPerSector; ++i) {
            const double time = double(s * SamplesPerSector + i) / SampleRate;
            const auto value = qint16(8000 * std::sin(2 * M_PI * frequency * time));
            qToLittleEndian<qint16>(value, block.data() + 4 * i);
            qToLittleEndian<qint16>(value, block.data() + 4 * i + 2);
        }
        bin.write(block);
    }
    return sectors;
}
} // namespace

QString MakeCdImage(const QString &folder, const CdImageSpec &spec)
{
    QDir().mkpath(folder);
    QFile bin(folder + QStringLiteral("/disc.bin"));
    if (!bin.open(QIODevice::WriteOnly))
        return {};
    QString sheet;
    if (spec.toc)
        sheet += QStringLiteral("CD_DA\n");
    else if (!spec.album.isEmpty())
        sheet += QStringLiteral("TITLE \"%1\"\n").arg(spec.album);
    if (!spec.toc)
        sheet += QStringLiteral("FILE \"disc.bin\" BINARY\n");
    int number = spec.firstTrack;
    qint64 sector = 0;
    if (spec.dataTrackFirst) {
        sheet += QStringLiteral("  TRACK %1 MODE1/2352\n    INDEX 01 00:00:00\n")
                     .arg(TrackNumber(number++));
        WriteZeros(bin, DataSectors + PregapSectors);
        sector = DataSectors + PregapSectors;
    }
    for (int t = 0; t < spec.seconds.size(); ++t) {
        const qint64 start = sector;
        sector += WriteTone(bin, t, spec.seconds.at(t));
        if (spec.toc) {
            sheet += QStringLiteral("TRACK AUDIO\nFILE \"disc.bin\" %1 %2\n")
                         .arg(Msf(start), Msf(sector - start));
            continue;
        }
        sheet += QStringLiteral("  TRACK %1 AUDIO\n").arg(TrackNumber(number++));
        if (const QString title = spec.titles.value(t); !title.isEmpty())
            sheet += QStringLiteral("    TITLE \"%1\"\n").arg(title);
        if (spec.dataTrackFirst && t == 0)
            sheet += QStringLiteral("    INDEX 00 %1\n").arg(Msf(start - PregapSectors));
        sheet += QStringLiteral("    INDEX 01 %1\n").arg(Msf(start));
    }
    if (spec.dataSession && !spec.toc) {
        sheet += QStringLiteral("  TRACK %1 MODE1/2352\n").arg(TrackNumber(number));
        sheet += QStringLiteral("    INDEX 00 %1\n").arg(Msf(sector));
        sheet += QStringLiteral("    INDEX 01 %1\n").arg(Msf(sector + SessionGapSectors));
        WriteZeros(bin, SessionGapSectors + DataSectors);
    }
    QFile sheetFile(folder +
                    (spec.toc ? QStringLiteral("/disc.toc") : QStringLiteral("/disc.cue")));
    if (!sheetFile.open(QIODevice::WriteOnly))
        return {};
    sheetFile.write(sheet.toUtf8());
    return sheetFile.fileName();
}

QString MakeAudioCdImage(const QString &folder, const QList<int> &seconds,
                         const QStringList &titles, const QString &album, bool dataSession)
{
    CdImageSpec spec;
    spec.seconds = seconds;
    spec.titles = titles;
    spec.album = album;
    spec.dataSession = dataSession;
    return MakeCdImage(folder, spec);
}
