/*
 * Interprets the text fields of paging rows: the kind of run, the tracks or files to use, and the
 * reasons to refuse a row or an archive. CheckRows and buildDiscRun both go through
 * ExpandTrackList, so the tracks that were accepted are the ones ripped. The functions share no
 * state, and whether a file exists is asked through a callback.
 */
#include "paging/PagingRules.h"

#include "online/ArchiveEntries.h"
#include "pen/PenNaming.h"
#include "transfer/TrackListFile.h"

#include <QCoreApplication>

namespace PagingRules {

namespace {

// Free functions have no tr() of their own; this lends them one with the translation context
// PagingRules.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(PagingRules)
};

// A CD holds at most 99 tracks.
constexpr int MaxTrack = 99;

// Decimal digits, optionally after spaces and a sign, with nothing after them.
std::optional<int> ReadNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const QString rest = text.mid(i);
    // Index of the first character that must be a digit: 0, or 1 behind a sign. "  7" and "+3" are
    // read, while an empty text, a lone "-" and "7 " are not.
    qsizetype digits = 0;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-')))
        digits = 1;
    if (digits == rest.size())
        return std::nullopt;
    for (qsizetype k = digits; k < rest.size(); ++k) {
        if (rest.at(k) < QLatin1Char('0') || rest.at(k) > QLatin1Char('9'))
            return std::nullopt;
    }
    // Only digits are left by now, so toInt can fail only on overflow.
    bool ok = false;
    const int value = rest.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Splits at `separator`; the text after the last separator counts only when it is
// not empty.
QStringList SplitKeepingInnerEmpty(const QString &text, QChar separator)
{
    // "a+b+" gives a and b, "a++b" keeps the blank between them, and an empty text gives an empty
    // list.
    QStringList parts = text.split(separator);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

} // namespace

RunKind RunKindOf(const QString &typeField)
{
    // Only an upper-case first letter is recognised; an empty field or any other character gives
    // None, on which build() stops.
    const QString type = typeField.trimmed();
    if (type.isEmpty())
        return RunKind::None;
    switch (type.at(0).unicode()) {
    case 'A':
    case 'B':
    case 'C':
    case 'J':
    case 'K':
        return RunKind::CdBooks;
    case 'D':
        return RunKind::DataDisc;
    case 'E':
    case 'F':
        return RunKind::PickedFiles;
    case 'G':
        return RunKind::Archive;
    case 'H':
        return RunKind::FileList;
    default:
        return RunKind::None;
    }
}

// A backslash list names single tracks; a tilde names a range with optional ends. "3~5" gives 3,
// 4, 5; "4~" with a track count of 6 gives 4, 5, 6; "~2" starts at 1. An empty result means the
// field cannot be used.
QList<int> ExpandTrackList(const QString &sourceField, const QString &trackCount)
{
    const QString field = sourceField.trimmed();
    QList<int> tracks;
    const qsizetype tilde = field.indexOf(QLatin1Char('~'));
    if (tilde < 0) {
        QStringList parts = field.split(QLatin1Char('\\'));
        // "1\3\" lists tracks 1 and 3: a separator at the end closes the list.
        if (parts.size() > 1 && parts.constLast().isEmpty())
            parts.removeLast();
        for (const QString &part : std::as_const(parts)) {
            // One unreadable part empties the whole result, so a book is not ripped with tracks
            // left out. An empty field arrives here as one empty part and fails too.
            const std::optional<int> track = ReadNumber(part);
            if (!track)
                return {};
            tracks << *track;
        }
    } else {
        const int first = ReadNumber(field.left(tilde)).value_or(1);
        const int last =
            ReadNumber(field.mid(tilde + 1)).value_or(ReadNumber(trackCount).value_or(0));
        if (first < 1 || first > MaxTrack)
            return {};
        // The first track is kept even when the end lies before it, so "5~3" gives only 5. The end
        // is cut at 99: "98~200" gives 98 and 99.
        tracks << first;
        for (int track = first + 1; track <= qMin(last, MaxTrack); ++track)
            tracks << track;
    }
    // Ranges are already within bounds; this catches listed numbers such as 0 or 100.
    for (int track : std::as_const(tracks)) {
        if (track < 1 || track > MaxTrack)
            return {};
    }
    return tracks;
}

QString TrackListText(const QList<int> &tracks)
{
    QStringList texts;
    for (int track : tracks)
        texts << QString::number(track);
    return texts.join(QLatin1Char(','));
}

std::optional<QStringList> ChooseAlternative(const QString &sourceField,
                                             const std::function<bool(const QString &)> &exists)
{
    // Semicolons separate alternatives in order of preference, plus signs the files of one. With
    // only b.mp3 present, "a.mp3+b.mp3;b.mp3" gives b.mp3.
    QString field = sourceField.trimmed();
    field.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &alternative : SplitKeepingInnerEmpty(field, QLatin1Char(';'))) {
        QStringList files;
        bool complete = true;
        for (const QString &part : SplitKeepingInnerEmpty(alternative, QLatin1Char('+'))) {
            const QString file = part.trimmed();
            if (file.isEmpty())
                continue;
            // The name is tested first, so exists() is not asked about a name that IsSafeEntryName
            // rejects.
            if (!IsSafeEntryName(file) || !exists(file)) {
                complete = false;
                break;
            }
            files << file;
        }
        // An alternative made only of blanks counts as complete but has no files, and is passed
        // over.
        if (complete && !files.isEmpty())
            return files;
    }
    return std::nullopt;
}

