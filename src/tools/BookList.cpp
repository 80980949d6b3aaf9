/*
 * Cuts the textbook list into entries, and an entry into the title before its first arrow and the
 * addresses after it. Each function works on the text it is given and keeps no state.
 */
#include "tools/BookList.h"

#include <QRegularExpression>

namespace BookList {

namespace {
const QString Arrow = QStringLiteral("-->");
}

QStringList Lines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &line : text.split(breaks)) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

QString Title(const QString &line)
{
    const qsizetype arrow = line.indexOf(Arrow);
    // An arrow at position 0 leaves no title, so "-->x" is shown whole.
    return arrow >= 1 ? line.left(arrow) : line;
}

QStringList Addresses(const QString &line)
{
    const qsizetype arrow = line.indexOf(Arrow);
    if (arrow < 0)
        return {};
    const QString text = line.mid(arrow + Arrow.size()).trimmed();
    QStringList parts;
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    if (plus < 0)
        parts << text;
    else
        parts << text.left(plus).trimmed() << text.mid(plus + 1).trimmed();
    // "a+" splits into "a" and an empty part, which goes here.
    parts.removeAll(QString());
    return parts;
}

} // namespace BookList
