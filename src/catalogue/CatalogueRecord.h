#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The records of the book catalogue (pages.db): thirteen comma-separated fields
// per line, ISBNs written with a leading "@". Pure rules of their input.

// Field numbers of a record.
namespace RecordField {
inline constexpr int BookNo = 0;
inline constexpr int Title = 1;
inline constexpr int SetTitle = 2;
inline constexpr int Isbn = 3;
inline constexpr int SetIsbn = 4;
inline constexpr int Type = 5;
inline constexpr int PrintedCodes = 6;
inline constexpr int DiscNo = 7;
inline constexpr int Source = 8;
inline constexpr int TrackCount = 9;
inline constexpr int FirstLength = 10;
inline constexpr int SecondLength = 11;
inline constexpr int LastLength = 12;
inline constexpr int Count = 13;
} // namespace RecordField

// The fields of a line in order. Quoted fields may hold commas and doubled quotes
// and keep a leading "@"; unquoted fields lose one leading "@". An empty line
// gives one empty field. Fields keep their inner blanks.
QStringList SplitRecord(const QString &line);

// Field `index` of a line as SplitRecord gives it, without reading the fields
// after it; empty when the line has fewer fields.
QString SplitField(const QString &line, int index);

// Removes leading and trailing blanks and control characters.
QString TrimField(const QString &field);

// Field `index` trimmed, empty when the record is shorter.
QString RecordValue(const QStringList &fields, int index);

// ",@" + isbn + ",": a raw line mentions the ISBN when it contains this text.
QString LookupKey(const QString &isbn);

// The line without a leading byte-order mark.
QString WithoutBom(const QString &line);

// Types A, B, C, J and K: books whose audio is on an audio CD. The first letter
// is compared as stored.
bool IsCdType(const QString &type);

// Why a record cannot be offered or loaded: fewer than 13 fields, or a CD-type
// record whose fields 9 to 12 are not whole numbers. Nothing when it is usable.
std::optional<QString> RecordProblem(const QStringList &fields);

// Writes a damaged record to the diagnostic log, once per record and log.
void ReportDamagedRecord(const QString &line, const QString &problem);

// Optional sign and decimal digits, nothing else.
std::optional<int> WholeNumber(const QString &text);

// The length of a track-list line in seconds, read from its end: seconds after
// the last ":", minutes and hours before it when they are whole numbers.
int TrackLineSeconds(const QString &line);

// A disc as a CD record describes it (fields 9 to 12) or as it was listed: the
// track count and the lengths of the first, second and last tracks in seconds.
struct DiscLayout
{
    int tracks = 0;
    int first = 0;
    int second = 0;
    int last = 0;
};

// The layout a record gives; nothing when fields 9 to 12 are not whole numbers.
std::optional<DiscLayout> RecordDiscLayout(const QStringList &fields);

// The layout of a listed disc from its track-list lines. A disc of one track has
// that track's length as first, second and last.
DiscLayout ListedDiscLayout(const QStringList &trackLines);

// Whether the listed disc `disc` is the disc of `record`: the same track count,
// and the first, second and last tracks within 2 seconds of the record's lengths
// (two tracks: first and last; one track: the last; no tracks: never). The
// answer is how far apart they are, the differences compared summed in seconds.
std::optional<qint64> DiscDifference(const DiscLayout &record, const DiscLayout &disc);

// Whether a disc whose track-list lines are `trackLines` is the disc of the
// record line `record` (DiscDifference).
bool MatchDiscToRecord(const QString &record, const QStringList &trackLines);

// The lines of a track-list file, as they stand; none when it is missing, not a
// regular file or too large to be one.
QStringList ReadTrackListLines(const QString &path);
