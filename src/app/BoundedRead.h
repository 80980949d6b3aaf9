#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads outside input with a bound that fits its format. Only a regular file is
// opened: a FIFO, a device or a folder is refused before it could block or
// stream without end. More than `maxBytes` is refused rather than cut, so a
// reader never works on half a file. `error` says why nothing was read.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes,
                                          QString *error = nullptr);
