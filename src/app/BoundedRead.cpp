#include "app/BoundedRead.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BoundedRead)
};

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool OpenRegularFile(QFile &file, const QString &path, QString *error, bool followLink)
{
    // Non-blocking, so that opening a FIFO with no writer returns at once; the
    // type is then checked on the open file itself, not on a name that may change.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0 && errno == ELOOP && !followLink)
        return Fail(error, Text::tr("無法讀取 %1：這是連結，不是一般檔案").arg(path));
    if (fd < 0)
        return Fail(
            error,
            Text::tr("無法讀取 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(error, Text::tr("無法讀取 %1：這不是一般檔案").arg(path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(error, Text::tr("無法讀取 %1：%2").arg(path, file.errorString()));
    }
    return true;
}

bool OpenRegularFileToAppend(QFile &file, const QString &path, QString *error)
{
    // Without O_NONBLOCK a FIFO with no reader would hold the open for ever;
    // with it the open fails (ENXIO) or the type check below refuses it.
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ELOOP)
        return Fail(error, Text::tr("無法寫入 %1：這是連結，不是一般檔案").arg(path));
    if (fd < 0 && errno == ENXIO)
        return Fail(error, Text::tr("無法寫入 %1：這不是一般檔案").arg(path));
    if (fd < 0)
        return Fail(
            error,
            Text::tr("無法寫入 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(error, Text::tr("無法寫入 %1：這不是一般檔案").arg(path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(error, Text::tr("無法寫入 %1：%2").arg(path, file.errorString()));
    }
    return true;
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *error,
                                          bool followLink)
{
    QFile file;
    if (!OpenRegularFile(file, path, error, followLink))
        return std::nullopt;
    // Files below /proc report a size of 0, so the bound is on what is read.
    QByteArray data;
    while (data.size() <= maxBytes) {
        const QByteArray chunk = file.read(qMin<qint64>(64 * 1024, maxBytes + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        Fail(error, Text::tr("無法讀取 %1：%2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (data.size() > maxBytes) {
        Fail(error, Text::tr("無法讀取 %1：大於 %2 位元組").arg(path, QString::number(maxBytes)));
        return std::nullopt;
    }
    return data;
}
