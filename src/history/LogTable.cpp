/*
 * Reads a comma-separated history file from its end in windows of whole lines and presents one
 * window as a table. ReadWindow picks a byte range, SplitWindow drops a partial first line and
 * records where the lines start, and the resulting Window::start serves as the end of the next
 * older read, so consecutive windows join without a gap. Searching compares raw UTF-8 bytes; the
 * model decodes and splits a line only when its cells are asked for. Lines count from the oldest
 * and rows from the newest, so the model converts between them with count - 1 - n.
 */
#include "history/LogTable.h"

#include "history/HistoryLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace LogTable {

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(LogTable)
};

// The columns' own widths by column; the name column's is what is left.
constexpr int OwnWidths[ColumnCount] = {153, 0, 100, 82, 101, 119};
// The name column keeps this much when the window is very narrow.
constexpr int MinNameWidth = 60;
} // namespace

QStringList SplitLine(const QString &line)
{
    QStringList fields;
    QStringView rest(line);
    qsizetype comma;
    // Stops after six fields, leaving the seventh to take the rest: "a,b,c,d,e,f,g,h" gives "a" to
    // "f" and then "g,h".
    while (fields.size() + 1 < MaxFields && (comma = rest.indexOf(QLatin1Char(','))) >= 0) {
        fields << rest.left(comma).trimmed().toString();
        rest = rest.mid(comma + 1);
    }
    if (!rest.isEmpty())
        fields << rest.trimmed().toString();
    return fields;
}

QStringList Cells(const QString &line)
{
    QStringList cells = SplitLine(line);
    // Pads a short line with empty cells and drops the seventh field of a long one, so callers can
    // index all six columns.
    cells.resize(ColumnCount);
    return cells;
}

QStringList ShownCells(const QString &line)
{
    QStringList cells = Cells(line);
    for (QString &cell : cells) {
        if (cell.size() > MaxCellChars) {
            // Not between the two halves of a character outside the BMP.
            qsizetype cut = MaxCellChars;
            // If character 255 is the first half of a pair, the cut moves from 256 to 255 and the
            // whole pair is left out.
            if (cell.at(cut - 1).isHighSurrogate())
                --cut;
            cell = cell.left(cut) + QChar(0x2026);
        }
    }
    return cells;
}

QStringList Headers(int mode)
{
    const bool transfer = mode == HistoryLog::Transfer;
    return {Tr::tr("日期時間"),
            transfer ? Tr::tr("音軌 / 檔名") : Tr::tr("書名"),
            Tr::tr("貼紙種類"),
            transfer ? Tr::tr("分層") : Tr::tr("智慧分頁"),
            transfer ? Tr::tr("號碼") : Tr::tr("SB 號碼"),
            Tr::tr("起始號~終止號")};
}

QByteArrayView Window::line(qsizetype index) const
{
    const qsizetype from = starts.at(index);
    qsizetype to = index + 1 < starts.size() ? starts.at(index + 1) - 1 : bytes.size();
    if (to > from && bytes.at(to - 1) == '\r')
        --to;
    return QByteArrayView(bytes).sliced(from, to - from);
}

qsizetype Window::findBackwards(const QByteArray &text, qsizetype fromLine) const
{
    if (text.isEmpty() || fromLine < 0 || starts.isEmpty())
        return -1;
    fromLine = qMin(fromLine, lineCount() - 1);
    // One search over the bytes: a text without a line break lies within one line.
    const qsizetype lineEnd = fromLine + 1 < lineCount() ? starts.at(fromLine + 1) : bytes.size();
    for (qsizetype before = lineEnd; before > 0;) {
        const qsizetype found = QByteArrayView(bytes).first(before).lastIndexOf(text);
        if (found < 0)
            return -1;
        // The first start beyond the match, less one, is the line holding it: with starts 0 and 4,
        // a match at 5 gives 2 - 1 = 1.
        const qsizetype index =
            std::upper_bound(starts.cbegin(), starts.cend(), found) - starts.cbegin() - 1;
        // A match reaching into the "\r" of a line's end does not count.
        if (found + text.size() <= line(index).size() + starts.at(index))
            return index;
        // Leaves out just the last byte of the rejected match, so an overlapping match that begins
        // earlier can still be found. The range shrinks each time, which ends the loop.
        before = found + text.size() - 1;
    }
    return -1;
}