QStringList SourceItems(const QString &sourceField, bool *local)
{
    QString field = sourceField.trimmed();
    const QLatin1String prefix("file://");
    *local = field.startsWith(prefix, Qt::CaseInsensitive);
    if (*local)
        field = field.mid(prefix.size());
    QStringList items;
    for (const QString &item : SplitKeepingInnerEmpty(field, QLatin1Char('+')))
        items << item.trimmed();
    return items;
}

QString ItemFolder(const QString &downloadFolder, int row, int item)
{
    // Rows count from 0 and items from 1 in the path: row 0, item 0 gives rows/0/1/.
    // downloadFolder must end with a slash.
    return downloadFolder + QStringLiteral("rows/%1/%2/").arg(row).arg(item + 1);
}

QString SourceListText(const QStringList &paths)
{
    QStringList escaped;
    for (const QString &path : paths)
        escaped << ShellEscape(path);
    return escaped.join(QLatin1Char(' '));
}

QString StickerKindName(const QString &singleColourField)
{
    // The field shows the placeholder in the window's language; the log keeps
    // the Chinese kind names whatever that language is.
    const QString value = singleColourField.trimmed();
    const bool placeholder = value == QStringLiteral("不需填寫") || value == Tr::tr("不需填寫");
    return PenNaming::KindName(!value.isEmpty() && !placeholder ? PenNaming::SingleColour
                                                                : PenNaming::FourColour);
}

QString CheckRows(const QList<RowCheck> &rows)
{
    if (rows.isEmpty())
        return {};
    // The first row decides for all rows whether track data are required, just as build() takes
    // its branch from the first book.
    const bool cdRun = RunKindOf(rows.first().typeField) == RunKind::CdBooks;
    for (const RowCheck &row : rows) {
        if (row.typeField.trimmed().size() > 1)
            return Tr::tr("「%1」的書籍類型無法辨識：%2").arg(row.title, row.typeField.trimmed());
        if (!cdRun)
            continue;
        if (row.sourceField.trimmed().isEmpty())
            return Tr::tr("「%1」沒有光碟音軌資料，無法製作").arg(row.title);
        if (ExpandTrackList(row.sourceField, row.trackCount).isEmpty())
            return Tr::tr("「%1」的光碟音軌資料無法辨識：%2")
                .arg(row.title, row.sourceField.trimmed());
    }
    return {};
}

QString ArchiveSizeProblem(const QString &title, qint64 total, qint64 freeBytes)
{
    // Rounds up, while the free space below is rounded down, so the size shown always exceeds the
    // space shown: 1048577 bytes needed with 1048576 free reads as 2 MB against 1 MB.
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + 1048575) >> 20); };
    if (total > MaxUnpackedBytes) {
        return Tr::tr("「%1」的壓縮檔解開後有 %2 MB，超過 %3 MB，不予解開")
            .arg(title, megabytes(total), megabytes(MaxUnpackedBytes));
    }
    if (total > freeBytes) {
        return Tr::tr("「%1」的壓縮檔解開後有 %2 MB，工作資料夾只剩 %3 MB 空間")
            .arg(title, megabytes(total), QString::number(freeBytes >> 20));
    }
    return {};
}

} // namespace PagingRules
