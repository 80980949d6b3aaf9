#include "support/CdImage.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {
constexpr int SampleRate = 44100;
constexpr int SamplesPerSector = 588; // 2352 bytes of 16-bit stereo

QString Msf(qint64 sector)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sector / 75 / 60, 2, 10, QLatin1Char('0'))
        .arg(sector / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(sector % 75, 2, 10, QLatin1Char('0'));
}
} // namespace

QString MakeAudioCdImage(const QString &folder, const QList<int> &seconds,
                         const QStringList &titles, const QString &album, bool dataSession)
{
    QDir().mkpath(folder);
    QFile bin(folder + QStringLiteral("/disc.bin"));
    if (!bin.open(QIODevice::WriteOnly))
        return {};
    QString cue;
    if (!album.isEmpty())
        cue += QStringLiteral("TITLE \"%1\"\n").arg(album);
    cue += QStringLiteral("FILE \"disc.bin\" BINARY\n");
    qint64 sector = 0;
    for (int t = 0; t < seconds.size(); ++t) {
        cue += QStringLiteral("  TRACK %1 AUDIO\n").arg(t + 1, 2, 10, QLatin1Char('0'));
        const QString title = titles.value(t);
        if (!title.isEmpty())
            cue += QStringLiteral("    TITLE \"%1\"\n").arg(title);
        cue += QStringLiteral("    INDEX 01 %1\n").arg(Msf(sector));
        const qint64 sectors = qint64(seconds.at(t)) * SampleRate / SamplesPerSector;
        const double frequency = 220.0 * (t + 2);
        QByteArray block(SamplesPerSector * 4, '\0');
        for (qint64 s = 0; s < sectors; ++s) {
            for (int i = 0; i < SamplesPerSector; ++i) {
                const double time = double(s * SamplesPerSector + i) / SampleRate;
                const auto value = qint16(8000 * std::sin(2 * M_PI * frequency * time));
                qToLittleEndian<qint16>(value, block.data() + 4 * i);
                qToLittleEndian<qint16>(value, block.data() + 4 * i + 2);
            }
            bin.write(block);
        }
        sector += sectors;
    }
    if (dataSession) {
        constexpr int GapSectors = 11400;
        constexpr int DataSectors = 300;
        cue += QStringLiteral("  TRACK %1 MODE1/2352\n")
                   .arg(seconds.size() + 1, 2, 10, QLatin1Char('0'));
        cue += QStringLiteral("    INDEX 00 %1\n").arg(Msf(sector));
        cue += QStringLiteral("    INDEX 01 %1\n").arg(Msf(sector + GapSectors));
        const QByteArray zeros(2352, '\0');
        for (int s = 0; s < GapSectors + DataSectors; ++s)
            bin.write(zeros);
    }
    QFile cueFile(folder + QStringLiteral("/disc.cue"));
    if (!cueFile.open(QIODevice::WriteOnly))
        return {};
    cueFile.write(cue.toUtf8());
    return cueFile.fileName();
}
