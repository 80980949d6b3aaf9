#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A book of the catalogue whose disc is the disc that was listed.
struct DiscBook
{
    QString record; // the raw line, without a byte-order mark
    QString isbn;
    QString title;
    QString setTitle;      // empty for a book sold alone
    QString discNo;        // field 7: which disc of the set; often empty for a lone book
    qint64 difference = 0; // seconds between the record's lengths and the disc's
};

// Every CD book of the catalogue whose record describes the listed disc
// (DiscDifference), the members of sets among them, best match first: the
// smallest difference, equal ones in catalogue order. Only books with an ISBN are
// offered, since choosing one goes on as if its barcode had been typed; damaged
// records are passed over.
QList<DiscBook> FindBooksByDisc(const QStringList &pagesDb, const QStringList &trackLines);
