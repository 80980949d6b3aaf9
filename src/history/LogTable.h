#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The history viewer's rules and its table: one row per line of a history file,
// the newest line first.
namespace LogTable {

inline constexpr int ColumnCount = 6;
inline constexpr int TimeColumn = 0;
inline constexpr int NameColumn = 1;
inline constexpr int StkColumn = 2;
inline constexpr int LayerPageColumn = 3;
inline constexpr int SBColumn = 4;
inline constexpr int RangeColumn = 5;

// The viewer holds at most this much of a history file at a time; a longer file
// is shown a part at a time, and searched whole.
inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
// A cell shows at most this many characters of its field, then "…".
inline constexpr int MaxCellChars = 256;

// A line is split into at most this many fields: the six columns and one more
// that holds the rest whole, so a line of a million commas costs no more than a record.
inline constexpr int MaxFields = ColumnCount + 1;

// The fields of a line: text between commas, trimmed; a comma in first place
// gives an empty field; an empty rest after the last comma gives none. No
// quoting. The last of MaxFields fields is the rest of the line, commas and all.
QStringList SplitLine(const QString &line);

// The six cells a line fills: its first six fields, empty where it has fewer.
QStringList Cells(const QString &line);
// The same cells cut to MaxCellChars characters each, for the table.
QStringList ShownCells(const QString &line);

// The header texts of the six columns for mode 1 (transfer) or another (paging).
QStringList Headers(int mode);

// Whole lines of a history file, oldest first, read as UTF-8 bytes.
struct Window
{
    QByteArray bytes;        // the lines, each ended by "\n" but the last
    QList<qsizetype> starts; // where each line begins in `bytes`
    qint64 start = 0;        // where `bytes` begins in the file
    qint64 end = 0;          // where the window's text ends in the file
    qint64 fileSize = 0;

    qsizetype lineCount() const { return starts.size(); }
    // Line `index` without its line break (and without a "\r" before it).
    QByteArrayView line(qsizetype index) const;
    // The index of the first line at or before `fromLine` (going towards the
    // start) that holds `text` as UTF-8, letter case counting; -1 when none does.
    qsizetype findBackwards(const QByteArray &text, qsizetype fromLine) const;
};

// The lines of `bytes`, which begin at byte `start` of a file. With
// `startsMidLine` the text before the first line break is the end of a line cut
// in two and is left out (unless no line break follows it at all).
Window SplitWindow(QByteArray bytes, qint64 start, bool startsMidLine);

// The newest lines of the history file at `path` that end at or before byte
// `end` (-1: the file's end), at most `windowBytes` of them. Empty when the file
// is missing or is no regular file.
Window ReadWindow(const QString &path, qint64 end = -1, qint64 windowBytes = MaxFileBytes);

// Every line of the file at `path`, newest first, read a window at a time.
void ForEachLineNewestFirst(const QString &path, const std::function<void(QByteArrayView)> &take,
                            qint64 windowBytes = MaxFileBytes);

// Searches the file at `path` from line `fromLine` of `window` towards its
// oldest line for `text`: in the window, then in the windows before it. Returns
// the window holding the found line (`window` itself when the line is there)
// and the line's index in it, -1 when no line of the file holds the text.
std::pair<Window, qsizetype> FindInFile(const QString &path, const Window &window,
                                        const QString &text, qsizetype fromLine,
                                        qint64 windowBytes = MaxFileBytes);

// What the viewer says above a table that shows only a part of its file; empty
// when it shows all of it.
QString PartNotice(const Window &window);

// Column widths for a table whose rows are `tableWidth` wide; -1 marks the hidden
// range column of the transfer history. Every column but the name is as wide as its
// own width or as `textWidths` (what its texts need, by column) asks, whichever is
// more; the name column takes what is left, so the columns fill the width exactly.
QList<int> ColumnWidths(int mode, int tableWidth, const QList<int> &textWidths = {});

} // namespace LogTable

// The table over one history file, newest line first. Each cell's text is made
// once per line, when the line is first shown.
class LogTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // At most `windowBytes` of the file are held at a time.
    explicit LogTableModel(QObject *parent = nullptr, qint64 windowBytes = LogTable::MaxFileBytes);

    void setMode(int mode);
    int mode() const { return m_mode; }
    // Reads the newest part of the mode's file in `folder`.
    void load(const QString &folder);
    void clear();
    // PartNotice of what is shown.
    QString partNotice() const { return LogTable::PartNotice(m_window); }

    // The row of the first line from `selectedRow` (none: the newest) towards
    // older lines that contains the trimmed `text`, looking through the whole
    // file: a line older than those shown replaces the shown part by the part
    // that holds it. -1 when no line holds the text or when it is blank.
    int search(const QString &text, int selectedRow);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void setWindow(LogTable::Window window);

    qint64 m_windowBytes;
    int m_mode = 1;
    QString m_path;
    LogTable::Window m_window;
    mutable QList<QStringList> m_cells; // per line, empty until first shown
    QStringList m_headers = LogTable::Headers(1);
};
