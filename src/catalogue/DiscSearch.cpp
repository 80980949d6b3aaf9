/*
 * Compares the listed disc with the CD records of the catalogue and returns the matches, closest
 * first; the disc's layout is worked out once, and without track lines it has 0 tracks, which
 * DiscDifference matches to nothing.
 */
#include "catalogue/DiscSearch.h"

#include "catalogue/CatalogueRecord.h"

#include <algorithm>

QList<DiscBook> FindBooksByDisc(const QStringList &pagesDb, const QStringList &trackLines)
{
    QList<DiscBook> found;
    const DiscLayout disc = ListedDiscLayout(trackLines);
    for (const QString &raw : pagesDb) {
        // With the mark left on, a quoted first field would not be seen as quoted, and commas
        // inside it would shift the type field.
        const QString line = WithoutBom(raw);
        // Most lines are no CD books: their type is read without splitting them whole.
        if (!IsCdType(SplitField(line, RecordField::Type)))
            continue;
        const QStringList fields = SplitRecord(line);
        // Passed over without a log entry, unlike in FindCandidates.
        if (RecordProblem(fields))
            continue;
        const std::optional<DiscLayout> layout = RecordDiscLayout(fields);
        const std::optional<qint64> difference =
            layout ? DiscDifference(*layout, disc) : std::nullopt;
        const QString isbn = RecordValue(fields, RecordField::Isbn);
        if (!difference || isbn.isEmpty())
            continue;
        found.append({line, isbn, RecordValue(fields, RecordField::Title),
                      RecordValue(fields, RecordField::SetTitle),
                      RecordValue(fields, RecordField::DiscNo), *difference});
    }
    std::stable_sort(found.begin(), found.end(), [](const DiscBook &a, const DiscBook &b) {
        return a.difference < b.difference;
    });
    return found;
}
