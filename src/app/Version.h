#pragma once

#include <QString>

// Dotted versions a.b.c.d as one number a*1000000 + b*10000 + c*100 + d.
struct DottedVersion
{
    qint64 number = 0;
    int parts = 1;
};

DottedVersion ParseDottedVersion(const QString &text);

// Whether `latest` is newer than `running`, comparing only as many parts as
// `latest` gives (a fourth part of `latest` is ignored).
bool IsNewerVersion(const QString &latest, const QString &running);

// The running application's version, compiled in from the build.
QString ApplicationVersion();
