#pragma once

#include <QString>

// One row of a track grid: a CD track or a chosen audio file.
struct TrackRow
{
    bool checked = true;
    QString title;  // file name without folder, or track title
    QString length; // CD tracks only
    QString layer;  // set by renumbering
    QString number; // sticker number as typed or propagated
    QString status; // status texts
};
