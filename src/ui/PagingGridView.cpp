/*
 * Draws and sizes a read-only grid of books and turns key presses on a cell into a signal. The
 * view owns a delegate that asks the static `CellLook` for text, colours and alignment and then
 * paints them, so the display rules can be checked without a painter. Column widths are worked out
 * again on each resize. The delegate's printed-codes flag is set from outside through
 * `cellDelegate`, and setting it does not itself repaint the grid.
 */
#include "ui/PagingGridView.h"

#include "ui/Theme.h"
#include "ui/TrackGridView.h"

#include <QKeyEvent>
#include <QPainter>

PagingCellLook PagingGridDelegate::CellLook(int column, const QString &cellText, bool printedCodes,
                                            bool selected)
{
    PagingCellLook look{cellText, selected ? QColor::fromRgba(0xFFADD8E6u) : QColor(Qt::white),
                        QColor(Qt::black), Qt::AlignVCenter | Qt::AlignLeft};
    const QColor grey = QColor::fromRgba(0xFF808080u);
    // Relies on Page, Stk and CD being neighbours, 1 to 3.
    if (column >= PagingColumn::Page && column <= PagingColumn::CD)
        look.alignment = Qt::AlignCenter;
    // The notice replaces whatever text the model holds for the cell.
    if (column == PagingColumn::Stk && printedCodes) {
        look.text = tr("不需使用語音貼紙");
        look.foreground = grey;
    } else if (column == PagingColumn::Lab || column == PagingColumn::MP3) {
        if (cellText.isEmpty()) {
            look.text = tr("點選搜尋檔案");
            look.foreground = grey;
        } else {
            // For "/a/b/x.mp3" the last slash is at 4, so the text starts at 5: "x.mp3". Without a
            // slash lastIndexOf gives -1, and the whole text is kept.
            look.text = cellText.mid(cellText.lastIndexOf(QLatin1Char('/')) + 1);
        }
    }
    return look;
}

void PagingGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The row of the current cell counts as selected too, so it stays blue across all its columns
    // even where the selection differs. `view` is null when the option carries no item view.
    const bool selected = (option.state & QStyle::State_Selected) ||
                          (option.state & QStyle::State_HasFocus) ||
                          (view && view->currentIndex().row() == index.row());
    const PagingCellLook look =
        CellLook(index.column(), index.data().toString(), m_printedCodes, selected);
    painter->save();
    painter->fillRect(option.rect, look.background);
    painter->setPen(look.foreground);
    painter->setFont(Theme::Font(14));
    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    // Cutting in the middle keeps both the start of a long name and its ending.
    painter->drawText(inner, int(look.alignment),
                      painter->fontMetrics().elidedText(look.text, Qt::ElideMiddle, inner.width()));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Theme::FocusRing, 3));
        // The pen is 3 wide and reaches one pixel beyond the rectangle's left and top: in a cell
        // 72 wide the rectangle is 69 wide and the ring fills exactly 72, without spilling into
        // the neighbours.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

PagingGridView::PagingGridView(QWidget *parent)
    : QTableView(parent)
    , m_delegate(new PagingGridDelegate(this))
{
    setObjectName(QStringLiteral("PagingGrid"));
    setHorizontalHeader(new TrackGridHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(34);
    // The view does not take ownership of a delegate; this one is freed as a child of the view.
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the page's next control; the arrows walk the cells.
    setTabKeyNavigation(false);
}

// Runs on resize; after a change of model, headers or hidden columns it has to be called again.
// With a viewport of 1000 and short headers the others take 72 + 135 + 72 + 200 + 200 = 679 and
// the name gets 321; with the Stk column hidden it gets 456.
void PagingGridView::PagingGridResize()
{
    // Each column at least as wide as its header's text (the headers' font is 14 px).
    const QFontMetrics header(Theme::Font(14));
    // Indexed by column; the 0 stands in for the name column, which the loop skips.
    const int own[] = {0, 72, 135, 72, 200, 200};
    int name = viewport()->width();
    for (int column = PagingColumn::Page; column < PagingColumn::Count; ++column) {
        const QString title =
            model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
        const int width = qMax(own[column], header.horizontalAdvance(title) + 12);
        // A hidden column gets its width as well, ready for when it is shown, but takes nothing
        // from the name.
        setColumnWidth(column, width);
        if (!isColumnHidden(column))
            name -= width;
    }
    // In a narrow viewport the rest can fall below zero; the name keeps 60 and the grid becomes
    // wider than its viewport.
    setColumnWidth(PagingColumn::Name, qMax(name, 60));
}

void PagingGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PagingGridResize();
}

void PagingGridView::keyPressEvent(QKeyEvent *event)
{
    const bool choose = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                        event->key() == Qt::Key_Enter;
    // Without a current cell the key goes on to the table's own handling.
    if (choose && currentIndex().isValid()) {
        Q_EMIT cellKeyed(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}
