/*
 * Reads catalogue lines and track lists and decides whether a disc is the one a record describes.
 * A line is trimmed, cut into spans by ScanFields and turned into text by FieldText; SplitRecord
 * takes the spans to the end of the line, SplitField stops at the wanted one. RecordProblem is the
 * gate before a record is used: it makes sure that the field positions exist and that a CD
 * record's lengths are numbers. Record fields and listed track lines both become a DiscLayout, and
 * DiscDifference compares the two. The one state kept between calls is the set of damaged records
 * already reported.
 */
#include "catalogue/CatalogueRecord.h"

#include "app/DebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A listing of 99 tracks with long titles stays far below this.
constexpr qint64 MaxTrackListBytes = 1 << 20;

bool IsTrimmed(QChar c)
{
    // U+FEFF is none of these, so trimming leaves a byte-order mark in place; WithoutBom removes
    // it.
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace() ||
           c.category() == QChar::Other_Control;
}

// One field of a trimmed line as SplitRecord reads it: its text, and whether a
// quoted field holds doubled quotes, each to be read as one.
struct FieldSpan
{
    qsizetype from = 0;
    qsizetype length = 0;
    bool doubledQuotes = false;
};

// Hands the fields of the trimmed line `s`, read as if one comma followed it, to
// `take` in order until it returns false. A quoted field runs to its closing
// quote (a doubled quote is one quote) and the character after that quote is
// skipped; it keeps a leading "@". An unquoted field runs to the next comma and
// loses one leading "@". Positions are read in place: copying the rest of the
// line for every field made a pass over the whole catalogue slow.
template <typename Take> void ScanFields(QStringView s, Take take)
{
    const QChar quote(QLatin1Char('"'));
    const QChar comma(QLatin1Char(','));
    const qsizetype last = s.size(); // where the comma that follows the line stands
    const auto charAt = [&](qsizetype i) { return i < last ? s.at(i) : comma; };
    qsizetype at = 0;
    // `at` may equal `last`, which reads the imagined comma: "a," gives "a" and an empty field,
    // and an empty line gives one empty field.
    while (at <= last) {
        FieldSpan span;
        qsizetype next = last + 1;
        if (charAt(at) == quote) {
            qsizetype i = at + 1;
            bool closed = false;
            while (i < last) {
                if (s.at(i) == quote) {
                    if (charAt(i + 1) == quote) {
                        span.doubledQuotes = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            span.from = at + 1;
            span.length = i - at - 1;
            // In `"a,b",c` the closing quote is at 4 and the next field starts at 6. With the
            // quote as the last character, last - i is 1 and the scan ends; with a final comma
            // after it, one more empty field follows. An unclosed field takes the rest of the
            // line.
            if (closed && last - i >= 2)
                next = i + 2;
        } else {
            qsizetype end = s.indexOf(comma, at);
            if (end < 0)
                end = last;
            // "@@9" reads as "@9". The length cannot go below 0, since the "@" itself stands
            // before `end`.
            const qsizetype skip = charAt(at) == QLatin1Char('@') ? 1 : 0;
            span.from = at + skip;
            span.length = end - at - skip;
            next = end + 1;
        }
        if (!take(span))
            return;
        at = next;
    }
}

QString FieldText(const QString &trimmed, const FieldSpan &span)
{
    QString field = trimmed.mid(span.from, span.length);
    if (span.doubledQuotes)
        field.replace(QLatin1String("\"\""), QLatin1String("\""));
    return field;
}

} // namespace

QString TrimField(const QString &field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && IsTrimmed(field.at(begin)))
        ++begin;
    while (end > begin && IsTrimmed(field.at(end - 1)))
        --end;
    return field.mid(begin, end - begin);
}

QStringList SplitRecord(const QString &line)
{
    const QString trimmed = TrimField(line);
    QStringList fields;
    ScanFields(trimmed, [&](const FieldSpan &span) {
        fields << FieldText(trimmed, span);
        return true;
    });
    return fields;
}

QString SplitField(const QString &line, int index)
{
    const QString trimmed = TrimField(line);
    QString field;
    int at = 0;
    ScanFields(trimmed, [&](const FieldSpan &span) {
        // For index 5 the first five calls pass, and the sixth, with `at` at 5, takes the field
        // and stops the scan.
        if (at++ < index)
            return true;
        field = FieldText(trimmed, span);
        return false;
    });
    return field;
}

QString RecordValue(const QStringList &fields, int index)
{
    return TrimField(fields.value(index));
}

QString LookupKey(const QString &isbn)
{
    // The commas on both sides keep "978" from matching "9781". An ISBN in quotes, or in the first
    // or last field, is not found this way.
    return QStringLiteral(",@") + isbn + QLatin1Char(',');
}

QString WithoutBom(const QString &line)
{
    return line.startsWith(QChar(0xFEFF)) ? line.mid(1) : line;
}

bool IsCdType(const QString &type)
{
    const QString trimmed = TrimField(type);
    return !trimmed.isEmpty() && QStringLiteral("ABCJK").contains(trimmed.at(0));
}

std::optional<int> WholeNumber(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    // Turns away an empty text and a lone sign. Ten characters, sign included, leave room for
    // "2147483647"; "9999999999" passes here and fails in toInt.
    if (i == text.size() || text.size() > 10)
        return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> RecordProblem(const QStringList &fields)
{
    // Checked first, because at() below and in callers needs the index to exist.
    if (fields.size() < RecordField::Count) {
        return QCoreApplication::translate("Catalogue", "only %1 of 13 fields").arg(fields.size());
    }
    if (IsCdType(fields.at(RecordField::Type))) {
        for (int index = RecordField::TrackCount; index <= RecordField::LastLength; ++index) {
            if (!WholeNumber(RecordValue(fields, index)))
                return QCoreApplication::translate("Catalogue",
                                                   "field %1 of a CD book is not a whole number")
                    .arg(index);
        }
    }
    return std::nullopt;
}

void ReportDamagedRecord(const QString &line, const QString &problem)
{
    // Lookups pass over the same lines again and again, so a reported line is remembered for the
    // life of the process. The log path in the key lets a new log get its own entry.
    static QSet<QString> reported;
    if (reported.contains(DebugLogPath() + line))
        return;
    reported.insert(DebugLogPath() + line);
    WriteDebugLog(QStringLiteral("Catalogue: damaged record skipped (") + problem +
                  QStringLiteral("): ") + line);
}

int TrackLineSeconds(const QString &line)
{
    const qsizetype secondsColon = line.lastIndexOf(QLatin1Char(':'));
    if (secondsColon < 0)
        return 0;
    const int seconds = WholeNumber(line.mid(secondsColon + 1)).value_or(0);
    // A start of -1 would make lastIndexOf search from the end again, so a colon at position 0
    // ends the search here; the check before the hours is there for the same reason.
    if (secondsColon == 0)
        return seconds;
    const qsizetype minutesColon = line.lastIndexOf(QLatin1Char(':'), secondsColon - 1);
    // Minutes count only with a colon before them: "a:03:25" gives 3 * 60 + 25 = 205, "03:25"
    // gives 25.
    if (minutesColon < 0)
        return seconds;
    const std::optional<int> minutes =
        WholeNumber(line.mid(minutesColon + 1, secondsColon - minutesColon - 1));
    if (!minutes)
        return seconds;
    int hours = 0;
    if (minutesColon > 0) {
        const qsizetype hoursColon = line.lastIndexOf(QLatin1Char(':'), minutesColon - 1);
        if (hoursColon >= 0) {
            hours =
                WholeNumber(line.mid(hoursColon + 1, minutesColon - hoursColon - 1)).value_or(0);
        }
    }
    // Whole numbers of up to ten characters: the sum is done wide and held in range.
    const qint64 total = qint64(hours) * 3600 + qint64(*minutes) * 60 + seconds;
    return int(std::clamp<qint64>(total, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

std::optional<DiscLayout> RecordDiscLayout(const QStringList &fields)
{
    const std::optional<int> count = WholeNumber(RecordValue(fields, RecordField::TrackCount));
    const std::optional<int> first = WholeNumber(RecordValue(fields, RecordField::FirstLength));
    const std::optional<int> second = WholeNumber(RecordValue(fields, RecordField::SecondLength));
    const std::optional<int> last = WholeNumber(RecordValue(fields, RecordField::LastLength));
    if (!count || !first || !second || !last)
        return std::nullopt;
    return DiscLayout{*count, *first, *second, *last};
}

DiscLayout ListedDiscLayout(const QStringList &trackLines)
{
    if (trackLines.isEmpty())
        return {};
    const int first = TrackLineSeconds(trackLines.constFirst());
    const int second = trackLines.size() >= 2 ? TrackLineSeconds(trackLines.at(1)) : first;
    // More lines than an int counts are no disc of any record.
    const int tracks = int(qMin<qsizetype>(trackLines.size(), std::numeric_limits<int>::max()));
    return {tracks, first, second, TrackLineSeconds(trackLines.constLast())};
}

std::optional<qint64> DiscDifference(const DiscLayout &record, const DiscLayout &disc)
{
    if (disc.tracks <= 0 || record.tracks != disc.tracks)
        return std::nullopt;
    const auto apart = [](int expected, int actual) { return std::abs(qint64(expected) - actual); };
    // With two tracks the second is the last, and with one the first is too, so these count 0 here
    // to avoid being summed twice. On three tracks, record lengths 200, 180, 240 against 201, 180,
    // 238 give 1 + 0 + 2 = 3.
    const qint64 first = disc.tracks >= 2 ? apart(record.first, disc.first) : 0;
    const qint64 second = disc.tracks >= 3 ? apart(record.second, disc.second) : 0;
    const qint64 last = apart(record.last, disc.last);
    if (first > 2 || second > 2 || last > 2)
        return std::nullopt;
    return first + second + last;
}

bool MatchDiscToRecord(const QString &record, const QStringList &trackLines)
{
    const std::optional<DiscLayout> layout = RecordDiscLayout(SplitRecord(WithoutBom(record)));
    // The optional is tested, not its number, so an exact match with a difference of 0 is true.
    return layout && DiscDifference(*layout, ListedDiscLayout(trackLines));
}

QStringList ReadTrackListLines(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxTrackListBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.read(MaxTrackListBytes));
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Just the empty piece after a final line break goes: "a\nb\n" gives two lines, an empty file
    // none. Empty lines further up stay and count as tracks.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
