/*
 * Turns lines of the mounted file system table into folders, for pens and for discs. Each format
 * has its own path: mountinfo lines are split into fields and then unescaped, while `mount`
 * listings are cut at " on " and the first bracket. The functions work on the text alone and keep
 * no state, and a null string or empty optional means the line does not apply.
 */
#include "device/MountTable.h"

namespace {

bool IsOctalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// The text after " on ", or a null string when " on " is missing or opens the line.
QString ListingRest(const QString &line)
{
    static const QString on = QStringLiteral(" on ");
    const qsizetype at = line.indexOf(on);
    // A hit at position 0 would leave no source in front of " on ", so it counts as missing.
    if (at < 1)
        return {};
    return line.mid(at + on.size());
}

} // namespace

QString DecodeMountInfoField(const QString &field)
{
    // Works on bytes because an escape stands for one byte, and several may together form one
    // UTF-8 character. Decoding to text has to wait until the end.
    QByteArray bytes;
    const QByteArray raw = field.toUtf8();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == '\\' && i + 3 < raw.size() && IsOctalDigit(QLatin1Char(raw.at(i + 1))) &&
            IsOctalDigit(QLatin1Char(raw.at(i + 2))) && IsOctalDigit(QLatin1Char(raw.at(i + 3)))) {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank. Skipping the three digits keeps
            // them from being copied, and a decoded backslash is not read again as the start of
            // another escape.
            bytes.append(char((raw.at(i + 1) - '0') * 64 + (raw.at(i + 2) - '0') * 8 +
                              (raw.at(i + 3) - '0')));
            i += 3;
        } else {
            bytes.append(raw.at(i));
        }
    }
    return QString::fromUtf8(bytes);
}

std::optional<MountEntry> ParseMountInfoLine(const QString &line)
{
    // id parent major:minor root mountpoint options [optional fields...] - type source super
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The number of optional fields varies, so type and source are found from the "-" instead of
    // by fixed position. The search starts after the six fixed fields, so a mount point named "-"
    // is not mistaken for it. Fields are unescaped only after the split, since a decoded blank
    // would break them apart.
    const qsizetype separator = fields.indexOf(QStringLiteral("-"), 6);
    if (separator < 0 || separator + 2 >= fields.size())
        return std::nullopt;
    MountEntry entry;
    entry.folder = DecodeMountInfoField(fields.at(4));
    entry.type = DecodeMountInfoField(fields.at(separator + 1));
    entry.source = DecodeMountInfoField(fields.at(separator + 2));
    return entry;
}

QString ListingFolder(const QString &line, bool needOptions)
{
    const QString rest = ListingRest(line);
    if (rest.isNull())
        return {};
    const qsizetype bracket = rest.indexOf(QLatin1Char('('));
    if (bracket < 1)
        return needOptions ? QString() : rest;
    // In "/Volumes/QUPO (msdos, local)" the bracket is at 14, so the first 13 characters,
    // "/Volumes/QUPO", remain.
    return rest.left(bracket - 1);
}

QString PenCandidateFolder(const QString &line, MountTableFormat format)
{
    if (format == MountTableFormat::MountInfo) {
        const std::optional<MountEntry> entry = ParseMountInfoLine(line);
        if (!entry || !entry->source.startsWith(QLatin1String("/dev/")))
            return {};
        return entry->folder;
    }
    if (line.startsWith(QLatin1String("/dev/")))
        return ListingFolder(line);
    if (line.startsWith(QLatin1String("msdos://")) && line.indexOf(QLatin1String("/QUPO")) >= 1)
        return ListingFolder(line);
    return {};
}

DiscMount FindDiscMount(const QStringList &lines, MountTableFormat format)
{
    DiscMount found;
    QString iso;
    for (const QString &line : lines) {
        if (format == MountTableFormat::MountInfo) {
            const std::optional<MountEntry> entry = ParseMountInfoLine(line);
            if (!entry || !entry->source.startsWith(QLatin1String("/dev/")))
                continue;
            if (entry->type == QLatin1String("udf")) {
                // UDF wins even over an ISO 9660 disc listed earlier, because `iso` is looked at
                // only after the loop.
                found = {2, entry->folder};
                break;
            }
            if (entry->type == QLatin1String("iso9660"))
                iso = entry->folder;
            continue;
        }
        // The listing's type tests look at the whole rest of the line, folder included.
        if (!line.startsWith(QLatin1String("/dev/")))
            continue;
        const QString rest = ListingRest(line);
        if (rest.isNull())
            continue;
        const QString folder = ListingFolder(line, true);
        if (rest.indexOf(QLatin1String("cddafs")) >= 1) {
            // A matching line without a usable folder does not end the search; later lines may
            // still supply the disc.
            if (!folder.isNull()) {
                found = {1, folder};
                break;
            }
        } else if (rest.indexOf(QLatin1String("udf")) >= 1) {
            if (!folder.isNull()) {
                found = {2, folder};
                break;
            }
        } else if (rest.indexOf(QLatin1String("cd9660")) >= 1) {
            if (!folder.isNull())
                iso = folder;
        }
    }
    // Reached with result 0 only if no line ended the search. With ISO discs at /media/a and then
    // /media/b, the answer is /media/b.
    if (found.result == 0 && !iso.isEmpty())
        found = {2, iso};
    return found;
}
