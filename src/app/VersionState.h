#pragma once

#include <QString>

// What the update server last announced; empty until its manifest is read.
struct VersionState
{
    QString LatestDBVer;
    QString LatestAppVer;
    QString LatestAppUrl;
    QString LatestFwVer;
    QString LatestFwUrl;
};
