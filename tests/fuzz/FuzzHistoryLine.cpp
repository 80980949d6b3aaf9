// The lines of a history file as the history viewer splits and searches them.
#include "fuzz/FuzzInput.h"
#include "history/LogTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString wanted;
    QStringList lines;
    FuzzInput::SplitFirstLine(FuzzInput::Text(data, size), &wanted, &lines);
    for (const QString &line : std::as_const(lines)) {
        LogTable::SplitLine(line);
        FuzzInput::Require(LogTable::Cells(line).size() == LogTable::ColumnCount);
    }
    const int start = size > 0 ? int(data[0]) - 128 : 0;
    const int found = LogTable::FindBackwards(lines, wanted, start);
    FuzzInput::Require(found == -1 ||
                       (found >= 0 && found < lines.size() && lines.at(found).contains(wanted)));
    return 0;
}
