#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The pure rules of the paging build: what a book's type and source field mean,
// which files a row is made of, and what its paging-log line says.
namespace PagingRules {

// What a run does, from the type field of its first book.
enum class RunKind
{
    None, // nothing is written
    CdBooks,
    DataDisc,    // D
    PickedFiles, // E, F
    Archive,     // G
    FileList,    // H
};

// The type field (trimmed) decides: A, B, C, J, K rip CDs; D to H are file books;
// anything else, empty included, writes nothing.
RunKind RunKindOf(const QString &typeField);

// The tracks of a CD book's source field: "3~7" is 3 to 7, "1\3\5" those three
// (a trailing "\" ends the list: "1\3\" is 1 and 3), "5~" runs to the track
// count, "x~4" starts at 1, "7~3" is 7 alone. Empty when the field names no
// track or a track that cannot be on a CD.
QList<int> ExpandTrackList(const QString &sourceField, const QString &trackCount);

// The comma-separated list the tracks are shown as ("3,4,5").
QString TrackListText(const QList<int> &tracks);

// Type D: the parts of the first alternative of `sourceField` whose files all exist
// on the disc (`exists` is asked with each trimmed part, "\" read as "/").
// Alternatives are separated by ";", parts by "+". Nothing when no alternative is
// complete; an alternative without any file, or with a part that would leave the
// disc, never is.
std::optional<QStringList> ChooseAlternative(const QString &sourceField,
                                             const std::function<bool(const QString &)> &exists);

// Type H: the items of the source field, separated by "+", each trimmed; `local` is
// set when the field begins with "file://" in any case (the items are then file
// names inside a folder the user chooses, otherwise download addresses).
QStringList SourceItems(const QString &sourceField, bool *local);

// Where item `item` of row `row` of a type H book is kept below the download
// folder: a folder per row and per item, so no two sources share a path.
QString ItemFolder(const QString &downloadFolder, int row, int item);

// The source list shown in the grid's MP3 column: each path escaped for a shell,
// joined with spaces.
QString SourceListText(const QStringList &paths);

// The paging-log's sticker kind: "單色貼紙" when the single-colour field holds a
// value other than the placeholder "不需填寫", else "四色貼紙".
QString StickerKindName(const QString &singleColourField);

// Why the rows cannot be built, naming the book; empty when they can. A type field
// of more than one letter is refused, and so is a CD book whose source field is
// empty or names no track. The run's kind comes from the first row.
struct RowCheck
{
    QString title;
    QString typeField;
    QString sourceField;
    QString trackCount;
};
QString CheckRows(const QList<RowCheck> &rows);

// A book's archive (type G) is unpacked only up to this size, as its listing says.
inline constexpr qint64 MaxUnpackedBytes = qint64(2) << 30;

// Why the archive of book `title` that unpacks to `total` bytes is not unpacked:
// over MaxUnpackedBytes, or over `freeBytes`, the free space of the working
// folder. Empty when it fits.
QString ArchiveSizeProblem(const QString &title, qint64 total, qint64 freeBytes);

} // namespace PagingRules
