#include "transfer/LabelRecords.h"

#include <QCoreApplication>

#include <algorithm>

std::span<const TLabelRec> LabelRecords(const AppState &state)
{
    const int count = std::clamp(int(state.LabelRecCount), 0, LabelRecCapacity);
    return std::span<const TLabelRec>(state.LabelRec.data(), size_t(count));
}

int FindLabelRec(const AppState &state, int row)
{
    const auto records = LabelRecords(state);
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].pos == row)
            return int(i);
    }
    return -1;
}

bool CanSetLabelRec(const AppState &state, int row)
{
    return FindLabelRec(state, row) >= 0 || state.LabelRecCount < LabelRecCapacity;
}

QString LabelRecFullMessage()
{
    return QCoreApplication::translate("TrackGrid",
                                       "貼紙號碼最多只能記錄 %1 筆，這個號碼沒有保留。")
        .arg(LabelRecCapacity);
}

bool SetLabelRec(AppState &state, int row, int number, bool isAuto, QString *error)
{
    if (!CanSetLabelRec(state, row)) {
        if (error)
            *error = LabelRecFullMessage();
        return false;
    }
    RemoveLabelRec(state, row);
    state.LabelRec[size_t(state.LabelRecCount)] = TLabelRec{row, number, isAuto};
    ++state.LabelRecCount;
    return true;
}

void RemoveLabelRec(AppState &state, int row)
{
    const int at = FindLabelRec(state, row);
    if (at < 0)
        return;
    const int count = int(LabelRecords(state).size());
    std::move(state.LabelRec.begin() + at + 1, state.LabelRec.begin() + count,
              state.LabelRec.begin() + at);
    state.LabelRecCount = count - 1;
    state.LabelRec[size_t(count - 1)] = TLabelRec{};
}
