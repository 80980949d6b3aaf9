/*
 * Decides what a typed sticker number means without changing the grid. CheckNumberEntry tests the
 * sticker kind, the layers and the row before it looks at the text, so the first missing choice is
 * what the user hears about. GroupRowOf finds the row that gets the number.
 */
#include "transfer/NumberEntry.h"

#include "pen/PenNaming.h"

#include <QCoreApplication>

QString NeedStickerMessage()
{
    return QCoreApplication::translate("TrackGrid", "請先選擇貼紙");
}

QString NeedLayerMessage()
{
    return QCoreApplication::translate("TrackGrid", "請先選擇分層");
}

QString RangeMessage(int kind)
{
    if (!PenNaming::IsValidKind(kind))
        return {};
    const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
    return QCoreApplication::translate("TrackGrid", "請輸入 %1 ~ %2 的數字")
        .arg(range.low)
        .arg(range.high);
}

int GroupRowOf(const QList<TrackRow> &rows, int editedRow, int kind, const QString &layers)
{
    if (kind == PenNaming::MusicPlayer || layers.size() < 2)
        return editedRow;
    const QChar first = layers.at(0);
    // With layers "AB" and rows A, B, A, B, an entry at row 3 goes up to row 2. The start is
    // capped at the last row, so an edited row past the end is not read.
    for (int row = std::min(editedRow, int(rows.size()) - 1); row >= 0; --row) {
        if (rows.at(row).layer.contains(first))
            return row;
    }
    return 0;
}

NumberEntry CheckNumberEntry(const QList<TrackRow> &rows, int editedRow, const QString &typed,
                             int kind, const QString &layers, int sourceCount)
{
    NumberEntry entry;
    if (!PenNaming::IsValidKind(kind)) {
        entry.outcome = NumberEntry::NeedSticker;
        entry.message = NeedStickerMessage();
        return entry;
    }
    if (layers.isEmpty() && kind != PenNaming::MusicPlayer) {
        entry.outcome = NumberEntry::NeedLayer;
        entry.message = NeedLayerMessage();
        return entry;
    }
    // The row must exist in both lists. `groupRow` stays -1 for this and the earlier refusals;
    // from here on it is set, also for Cleared and OutOfRange, whose number has to go from that
    // row.
    if (editedRow < 0 || editedRow >= sourceCount || editedRow >= rows.size()) {
        entry.outcome = NumberEntry::RowOutside;
        return entry;
    }
    entry.groupRow = GroupRowOf(rows, editedRow, kind, layers);

    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        entry.outcome = NumberEntry::Cleared;
        return entry;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
    // Text such as "12a", or a number too large for an int, fails the conversion and is answered
    // like a number outside the range.
    if (!ok || number < range.low || number > range.high) {
        entry.outcome = NumberEntry::OutOfRange;
        entry.message = RangeMessage(kind);
        return entry;
    }
    entry.outcome = NumberEntry::Accepted;
    entry.number = number;
    // The group row counts here, not the edited one: with four sources in layers "AB", an entry at
    // row 3 belongs to row 2 and still asks.
    entry.askSequential = entry.groupRow != sourceCount - 1;
    return entry;
}