Window SplitWindow(QByteArray bytes, qint64 start, bool startsMidLine)
{
    Window window;
    if (startsMidLine) {
        // Without a whole line after it, the cut line itself is what there is.
        const qsizetype cut = bytes.indexOf('\n');
        // With start 100, "xy\nab\n" has its break at 2, so three bytes go and the window begins
        // at 103 with "ab\n".
        if (cut >= 0 && cut + 1 < bytes.size()) {
            bytes.remove(0, cut + 1);
            start += cut + 1;
        }
    }
    window.start = start;
    // Taken before the final line break is chopped, so the newest window's end equals the file
    // size and PartNotice does not report newer lines.
    window.end = start + bytes.size();
    // The text after the last line break is no line when it is empty.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return window;
    window.starts << 0;
    for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1))
        window.starts << at + 1;
    window.bytes = std::move(bytes);
    return window;
}

namespace {

// Where the line that holds byte `pos - 1` begins: after the last line break
// before `pos`, or 0. Reads backwards a block at a time.
qint64 LineStartBefore(QFile &file, qint64 pos)
{
    constexpr qint64 Block = 64 * 1024;
    while (pos > 0) {
        const qint64 from = qMax<qint64>(0, pos - Block);
        if (!file.seek(from))
            return pos;
        const QByteArray block = file.read(pos - from);
        if (const qsizetype at = block.lastIndexOf('\n'); at >= 0)
            return from + at + 1;
        pos = from;
    }
    return 0;
}

} // namespace

Window ReadWindow(const QString &path, qint64 end, qint64 windowBytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (end < 0 || end > size)
        end = size;
    // With zero bytes, a read ending at the start of a line would return that same offset as its
    // start, and the loops that step back through the file would not end.
    windowBytes = qMax<qint64>(1, windowBytes);
    const qint64 start = qMax<qint64>(0, end - windowBytes);
    if (!file.seek(start))
        return {};
    QByteArray bytes = file.read(end - start);
    // Not one whole line fits: the window is the line that ends at `end`, cut
    // to its first `windowBytes` bytes, so every line is seen once.
    if (const qsizetype cut = bytes.indexOf('\n');
        start > 0 && (cut < 0 || cut + 1 == bytes.size())) {
        // Take "a\nbcdefgh\n" with a window of 4 bytes: the read from 6 gives "fgh\n", whose only
        // break is its last byte. The line starts at 2, so the window becomes "bcde" and the next
        // older read ends at 2.
        const qint64 lineStart = LineStartBefore(file, start);
        if (!file.seek(lineStart))
            return {};
        Window window =
            SplitWindow(file.read(qMin(windowBytes, end - lineStart)), lineStart, false);
        // The unread rest of the long line counts as covered; otherwise the window would seem to
        // have newer lines after it.
        window.end = end;
        window.fileSize = size;
        return window;
    }
    // A start that happens to fall on a line's first byte is treated as cut too. That line is then
    // the last one of the next older window, so it is not lost.
    Window window = SplitWindow(std::move(bytes), start, start > 0);
    window.fileSize = size;
    return window;
}

void ForEachLineNewestFirst(const QString &path, const std::function<void(QByteArrayView)> &take,
                            qint64 windowBytes)
{
    // Each view handed to `take` points into the current window's bytes and must not be kept after
    // the call. A file that cannot be read gives an empty window with start 0, which ends the
    // loop.
    for (Window window = ReadWindow(path, -1, windowBytes);;
         window = ReadWindow(path, window.start, windowBytes)) {
        for (qsizetype line = window.lineCount() - 1; line >= 0; --line)
            take(window.line(line));
        if (window.start <= 0)
            return;
    }
}

