#pragma once

#include <QByteArray>
#include <QString>

// Writing onto a pen or into the backup folder: the destination's folders are
// created first, the data goes to a temporary file beside the destination, is
// flushed to the device and then renamed over the destination. A pen pulled out
// mid-copy never leaves a truncated file under the final name.
//
// The temporary file is "~" + the destination's name + "." + the writer's process
// id + "-" + a random tail + ".part", created exclusively and never through a
// link. It starts with "~" so that it never matches a target's "name.*" pattern.
// One left behind by a writer that is gone is removed by the next write.
namespace PenFiles {

// `errorNumber`, when given, receives the system's error number of a failure
// (ENOSPC for a full volume), 0 when there is none.
bool CopyFile(const QString &source, const QString &destination, QString *error,
              int *errorNumber = nullptr);
bool WriteFile(const QString &destination, const QByteArray &data, QString *error,
               int *errorNumber = nullptr);

// Whether `name` (a bare file name) is one of our temporary names for `target`.
bool IsTemporaryName(const QString &name, const QString &target);

// Whether `name` (a bare file name) is one of our temporary names, whatever its
// target, left by a writer process that is gone.
bool IsStaleTemporary(const QString &name);
// Removes `path` when it is such a temporary and a regular file (never a link).
bool RemoveStaleTemporary(const QString &path, QString *error);

// CopyFile that never replaces anything: it fails (EEXIST, or EINVAL where the
// volume cannot rename without replacing) when something is at `destination`.
// On a worker thread, waiting on a local event loop.
bool CopyNewFileWaiting(const QString &source, const QString &destination, QString *error);

// CopyFile on a worker thread, waiting on a local event loop: a slow pen does not
// freeze the window meanwhile.
bool CopyFileWaiting(const QString &source, const QString &destination, QString *error,
                     int *errorNumber = nullptr);

} // namespace PenFiles
