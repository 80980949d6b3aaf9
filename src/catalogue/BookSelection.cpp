/*
 * Fills the selection's four book lists from catalogue lines, cuts them down to the books wanted
 * and settles one common type for them. The lists are parallel: index i in each belongs to the
 * same book, so AddBook and Filter change all four together. While books are loaded, the type and
 * the printed-codes flag follow the last book added. SettleSelectionType works them out again from
 * the stored lines, so it belongs after the cutting down.
 */
#include "catalogue/BookSelection.h"

#include "catalogue/CatalogueRecord.h"

#include <QCoreApplication>

namespace {

QString BookType(const QStringList &fields)
{
    return RecordValue(fields, RecordField::Type).toUpper();
}

bool HasPrintedCodes(const QStringList &fields)
{
    return RecordValue(fields, RecordField::PrintedCodes).toUpper() == QLatin1String("Y");
}

template <typename Keep> void Filter(CatalogueSelection &selection, Keep keep)
{
    // Copying before clearing carries over the members that clearBooks leaves alone, and
    // `selection` stays readable until the loop is done.
    CatalogueSelection kept = selection;
    kept.clearBooks();
    for (qsizetype i = 0; i < selection.size(); ++i) {
        if (!keep(i))
            continue;
        kept.ISBN_List_No << selection.ISBN_List_No.at(i);
        kept.ISBN_List_Title << selection.ISBN_List_Title.at(i);
        kept.ISBN_List_CD << selection.ISBN_List_CD.at(i);
        kept.ISBN_List_Str << selection.ISBN_List_Str.at(i);
    }
    selection = kept;
}

} // namespace

bool HasDiscNumbers(const QString &type)
{
    return type == QLatin1String("C") || type == QLatin1String("K");
}

QString DiscEntry(const QString &type, const QStringList &fields)
{
    if (HasDiscNumbers(type))
        return RecordValue(fields, RecordField::DiscNo);
    if (type == QLatin1String("D"))
        return RecordValue(fields, RecordField::Source);
    return {};
}

void AddBook(CatalogueSelection &selection, const QStringList &fields, const QString &line)
{
    selection.ISBN_List_No << RecordValue(fields, RecordField::BookNo);
    selection.ISBN_List_Title << RecordValue(fields, RecordField::Title);
    selection.ISBN_Type = BookType(fields);
    selection.BooksCarryPrintedCodes = HasPrintedCodes(fields);
    selection.ISBN_List_CD << DiscEntry(selection.ISBN_Type, fields);
    selection.ISBN_List_Str << WithoutBom(line);
}

void LoadSet(CatalogueSelection &selection, const QStringList &pagesDb, const QString &setIsbn)
{
    const QString key = LookupKey(setIsbn);
    for (const QString &raw : pagesDb) {
        // A cheap text test first, so that only lines that mention the ISBN are split. The key may
        // also stand in the book's own ISBN field, so the set field is compared afterwards.
        if (!raw.contains(key))
            continue;
        const QString line = WithoutBom(raw);
        const QStringList fields = SplitRecord(line);
        if (fields.value(RecordField::SetIsbn) != setIsbn)
            continue;
        if (const std::optional<QString> problem = RecordProblem(fields)) {
            ReportDamagedRecord(line, *problem);
            continue;
        }
        AddBook(selection, fields, line);
    }
}

void KeepThisBook(CatalogueSelection &selection)
{
    if (selection.size() <= 1)
        return;
    qsizetype chosen = selection.ISBN_List_No.indexOf(selection.ISBN_No);
    if (chosen < 0)
        chosen = selection.size() - 1;
    Filter(selection, [chosen](qsizetype i) { return i == chosen; });
}

void KeepBooks(CatalogueSelection &selection, const QList<bool> &kept)
{
    // value() answers false past the end of `kept`, so books without an entry are dropped.
    Filter(selection, [&kept](qsizetype i) { return kept.value(i); });
}

QString TypeGroup(const QString &type)
{
    // "A" and "k" both give "CD", "dx" gives "D". The two-letter name cannot collide with a
    // one-letter group.
    return IsCdType(type.toUpper()) ? QStringLiteral("CD") : type.toUpper().left(1);
}

QString SettleSelectionType(CatalogueSelection &selection)
{
    // Kinds in order of first appearance, each with the titles of its books.
    QStringList kinds;
    QList<QStringList> titles;
    QString type;
    bool printed = false;
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const QStringList fields = SplitRecord(selection.ISBN_List_Str.at(i));
        const QString bookType = BookType(fields);
        const bool bookPrinted = HasPrintedCodes(fields);
        const QString kind =
            TypeGroup(bookType) + (bookPrinted ? QStringLiteral("/Y") : QStringLiteral("/N"));
        qsizetype at = kinds.indexOf(kind);
        if (at < 0) {
            kinds << kind;
            titles << QStringList();
            at = kinds.size() - 1;
        }
        titles[at] << selection.ISBN_List_Title.at(i);
        // Among CD books a disc-numbered type decides, so the disc column shows.
        if (i == 0 || (HasDiscNumbers(bookType) && !HasDiscNumbers(type))) {
            // Types A, C, K in this order settle on C: the first book sets A, the second replaces
            // it, and K finds a disc-numbered type already in place.
            type = bookType;
        }
        // Each book overwrites this, but the value is used only when a single kind was found, and
        // then the books agree on it.
        printed = bookPrinted;
    }
    if (kinds.size() > 1) {
        QStringList groups;
        for (const QStringList &group : std::as_const(titles))
            groups << QStringLiteral("「") + group.join(QStringLiteral("」「")) +
                          QStringLiteral("」");
        return QCoreApplication::translate("Catalogue",
                                           "所選書籍的製作方式不同，無法一起製作，請分開製作：\n%1")
            .arg(groups.join(QStringLiteral("\n")));
    }
    // An empty selection keeps the type and flag it had.
    if (selection.size() > 0) {
        selection.ISBN_Type = type;
        selection.BooksCarryPrintedCodes = printed;
    }
    return {};
}
