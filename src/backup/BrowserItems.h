#pragma once

#include "app/FolderEntries.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the backup and restore pages list and copy.
namespace Backup {

// Backup lists and reads the pen; restore lists and reads the backup folder.
enum class Direction
{
    Backup,
    Restore,
};

// The picture index of an item, which is also its kind: 0 folder, else a file.
enum ItemKind
{
    FolderItem = 0,
    OtherFileItem = 1,
    AudioFileItem = 2,
};

struct BrowserItem
{
    QString text;
    int kind = OtherFileItem;
    bool checked = true;

    bool isFolder() const { return kind == FolderItem; }
    bool operator==(const BrowserItem &) const = default;
};

// One column of a page's folder browser; `selected` is -1 when nothing is selected.
struct BrowserColumnState
{
    QList<BrowserItem> items;
    int selected = -1;
};

inline constexpr int ColumnCount = 4;
// The four columns, index 0 for column 1.
using BrowserSelection = std::array<BrowserColumnState, ColumnCount>;

// The item kind a page lists an entry as, or nothing when the page leaves it out.
std::optional<int> ListedKind(Direction direction, const FolderEntry &entry, bool recordingsOnly);

// Whether a whole-folder copy takes an entry (for a folder: goes into it).
bool CopiedWhole(Direction direction, const FolderEntry &entry, bool recordingsOnly);

// Files first, then folders; within each, names by UTF-16 code units.
bool ItemOrderLess(const BrowserItem &a, const BrowserItem &b);

// The entries of a folder, or nothing when it cannot be read. Entries are
// taken as they are, never through a link.
std::optional<QList<FolderEntry>> ReadFolder(const QString &path);

// A page's listing of a folder: filtered, every item checked as `checked`, sorted.
// A folder that cannot be read lists nothing.
QList<BrowserItem> ListFolder(Direction direction, const QString &path, bool recordingsOnly,
                              bool checked);

} // namespace Backup
