#pragma once

#include "app/TrackState.h"
#include "transfer/TrackGridModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The sticker kind (`StkLabel`'s Tag) and the layer selection (`LayerLabel`'s Tag)
// shared by the CD and MP3 pages, and what choosing them does to the number
// records and the grids. The window binds the two labels to the signals.
class StickerChoice : public QObject
{
    Q_OBJECT
public:
    explicit StickerChoice(TrackState &tracks, QObject *parent = nullptr);

    // Both grids; every grid gets the kind, the layer string and the editable
    // state of its number column.
    void addGrid(TrackGridModel *grid);
    // The grid of the page that is showing, or nullptr.
    void setActiveGrid(TrackGridModel *grid);
    TrackGridModel *activeGrid() const { return m_active; }

    int StickerKind() const { return m_kind; }
    int LayerIndex() const { return m_layerIndex; }
    QString LayerString() const;

    // "選擇貼紙", "單色貼紙", "四色貼紙", "隨身聽".
    static QString KindLabelText(int kind);
    QString stkLabelText() const { return KindLabelText(m_kind); }
    // "選擇分層" after a reset, "" after kind 3, else the layer string.
    QString layerLabelText() const;

    // The sticker menu opens only for a grid with rows; the layer menu only for
    // kinds 1 and 2.
    bool stickerMenuAllowed() const;
    bool layerMenuAllowed() const;

    // Entering the CD or MP3 page: kind 0, layers index 0 ("選擇分層"), number
    // columns read-only.
    void reset();

    // A sticker kind from the sticker menu (1, 2 or 3). Another kind empties the number
    // records and every status cell and renumbers the active grid.
    void chooseKind(int kind);

    // A layer-menu item (table index 1 to 15). The number columns become editable;
    // another layer string empties the number records and renumbers the active grid.
    void chooseLayer(int index);

Q_SIGNALS:
    void stkLabelChanged(const QString &text, int tag);
    void layerLabelChanged(const QString &text, int tag);

private:
    void setLayer(int index, const QString &labelText);
    void setNumberColumnsEditable(bool editable);
    void pushSticker();

    TrackState &m_tracks;
    QList<QPointer<TrackGridModel>> m_grids;
    QPointer<TrackGridModel> m_active;
    int m_kind = 0;
    int m_layerIndex = 0;
    QString m_layerLabelText;
};
