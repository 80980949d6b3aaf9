/*
 * Draws the track grids and ties them to their TrackGridModel. For a cell beyond the check column,
 * paint() takes the row, text and sticker kind from the model, lets CellLook() choose text and
 * colours, and draws the result itself. The view passes header clicks to the model, refits the
 * status column when the viewport is resized, and turns dropped files into a signal with their
 * paths. setModel() decides whether drops are taken, and the drag handlers go by that.
 */
#include "ui/TrackGridView.h"

#include "transfer/AudioFilePick.h"
#include "transfer/RenumberGrid.h"
#include "transfer/TrackGridModel.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QPainter>

namespace {

const QColor SelectedBackground = QColor::fromRgba(0xFFADD8E6);
const QColor NormalBackground = QColor::fromRgba(0xFFFFFFFF);
const QColor UncheckedText = QColor::fromRgba(0xFF808080);
const QColor StatusText = QColor::fromRgba(0xFFFF0000);
const QColor NormalText = QColor::fromRgba(0xFF000000);
const QColor PlaceholderText = QColor::fromRgba(0xFF008000);
const QColor HeaderBackground = QColor::fromRgba(0xFFA9A9A9);
constexpr int TextPixelSize = 14;

// The audio files a drag carries; empty when it carries none.
QStringList DraggedAudioFiles(const QMimeData *mime)
{
    QStringList paths;
    // Web addresses are left out, since only local files have a path to pass on.
    if (mime && mime->hasUrls())
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return AudioFilePick::FromDroppedPaths(paths);
}

QFont CellFont(QFont font)
{
    font.setPixelSize(TextPixelSize);
    return font;
}

} // namespace

TrackCellLook TrackGridDelegate::CellLook(const TrackRow &row, int column, const QString &cellText,
                                          int stickerKind, bool selected)
{
    TrackCellLook look;
    look.text = cellText;
    look.background = selected ? SelectedBackground : NormalBackground;
    look.alignment =
        (column == TrackGridModel::TitleColumn || column == TrackGridModel::StatusColumn)
            ? (Qt::AlignLeading | Qt::AlignVCenter)
            : Qt::AlignCenter;
    // Grey wins over the rules below: in an unchecked row an empty number cell stays blank and an
    // out-of-range number is not marked red.
    if (!row.checked) {
        look.foreground = UncheckedText;
        return look;
    }
    look.foreground = column == TrackGridModel::StatusColumn ? StatusText : NormalText;
    if (column == TrackGridModel::LabelColumn) {
        if (cellText.isEmpty()) {
            look.text = QCoreApplication::translate("TrackGrid", "請輸入編號");
            look.foreground = PlaceholderText;
            look.placeholder = true;
        } else if (IsOutOfRange(cellText, stickerKind)) {
            look.foreground = StatusText;
        }
    }
    return look;
}

void TrackGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TrackGridModel *>(index.model());
    // The cast also fails when a proxy model stands between view and grid model; the cells then
    // get the standard look, as their row cannot be read.
    if (!model || index.column() <= TrackGridModel::CheckColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell with the focus is coloured like a selected one, even when its row is not selected.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const TrackCellLook look =
        CellLook(model->rows().at(index.row()), index.column(),
                 model->cellText(index.row(), index.column()), model->stickerKind(), selected);

    // The view paints its cells with one painter, so the font and pen set here must be undone
    // before the next cell.
    painter->save();
    painter->fillRect(option.rect, look.background);
    painter->setFont(CellFont(option.font));
    painter->setPen(look.foreground);
    // Four pixels stay free on each side: a cell 71 wide leaves 63 for the text, and longer text
    // ends in an ellipsis. The font must be set before this, because fontMetrics() measures with
    // the painter's current one.
    const QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    const QString text =
        painter->fontMetrics().elidedText(look.text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, int(look.alignment), text);
    painter->restore();
}

