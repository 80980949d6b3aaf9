#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

// What an archive holds, as its lister tells, and which of its names may be
// extracted: the label database and the downloaded paging sources share these.

// Archive entries whose file name, right after a folder separator, begins with
// `key` and "_", in listing order.
QStringList MatchingLabEntries(const QStringList &entries, const QString &key);

// A relative path that stays inside the folder it is extracted to: not empty,
// not absolute, no "." or ".." component, no backslash.
bool IsSafeEntryName(const QString &name);

// The entries of an archive as `lsar -j` lists them, folders included.
struct ArchiveEntry
{
    QString name;
    qint64 index = -1;
    bool directory = false;
    bool special = false; // a link, a FIFO or a device: nothing to read as a file
    qint64 size = 0;      // what it unpacks to, as the archive says
};
QList<ArchiveEntry> ArchiveEntries(const QByteArray &lsarJson);

// The encoding of names that are not UTF-8 when the lister is not sure of its
// own guess: Windows in Taiwan zips names in CP950 (Big5) without the UTF-8 flag.
inline constexpr QLatin1String VendorNameEncoding("CP950");

// Whether the names of an `lsar -j` listing are to be read again in
// VendorNameEncoding: the lister guessed an encoding other than UTF-8 and was
// not sure of it (below 0.9; short Big5 names get windows-1252 at 0.5). Names
// the archive flags as UTF-8 stay UTF-8 whatever encoding is asked for.
bool NamesNeedVendorEncoding(const QByteArray &lsarJson);

// An archive listing of a few hundred thousand entries stays below this.
inline constexpr qint64 MaxListingBytes = 64 << 20;
