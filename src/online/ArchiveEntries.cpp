/*
 * Reads the JSON listing of an archive into plain entries and judges their names: which belong to
 * a key, which need another encoding and which may be extracted. The functions share no state, and
 * a listing that doesn't parse gives no entries rather than an error.
 */
#include "online/ArchiveEntries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QStringList MatchingLabEntries(const QStringList &entries, const QString &key)
{
    // The separators on both sides keep keys apart: "12" finds "x/12_a" but not "x/112_a", nor a
    // "12_a" without a folder before it.
    const QString pattern = QLatin1Char('/') + key + QLatin1Char('_');
    QStringList matches;
    for (const QString &entry : entries) {
        if (entry.contains(pattern))
            matches.append(entry);
    }
    return matches;
}

QList<ArchiveEntry> ArchiveEntries(const QByteArray &lsarJson)
{
    QList<ArchiveEntry> entries;
    const QJsonArray contents =
        QJsonDocument::fromJson(lsarJson).object().value(QStringLiteral("lsarContents")).toArray();
    for (const QJsonValue &value : contents) {
        const QJsonObject entry = value.toObject();
        // A missing flag reads as 0 and so counts as not set.
        const auto flag = [&entry](const char *key) {
            return entry.value(QLatin1String(key)).toInt() != 0;
        };
        // The type bits of the POSIX mode, where the archive keeps them.
        const qint64 type =
            entry.value(QStringLiteral("XADPosixPermissions")).toInteger() & 0170000;
        const bool directory = flag("XADIsDirectory");
        // Mode 0120777 leaves the type 0120000, a symbolic link, and is special; 0100644 leaves
        // 0100000, a regular file, and is not. A type of 0 means no mode was kept, and then the
        // flags alone decide.
        entries.append({entry.value(QStringLiteral("XADFileName")).toString(),
                        entry.value(QStringLiteral("XADIndex")).toInteger(-1), directory,
                        flag("XADIsLink") || flag("XADIsFIFO") || flag("XADIsCharacterDevice") ||
                            flag("XADIsBlockDevice") ||
                            (!directory && type != 0 && type != 0100000),
                        entry.value(QStringLiteral("XADFileSize")).toInteger(0)});
    }
    return entries;
}

bool NamesNeedVendorEncoding(const QByteArray &lsarJson)
{
    const QJsonObject listing = QJsonDocument::fromJson(lsarJson).object();
    const QString encoding = listing.value(QStringLiteral("lsarEncoding")).toString();
    const double confidence = listing.value(QStringLiteral("lsarConfidence")).toDouble(0);
    // A missing confidence reads as 0 and so counts as unsure.
    return !encoding.isEmpty() &&
           encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 && confidence < 0.9;
}

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0))) {
        return false;
    }
    // "a//b" and a folder name ending in "/" both yield an empty part and are refused.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}
