#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

// Opens `path` for reading only when it is a regular file: a FIFO, a device or a
// folder where a file is expected would block or stream without end. `error`
// says why it was refused. A file on a pen or in the backup folder is opened
// with `followLink` false: a link in its place is refused, not read through.
bool OpenRegularFile(QFile &file, const QString &path, QString *error = nullptr,
                     bool followLink = true);

// Opens `path` to append to it, creating it when missing, only as a regular
// file and never through a link: a FIFO in its place is refused at once.
bool OpenRegularFileToAppend(QFile &file, const QString &path, QString *error = nullptr);

// Reads outside input with a bound that fits its format, opened as above. More
// than `maxBytes` is refused rather than cut, so a reader never works on half a
// file. `error` says why nothing was read.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes,
                                          QString *error = nullptr, bool followLink = true);
