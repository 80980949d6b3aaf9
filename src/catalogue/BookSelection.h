#pragma once

#include "app/CatalogueSelection.h"

#include <QList>
#include <QString>
#include <QStringList>

// How the selection lists are filled and cut down. Pure rules of their inputs.

// Types C and K number their discs: the paging grid shows its disc column and a
// run asks for the discs first.
bool HasDiscNumbers(const QString &type);

// The disc entry of a book: field 7 for types C and K, field 8 for D, else empty.
QString DiscEntry(const QString &type, const QStringList &fields);

// Appends the book of `line` (its fields `fields`) to the four lists.
void AddBook(CatalogueSelection &selection, const QStringList &fields, const QString &line);

// Appends every usable book of the set `setIsbn`, in catalogue order: the lines
// that mention the ISBN and carry it as their set ISBN. A damaged line is
// skipped with a diagnostic line.
void LoadSet(CatalogueSelection &selection, const QStringList &pagesDb, const QString &setIsbn);

// "Make this book": keeps the first book numbered ISBN_No (the last book when
// none is).
void KeepThisBook(CatalogueSelection &selection);

// Keeps the books whose entry in `kept` is true, in order.
void KeepBooks(CatalogueSelection &selection, const QList<bool> &kept);

// The type group of a type letter: the CD types form one group, every other
// letter is a group of its own.
QString TypeGroup(const QString &type);

// Sets ISBN_Type and BooksCarryPrintedCodes from the books kept. When they differ in type group
// or in printed codes against stickers, nothing is set and the returned message
// names the books of each kind; empty when the selection is uniform.
QString SettleSelectionType(CatalogueSelection &selection);
