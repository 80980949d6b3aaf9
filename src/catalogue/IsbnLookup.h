#pragma once

#include "catalogue/DiscSearch.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct CatalogueSelection;
struct DeviceState;
struct PagingState;
struct TrackState;
class Interaction;
class WorkingFolder;

// One book or book set offered for a barcode: the text shown and its record line.
struct Candidate
{
    QString shown;
    QString record;
};

struct CandidateList
{
    QList<Candidate> candidates;
    // Every candidate is a CD book, so the disc in the drive may decide among them.
    bool discCheck = true;
};

// The set's shown text begins with this ("(套書) ").
QString SetPrefix();

// The candidates of `isbn` in catalogue order: the set whose set ISBN it is (once),
// then every book whose own ISBN it is. Damaged records are not offered; each is
// written to the diagnostic log.
CandidateList FindCandidates(const QStringList &pagesDb, const QString &isbn);

// The ISBN page's lookup and confirm steps, talking to the user through the
// Interaction. It looks books up in the paging state's PagesDB and fills the
// catalogue selection; the disc steps detect and list into the devices and tracks.
class IsbnLookup
{
    Q_DECLARE_TR_FUNCTIONS(IsbnLookup)

public:
    enum class Found
    {
        Nothing,   // empty barcode
        NotFound,  // no candidate; the not-in-database notice was shown
        Cancelled, // the disc question was cancelled
        Candidates,
    };
    enum class Confirmed
    {
        LoneBook,  // one book in the selection, ready for the paging page
        SetChosen, // the make mode is to be asked; "make this book" disabled
        SetMember, // the make mode is to be asked
        NotFound,  // no usable book; the not-in-database notice was shown
    };

    IsbnLookup(const PagingState &paging, CatalogueSelection &catalogue, DeviceState &devices,
               TrackState &tracks, Interaction &interaction, const WorkingFolder &folder);

    // DetectCD: 1 when an audio CD is in the drive. ListCD without its error
    // message: true when tracks were listed into the track-list file.
    std::function<int()> detectCD;
    std::function<bool()> listCD;

    // Find: the candidates, narrowed by the disc in the drive where that decides.
    Found find(const QString &isbn);
    const QList<Candidate> &candidates() const { return m_candidates; }

    // Find by CD: the books whose disc is the audio CD in the drive, best match
    // first. None after a notice that says why: no audio CD in the drive, a disc
    // that cannot be read, or no book of the catalogue on it. Choosing one goes on
    // with find() on its ISBN.
    QList<DiscBook> findByDisc();

    // Yes in the confirm dialog for candidate `index`: fills the selection.
    Confirmed confirm(int index);

    // The kept books must be made the same way: sets ISBN_Type and BooksCarryPrintedCodes from
    // them, or shows why not and returns false.
    bool settleKeptBooks();

    // The notices of the lookup.
    static QString notInDatabaseText();
    static QString insertDiscText();
    static QString wrongDiscText();
    static QString noBookForDiscText();

private:
    bool identifyDisc();

    const PagingState &m_paging;
    CatalogueSelection &m_catalogue;
    Interaction &m_interaction;
    QString m_trackList;
    QList<Candidate> m_candidates;
};
