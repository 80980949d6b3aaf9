// A barcode looked up in a catalogue: the first line is the barcode, the rest pages.db.
#include "catalogue/CatalogueRecord.h"
#include "catalogue/IsbnLookup.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString isbn;
    QStringList pagesDb;
    FuzzInput::SplitFirstLine(FuzzInput::Text(data, size), &isbn, &pagesDb);
    const CandidateList found = FindCandidates(pagesDb, isbn);
    for (const Candidate &candidate : found.candidates) {
        FuzzInput::Require(!RecordProblem(SplitRecord(candidate.record)).has_value());
        MatchDiscToRecord(candidate.record, pagesDb);
    }
    return 0;
}
