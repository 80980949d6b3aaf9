#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Rules for the system's table of mounted file systems. Linux lists it in
// /proc/self/mountinfo; macOS prints it with `mount` ("source on folder (type, ...)").

enum class MountTableFormat
{
    MountInfo, // /proc/self/mountinfo
    Listing,   // output of the `mount` command
};

struct MountEntry
{
    QString source; // e.g. /dev/sdb1
    QString folder; // the mount point, escapes decoded
    QString type;   // e.g. vfat, iso9660
};

// Decodes the octal escapes (\040 space, \011 tab, \012 line feed, \134 backslash)
// with which the kernel protects the fields of a mountinfo line.
QString DecodeMountInfoField(const QString &field);

// One line of /proc/self/mountinfo; empty when the line is malformed.
std::optional<MountEntry> ParseMountInfoLine(const QString &line);

// The folder of a listing line: the text after " on " (which must not open the line),
// cut before the blank in front of the first "(". Empty when there is no " on ".
// Set `needOptions` when a line without "(" is to be refused.
QString ListingFolder(const QString &line, bool needOptions = false);

// The folder of a line that may be a pen volume, or a null string when the line is
// not one: mountinfo lines from a "/dev/" source; listing lines from "/dev/", or from
// "msdos://" when "/QUPO" is in the line.
QString PenCandidateFolder(const QString &line, MountTableFormat format);

// A mounted disc found in the table: result 2 for a data disc (1 for an audio CD,
// which only a macOS listing shows as a mount), 0 when none.
struct DiscMount
{
    int result = 0;
    QString folder;
};

// An audio CD or a UDF disc ends the search at its line; an ISO 9660 disc counts
// only when nothing else was found, and then the last one wins.
DiscMount FindDiscMount(const QStringList &lines, MountTableFormat format);
