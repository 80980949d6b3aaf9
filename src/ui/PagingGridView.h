#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

// The paging grid's columns.
namespace PagingColumn {
inline constexpr int Name = 0;
inline constexpr int Page = 1;
inline constexpr int Stk = 2;
inline constexpr int CD = 3;
inline constexpr int Lab = 4;
inline constexpr int MP3 = 5;
inline constexpr int Count = 6;
} // namespace PagingColumn

// How one cell of the paging grid is drawn, decided without a painter.
struct PagingCellLook
{
    QString text;
    QColor background;
    QColor foreground;
    Qt::Alignment alignment;
};

// Light blue for the selected row, black text of size 14; the sticker column of a
// printed-code book reads "不需使用語音貼紙" in grey; file columns show the file
// name only, or "點選搜尋檔案" in grey when empty.
class PagingGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static PagingCellLook CellLook(int column, const QString &cellText, bool printedCodes,
                                   bool selected);

    void setPrintedCodes(bool printed) { m_printedCodes = printed; }
    // Also rings the current cell while the grid has the keyboard.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    bool m_printedCodes = false;
};

// PagingGrid: one row per chosen book, read-only; cell clicks are the page's.
// Tab enters and leaves the grid, the arrow keys move between its cells, and
// Enter or Space on a cell asks for it as a click does.
class PagingGridView : public QTableView
{
    Q_OBJECT
public:
    explicit PagingGridView(QWidget *parent);

    PagingGridDelegate *cellDelegate() const { return m_delegate; }
    // Column widths of the page, the name column taking what the visible others leave.
    void PagingGridResize();

Q_SIGNALS:
    // Enter or Space on the current cell.
    void cellKeyed(const QModelIndex &index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PagingGridDelegate *m_delegate;
};
