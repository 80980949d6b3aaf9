/*
 * Builds a small CD image for tests: raw sectors in disc.bin, a text sheet describing them, and
 * optionally a binary CD-Text file. MakeCdImage walks the disc from start to end, writing sectors
 * and sheet lines side by side, while a running sector count supplies each index position. That
 * count must grow by exactly what goes into disc.bin, or the indexes point at the wrong sound.
 * CdTextPacks lays out all titles as one byte stream and cuts it into checksummed packs.
 */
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

// Minutes, seconds and frames at 75 sectors a second: sector 11550 is 154 seconds and gives
// 02:34:00. Positions count from the start of disc.bin, with no offset added.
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
    // Multiplying before dividing keeps this exact: 2 seconds give 88200 samples, which is 150
    // sectors, with no part sector left over.
    const qint64 sectors = qint64(seconds) * SampleRate / SamplesPerSector;
    // The index sets the pitch, so tracks can be told apart by ear or by analysis: index 0 is 440
    // Hz, index 1 is 660 Hz.
    const double frequency = 220.0 * (index + 2);
    QByteArray block(SectorBytes, '\0');
    for (qint64 s = 0; s < sectors; ++s) {
        for (int i = 0; i < SamplesPerSector; ++i) {
            // Time runs on from the start of the tone, not of the sector, so the wave has no jump
            // where two sectors meet.
            const double time = double(s * SamplesPerSector + i) / SampleRate;
            const auto value = qint16(8000 * std::sin(2 * M_PI * frequency * time));
            // Left and right get the same value; one stereo sample takes 4 bytes, so 588 of them
            // fill the block exactly.
            qToLittleEndian<qint16>(value, block.data() + 4 * i);
            qToLittleEndian<qint16>(value, block.data() + 4 * i + 2);
        }
        bin.write(block);
    }
    return sectors;
}

