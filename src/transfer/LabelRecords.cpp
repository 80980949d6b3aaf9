/*
 * Keeps the sticker numbers as a packed array in TrackState, with LabelRecCount marking its used
 * part. Searches go through LabelRecords, and SetLabelRec replaces a row's number by removing the
 * old record and appending a new one, which keeps the records in order of entry.
 */
#include "transfer/LabelRecords.h"

#include <QCoreApplication>

#include <algorithm>

std::span<const TLabelRec> LabelRecords(const TrackState &tracks)
{
    // The clamp keeps the span inside the array even if the stored count is out of range.
    const int count = std::clamp(int(tracks.LabelRecCount), 0, LabelRecCapacity);
    return std::span<const TLabelRec>(tracks.LabelRec.data(), size_t(count));
}

int FindLabelRec(const TrackState &tracks, int row)
{
    const auto records = LabelRecords(tracks);
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].pos == row)
            return int(i);
    }
    return -1;
}

bool CanSetLabelRec(const TrackState &tracks, int row)
{
    return FindLabelRec(tracks, row) >= 0 || tracks.LabelRecCount < LabelRecCapacity;
}

QString LabelRecFullMessage()
{
    return QCoreApplication::translate("TrackGrid",
                                       "貼紙號碼最多只能記錄 %1 筆，這個號碼沒有保留。")
        .arg(LabelRecCapacity);
}

bool SetLabelRec(TrackState &tracks, int row, int number, bool isAuto, QString *error)
{
    if (!CanSetLabelRec(tracks, row)) {
        if (error)
            *error = LabelRecFullMessage();
        return false;
    }
    // Removing first makes room: when a full table already holds this row, the count drops by one
    // and the append below stays within the array.
    RemoveLabelRec(tracks, row);
    tracks.LabelRec[size_t(tracks.LabelRecCount)] = TLabelRec{row, number, isAuto};
    ++tracks.LabelRecCount;
    return true;
}

void RemoveLabelRec(TrackState &tracks, int row)
{
    const int at = FindLabelRec(tracks, row);
    if (at < 0)
        return;
    const int count = int(LabelRecords(tracks).size());
    // With records for rows 4, 7 and 9, removing row 7 moves 9 to index 1, resets index 2 and
    // leaves a count of 2.
    std::move(tracks.LabelRec.begin() + at + 1, tracks.LabelRec.begin() + count,
              tracks.LabelRec.begin() + at);
    tracks.LabelRecCount = count - 1;
    tracks.LabelRec[size_t(count - 1)] = TLabelRec{};
}
