#include "ui/LayerMenuLayout.h"

#include "transfer/RenumberGrid.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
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
        layout->addWidget(item, (index - 1) / Columns, (index - 1) % Columns);
        m_items.append(item);
    }
    hide();
}

LayerMenuItem *LayerMenuLayout::item(int index) const
{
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
    LayerSelecting = false;
    LastLayerTag = 0;
    for (LayerMenuItem *each : std::as_const(m_items))
        each->setHighlighted(false);
    show();
    raise();
}

void LayerMenuLayout::closeIfSelecting()
{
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
    LastLayerTag = 2 * index - 1;
    LayerSelecting = true;
}

void LayerMenuLayout::dropHighlight(int index)
{
    if (!isHighlighted(index))
        return;
    setHighlighted(index, false);
    LastLayerTag = 0;
}

void LayerMenuLayout::chooseItem(int index)
{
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
    setProperty("Tag", 2 * index - 1);
}

void LayerMenuItem::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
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
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(m_highlighted ? 0xFF7FB8CC : 0xFFD0D0D0));
    painter.setBrush(m_highlighted ? QColor::fromRgba(0xFFADD8E6) : QColor(Qt::white));
    painter.drawRoundedRect(box, 4, 4);
    QFont big = font();
    big.setPixelSize(16);
    painter.setFont(big);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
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
    event->accept();
}

void LayerMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT released(m_index);
}
