#pragma once

#include <QString>
#include <QStringList>

#include <array>

// A sticker number typed into a track grid. `isAuto` is the record's "auto" flag
// (the rows after its group continue the numbering); "auto" is a C++ keyword.
struct TLabelRec
{
    qint32 pos = 0;
    qint32 num = 0;
    bool isAuto = false;
};

inline constexpr int LabelRecCapacity = 501;

// The tracks of smart transfer: the CD's titles and lengths, the chosen audio
// files, the sticker numbers typed into the grids and the running transfer.
struct TrackState
{
    QStringList TrackList;
    // The disc's number of each TrackList entry: a disc may start at track 4, or
    // hold data before its audio.
    QList<int> TrackNumbers;
    QStringList MP3List;
    QStringList TimeList;
    std::array<TLabelRec, LabelRecCapacity> LabelRec{};
    qint32 LabelRecCount = 0;
    // The last answer to the sequential-numbering question.
    bool Autogen = false;
};
