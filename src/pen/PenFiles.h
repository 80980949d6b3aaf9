#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Writing onto a pen or into the backup folder: the destination's folders are
// created first, the data goes to a temporary file beside the destination, is
// flushed to the device and then renamed over the destination. A pen pulled out
// mid-copy never leaves a truncated file under the final name.
//
// The temporary file is "~" + the writer's process id + "-" + a random tail +
// ".part": at most 22 bytes whatever the final name, so a final name of 255
// bytes can still be written. It is created exclusively and never through a
// link, and starts with "~" so that it never matches a target's "name.*"
// pattern. One left behind by a writer that is gone is removed by the next write
// into its folder.
namespace PenFiles {

struct WriteOptions
{
    // The pen root or the backup folder holding the destination. Folders below
    // it are opened (and made when missing) one by one from the root down,
    // never through a link, and the file is made in the folder so opened: a
    // link (or a file) where a folder is expected fails the write, and one
    // swapped in meanwhile cannot redirect it. Nothing is written outside the root.
    QString root;
    // The root is a pen: its marker BOOK/OPEN.GMP and the firmware version
    // file MEMO/00000.memo are never written.
    bool pen = false;
    // The copy gets the source's modification time.
    bool keepModificationTime = false;
    // The source lies on a pen or in the backup folder: a link there is refused.
    bool sourceNotALink = false;
    // Off, the final rename never replaces anything: a file that appeared at
    // the destination since the job looked fails the write (EEXIST), named.
    bool replaceExisting = true;
};

// Whether `relative` (below a pen root) is BOOK/OPEN.GMP or MEMO/00000.memo as
// the pen's FAT volume compares names: any letter case, trailing dots and
// spaces dropped ("book/open.gmp." is the marker).
bool IsProtectedPenFile(const QString &relative);

// `errorNumber`, when given, receives the system's error number of a failure
// (ENOSPC for a full volume), 0 when there is none.
// The source is opened as a regular file only.
bool CopyFile(const QString &source, const QString &destination, QString *error,
              int *errorNumber = nullptr, const WriteOptions &options = {});
bool WriteFile(const QString &destination, const QByteArray &data, QString *error,
               int *errorNumber = nullptr, const WriteOptions &options = {});

// Makes `folder` and the folders above it below `options.root`, by the same
// rule as a write.
bool MakeFolder(const QString &folder, const WriteOptions &options, QString *error = nullptr);

// Whether `name` (a bare file name) is one of our temporary names.
bool IsTemporaryName(const QString &name);

// Whether `name` (a bare file name) is one of our temporary names, or one of an
// older writer ("~" + target + "." + pid-tail + ".part"), left by a writer
// process that is gone.
bool IsStaleTemporary(const QString &name);
// Removes `path` when it is such a temporary and a regular file (never a link).
bool RemoveStaleTemporary(const QString &path, QString *error);

// CopyFile that never replaces anything (replaceExisting off): it fails with
// EEXIST when something is at `destination`.
// On a worker thread, waiting on a local event loop.
bool CopyNewFileWaiting(const QString &source, const QString &destination, QString *error,
                        const WriteOptions &options = {});

// CopyFile on a worker thread, waiting on a local event loop: a slow pen does not
// freeze the window meanwhile.
bool CopyFileWaiting(const QString &source, const QString &destination, QString *error,
                     int *errorNumber = nullptr, const WriteOptions &options = {});

// Tests only: called with the destination's folder once it is open and before
// the file is made in it, so a test can swap the folder meanwhile.
void SetFolderOpenedHook(std::function<void(const QString &folder)> hook);

} // namespace PenFiles
