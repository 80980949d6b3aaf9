/*
 * Holds one sticker kind and one layer index for several grids and copies the pair, the layer as a
 * string, into the registered grids whenever either is set. The grids renumber from these copies,
 * so a choice pushes them first, then sets whether the number columns can be edited, and only
 * then, if something really changed, empties the shared number records and renumbers the active
 * grid.
 */
#include "transfer/StickerChoice.h"

#include "pen/PenNaming.h"
#include "transfer/RenumberGrid.h"
#include "transfer/TrackGridModel.h"

#include <QCoreApplication>

namespace {
QString ChooseLayerText()
{
    return QCoreApplication::translate("TrackGrid", "選擇分層");
}
} // namespace

StickerChoice::StickerChoice(TrackState &tracks, QObject *parent)
    : QObject(parent)
    , m_tracks(tracks)
    , m_layerLabelText(ChooseLayerText())
{
}

// A grid registered late takes over the current kind and layers at once; null or a grid already
// registered changes nothing.
void StickerChoice::addGrid(TrackGridModel *grid)
{
    if (!grid || m_grids.contains(grid))
        return;
    m_grids.append(grid);
    grid->setSticker(m_kind, LayerString());
}

// Null passes through addGrid without effect and leaves no grid active.
void StickerChoice::setActiveGrid(TrackGridModel *grid)
{
    addGrid(grid);
    m_active = grid;
}

QString StickerChoice::LayerString() const
{
    return LayerStringAt(m_layerIndex);
}

QString StickerChoice::KindLabelText(int kind)
{
    // The name in the interface's language; history logs keep the Chinese name.
    if (PenNaming::IsValidKind(kind))
        return QCoreApplication::translate("PenNaming",
                                           PenNaming::KindName(kind).toUtf8().constData());
    return QCoreApplication::translate("TrackGrid", "選擇貼紙");
}

QString StickerChoice::layerLabelText() const
{
    // Asked again after a language switch, the prompt comes in the new language.
    return m_layerIndex == 0 && !m_layerLabelText.isEmpty() ? ChooseLayerText() : m_layerLabelText;
}

bool StickerChoice::stickerMenuAllowed() const
{
    return m_active && m_active->rowCount() > 0;
}

bool StickerChoice::layerMenuAllowed() const
{
    return m_kind == PenNaming::SingleColour || m_kind == PenNaming::FourColour;
}

void StickerChoice::pushSticker()
{
    for (const auto &grid : std::as_const(m_grids)) {
        if (grid)
            grid->setSticker(m_kind, LayerString());
    }
}

void StickerChoice::setNumberColumnsEditable(bool editable)
{
    for (const auto &grid : std::as_const(m_grids)) {
        if (grid)
            grid->setNumberColumnEditable(editable);
    }
}

void StickerChoice::setLayer(int index, const QString &labelText)
{
    // Stored before the push because pushSticker reads the index through LayerString; the grids
    // hold the new layers by the time the signal goes out.
    m_layerIndex = index;
    m_layerLabelText = labelText;
    pushSticker();
    Q_EMIT layerLabelChanged(m_layerLabelText, m_layerIndex);
}

void StickerChoice::reset()
{
    // Cleared before setLayer, whose push would otherwise hand the old kind to the grids.
    m_kind = 0;
    setLayer(0, ChooseLayerText());
    Q_EMIT stkLabelChanged(stkLabelText(), m_kind);
    setNumberColumnsEditable(false);
}

void StickerChoice::chooseKind(int kind)
{
    if (!PenNaming::IsValidKind(kind))
        return;
    const int previous = m_kind;
    m_kind = kind;
    Q_EMIT stkLabelChanged(stkLabelText(), m_kind);
    // Music-player numbers have no layers.
    if (kind == PenNaming::MusicPlayer)
        setLayer(0, QString());
    else
        pushSticker();

    // A layer chosen earlier survives a change from single to four colours, so the columns can
    // stay editable without another layer choice.
    setNumberColumnsEditable(kind == PenNaming::MusicPlayer || !LayerString().isEmpty());

    if (kind != previous) {
        for (const auto &grid : std::as_const(m_grids)) {
            if (grid)
                grid->clearStatuses();
        }
        m_tracks.LabelRecCount = 0;
        if (m_active)
            m_active->RenumberGrid(false);
    }
}

void StickerChoice::chooseLayer(int index)
{
    if (index < 1 || index >= LayerTableSize)
        return;
    // Read before setLayer replaces the index; picking the same layers again keeps the records.
    const QString before = LayerString();
    setLayer(index, LayerStringAt(index));
    setNumberColumnsEditable(true);
    if (LayerString() != before) {
        m_tracks.LabelRecCount = 0;
        if (m_active)
            m_active->RenumberGrid(false);
    }
}
