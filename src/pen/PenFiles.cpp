#include "pen/PenFiles.h"

#include "app/BoundedRead.h"
#include "app/OffThread.h"
#include "pen/FatName.h"
#include "pen/FolderHandle.h"
#include "pen/PenMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace PenFiles {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PenFiles)
};

QString Reason(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool Fail(QString *error, int *errorNumber, int number, const QString &message)
{
    if (error)
        *error = message;
    if (errorNumber)
        *errorNumber = number;
    return false;
}

const QLatin1Char TemporaryPrefix('~');
const QLatin1String TemporarySuffix(".part");

// The process id inside one of our temporary names, 0 when it is not one.
qint64 WriterOf(const QString &name)
{
    if (!name.startsWith(TemporaryPrefix) || !name.endsWith(TemporarySuffix))
        return 0;
    const QString middle = name.mid(1, name.size() - 1 - TemporarySuffix.size());
    const qsizetype dash = middle.indexOf(QLatin1Char('-'));
    if (dash <= 0 || middle.size() - dash - 1 != 8)
        return 0;
    bool ok = false;
    const qint64 pid = middle.left(dash).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

// Whether the writer `pid` of a temporary is gone.
bool WriterGone(qint64 pid)
{
    if (pid == 0 || pid == ::getpid())
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool RemoveRegularFile(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = Tr::tr("不是一般檔案：%1").arg(path);
        return false;
    }
    if (::unlink(name.constData()) != 0) {
        if (error)
            *error = Tr::tr("無法刪除 %1：%2").arg(path, Reason(errno));
        return false;
    }
    return true;
}

// A copy that was killed leaves its temporary file behind; only regular files of
// our naming whose writer is gone are removed.
void RemoveStaleTemporaries(const FolderHandle &folder)
{
    // A descriptor of its own, so the listing has a position of its own.
    const int listed = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        struct stat info;
        if (WriterGone(WriterOf(QFile::decodeName(entry->d_name))) &&
            ::fstatat(folder.fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(folder.fd(), entry->d_name, 0);
    }
    ::closedir(entries);
}

// Creates a fresh temporary file in `folder`; never opens an existing name and
// never follows a link.
int CreateTemporary(const FolderHandle &folder, QByteArray *name)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString tail;
        for (int i = 0; i < 8; ++i)
            tail += QLatin1Char(Letters[QRandomGenerator::global()->bounded(36)]);
        *name = QFile::encodeName(TemporaryPrefix + QString::number(::getpid()) + QLatin1Char('-') +
                                  tail + TemporarySuffix);
        const int fd = ::openat(folder.fd(), name->constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The destination's folder, opened once from the root down: what is made in it
// stays below the root whatever is swapped in on its path meanwhile.
struct Destination
{
    FolderHandle root; // not open when the write has no root
    QStringList parts; // the folders from the root down to the destination's
    FolderHandle folder;
};

// Opens `folder`, creating it and the folders above it up to the root one at a
// time. A link or a file where a folder is expected below the root stops it: a
// write never lands outside the root through a planted link. Without a root,
// any missing folder is created.
bool OpenDestination(const WriteOptions &options, const QString &folder, Destination *destination,
                     QString *error, int *errorNumber)
{
    if (options.root.isEmpty()) {
        if (QDir().mkpath(folder))
            destination->folder = FolderHandle::Open(folder);
        if (!destination->folder.isValid())
            return Fail(error, errorNumber, errno, Tr::tr("無法建立資料夾 %1").arg(folder));
        return true;
    }
    QString path = QDir::cleanPath(options.root);
    // The backup folder is made again if it went; a pen's root never is: a
    // pulled-out pen leaves a bare mount folder on the computer's own disk.
    if (!options.pen && !QFileInfo::exists(path) && !QDir().mkpath(path))
        return Fail(error, errorNumber, errno, Tr::tr("無法建立資料夾 %1").arg(path));
    const QString clean = QDir::cleanPath(folder);
    if (clean != path && !clean.startsWith(path + QLatin1Char('/')))
        return Fail(error, errorNumber, 0, Tr::tr("無法建立資料夾 %1").arg(folder));
    destination->root = FolderHandle::Open(path);
    if (!destination->root.isValid())
        return Fail(error, errorNumber, errno,
                    Tr::tr("無法建立資料夾 %1：%2").arg(path, Reason(errno)));
    destination->parts = clean.mid(path.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    destination->folder = destination->root.duplicate();
    for (const QString &part : std::as_const(destination->parts)) {
        path += QLatin1Char('/') + part;
        FolderHandle next = destination->folder.child(part, true);
        const int number = errno;
        if (next.isValid()) {
            destination->folder = std::move(next);
            continue;
        }
        if (number == ELOOP)
            return Fail(error, errorNumber, ELOOP,
                        Tr::tr("無法寫入 %1：這是連結，不是資料夾").arg(path));
        if (number == ENOTDIR)
            return Fail(error, errorNumber, ENOTDIR, Tr::tr("無法寫入 %1：這不是資料夾").arg(path));
        return Fail(error, errorNumber, number,
                    Tr::tr("無法建立資料夾 %1：%2").arg(path, Reason(number)));
    }
    return true;
}

// Whether the destination's path still leads to the folder written into: one
// moved away or swapped for a link meanwhile fails the write, not only the
// next one.
bool StillInPlace(const Destination &destination)
{
    if (!destination.root.isValid())
        return true;
    FolderHandle folder = destination.root.duplicate();
    for (const QString &part : destination.parts) {
        if (!folder.isValid())
            return false;
        folder = folder.child(part, false);
    }
    return folder.isValid() && folder.isSameAs(destination.folder);
}

std::function<void(const QString &)> &FolderOpenedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Writes all of `data`; false with errno set when the device refuses.
bool WriteAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Where the volume refuses to rename without replacing: a hard link, or else
// an exclusive create of the final name, which the rename then replaces. Either
// fails with EEXIST when anything stands there.
int RenameWithoutFlag(const FolderHandle &folder, const char *from, const char *to)
{
    if (::linkat(folder.fd(), from, folder.fd(), to, 0) == 0) {
        ::unlinkat(folder.fd(), from, 0);
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    const int placeholder =
        ::openat(folder.fd(), to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (placeholder < 0)
        return errno;
    ::close(placeholder);
    if (::renameat(folder.fd(), from, folder.fd(), to) == 0)
        return 0;
    const int number = errno;
    ::unlinkat(folder.fd(), to, 0);
    return number;
}

// Renames `from` to `to` inside `folder`; 0 or the error number.
int RenameInto(const FolderHandle &folder, const QByteArray &from, const QByteArray &to,
               bool replace)
{
    if (replace)
        return ::renameat(folder.fd(), from.constData(), folder.fd(), to.constData()) == 0 ? 0
                                                                                           : errno;
        // In one step, so a file that appears meanwhile is never replaced.
#if defined(__APPLE__)
    if (::renameatx_np(folder.fd(), from.constData(), folder.fd(), to.constData(), RENAME_EXCL) ==
        0)
        return 0;
#else
    if (::renameat2(folder.fd(), from.constData(), folder.fd(), to.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
#endif
    return errno == EINVAL ? RenameWithoutFlag(folder, from.constData(), to.constData()) : errno;
}

// Writes what `produce` delivers into a temporary file, then renames it into
// place. `produce` gets the descriptor and returns 0 or the error number of a
// failed write; a problem of its own goes into `problem`.
template <typename Producer>
bool WriteAtomically(const QString &destination, const WriteOptions &options, QString *error,
                     int *errorNumber, Producer produce)
{
    if (errorNumber)
        *errorNumber = 0;
    const QFileInfo info(destination);
    if (options.pen && !options.root.isEmpty() &&
        IsProtectedPenFile(QDir(options.root).relativeFilePath(destination))) {
        return Fail(error, errorNumber, 0,
                    Tr::tr("無法寫入 %1：點讀筆的這個檔案不可覆寫").arg(destination));
    }
    Destination opened;
    if (!OpenDestination(options, info.path(), &opened, error, errorNumber))
        return false;
    if (FolderOpenedHook())
        FolderOpenedHook()(info.path());
    RemoveStaleTemporaries(opened.folder);
    QByteArray temporary;
    const int fd = CreateTemporary(opened.folder, &temporary);
    if (fd < 0) {
        const int number = errno;
        return Fail(error, errorNumber, number,
                    Tr::tr("無法寫入 %1：%2").arg(destination, Reason(number)));
    }
    QString problem;
    int number = produce(fd, &problem);
    if (number == 0 && problem.isEmpty() && ::fsync(fd) != 0)
        number = errno;
    // The error is taken before anything else can change errno.
    if (::close(fd) != 0 && number == 0 && problem.isEmpty())
        number = errno;
    if (number == 0 && problem.isEmpty() && !StillInPlace(opened))
        problem = Tr::tr("無法寫入 %1：資料夾在寫入期間被換掉了").arg(destination);
    if (number != 0 || !problem.isEmpty()) {
        ::unlinkat(opened.folder.fd(), temporary.constData(), 0);
        return Fail(error, errorNumber, number,
                    problem.isEmpty() ? Tr::tr("無法寫入 %1：%2").arg(destination, Reason(number))
                                      : problem);
    }
    const int renameError = RenameInto(opened.folder, temporary, QFile::encodeName(info.fileName()),
                                       options.replaceExisting);
    if (renameError != 0) {
        ::unlinkat(opened.folder.fd(), temporary.constData(), 0);
        return Fail(error, errorNumber, renameError,
                    renameError == EEXIST && !options.replaceExisting
                        ? Tr::tr("無法寫入 %1：寫入期間已出現同名檔案，不會覆蓋").arg(destination)
                        : Tr::tr("無法寫入 %1：%2").arg(destination, Reason(renameError)));
    }
    return true;
}

} // namespace

bool IsProtectedPenFile(const QString &relative)
{
    const QString path = QDir::cleanPath(relative);
    return FatName::SameFile(path, PenMarker) ||
           FatName::SameFile(path, QStringLiteral("MEMO/00000.memo"));
}

bool IsTemporaryName(const QString &name)
{
    return WriterOf(name) != 0;
}

bool IsStaleTemporary(const QString &name)
{
    qint64 pid = WriterOf(name);
    // An older writer's "~" + target + "." + pid-tail + ".part": the writer's
    // part follows the last dot, as the target's name may hold dots.
    if (pid == 0 && name.startsWith(TemporaryPrefix) && name.endsWith(TemporarySuffix)) {
        const qsizetype dot =
            name.lastIndexOf(QLatin1Char('.'), name.size() - TemporarySuffix.size() - 1);
        if (dot > 1)
            pid = WriterOf(TemporaryPrefix + name.mid(dot + 1));
    }
    return WriterGone(pid);
}

bool RemoveStaleTemporary(const QString &path, QString *error)
{
    if (!IsStaleTemporary(QFileInfo(path).fileName())) {
        if (error)
            *error = Tr::tr("不是遺留的暫存檔：%1").arg(path);
        return false;
    }
    return RemoveRegularFile(path, error);
}

bool CopyFile(const QString &source, const QString &destination, QString *error, int *errorNumber,
              const WriteOptions &options)
{
    QFile in;
    if (!OpenRegularFile(in, source, error, !options.sourceNotALink)) {
        if (errorNumber)
            *errorNumber = 0;
        return false;
    }
    return WriteAtomically(destination, options, error, errorNumber, [&](int fd, QString *problem) {
        QByteArray buffer;
        while (!(buffer = in.read(1 << 20)).isEmpty()) {
            if (!WriteAll(fd, buffer.constData(), buffer.size()))
                return errno;
        }
        if (in.error() != QFile::NoError) {
            *problem = Tr::tr("無法讀取 %1：%2").arg(source, in.errorString());
            return 0;
        }
        struct stat info;
        if (options.keepModificationTime && ::fstat(in.handle(), &info) == 0) {
            const struct timespec times[2] = {info.st_atim, info.st_mtim};
            if (::futimens(fd, times) != 0)
                return errno;
        }
        return 0;
    });
}

bool MakeFolder(const QString &folder, const WriteOptions &options, QString *error)
{
    Destination opened;
    return OpenDestination(options, folder, &opened, error, nullptr);
}

bool CopyNewFileWaiting(const QString &source, const QString &destination, QString *error,
                        const WriteOptions &options)
{
    WriteOptions once = options;
    once.replaceExisting = false;
    return CopyFileWaiting(source, destination, error, nullptr, once);
}

void SetFolderOpenedHook(std::function<void(const QString &folder)> hook)
{
    FolderOpenedHook() = std::move(hook);
}

bool WriteFile(const QString &destination, const QByteArray &data, QString *error, int *errorNumber,
               const WriteOptions &options)
{
    return WriteAtomically(destination, options, error, errorNumber, [&](int fd, QString *) {
        return WriteAll(fd, data.constData(), data.size()) ? 0 : errno;
    });
}

bool CopyFileWaiting(const QString &source, const QString &destination, QString *error,
                     int *errorNumber, const WriteOptions &options)
{
    bool ok = false;
    RunOffThread([&] { ok = CopyFile(source, destination, error, errorNumber, options); });
    return ok;
}

} // namespace PenFiles
