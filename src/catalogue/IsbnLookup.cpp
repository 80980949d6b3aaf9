/*
 * Leads from a typed barcode or a listed disc to catalogue books and loads the chosen ones into
 * the selection. find() gathers the matches in m_candidates and may ask for the disc to tell
 * several CD books apart; confirm() takes an index into that list and loads the lone book or the
 * whole set. settleKeptBooks() is for the end, when the lists hold just the books to be made.
 * findByDisc() searches the catalogue by the disc alone and leaves the candidates as they are.
 */
#include "catalogue/IsbnLookup.h"

#include "app/CatalogueSelection.h"
#include "app/DebugLog.h"
#include "app/DeviceState.h"
#include "app/Interaction.h"
#include "app/PagingState.h"
#include "app/TrackState.h"
#include "app/WorkingFolder.h"
#include "catalogue/BookSelection.h"
#include "catalogue/CatalogueRecord.h"
#include "device/PenDetection.h"
#include "transfer/CdAudio.h"

QString SetPrefix()
{
    return QStringLiteral("(套書) ");
}

CandidateList FindCandidates(const QStringList &pagesDb, const QString &isbn)
{
    CandidateList found;
    const QString key = LookupKey(isbn);
    bool setAdded = false;
    for (const QString &raw : pagesDb) {
        if (!raw.contains(key))
            continue;
        const QString line = WithoutBom(raw);
        const QStringList fields = SplitRecord(line);
        if (const std::optional<QString> problem = RecordProblem(fields)) {
            ReportDamagedRecord(line, *problem);
            continue;
        }
        // The set is offered once, at its first usable line, and with that line as its record. A
        // disc would be compared with that one member only, so a set entry turns the disc check
        // off.
        if (!setAdded && RecordValue(fields, RecordField::SetIsbn) == isbn) {
            found.candidates.append(
                {SetPrefix() + RecordValue(fields, RecordField::SetTitle), line});
            found.discCheck = false;
            setAdded = true;
        }
        if (RecordValue(fields, RecordField::Isbn) == isbn) {
            const QString title = RecordValue(fields, RecordField::Title);
            const QString setTitle = RecordValue(fields, RecordField::SetTitle);
            found.candidates.append(
                {setTitle.isEmpty() ? title : title + QStringLiteral(" (") + setTitle + ')', line});
            if (!IsCdType(fields.at(RecordField::Type)))
                found.discCheck = false;
        }
    }
    return found;
}

IsbnLookup::IsbnLookup(const PagingState &paging, CatalogueSelection &catalogue,
                       DeviceState &devices, TrackState &tracks, Interaction &interaction,
                       const WorkingFolder &folder)
    : m_paging(paging)
    , m_catalogue(catalogue)
    , m_interaction(interaction)
    , m_trackList(folder.file(QLatin1String(CdAudio::TrackListFileName)))
{
    // `devices` and `tracks` are captured by reference and must outlive this object; the folder is
    // copied.
    detectCD = [&devices] { return DetectCD(devices); };
    listCD = [&tracks, folder] { return ListCD(tracks, folder, nullptr, false); };
}

QString IsbnLookup::notInDatabaseText()
{
    return tr("該書未建立資料庫，請聯繫 QUPO 客服");
}

QString IsbnLookup::insertDiscText()
{
    return tr("請放入光碟");
}

QString IsbnLookup::wrongDiscText()
{
    return tr("光碟與條碼編號不符，請放入正確的光碟");
}

QString IsbnLookup::noBookForDiscText()
{
    return tr("目錄中找不到與這片光碟相符的書");
}

QList<DiscBook> IsbnLookup::findByDisc()
{
    // Holds the message for the step reached so far, so the one notice at the end fits whichever
    // step failed.
    QString problem = insertDiscText();
    if (detectCD() == 1) {
        problem = CdAudio::ReadErrorText();
        // The file is read only after a successful listing, so a failed one is not compared with
        // whatever lines the file holds.
        if (listCD()) {
            const QList<DiscBook> books =
                FindBooksByDisc(m_paging.PagesDB, ReadTrackListLines(m_trackList));
            if (!books.isEmpty())
                return books;
            problem = noBookForDiscText();
        }
    }
    m_interaction.ask(Interaction::Information, problem);
    return {};
}

IsbnLookup::Found IsbnLookup::find(const QString &isbn)
{
    const QString barcode = TrimField(isbn);
    // Blank input leaves the candidates of the last search in place.
    if (barcode.isEmpty())
        return Found::Nothing;
    const CandidateList found = FindCandidates(m_paging.PagesDB, barcode);
    m_candidates = found.candidates;
    if (m_candidates.isEmpty()) {
        m_interaction.ask(Interaction::NoBookNotice, notInDatabaseText());
        return Found::NotFound;
    }
    // A single candidate needs no disc. identifyDisc cuts the list to the matching book; giving up
    // clears it, so confirm() finds nothing to load.
    if (found.discCheck && m_candidates.size() >= 2 && !identifyDisc()) {
        m_candidates.clear();
        return Found::Cancelled;
    }
    return Found::Candidates;
}

bool IsbnLookup::identifyDisc()
{
    for (;;) {
        QString problem = insertDiscText();
        if (detectCD() == 1) {
            problem = wrongDiscText();
            if (listCD()) {
                const QStringList tracks = ReadTrackListLines(m_trackList);
                for (const Candidate &candidate : std::as_const(m_candidates)) {
                    if (MatchDiscToRecord(candidate.record, tracks)) {
                        // The list is replaced while `candidate` refers into it: the braces copy
                        // the candidate first, and the loop must not go on afterwards.
                        m_candidates = {candidate};
                        return true;
                    }
                }
            }
        }
        if (m_interaction.ask(Interaction::OkCancel, problem) == Answer::Right)
            return false;
    }
}

IsbnLookup::Confirmed IsbnLookup::confirm(int index)
{
    CatalogueSelection &selection = m_catalogue;
    // Cleared before the index check, so a failed confirm leaves no books of an earlier choice.
    selection.clearBooks();
    if (index < 0 || index >= m_candidates.size())
        return Confirmed::NotFound;
    const Candidate chosen = m_candidates.at(index);
    const QStringList fields = SplitRecord(chosen.record);
    // The book number, not the ISBN: KeepThisBook looks it up in ISBN_List_No, which AddBook fills
    // from the same field.
    selection.ISBN_No = RecordValue(fields, RecordField::BookNo);
    const QString setIsbn = RecordValue(fields, RecordField::SetIsbn);
    const bool setChosen = chosen.shown.startsWith(SetPrefix());
    if (!setChosen && setIsbn.isEmpty()) {
        AddBook(selection, fields, chosen.record);
        return Confirmed::LoneBook;
    }
    // A single member brings in its whole set too; the result tells the caller which of the two
    // was chosen.
    LoadSet(selection, m_paging.PagesDB, setIsbn);
    if (selection.size() == 0) {
        WriteDebugLog(QStringLiteral("Catalogue: no usable book in the set ") + setIsbn);
        m_interaction.ask(Interaction::NoBookNotice, notInDatabaseText());
        return Confirmed::NotFound;
    }
    return setChosen ? Confirmed::SetChosen : Confirmed::SetMember;
}

bool IsbnLookup::settleKeptBooks()
{
    // On a mismatch the books stay loaded, with type and flag unchanged.
    const QString problem = SettleSelectionType(m_catalogue);
    if (problem.isEmpty())
        return true;
    m_interaction.ask(Interaction::Information, problem);
    return false;
}
