// A catalogue line and the track-list lines of a disc it is compared with.
#include "catalogue/CatalogueRecord.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString record;
    QStringList trackLines;
    FuzzInput::SplitFirstLine(FuzzInput::Text(data, size), &record, &trackLines);

    const QStringList fields = SplitRecord(record);
    FuzzInput::Require(!fields.isEmpty());
    const bool usable = !RecordProblem(fields).has_value();
    // Checked in one direction only: a usable record has at least Count fields, while a record
    // with enough fields may still have a problem.
    FuzzInput::Require(!usable || fields.size() >= RecordField::Count);
    // Goes one index past the last field, and fields may be shorter still, so RecordValue must
    // bear an index outside the list.
    for (int index = 0; index <= RecordField::Count; ++index)
        TrimField(RecordValue(fields, index));
    IsCdType(RecordValue(fields, RecordField::Type));
    for (const QString &line : std::as_const(trackLines))
        TrackLineSeconds(line);
    MatchDiscToRecord(record, trackLines);
    return 0;
}
