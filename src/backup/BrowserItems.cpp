/*
 * Decides which folder entries the backup and restore pages list and which ones a whole-folder
 * copy takes. ListedKind() and CopiedWhole() accept the same entries, so a change to one needs the
 * same change in the other, or a folder would copy something other than what its page shows.
 * ListFolder() filters a folder through ListedKind() and sorts the rest with ItemOrderLess().
 */
#include "backup/BrowserItems.h"

#include <algorithm>

namespace Backup {

namespace {

bool HasSuffix(const QString &name, QLatin1StringView suffix)
{
    return name.endsWith(suffix, Qt::CaseInsensitive);
}

bool IsWav(const QString &name)
{
    return HasSuffix(name, QLatin1StringView(".wav"));
}

bool IsMp3(const QString &name)
{
    return HasSuffix(name, QLatin1StringView(".mp3"));
}

bool IsLab(const QString &name)
{
    return HasSuffix(name, QLatin1StringView(".lab"));
}

// Entries that no page lists and no copy takes.
bool AlwaysLeftOut(Direction direction, const FolderEntry &entry)
{
    // The hidden mark counts on backup only; a hidden entry in the backup folder is still offered
    // for restore.
    return entry.special || entry.name.startsWith(QLatin1Char('.')) ||
           (direction == Direction::Backup && entry.hidden);
}

} // namespace

std::optional<int> ListedKind(Direction direction, const FolderEntry &entry, bool recordingsOnly)
{
    if (AlwaysLeftOut(direction, entry))
        return std::nullopt;
    if (entry.folder)
        return FolderItem;
    if (IsWav(entry.name))
        return AudioFileItem;
    if (recordingsOnly)
        return std::nullopt;
    if (IsMp3(entry.name))
        return AudioFileItem;
    // With recordingsOnly off, a backup takes any file left at this point, a restore only .lab
    // files: "notes.txt" is listed on the pen but not in the backup folder.
    if (IsLab(entry.name) || direction == Direction::Backup)
        return OtherFileItem;
    return std::nullopt;
}

bool CopiedWhole(Direction direction, const FolderEntry &entry, bool recordingsOnly)
{
    if (AlwaysLeftOut(direction, entry))
        return false;
    if (entry.folder || IsWav(entry.name))
        return true;
    if (recordingsOnly)
        return false;
    return direction == Direction::Backup || IsMp3(entry.name) || IsLab(entry.name);
}

bool ItemOrderLess(const BrowserItem &a, const BrowserItem &b)
{
    // Code units make the order case-sensitive: "B" (0x42) comes before "a" (0x61).
    if (a.isFolder() != b.isFolder())
        return !a.isFolder();
    const QStringView x(a.text);
    const QStringView y(b.text);
    return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(),
                                        y.utf16() + y.size());
}

std::optional<QList<FolderEntry>> ReadFolder(const QString &path)
{
    return ReadFolderEntries(path);
}

QList<BrowserItem> ListFolder(Direction direction, const QString &path, bool recordingsOnly,
                              bool checked)
{
    QList<BrowserItem> items;
    for (const FolderEntry &entry : ReadFolder(path).value_or(QList<FolderEntry>())) {
        if (const std::optional<int> kind = ListedKind(direction, entry, recordingsOnly))
            items.append({entry.name, *kind, checked});
    }
    std::stable_sort(items.begin(), items.end(), ItemOrderLess);
    return items;
}

} // namespace Backup
