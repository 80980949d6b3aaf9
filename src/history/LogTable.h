#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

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

// A history file is read up to this size; a longer one shows its newest lines.
inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// The fields of a line: text between commas, trimmed; a comma in first place
// gives an empty field; an empty rest after the last comma gives none. No quoting.
QStringList SplitLine(const QString &line);

// The six cells a line fills: its first six fields, empty where it has fewer.
QStringList Cells(const QString &line);

// The header texts of the six columns for mode 1 (transfer) or another (paging).
QStringList Headers(int mode);

// The lines of a history file in file order, as UTF-8; empty when it is missing
// or not a regular file.
QStringList ReadLines(const QString &path);

// The index of the first line at or before `startLine` (going towards the start)
// that holds `text`, letter case counting; -1 when none does.
int FindBackwards(const QStringList &lines, const QString &text, int startLine);

// Column widths for a table `tableWidth` wide; -1 marks the hidden range column
// of the transfer history.
QList<int> ColumnWidths(int mode, int tableWidth, int standardWidth);

} // namespace LogTable

// The table over the lines of one history file (LogSL), split when a cell is shown.
class LogTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMode(int mode);
    int mode() const { return m_mode; }
    // Replaces the lines (file order, oldest first).
    void setLines(const QStringList &lines);
    // Reads the mode's file in `folder`.
    void load(const QString &folder);
    void clear() { setLines({}); }
    const QStringList &lines() const { return m_lines; }

    // The row of the first line from `selectedRow` (none: the newest) towards
    // older lines that contains the trimmed `text`; -1 when none does or when
    // the text is blank.
    int search(const QString &text, int selectedRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int m_mode = 1;
    QStringList m_lines;
    QStringList m_headers = LogTable::Headers(1);
};
