#include "ui/CardShadow.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Drop = 6;
constexpr qreal Radius = 20; // the corners of the cards' art
} // namespace

void CardShadow::Attach(QWidget *card)
{
    if (card->parentWidget() && !card->property("cardShadow").toBool()) {
        card->setProperty("cardShadow", true);
        new CardShadow(card);
    }
}

CardShadow::CardShadow(QWidget *card)
    : QWidget(card->parentWidget())
    , m_card(card)
{
    setObjectName(card->objectName() + QStringLiteral("Shadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    card->installEventFilter(this);
    follow();
}

bool CardShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card) {
        switch (event->type()) {
        // Sent on every show() and hide(), also before the window is shown.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardShadow::follow()
{
    setGeometry(m_card->geometry().adjusted(-Spread, -Spread, Spread, Spread + Drop));
    setVisible(!m_card->isHidden());
    stackUnder(m_card);
}

void CardShadow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(Spread, Spread, -Spread, -Spread - Drop);
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, Radius, Radius);
    // Layers of faint colour, more of them nearer the card and a little below it; the
    // card's own place is left out, so nothing shows through its transparent parts.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 60, 90, 5));
    for (int ring = Spread; ring >= 1; --ring) {
        QPainterPath layer;
        layer.addRoundedRect(card.translated(0, Drop / 2.0).adjusted(-ring, -ring, ring, ring),
                             Radius + ring, Radius + ring);
        painter.drawPath(layer.subtracted(cardShape));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(20, 60, 90, 110), 1.5));
    painter.drawRoundedRect(card.adjusted(-0.75, -0.75, 0.75, 0.75), Radius, Radius);
}
