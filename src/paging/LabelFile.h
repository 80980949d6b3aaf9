#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A book's label file (.lab): 16-bit little-endian words. Word 2 marks a sticker
// book, word 3 is the play code of the book's first code, word 4 the number of
// codes. Every other byte belongs to the pen and is carried unchanged.
namespace LabelFile {

inline constexpr int MinimumBytes = 10;
inline constexpr int StickerMarker = 3000;

struct Words
{
    int firstCode = 0;
    int codeCount = 0;
};

// Words 3 and 4; nothing when the data is too short to hold them.
std::optional<Words> ReadWords(const QByteArray &data);

// The data with word 2 set to the sticker marker and word 3 to `playCode`.
// The data must hold at least MinimumBytes.
QByteArray WithStickerStart(QByteArray data, int playCode);

} // namespace LabelFile

// "SB" + the paging number filled to four digits.
QString PagingCodeName(int pagingNumber);

// The first number alone, or first "~" last when the book uses two codes or more.
QString StickerRangeText(int first, int codeCount);

// Whether the stickers first .. first + codeCount - 1 all exist in sticker kind
// `kind` (single-colour 1 to 20000, four-colour 1 to 10000).
bool StickerRangeFits(int kind, int first, int codeCount);
