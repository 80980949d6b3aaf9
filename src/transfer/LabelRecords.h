#pragma once

#include "app/TrackState.h"

#include <QString>

#include <span>

// The sticker numbers typed into a track grid, kept in TrackState::LabelRec, oldest
// first, at most one per row and at most LabelRecCapacity in all.

// The records in use (the first LabelRecCount entries).
std::span<const TLabelRec> LabelRecords(const TrackState &tracks);

// Index of the row's record, or -1.
int FindLabelRec(const TrackState &tracks, int row);

// Whether SetLabelRec for this row would be accepted: the row already has a
// record (it is replaced) or there is room for one more.
bool CanSetLabelRec(const TrackState &tracks, int row);

// Removes the row's record if there is one, then appends the new record, so the
// most recent entry is last. Refused when all records are in use by other rows:
// nothing changes and *error gets the message for the user.
bool SetLabelRec(TrackState &tracks, int row, int number, bool isAuto, QString *error = nullptr);

// Removes the row's record if there is one; later records move up by one.
void RemoveLabelRec(TrackState &tracks, int row);

// "貼紙號碼最多只能記錄 501 筆，這個號碼沒有保留。"
QString LabelRecFullMessage();
