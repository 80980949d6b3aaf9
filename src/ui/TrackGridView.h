#pragma once

#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class TrackGridModel;
struct TrackRow;

// How one cell of a track grid is drawn, decided without a painter.
struct TrackCellLook
{
    QString text;
    QColor background;
    QColor foreground;
    Qt::Alignment alignment;
    bool placeholder = false; // the text is drawn only, not the cell's content
};

// Cell drawing of the track grids: light blue when selected, text size 14, grey
// for unchecked rows, red status texts and out-of-range numbers, and the green
// "請輸入編號" in an empty number cell of a checked row. Columns 0 and 1 are the
// style's own (the check column draws a check box).
class TrackGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static TrackCellLook CellLook(const TrackRow &row, int column, const QString &cellText,
                                  int stickerKind, bool selected);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// The column headers of the track grids: dark grey, white centred text of size 14.
class TrackGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TrackGridHeader(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// The grid of the CD page (`CDGrid`) or of the audio-file page (`MP3Grid`).
// Column widths 36, 36, 40, 302, 71, 47, 87; the status column takes the rest.
// A click on the check column's header goes to the model. The audio-file grid takes
// audio files and folders dropped from the file manager.
class TrackGridView : public QTableView
{
    Q_OBJECT
public:
    explicit TrackGridView(const QString &objectName, QWidget *parent = nullptr);

    // Expects a TrackGridModel; the model's edits then run from the event loop.
    void setModel(QAbstractItemModel *model) override;
    TrackGridModel *gridModel() const;

    // The status column takes the width the other seven leave.
    void fitStatusColumn();

Q_SIGNALS:
    // Audio files dropped onto the audio-file grid (folders already opened).
    void audioFilesDropped(const QStringList &paths);

protected:
    bool viewportEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applyColumnWidths();
};
