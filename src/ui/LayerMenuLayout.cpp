/*
 * Shows a grid of selectable layer strings and reports the one chosen. The items hold their own
 * look but take no decisions: they turn pointer, focus and key events into entered, left and
 * released signals, which the menu answers in highlightItem(), dropHighlight() and chooseItem().
 * Those handlers share LastLayerTag to keep track of the highlighted item, so pointer and keyboard
 * can take the highlight from each other. A choice counts when its item is highlighted at that
 * moment, and open() resets the state for each new use.
 */
#include "ui/LayerMenuLayout.h"

#include "transfer/RenumberGrid.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Items start at table index 1, so entry 0 of the table gets none.
constexpr int ItemCount = LayerTableSize - 1;
constexpr int Columns = 4;
} // namespace

LayerMenuLayout::LayerMenuLayout(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("LayerMenuLayout"));
    setStyleSheet(QStringLiteral("LayerMenuLayout { background-color: white; border: 1px solid "
                                 "#C8C8C8; border-radius: 6px; }"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    for (int index = 1; index <= ItemCount; ++index) {
        auto *item = new LayerMenuItem(index, LayerStringAt(index), this);
        item->setObjectName(QStringLiteral("LayerMenuImg%1").arg(index, 2, 10, QLatin1Char('0')));
        connect(item, &LayerMenuItem::entered, this, &LayerMenuLayout::highlightItem);
        connect(item, &LayerMenuItem::left, this, &LayerMenuLayout::dropHighlight);
        connect(item, &LayerMenuItem::released, this, &LayerMenuLayout::chooseItem);
        // Indexes count from 1 and grid cells from 0: item 6 gives 5 / 4 = 1 and 5 % 4 = 1, the
        // second row and second column.
        layout->addWidget(item, (index - 1) / Columns, (index - 1) % Columns);
        m_items.append(item);
    }
    hide();
}

LayerMenuItem *LayerMenuLayout::item(int index) const
{
    // An index outside the range gives null, which the callers use as their range check.
    return index >= 1 && index <= m_items.size() ? m_items.at(index - 1) : nullptr;
}

bool LayerMenuLayout::isHighlighted(int index) const
{
    const LayerMenuItem *found = item(index);
    return found && found->highlighted();
}

void LayerMenuLayout::setHighlighted(int index, bool highlighted)
{
    if (LayerMenuItem *found = item(index))
        found->setHighlighted(highlighted);
}

void LayerMenuLayout::open()
{
    // Cleared so that closeIfSelecting() leaves a freshly opened menu alone until an item has been
    // entered.
    LayerSelecting = false;
    LastLayerTag = 0;
    for (LayerMenuItem *each : std::as_const(m_items))
        each->setHighlighted(false);
    show();
    raise();
}

void LayerMenuLayout::keyPressEvent(QKeyEvent *event)
{
    // An item passes keys it does not use to its base class, which ignores them, so Escape pressed
    // on a focused item arrives here.
    if (event->key() != Qt::Key_Escape) {
        QFrame::keyPressEvent(event);
        return;
    }
    hide();
    Q_EMIT dismissed();
}

void LayerMenuLayout::closeIfSelecting()
{
    // dropHighlight() leaves this flag set, so moving from an item out to the page still closes
    // the menu. No dismissed() is sent on this way out.
    if (LayerSelecting)
        hide();
}

void LayerMenuLayout::highlightItem(int index)
{
    if (!item(index))
        return;
    // The item last under the pointer (normal tag 2n - 1) returns to normal.
    if (LastLayerTag > 0)
        setHighlighted((LastLayerTag + 1) / 2, false);
    setHighlighted(index, true);
    // Item 3 is stored as 5, and the next call turns that back into (5 + 1) / 2 = 3 to find the
    // item to reset.
    LastLayerTag = 2 * index - 1;
    LayerSelecting = true;
}

void LayerMenuLayout::dropHighlight(int index)
{
    // An item that has already lost the highlight must not clear the tag of its successor. If item
    // 2 has the focus and the pointer enters item 5, item 2 goes back to normal and the tag
    // becomes 9; when item 2 later loses the focus, this check keeps the 9.
    if (!isHighlighted(index))
        return;
    setHighlighted(index, false);
    LastLayerTag = 0;
}

void LayerMenuLayout::chooseItem(int index)
{
    // A release on an item that is no longer highlighted is ignored. State is cleared and the menu
    // hidden before the signal, so a slot may open the menu again.
    if (!isHighlighted(index))
        return;
    setHighlighted(index, false);
    LastLayerTag = 0;
    hide();
    Q_EMIT layerChosen(index);
}

LayerMenuItem::LayerMenuItem(int index, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_text(text)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a mouse click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    setProperty("Tag", 2 * index - 1);
}

void LayerMenuItem::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    // Item 3 carries 5 in its normal look and 6 when highlighted.
    setProperty("Tag", highlighted ? 2 * m_index : 2 * m_index - 1);
    update();
}

QSize LayerMenuItem::sizeHint() const
{
    return {64, 36};
}

void LayerMenuItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(m_highlighted ? 0xFF7FB8CC : 0xFFD0D0D0));
    painter.setBrush(m_highlighted ? QColor::fromRgba(0xFFADD8E6) : QColor(Qt::white));
    painter.drawRoundedRect(box, 4, 4);
    QFont big = font();
    big.setPixelSize(16);
    painter.setFont(big);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::FocusRing, 3));
        // The brush of the box is still set here and would fill the ring over the text.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
}

void LayerMenuItem::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT entered(m_index);
}

void LayerMenuItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT left(m_index);
}

void LayerMenuItem::mousePressEvent(QMouseEvent *event)
{
    // The base class would ignore the press and let it travel on to the menu behind.
    event->accept();
}

void LayerMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    // The release comes to the pressed item even when the pointer has moved off it, so dragging
    // away before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT released(m_index);
}

// The keyboard on an item is the pointer over it: highlighted, and chosen by Space or Enter.
void LayerMenuItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // The pointer may have taken the highlight from the focused item. Entering it again first
        // lets the release pass the check in chooseItem().
        if (!m_highlighted)
            Q_EMIT entered(m_index);
        Q_EMIT released(m_index);
        return;
    }
    QWidget::keyPressEvent(event);
}

void LayerMenuItem::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Q_EMIT entered(m_index);
}

void LayerMenuItem::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Q_EMIT left(m_index);
}
