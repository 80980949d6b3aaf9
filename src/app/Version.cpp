/*
 * Packs versions into numbers and compares them at the precision the announced version gives.
 */
#include "app/Version.h"

#include <QStringList>

DottedVersion ParseDottedVersion(const QString &text)
{
    static constexpr qint64 weights[] = {1000000, 10000, 100, 1};
    const QStringList parts = text.split(QLatin1Char('.'));
    DottedVersion version;
    version.parts = int(qMin<qsizetype>(parts.size(), 4));
    for (int i = 0; i < version.parts; ++i) {
        bool ok = false;
        const qint64 value = parts.at(i).toLongLong(&ok);
        version.number += (ok ? value : 0) * weights[i];
    }
    return version;
}

bool IsNewerVersion(const QString &latest, const QString &running)
{
    DottedVersion newest = ParseDottedVersion(latest);
    qint64 current = ParseDottedVersion(running).number;
    // Cuts the running version to the parts of `latest`: for "1.2", a running 1.2.9 becomes
    // 1020000, which is equal and so not newer.
    switch (newest.parts) {
    case 1:
        current = current / 1000000 * 1000000;
        break;
    case 2:
        current = current / 10000 * 10000;
        break;
    case 3:
        current = current / 100 * 100;
        break;
    default:
        newest.number = newest.number / 100 * 100;
        break;
    }
    return newest.number > current;
}

QString ApplicationVersion()
{
    return QStringLiteral(QUPO_VERSION);
}
