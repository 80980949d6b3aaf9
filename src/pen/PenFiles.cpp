#include "pen/PenFiles.h"

#include "app/BoundedRead.h"
#include "app/OffThread.h"
#include "pen/FatName.h"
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
void RemoveStaleTemporaries(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({TemporaryPrefix + QStringLiteral("*") + TemporarySuffix},
                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (WriterGone(WriterOf(name)))
            RemoveRegularFile(folder + QLatin1Char('/') + name, nullptr);
    }
}

// Creates a fresh temporary file in `folder`; never opens an existing name and
// never follows a link.
int CreateTemporary(const QString &folder, QString *path)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString tail;
        for (int i = 0; i < 8; ++i)
            tail += QLatin1Char(Letters[QRandomGenerator::global()->bounded(36)]);
        *path = folder + QLatin1Char('/') + TemporaryPrefix + QString::number(::getpid()) +
                QLatin1Char('-') + tail + TemporarySuffix;
        const int fd = ::open(QFile::encodeName(*path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Creates `folder` and the folders above it up to `root`, one at a time. A
// link or a file where a folder is expected below the root stops it: a write
// never lands outside the root through a planted link. Without a root, any
// missing folder is created.
bool MakeFolders(const QString &root, bool pen, const QString &folder, QString *error,
                 int *errorNumber)
{
    if (root.isEmpty()) {
        if (QDir().mkpath(folder))
            return true;
        return Fail(error, errorNumber, errno, Tr::tr("無法建立資料夾 %1").arg(folder));
    }
    QString path = QDir::cleanPath(root);
    // The backup folder is made again if it went; a pen's root never is: a
    // pulled-out pen leaves a bare mount folder on the computer's own disk.
    if (!pen && !QFileInfo::exists(path) && !QDir().mkpath(path))
        return Fail(error, errorNumber, errno, Tr::tr("無法建立資料夾 %1").arg(path));
    const QString clean = QDir::cleanPath(folder);
    if (clean != path && !clean.startsWith(path + QLatin1Char('/')))
        return Fail(error, errorNumber, 0, Tr::tr("無法建立資料夾 %1").arg(folder));
    const QStringList parts = clean.mid(path.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QByteArray bytes = QFile::encodeName(path);
        struct stat info;
        if (::lstat(bytes.constData(), &info) != 0) {
            if (errno != ENOENT || (::mkdir(bytes.constData(), 0755) != 0 && errno != EEXIST))
                return Fail(error, errorNumber, errno,
                            Tr::tr("無法建立資料夾 %1：%2").arg(path, Reason(errno)));
            if (::lstat(bytes.constData(), &info) != 0)
                return Fail(error, errorNumber, errno,
                            Tr::tr("無法建立資料夾 %1：%2").arg(path, Reason(errno)));
        }
        if (S_ISLNK(info.st_mode))
            return Fail(error, errorNumber, ELOOP,
                        Tr::tr("無法寫入 %1：這是連結，不是資料夾").arg(path));
        if (!S_ISDIR(info.st_mode))
            return Fail(error, errorNumber, ENOTDIR, Tr::tr("無法寫入 %1：這不是資料夾").arg(path));
    }
    return true;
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

// Writes what `produce` delivers into a temporary file, then renames it into
// place. `produce` gets the descriptor and returns 0 or the error number of a
// failed write; a problem of its own goes into `problem`.
// How the temporary file takes the destination's name.
enum class Replace
{
    Existing, // rename() over whatever is there
    Nothing,  // only when nothing is there: EEXIST otherwise
};

// Renames `from` to `to`; 0 or the error number.
int RenameInto(const QString &from, const QString &to, Replace replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (replace == Replace::Existing)
        return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
        // In one step, so a file that appears meanwhile is never replaced.
#if defined(__APPLE__)
    const int status = ::renamex_np(source.constData(), target.constData(), RENAME_EXCL);
#else
    const int status =
        ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
#endif
    return status == 0 ? 0 : errno;
}

template <typename Producer>
bool WriteAtomically(const QString &destination, const WriteOptions &options, QString *error,
                     int *errorNumber, Producer produce, Replace replace = Replace::Existing)
{
    if (errorNumber)
        *errorNumber = 0;
    const QFileInfo info(destination);
    const QString folder = info.path();
    if (options.pen && !options.root.isEmpty() &&
        IsProtectedPenFile(QDir(options.root).relativeFilePath(destination))) {
        return Fail(error, errorNumber, 0,
                    Tr::tr("無法寫入 %1：點讀筆的這個檔案不可覆寫").arg(destination));
    }
    if (!MakeFolders(options.root, options.pen, folder, error, errorNumber))
        return false;
    RemoveStaleTemporaries(folder);
    QString temporary;
    const int fd = CreateTemporary(folder, &temporary);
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
    if (number != 0 || !problem.isEmpty()) {
        ::unlink(QFile::encodeName(temporary).constData());
        return Fail(error, errorNumber, number,
                    problem.isEmpty() ? Tr::tr("無法寫入 %1：%2").arg(destination, Reason(number))
                                      : problem);
    }
    // rename() replaces an existing destination in one step.
    if (const int renameError = RenameInto(temporary, destination, replace); renameError != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        return Fail(error, errorNumber, renameError,
                    Tr::tr("無法寫入 %1：%2").arg(destination, Reason(renameError)));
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

namespace {

bool Copy(const QString &source, const QString &destination, QString *error, int *errorNumber,
          const WriteOptions &options, Replace replace)
{
    QFile in;
    if (!OpenRegularFile(in, source, error, !options.sourceNotALink)) {
        if (errorNumber)
            *errorNumber = 0;
        return false;
    }
    return WriteAtomically(
        destination, options, error, errorNumber,
        [&](int fd, QString *problem) {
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
        },
        replace);
}

} // namespace

bool CopyFile(const QString &source, const QString &destination, QString *error, int *errorNumber,
              const WriteOptions &options)
{
    return Copy(source, destination, error, errorNumber, options, Replace::Existing);
}

bool CopyNewFileWaiting(const QString &source, const QString &destination, QString *error,
                        const WriteOptions &options)
{
    bool ok = false;
    RunOffThread(
        [&] { ok = Copy(source, destination, error, nullptr, options, Replace::Nothing); });
    return ok;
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
