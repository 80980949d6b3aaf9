/*
 * Lists a folder through the POSIX directory calls, so that each name is seen as raw bytes and
 * each type comes from the entry itself. A name that does not survive decoding goes through
 * EscapedName, which makes it fit to show.
 */
#include "app/FolderEntries.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

std::optional<QList<FolderEntry>> ReadFolderEntries(const QString &path)
{
    const QFileInfo folder(path);
    // Without execute permission the names could be read but each fstatat would fail, and the
    // folder would look empty instead of unreadable.
    if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable())
        return std::nullopt;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return std::nullopt;
    const auto close = qScopeGuard([dir] { ::closedir(dir); });
    QList<FolderEntry> entries;
    while (const dirent *item = ::readdir(dir)) {
        const QByteArray bytes(item->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        struct stat info;
        // An entry that vanished after readdir returned it is left out, and the listing goes on.
        if (::fstatat(::dirfd(dir), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(bytes);
        // Bad bytes change in decoding, so encoding the name again no longer gives the same bytes.
        entry.undecodable = QFile::encodeName(entry.name) != bytes;
        if (entry.undecodable)
            entry.name = EscapedName(bytes);
        entry.folder = S_ISDIR(info.st_mode);
        entry.hidden = bytes.startsWith('.');
        entry.special = !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode));
        entry.link = S_ISLNK(info.st_mode);
        entries << entry;
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    return entries;
}

QString EscapedName(const QByteArray &bytes)
{
    QString name;
    // The lead byte gives the expected length, 0 for a stray continuation byte. In "caf" followed
    // by byte E9, three bytes are expected but one is left, so the result is "caf\xe9".
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes.at(i));
        const qsizetype length = lead < 0x80    ? 1
                                 : lead >= 0xF0 ? 4
                                 : lead >= 0xE0 ? 3
                                 : lead >= 0xC0 ? 2
                                                : 0;
        const QByteArray piece = bytes.mid(i, length);
        if (length > 0 && piece.size() == length && QString::fromUtf8(piece).toUtf8() == piece) {
            name += QString::fromUtf8(piece);
            i += length;
        } else {
            name += QStringLiteral("\\x%1").arg(lead, 2, 16, QLatin1Char('0'));
            // Moves on by one byte, so that valid text right after a bad byte is still decoded.
            ++i;
        }
    }
    return name;
}
