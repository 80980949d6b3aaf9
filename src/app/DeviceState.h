#pragma once

#include <QString>
#include <QStringList>

// The attached pens and the disc found by the last detection.
struct DeviceState
{
    // The root of each pen, each ending in "/".
    QStringList QupoPath;
    // The audio-CD drive or the mounted data disc's folder.
    QString CDDir;
};
