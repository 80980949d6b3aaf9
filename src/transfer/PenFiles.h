#pragma once

#include <QByteArray>
#include <QString>

// Writing onto a pen or into the backup folder: the destination's folders are
// created first, the data goes to a temporary name beside the destination, is
// flushed to the device and then renamed over the destination. A pen pulled out
// mid-copy never leaves a truncated file under the final name.
namespace PenFiles {

bool CopyFile(const QString &source, const QString &destination, QString *error);
bool WriteFile(const QString &destination, const QByteArray &data, QString *error);

// CopyFile on a worker thread, waiting on a local event loop: a slow pen does not
// freeze the window meanwhile.
bool CopyFileWaiting(const QString &source, const QString &destination, QString *error);

// The temporary name used while `destination` is being written. It starts with
// "~" so that it never matches a target's "name.*" pattern.
QString TemporaryName(const QString &destination);

} // namespace PenFiles
