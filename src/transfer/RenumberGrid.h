#pragma once

#include "app/TrackState.h"
#include "transfer/TrackRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>

// Layers, sticker numbers and status texts of a track grid, recomputed from the
// check marks, the number records, the sticker kind and the layer string.

inline constexpr int LayerTableSize = 16; // indexes 0 (none) to 15

// The layer string of a layer-menu index: "", A, B, C, D, AB, AC, AD, BC, BD, CD,
// ABC, ABD, ACD, BCD, ABCD; "" outside 0 to 15.
QString LayerStringAt(int index);

// Rows sharing one sticker number: the letters of the layer string for kinds 1
// and 2, 1 for kind 3; 0 when no kind or no layers are chosen (nothing to number).
int GroupSize(int kind, const QString &layers);

QString ExistingFileText(); // "點讀筆中有相同編號的檔案"
QString SameNumberText();   // "表格中有同號"
QString OutOfRangeText();   // "已超出範圍"

struct RenumberResult
{
    QList<TrackRow> rows;
    // Only when asked to check: a checked row's target is already on a pen.
    bool existingFiles = false;
};

// The whole renumbering. Rows keep their check marks, titles and lengths; layer,
// number and status are rebuilt. Grids of any length are handled. The status of
// every numbered row looks its target up on the pens (roots end in "/").
RenumberResult RenumberGrid(const QList<TrackRow> &rows, std::span<const TLabelRec> records,
                            int kind, const QString &layers, const QStringList &penRoots,
                            bool checkExisting);

// A number cell outside the sticker kind's range (not a number counts as outside);
// false for an empty cell or no kind.
bool IsOutOfRange(const QString &number, int kind);

// Sets "已超出範圍" as the status of every checked row whose number is out of range.
void MarkOutOfRange(QList<TrackRow> &rows, int kind);
