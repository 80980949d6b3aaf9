/*
 * Reads and patches single words of a label file held in memory, and names and checks the sticker
 * numbers a book takes up.
 */
#include "paging/LabelFile.h"

#include "pen/PenNaming.h"

#include <QtEndian>

namespace LabelFile {

namespace {

// Byte by byte: GCC's bounds warning misfires on an unaligned read of a QByteArray
// it cannot prove non-empty, in instrumented builds.
int WordAt(const QByteArray &data, int index)
{
    // Word 3 is bytes 6 and 7, low byte first. Without uchar, a byte from 0x80 up could turn
    // negative and spoil the result.
    return uchar(data.at(2 * index)) | uchar(data.at(2 * index + 1)) << 8;
}

void SetWord(QByteArray &data, int index, int value)
{
    // Only the low 16 bits are kept: 65537 would be stored as 1.
    qToLittleEndian<quint16>(quint16(value), data.data() + 2 * index);
}

} // namespace

std::optional<Words> ReadWords(const QByteArray &data)
{
    if (data.size() < MinimumBytes)
        return std::nullopt;
    return Words{WordAt(data, 3), WordAt(data, 4)};
}

QByteArray WithStickerStart(QByteArray data, int playCode)
{
    Q_ASSERT(data.size() >= MinimumBytes);
    SetWord(data, 2, StickerMarker);
    SetWord(data, 3, playCode);
    return data;
}

} // namespace LabelFile

QString PagingCodeName(int pagingNumber)
{
    return QStringLiteral("SB") + PenNaming::Pad4(pagingNumber);
}

QString StickerRangeText(int first, int codeCount)
{
    if (codeCount < 2)
        return QString::number(first);
    // Three codes from 100 give "100~102".
    return QString::number(first) + QLatin1Char('~') + QString::number(first + codeCount - 1);
}

bool StickerRangeFits(int kind, int first, int codeCount)
{
    const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
    // A count below 1 is checked as one sticker. With a high end of 20000, two codes from 19999
    // fit and three do not.
    return first >= range.low && first + qMax(codeCount, 1) - 1 <= range.high;
}