TrackGridHeader::TrackGridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // A header made by hand is not clickable by default, and without this sectionClicked would not
    // be emitted.
    setSectionsClickable(true);
    setHighlightSections(false);
    // The user cannot drag the column borders, while setColumnWidth() still works from code.
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumHeight(30);
    setDefaultAlignment(Qt::AlignCenter);
}

void TrackGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, HeaderBackground);
    painter->setFont(CellFont(font()));
    painter->setPen(Qt::white);
    // A header may be painted before it has a model; its sections are then blank.
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->drawText(rect.adjusted(1, 1, -1, -1), Qt::AlignCenter, text);
    painter->restore();
}

TrackGridView::TrackGridView(const QString &objectName, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(objectName);
    // Must come before the connection at the end, which would otherwise attach to the header
    // replaced here.
    setHorizontalHeader(new TrackGridHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(30);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new TrackGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setStyleSheet(QStringLiteral("QTableView { background-color: white; gridline-color: #E4E4E4;"
                                 " border: 1px solid #D0D0D0; }"));
    // The columns left to the style take their selection colours from the palette, so it gets the
    // same light blue and black that the delegate uses.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, SelectedBackground);
    colours.setColor(QPalette::HighlightedText, NormalText);
    setPalette(colours);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (TrackGridModel *grid = gridModel()) {
            grid->headerClicked(section);
            // The whole viewport is redrawn, whichever rows the model changed.
            viewport()->update();
        }
    });
}

void TrackGridView::setModel(QAbstractItemModel *model)
{
    // The base class goes first, because gridModel() reads the model back from the view. With no
    // model, or one of another type, drops are switched off.
    QTableView::setModel(model);
    TrackGridModel *grid = gridModel();
    if (grid)
        grid->setDeferredEditing(true);
    setAcceptDrops(grid && grid->source() == TrackGridModel::Files);
    setDragDropMode(acceptDrops() ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop);
    applyColumnWidths();
}

TrackGridModel *TrackGridView::gridModel() const
{
    return qobject_cast<TrackGridModel *>(model());
}

void TrackGridView::applyColumnWidths()
{
    for (int column = 0; column < TrackGridModel::StatusColumn; ++column)
        setColumnWidth(column, TrackGridModel::ColumnWidth(column));
    fitStatusColumn();
}

void TrackGridView::fitStatusColumn()
{
    // Resizes also arrive while there is no model, and then there is no status column to set.
    if (!model() || model()->columnCount() <= TrackGridModel::StatusColumn)
        return;
    int others = 0;
    for (int column = 0; column < TrackGridModel::StatusColumn; ++column)
        others += TrackGridModel::ColumnWidth(column);
    // With the widths listed in the header file the other columns add up to 619: a viewport of 800
    // leaves 181, and one narrower than 619 gives 0 instead of a negative width.
    setColumnWidth(TrackGridModel::StatusColumn, std::max(0, viewport()->width() - others));
}

bool TrackGridView::viewportEvent(QEvent *event)
{
    // The viewport also narrows when the vertical scroll bar appears.
    if (event->type() == QEvent::Resize)
        fitStatusColumn();
    return QTableView::viewportEvent(event);
}

void TrackGridView::dragEnterEvent(QDragEnterEvent *event)
{
    // An ignored enter event also keeps the moves and the drop of this drag away from the view.
    if (!acceptDrops() || DraggedAudioFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TrackGridView::dragMoveEvent(QDragMoveEvent *event)
{
    // Runs only for a drag that dragEnterEvent() took, so the files are not gathered again at each
    // move. The base class would let the model decide instead.
    event->acceptProposedAction();
}

void TrackGridView::dropEvent(QDropEvent *event)
{
    // Gathered anew from the drop itself; nothing is kept from the enter event.
    const QStringList files = DraggedAudioFiles(event->mimeData());
    if (!acceptDrops() || files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT audioFilesDropped(files);
}
