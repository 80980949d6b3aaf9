/*
 * Compares and checks names by the form left after trailing dots and spaces are cut, so "a. ." and
 * "a" count as one name.
 */
#include "pen/FatName.h"

#include <QStringList>

namespace FatName {

QString Stored(const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 &&
           (name.at(end - 1) == QLatin1Char('.') || name.at(end - 1) == QLatin1Char(' ')))
        --end;
    return name.left(end);
}

bool CanStore(const QString &name)
{
    // Rejects "", "." and "..", which have nothing left once cut.
    if (Stored(name).isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\"*/:<>?\\|").contains(c))
            return false;
    }
    return true;
}

bool SameFile(const QString &a, const QString &b)
{
    // Empty parts are skipped, so "memo//a" and "/MEMO/A." match.
    const QStringList first = a.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList second = b.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (first.size() != second.size())
        return false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (Stored(first.at(i)).compare(Stored(second.at(i)), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace FatName
