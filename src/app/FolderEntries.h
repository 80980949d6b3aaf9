#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The entries of a folder on a pen or in the backup folder, as the file system
// has them: read by their bytes and typed without following links.
struct FolderEntry
{
    QString name;
    bool folder = false;
    bool hidden = false; // the name starts with "."
    // Neither a folder nor a regular file (a link, a device, a pipe): never
    // listed, opened or followed.
    bool special = false;
    bool link = false; // a symbolic link, one kind of special entry
    // The name's bytes are not UTF-8: `name` shows each bad byte as "\xNN" and
    // cannot open the file.
    bool undecodable = false;
};

// The entries of `path`, sorted by name, or nothing when it cannot be read.
std::optional<QList<FolderEntry>> ReadFolderEntries(const QString &path);

// A file name's bytes for showing: UTF-8 as it is, every other byte as "\xNN".
QString EscapedName(const QByteArray &bytes);