// CRC-16 with the polynomial x^16 + x^12 + x^5 + 1, stored inverted, as text packs carry it.
quint16 PackCrc(const QByteArray &bytes)
{
    quint16 crc = 0;
    for (const char byte : bytes) {
        // The cast to quint8 comes first because char may be signed, and a byte above 0x7f would
        // otherwise spread its sign into the upper bits.
        crc ^= quint16(quint8(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return quint16(~crc);
}

// One pack is 18 bytes: 4 of header, 12 of text and 2 of checksum, high byte first. Shorter text
// is filled up with zeros and longer text is cut, so callers pass at most 12 bytes. The checksum
// covers the header as well, so it has to be computed after both are in place.
QByteArray Pack(int type, int track, int sequence, int flags, const QByteArray &text)
{
    QByteArray pack;
    pack.append(char(type)).append(char(track)).append(char(sequence)).append(char(flags));
    pack.append(text.leftJustified(12, '\0', true));
    const quint16 crc = PackCrc(pack);
    return pack.append(char(crc >> 8)).append(char(crc & 0xff));
}
} // namespace

QByteArray CdTextPacks(const QByteArray &album, const QList<QByteArray> &titles, int firstTrack,
                       int charCode)
{
    const bool doubleByte = charCode == 0x80;
    const int charBytes = doubleByte ? 2 : 1;
    const QByteArray end(charBytes, '\0');
    // The text of the album and every track, each ended; the track whose text a
    // byte belongs to, and how far into that text it lies.
    QByteArray text;
    QList<int> trackOf;
    QList<int> offsetOf;
    QList<QByteArray> strings{album};
    strings += titles;
    for (qsizetype s = 0; s < strings.size(); ++s) {
        const QByteArray ended = strings.at(s) + end;
        // Album "AB" and one title "C" with first track 1 give the bytes A, B, 0, C, 0, the tracks
        // 0, 0, 0, 1, 1 and the offsets 0, 1, 2, 0, 1. Offsets count characters, so in double-byte
        // text two neighbouring bytes share one.
        for (qsizetype i = 0; i < ended.size(); ++i) {
            trackOf << (s == 0 ? 0 : firstTrack + int(s) - 1);
            offsetOf << int(i) / charBytes;
        }
        text += ended;
    }
    QByteArray packs;
    int sequence = 0;
    // Packs ignore where titles end: one pack may hold the tail of one title and the start of the
    // next. Its header describes its first byte only. The offset has four bits, so a pack that
    // starts 24 characters into a title says 15.
    for (qsizetype at = 0; at < text.size(); at += 12, ++sequence) {
        const int flags = (doubleByte ? 0x80 : 0) | qMin(offsetOf.at(at), 15);
        packs += Pack(0x80, trackOf.at(at), sequence, flags, text.mid(at, 12));
    }
    const int titlePacks = sequence;
    // Character code, first and last track, copyright, packs of each type 0x80 to
    // 0x8f, last sequence number of each block, language of each block.
    QByteArray size(36, '\0');
    size[0] = char(charCode);
    size[1] = char(firstTrack);
    size[2] = char(firstTrack + titles.size() - 1);
    size[4] = char(titlePacks);
    size[4 + 15] = char(3);
    // Title packs are numbered from 0, so with n of them the three size packs get n, n + 1 and n +
    // 2, and the last is what belongs here.
    size[20] = char(titlePacks + 2);
    size[28] = char(doubleByte ? 0x69 : 0x09); // Japanese, English
    // The 36 bytes are spread over three packs, and the track field carries the part number 0 to 2
    // instead of a track.
    for (int part = 0; part < 3; ++part)
        packs += Pack(0x8f, part, sequence++, 0, size.mid(12 * part, 12));
    return packs;
}

// Returns an empty string when one of the files cannot be opened. The files close as the function
// returns, so the image is complete on disk only once the caller has the path.
QString MakeCdImage(const QString &folder, const CdImageSpec &disc)
{
    QDir().mkpath(folder);
    if (!disc.packTitles.isEmpty()) {
        QFile text(folder + QStringLiteral("/disc.cdt"));
        if (!text.open(QIODevice::WriteOnly) ||
            text.write(CdTextPacks(disc.album.toLatin1(), disc.packTitles, disc.firstTrack,
                                   disc.packCharCode)) < 0)
            return {};
    }
    QFile bin(folder + QStringLiteral("/disc.bin"));
    if (!bin.open(QIODevice::WriteOnly))
        return {};
    QString sheet;
    // Only one source of the album title goes into the sheet: packs win over a plain TITLE line,
    // and a toc gets neither.
    if (disc.toc)
        sheet += QStringLiteral("CD_DA\n");
    else if (!disc.packTitles.isEmpty())
        sheet += QStringLiteral("CDTEXTFILE \"disc.cdt\"\n");
    else if (!disc.album.isEmpty())
        sheet += QStringLiteral("TITLE \"%1\"\n").arg(disc.album);
    if (!disc.toc)
        sheet += QStringLiteral("FILE \"disc.bin\" BINARY\n");
    int number = disc.firstTrack;
    qint64 sector = 0;
    if (disc.dataTrackFirst) {
        sheet += QStringLiteral("  TRACK %1 MODE1/2352\n    INDEX 01 00:00:00\n")
                     .arg(TrackNumber(number++));
        // The gap is stored in disc.bin too, so the audio starts at sector 450: its index 0 is
        // 00:04:00 and its index 1 is 00:06:00.
        WriteZeros(bin, DataSectors + PregapSectors);
        sector = DataSectors + PregapSectors;
    }
    for (int t = 0; t < disc.seconds.size(); ++t) {
        const bool audioPregap = t > 0 && disc.pregapSeconds > 0 && !disc.toc;
        const qint64 pregap = sector;
        if (audioPregap)
            sector += WriteTone(bin, int(disc.seconds.size()) + t, disc.pregapSeconds);
        const qint64 start = sector;
        sector += WriteTone(bin, t, disc.seconds.at(t));
        if (disc.toc) {
            sheet += QStringLiteral("TRACK AUDIO\nFILE \"disc.bin\" %1 %2\n")
                         .arg(Msf(start), Msf(sector - start));
            continue;
        }
        sheet += QStringLiteral("  TRACK %1 AUDIO\n").arg(TrackNumber(number++));
        if (const QString title = disc.titles.value(t);
            !title.isEmpty() && disc.packTitles.isEmpty())
            sheet += QStringLiteral("    TITLE \"%1\"\n").arg(title);
        if (disc.dataTrackFirst && t == 0)
            sheet += QStringLiteral("    INDEX 00 %1\n").arg(Msf(start - PregapSectors));
        if (audioPregap)
            sheet += QStringLiteral("    INDEX 00 %1\n").arg(Msf(pregap));
        sheet += QStringLiteral("    INDEX 01 %1\n").arg(Msf(start));
    }
    // After 2 seconds of audio, index 0 is at 00:02:00 and index 1 at 02:34:00, 11400 sectors
    // later. The zeros cover both the gap and the data track, so both positions lie inside
    // disc.bin.
    if (disc.dataSession && !disc.toc) {
        sheet += QStringLiteral("  TRACK %1 MODE1/2352\n").arg(TrackNumber(number));
        sheet += QStringLiteral("    INDEX 00 %1\n").arg(Msf(sector));
        sheet += QStringLiteral("    INDEX 01 %1\n").arg(Msf(sector + SessionGapSectors));
        WriteZeros(bin, SessionGapSectors + DataSectors);
    }
    QFile sheetFile(folder +
                    (disc.toc ? QStringLiteral("/disc.toc") : QStringLiteral("/disc.cue")));
    if (!sheetFile.open(QIODevice::WriteOnly))
        return {};
    sheetFile.write(sheet.toUtf8());
    return sheetFile.fileName();
}

QString MakeAudioCdImage(const QString &folder, const QList<int> &seconds,
                         const QStringList &titles, const QString &album, bool dataSession)
{
    CdImageSpec disc;
    disc.seconds = seconds;
    disc.titles = titles;
    disc.album = album;
    disc.dataSession = dataSession;
    return MakeCdImage(folder, disc);
}
