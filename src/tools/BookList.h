#pragma once

#include <QString>
#include <QStringList>

// The textbook list gmp.list: one entry per line, "title-->address" or
// "title-->address+address".
namespace BookList {

// The lines of the text (line feed, carriage return or both end a line); blank
// lines are left out.
QStringList Lines(const QString &text);

// The grid's title of a line: the text before the first "-->" when it begins at
// the second character or later, otherwise the whole line. Not trimmed.
QString Title(const QString &line);

// The download addresses of a line, in order: none without "-->"; otherwise
// the trimmed text after it, split at the first "+" into two trimmed parts
// (later "+" stay in the second); empty parts are dropped.
QStringList Addresses(const QString &line);

} // namespace BookList
