#pragma once

#include "transfer/TrackRow.h"

#include <QList>
#include <QString>

// The check of a sticker number typed into a track grid, as a pure rule: what to
// tell the user, which row receives the number, and whether to ask about
// numbering the following rows in sequence.
struct NumberEntry
{
    enum Outcome
    {
        NeedSticker, // no sticker kind: "請先選擇貼紙", edited cell emptied
        NeedLayer,   // kinds 1 and 2 without layers: "請先選擇分層", edited cell emptied
        RowOutside,  // the row is not in the source list: edited cell emptied
        Cleared,     // empty entry: the group row's number and record go
        OutOfRange,  // not a number or outside the kind's range: message, as Cleared
        Accepted,    // `number` goes into the group row and is recorded
    };
    Outcome outcome = RowOutside;
    int groupRow = -1;          // the first row of the edited row's layer group
    QString message;            // told as an information message when not empty
    int number = 0;             // Accepted only
    bool askSequential = false; // Accepted and the group row is not the last row
};

// "請先選擇貼紙", "請先選擇分層".
QString NeedStickerMessage();
QString NeedLayerMessage();
// "請輸入 1 ~ 20000 的數字" and the like; empty for an unknown kind.
QString RangeMessage(int kind);

// The row a number typed at `editedRow` belongs to: the row itself for kind 3 and
// one-letter layer strings; otherwise the nearest row at or above it whose layer is
// the first layer letter, row 0 when there is none.
int GroupRowOf(const QList<TrackRow> &rows, int editedRow, int kind, const QString &layers);

// `sourceCount` is the length of the page's source list (files or CD tracks).
NumberEntry CheckNumberEntry(const QList<TrackRow> &rows, int editedRow, const QString &typed,
                             int kind, const QString &layers, int sourceCount);
