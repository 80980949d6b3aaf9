/*
 * Rebuilds the layer, number and status of a track grid from its check marks and number records.
 * RenumberGrid maps the checked rows to consecutive positions, gives out layers by position,
 * applies the records in order and then marks repeated pairs of layer and number. Setting a number
 * also sets the row's status afresh, so the repeat marks have to come after all the records.
 * MarkOutOfRange is a separate pass over finished rows and belongs after RenumberGrid, which
 * clears every status.
 */
#include "transfer/RenumberGrid.h"

#include "pen/PenNaming.h"
#include "transfer/LabelRecords.h"

#include <QCoreApplication>
#include <QHash>

QString LayerStringAt(int index)
{
    static const char *const table[LayerTableSize] = {"",    "A",   "B",   "C",   "D",  "AB",
                                                      "AC",  "AD",  "BC",  "BD",  "CD", "ABC",
                                                      "ABD", "ACD", "BCD", "ABCD"};
    if (index < 0 || index >= LayerTableSize)
        return {};
    return QString::fromLatin1(table[index]);
}

int GroupSize(int kind, const QString &layers)
{
    if (kind == PenNaming::MusicPlayer)
        return 1;
    // Each letter stands for one row: "ABD" puts 3 rows under one number, and an empty string
    // gives 0, which keeps RenumberGrid from applying the records.
    if (kind == PenNaming::SingleColour || kind == PenNaming::FourColour)
        return int(layers.size());
    return 0;
}

QString ExistingFileText()
{
    return QCoreApplication::translate("TrackGrid", "點讀筆中有相同編號的檔案");
}

QString SameNumberText()
{
    return QCoreApplication::translate("TrackGrid", "表格中有同號");
}

QString OutOfRangeText()
{
    return QCoreApplication::translate("TrackGrid", "已超出範圍");
}

namespace {

void AddSameNumberMark(QString &status)
{
    const QString mark = SameNumberText();
    if (status.isEmpty())
        status = mark;
    else if (!status.contains(mark))
        status += QStringLiteral(", ") + mark;
}

// Same layer and number twice: both rows carry the warning.
void MarkSameNumbers(QList<TrackRow> &grid)
{
    // Holds the first row of each key, so a third match marks that row again; AddSameNumberMark
    // leaves a status alone that already has the text.
    QHash<QString, int> firstWithKey;
    for (int row = 0; row < int(grid.size()); ++row) {
        TrackRow &track = grid[row];
        if (!track.checked || track.number.trimmed().isEmpty())
            continue;
        const QString key = track.layer + track.number;
        const auto first = firstWithKey.constFind(key);
        if (first == firstWithKey.constEnd()) {
            firstWithKey.insert(key, row);
            continue;
        }
        AddSameNumberMark(grid[*first].status);
        AddSameNumberMark(track.status);
    }
}

} // namespace

RenumberResult RenumberGrid(const QList<TrackRow> &rows, std::span<const TLabelRec> records,
                            int kind, const QString &layers, const QStringList &penRoots,
                            bool checkExisting)
{
    RenumberResult result{rows, false};
    QList<TrackRow> &grid = result.rows;
    const int rowCount = int(grid.size());

    // Positions among the checked rows, both ways.
    QList<int> rowAt;                    // position -> row
    QList<int> positionOf(rowCount, -1); // row -> position
    for (int row = 0; row < rowCount; ++row) {
        TrackRow &track = grid[row];
        track.layer.clear();
        track.number.clear();
        track.status.clear();
        if (track.checked) {
            positionOf[row] = int(rowAt.size());
            rowAt.append(row);
        }
    }
    const int checkedCount = int(rowAt.size());

    const bool layered =
        (kind == PenNaming::SingleColour || kind == PenNaming::FourColour) && !layers.isEmpty();
    if (layered) {
        for (int p = 0; p < checkedCount; ++p)
            grid[rowAt[p]].layer = QString(layers.at(p % layers.size()));
    }

    // Each pen folder is listed once per grid, not once per row.
    PenNaming::TargetLookup present(penRoots);
    auto setNumber = [&](int row, int number) {
        TrackRow &track = grid[row];
        track.number = QString::number(number);
        const QChar layer = track.layer.isEmpty() ? QChar() : track.layer.at(0);
        const QString target = PenNaming::TargetName(kind, layer, number);
        const bool exists = !target.isEmpty() && present.exists(target);
        track.status = exists ? ExistingFileText() : QString();
    };

    const int groupSize = GroupSize(kind, layers);
    if (groupSize > 0) {
        for (const TLabelRec &record : records) {
            if (record.pos < 0 || record.pos >= rowCount)
                continue;
            // `pos` counts all rows, but groups are counted over the checked ones. An unchecked
            // row gives -1, and a record that does not sit on the first row of a group is skipped.
            const int g = positionOf[record.pos];
            if (g < 0 || g % groupSize != 0)
                continue;
            const int groupEnd = std::min(g + groupSize, checkedCount);
            for (int p = g; p < groupEnd; ++p)
                setNumber(rowAt[p], record.num);
            // An automatic record numbers every later group too. With layers "AB" and number 5 at
            // position 0, positions 0 and 1 get 5, and positions 2 and 3 get 5 + 2 / 2 = 6. A
            // later record overwrites what an earlier one filled in.
            if (record.isAuto) {
                for (int p = g + groupSize; p < checkedCount; ++p)
                    setNumber(rowAt[p], record.num + (p - g) / groupSize);
            }
        }
    }

    MarkSameNumbers(grid);

    if (checkExisting) {
        const QString existing = ExistingFileText();
        for (const TrackRow &track : std::as_const(grid)) {
            // A substring test, because MarkSameNumbers may have added its own text after this
            // one.
            if (track.checked && track.status.contains(existing)) {
                result.existingFiles = true;
                break;
            }
        }
    }
    return result;
}

bool IsOutOfRange(const QString &number, int kind)
{
    const QString text = number.trimmed();
    if (text.isEmpty() || !PenNaming::IsValidKind(kind))
        return false;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
    return !ok || value < range.low || value > range.high;
}

void MarkOutOfRange(QList<TrackRow> &rows, int kind)
{
    for (TrackRow &track : rows) {
        // Replaces the whole status, including a mark for an existing file or a repeated number.
        if (track.checked && IsOutOfRange(track.number, kind))
            track.status = OutOfRangeText();
    }
}
