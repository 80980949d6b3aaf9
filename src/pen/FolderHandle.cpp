/*
 * Wraps a directory descriptor, with -1 standing for none. Open gets the first one from a path,
 * and child steps down from it one name at a time, so later steps no longer depend on that path. A
 * failure comes back as an invalid handle with its cause in errno, to be read before another call
 * changes it.
 */
#include "pen/FolderHandle.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    // Moving onto itself would close the descriptor and then keep its dead number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle FolderHandle::Open(const QString &path)
{
    return FolderHandle(::open(QFile::encodeName(path).constData(), FolderFlags));
}

FolderHandle FolderHandle::child(const QString &name, bool create) const
{
    const QByteArray bytes = QFile::encodeName(name);
    int fd = ::openat(m_fd, bytes.constData(), FolderFlags | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT && create) {
        // Another writer may make it meanwhile; whatever stands there then is
        // opened by the same rule.
        if (::mkdirat(m_fd, bytes.constData(), 0755) != 0 && errno != EEXIST)
            return {};
        fd = ::openat(m_fd, bytes.constData(), FolderFlags | O_NOFOLLOW);
    }
    // Linux reports a link as ENOTDIR when O_DIRECTORY and O_NOFOLLOW are combined, so errno alone
    // cannot name the cause.
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) {
        // Told apart for the message only: the descriptor already refused it.
        struct stat info;
        const bool link = ::fstatat(m_fd, bytes.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(info.st_mode);
        errno = link ? ELOOP : ENOTDIR;
    }
    return FolderHandle(fd);
}

FolderHandle FolderHandle::duplicate() const
{
    return FolderHandle(::fcntl(m_fd, F_DUPFD_CLOEXEC, 0));
}

bool FolderHandle::isSameAs(const FolderHandle &other) const
{
    struct stat mine;
    struct stat theirs;
    // Inode numbers are unique only within one device, so both must match.
    return ::fstat(m_fd, &mine) == 0 && ::fstat(other.m_fd, &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}
