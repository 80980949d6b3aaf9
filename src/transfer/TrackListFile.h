#pragma once

#include <QString>
#include <QStringList>

// The track-list file of a disc listing: one "n=title:time" line per track.
// Parsing and the shell-word escaping are pure rules of their input.
namespace TrackListFile {

struct Entry
{
    QString key;
    QString title;
    QString time; // as in the file: seconds, or m:ss, or h:mm:ss
};

// Splits one line; false when it has no "=" or begins with one.
bool ParseLine(const QString &line, Entry *entry);

// "245" gives "04:05", "3725" gives "1:02:05"; a time holding ":" is kept,
// except that "0:04:05" gives "04:05".
QString TimeText(const QString &time);

struct Tracks
{
    QStringList titles; // TrackList
    QStringList times;  // TimeList
    QList<int> numbers; // the key of each track: its number on the disc
};

// The whole file: "_" titles become "CD音軌 n", key "0" lines are skipped.
Tracks Parse(const QString &text);

// One line as the listing writes it: "_" for a missing title, whole seconds, or
// "h:mm:ss" after a title that ends in ":" and digits; Parse gives both back exactly.
QString FormatLine(int track, const QString &title, int seconds);

} // namespace TrackListFile

// The text as one shell word: a backslash before every ASCII character other than
// a letter, a digit, "/", ".", "_" and "-". Characters outside ASCII stay as they are.
QString ShellEscape(const QString &text);
