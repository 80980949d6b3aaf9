#include "transfer/TrackListFile.h"

#include <QCoreApplication>

namespace TrackListFile {

namespace {

bool IsDecimal(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool ParseLine(const QString &line, Entry *entry)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return false;
    entry->key = line.left(equals);
    const QString rest = line.mid(equals + 1);
    qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        entry->title = rest;
        entry->time = QStringLiteral("0");
        return true;
    }
    // The title may hold ":" itself; only whole numbers right before the time
    // belong to it (minutes, then hours).
    qsizetype timeStart = colon + 1;
    QString title = rest.left(colon);
    for (int more = 0; more < 2; ++more) {
        colon = title.lastIndexOf(QLatin1Char(':'));
        if (colon < 0 || !IsDecimal(QStringView(title).mid(colon + 1)))
            break;
        timeStart = colon + 1;
        title.truncate(colon);
    }
    entry->title = title;
    entry->time = rest.mid(timeStart);
    return true;
}

QString TimeText(const QString &time)
{
    if (time.contains(QLatin1Char(':'))) {
        // "0:04:05" is what the listing writes after a title ending in ":" and
        // digits; it shows as "04:05" like any other length under an hour.
        if (time.startsWith(QLatin1String("0:")) && time.count(QLatin1Char(':')) == 2)
            return time.mid(2);
        return time;
    }
    const qint64 seconds = qMax<qint64>(0, time.toLongLong());
    const qint64 hours = seconds / 3600;
    QString text;
    if (hours >= 1)
        text = QString::number(hours) + QLatin1Char(':');
    return text + QStringLiteral("%1:%2")
                      .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

Tracks Parse(const QString &text)
{
    Tracks tracks;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        Entry entry;
        if (!ParseLine(line, &entry))
            continue;
        if (entry.title == QLatin1String("_"))
            entry.title = QCoreApplication::translate("TrackListFile", "CD音軌 ") + entry.key;
        if (entry.key == QLatin1String("0"))
            continue;
        tracks.titles << entry.title;
        tracks.times << TimeText(entry.time);
        tracks.numbers << entry.key.toInt();
    }
    return tracks;
}

QString FormatLine(int track, const QString &title, int seconds)
{
    QString clean = title;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (clean.trimmed().isEmpty())
        clean = QStringLiteral("_");
    // A reader takes up to two whole numbers before the time's last ":" as hours
    // and minutes. After a title that ends in ":" and digits ("Mix:12") the time
    // is written whole, hours, minutes and seconds, so nothing of the title is taken.
    // The title is joined as it is: a "%3" in it must not become a placeholder.
    const QString head = QString::number(track) + QLatin1Char('=') + clean + QLatin1Char(':');
    const qsizetype colon = clean.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && IsDecimal(QStringView(clean).mid(colon + 1))) {
        return head + QStringLiteral("%1:%2:%3")
                          .arg(seconds / 3600)
                          .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return head + QString::number(seconds);
}

} // namespace TrackListFile

QString ShellEscape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '/' || u == '.' || u == '_' || u == '-';
        if (!plain)
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}
