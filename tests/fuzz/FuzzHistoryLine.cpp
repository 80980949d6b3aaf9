// The lines of a history file as the history viewer splits and searches them.
#include "fuzz/FuzzInput.h"
#include "history/LogTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first line is the search text, the rest a part of a history file.
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype feed = input.indexOf('\n');
    const QByteArray wanted = feed < 0 ? input : input.left(feed);
    const bool midLine = size > 0 && data[0] % 2 == 1;
    const LogTable::Window window =
        LogTable::SplitWindow(feed < 0 ? QByteArray() : input.mid(feed + 1), 0, midLine);
    for (qsizetype i = 0; i < window.lineCount(); ++i) {
        FuzzInput::Require(!window.line(i).contains('\n'));
        const QString line = QString::fromUtf8(window.line(i));
        FuzzInput::Require(LogTable::Cells(line).size() == LogTable::ColumnCount);
        for (const QString &cell : LogTable::ShownCells(line))
            FuzzInput::Require(cell.size() <= LogTable::MaxCellChars + 1);
    }
    const qsizetype start = size > 0 ? qsizetype(data[0]) - 128 : 0;
    const qsizetype found = window.findBackwards(wanted, start);
    FuzzInput::Require(found == -1 || (found >= 0 && found <= start && found < window.lineCount() &&
                                       window.line(found).contains(wanted)));
    return 0;
}
