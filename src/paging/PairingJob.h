#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

struct CatalogueSelection;
class Interaction;
class WorkingFolder;

// The pair button of the paging page: gives every book row its paging number and
// code name, finds its label file (the database's, or the user's own), prepares
// the patched copy in the label staging folder and says whether make may go
// ahead. No pen is touched: a label reaches a pen only with its book's audio,
// in the build's write step, so a failed or cancelled build never leaves a new
// label beside an older book's audio.
class PairingJob
{
    Q_DECLARE_TR_FUNCTIONS(PairingJob)

public:
    // The page's fields, as typed, and column 4 of each row (a label file the
    // user picked, or empty).
    struct Request
    {
        QString start;
        QString single;
        QString four;
        QStringList labPaths;
    };

    struct Row
    {
        int paging = 0;
        QString codeName;
        QString range;   // empty when the row has no label file
        QString labPath; // column 4 after pairing
        bool ready = false;
    };

    enum class Outcome
    {
        NoStart,              // the start number is missing; told so
        NoSticker,            // a sticker book without a sticker start; nothing said
        MixedBooks,           // the books are made in different ways; told so
        PastLastPagingNumber, // a book would get a number above 3000; told so
        Paired,               // see rows and makeEnabled
    };

    struct Result
    {
        Outcome outcome = Outcome::NoStart;
        QList<Row> rows;
        bool makeEnabled = false;
    };

    PairingJob(CatalogueSelection &selection, Interaction &interaction,
               const WorkingFolder &folder);

    // The database's label files of book numbers without leading zeros, taken
    // from the archive in one pass: each found number's path (a temporary file,
    // deleted after use). Required.
    std::function<QMap<QString, QString>(const QStringList &keys)> extractBookLabs;

    Result run(const Request &request);

    // What a sticker field shows for a printed-code book; it counts as empty.
    static QString stickerPlaceholder();

private:
    bool pairRow(int row, const QString &labPath, Row *paired);

    CatalogueSelection &m_selection;
    Interaction &m_interaction;
    QString m_staging;
    int m_kind = 0;  // sticker kind, 0 for a printed-code book
    int m_first = 0; // running first number (16-bit)
};
