#pragma once

#include <QString>
#include <QStringList>

// The books chosen for smart paging: four parallel lists, entry i of each
// belonging to the same book, with the confirmed book number and the type and
// printed-code flag of the chosen books.
struct CatalogueSelection
{
    QString ISBN_No;
    QString ISBN_Type;
    bool BooksCarryPrintedCodes = false;
    QStringList ISBN_List_No;
    QStringList ISBN_List_Title;
    QStringList ISBN_List_CD;
    QStringList ISBN_List_Str;

    qsizetype size() const { return ISBN_List_No.size(); }
    void clearBooks()
    {
        ISBN_List_No.clear();
        ISBN_List_Title.clear();
        ISBN_List_CD.clear();
        ISBN_List_Str.clear();
    }
};
