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
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace() ||
           c.category() == QChar::Other_Control;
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
    // One pass over the line by index: nothing is copied but the fields themselves.
    QStringList fields;
    const QString s = TrimField(line) + QLatin1Char(',');
    const qsizetype last = s.size() - 1; // the comma added above
    const QChar quote(QLatin1Char('"'));
    qsizetype pos = 0;
    while (pos <= last) {
        if (s.at(pos) == quote) {
            qsizetype i = pos + 1;
            bool pairs = false;
            bool closed = false;
            while (i < last) {
                if (s.at(i) == quote) {
                    if (s.at(i + 1) == quote) {
                        pairs = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            QString field = s.mid(pos + 1, i - pos - 1);
            if (pairs)
                field.replace(QLatin1String("\"\""), QLatin1String("\""));
            fields << field;
            // The character right after the closing quote (normally the comma) is skipped.
            pos = closed && last - i >= 2 ? i + 2 : last + 1;
        } else {
            const qsizetype comma = s.indexOf(QLatin1Char(','), pos);
            const qsizetype start = s.at(pos) == QLatin1Char('@') ? pos + 1 : pos;
            fields << s.mid(start, comma - start);
            pos = comma + 1;
        }
    }
    return fields;
}

QString RecordValue(const QStringList &fields, int index)
{
    return TrimField(fields.value(index));
}

QString LookupKey(const QString &isbn)
{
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
    if (secondsColon == 0)
        return seconds;
    const qsizetype minutesColon = line.lastIndexOf(QLatin1Char(':'), secondsColon - 1);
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

bool MatchDiscToRecord(const QString &record, const QStringList &trackLines)
{
    const QStringList fields = SplitRecord(WithoutBom(record));
    const std::optional<int> count = WholeNumber(RecordValue(fields, RecordField::TrackCount));
    const std::optional<int> first = WholeNumber(RecordValue(fields, RecordField::FirstLength));
    const std::optional<int> second = WholeNumber(RecordValue(fields, RecordField::SecondLength));
    const std::optional<int> last = WholeNumber(RecordValue(fields, RecordField::LastLength));
    if (!count || !first || !second || !last)
        return false;
    const qsizetype tracks = trackLines.size();
    if (tracks == 0 || *count != tracks)
        return false;
    const int d1 = TrackLineSeconds(trackLines.constFirst());
    const int d2 = tracks >= 2 ? TrackLineSeconds(trackLines.at(1)) : d1;
    const int dLast = TrackLineSeconds(trackLines.constLast());
    const auto near = [](int expected, int actual) {
        return std::abs(qint64(expected) - actual) <= 2;
    };
    if (!near(*last, dLast))
        return false;
    if (tracks >= 2 && !near(*first, d1))
        return false;
    return tracks == 2 || tracks == 1 || near(*second, d2);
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
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