std::pair<Window, qsizetype> FindInFile(const QString &path, const Window &window,
                                        const QString &text, qsizetype fromLine, qint64 windowBytes)
{
    const QByteArray wanted = text.toUtf8();
    if (const qsizetype found = window.findBackwards(wanted, fromLine); found >= 0)
        return {window, found};
    // Older parts, newest first, one at a time.
    for (qint64 end = window.start; end > 0;) {
        Window older = ReadWindow(path, end, windowBytes);
        if (const qsizetype found = older.findBackwards(wanted, older.lineCount() - 1); found >= 0)
            return {std::move(older), found};
        end = older.start;
    }
    return {window, -1};
}

QString PartNotice(const Window &window)
{
    const bool older = window.start > 0;
    const bool newer = window.end < window.fileSize;
    if (!older && !newer)
        return {};
    const QString part = older && newer ? Tr::tr("較舊與較新的紀錄未列出")
                         : older        ? Tr::tr("較舊的紀錄未列出")
                                        : Tr::tr("較新的紀錄未列出");
    return Tr::tr("紀錄檔太大，只列出其中一段（%1）；搜尋會找遍整個檔案。").arg(part);
}

QList<int> ColumnWidths(int mode, int tableWidth, const QList<int> &textWidths)
{
    const bool transfer = mode == HistoryLog::Transfer;
    QList<int> widths;
    int others = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        const bool hidden = column == RangeColumn && transfer;
        widths << (hidden ? -1 : qMax(OwnWidths[column], textWidths.value(column)));
        if (column != NameColumn && !hidden)
            others += widths.last();
    }
    // A transfer table 800 wide without text widths has 153 + 100 + 82 + 101 = 436 for the others
    // and 364 for the name. Below 496 the name stays at 60 and the columns are wider than the
    // table.
    widths[NameColumn] = qMax(tableWidth - others, MinNameWidth);
    return widths;
}

} // namespace LogTable

LogTableModel::LogTableModel(QObject *parent, qint64 windowBytes)
    : QAbstractTableModel(parent)
    , m_windowBytes(windowBytes)
{
}

// Changes the headers only. The rows stay those of the earlier file until load(), which takes the
// file name from the mode, so set the mode first.
void LogTableModel::setMode(int mode)
{
    m_mode = mode;
    m_headers = LogTable::Headers(mode);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, LogTable::ColumnCount - 1);
}

void LogTableModel::setWindow(LogTable::Window window)
{
    beginResetModel();
    m_window = std::move(window);
    // One empty list per line, to be filled by data(); its size must match the window's line
    // count.
    m_cells = QList<QStringList>(m_window.lineCount());
    endResetModel();
}

void LogTableModel::load(const QString &folder)
{
    m_path = folder + QLatin1Char('/') + HistoryLog::FileName(m_mode);
    setWindow(LogTable::ReadWindow(m_path, -1, m_windowBytes));
}

void LogTableModel::clear()
{
    setWindow({});
}

int LogTableModel::search(const QString &text, int selectedRow)
{
    const QString wanted = text.trimmed();
    const int count = rowCount();
    if (wanted.isEmpty() || count == 0)
        return -1;
    const int start = selectedRow >= 0 && selectedRow < count ? count - 1 - selectedRow : count - 1;
    auto [window, line] = LogTable::FindInFile(m_path, m_window, wanted, start, m_windowBytes);
    if (line < 0)
        return -1;
    // Start and end tell whether the match lies in another part. If not, the model is not reset,
    // as that would discard the cells already made and the selection in attached views.
    if (window.start != m_window.start || window.end != m_window.end)
        setWindow(std::move(window));
    // The line index belongs to the window now shown, so the row count is asked again after the
    // swap.
    return rowCount() - 1 - int(line);
}

int LogTableModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children; a valid parent must give 0 for the model to be a flat table.
    return parent.isValid() ? 0 : int(m_window.lineCount());
}

int LogTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LogTable::ColumnCount;
}

QVariant LogTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    // The newest line, the last of the file, is row 0.
    const qsizetype line = m_window.lineCount() - 1 - index.row();
    QStringList &cells = m_cells[line];
    // ShownCells returns six entries even for a blank line, so an empty list can only mean that
    // the line has not been split yet.
    if (cells.isEmpty())
        cells = LogTable::ShownCells(QString::fromUtf8(m_window.line(line)));
    return cells.value(index.column());
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headers.value(section);
}
