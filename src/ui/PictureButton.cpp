/*
 * Paints a button from SVG pictures and turns mouse and keyboard input into `clicked`. Pointer
 * events move `m_look` between normal, highlighted and pressed through `setLook`, which asks for a
 * repaint, and `paintEvent` picks the picture for that look or derives one from the normal
 * picture. A mouse release and the keys both end in `click`, the one place that emits the signal.
 * The look is also what a release checks to decide whether a press is still under way.
 */
#include "ui/PictureButton.h"

#include "ui/PictureButtonAccessible.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString &objectName, Pattern pattern, const QString &normal,
                             QWidget *parent, const QString &highlighted, const QString &pressed)
    : QWidget(parent)
    , m_pattern(pattern)
{
    setObjectName(objectName);
    PictureButtonAccessible::installFactory();
    Theme::LoadArt();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a mouse click does not take the focus from another control.
    setFocusPolicy(Qt::TabFocus);
    m_normal.load(normal);
    // A renderer left unloaded stays invalid, which is how `paintEvent` knows that it must derive
    // the look.
    if (!highlighted.isEmpty())
        m_highlighted.load(highlighted);
    if (!pressed.isEmpty())
        m_pressed.load(pressed);
}

void PictureButton::setCaption(const QString &caption)
{
    m_caption = caption;
    nameForReaders();
    update();
}

void PictureButton::nameForReaders()
{
    // A screen reader says the caption; a button of pictures only is named by its page.
    if (!m_caption.isEmpty())
        setAccessibleName(m_caption);
}

void PictureButton::setIcon(const QString &resource, const QRectF &area)
{
    m_icon.load(resource);
    m_iconArea = area;
    update();
}

void PictureButton::setCaptionArea(const QRectF &area)
{
    m_captionArea = area;
    update();
}

void PictureButton::setCaptionFont(const QFont &font)
{
    m_captionFont = font;
    m_hasCaptionFont = true;
    update();
}

void PictureButton::setCaptionColor(const QColor &color)
{
    m_captionColor = color;
    update();
}

void PictureButton::resetLook()
{
    setLook(Normal);
}

void PictureButton::click()
{
    if (!isEnabled())
        return;
    // The look is reset before the signal, so slots see a button at rest. It stays normal under a
    // resting pointer until the next enter or press.
    setLook(Normal);
    Q_EMIT clicked();
}

void PictureButton::setLook(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF area = rect();
    QSvgRenderer *renderer = &m_normal;
    if (m_look == Highlighted) {
        if (m_highlighted.isValid()) {
            renderer = &m_highlighted;
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 90));
            painter.drawRoundedRect(area, height() / 2.0, height() / 2.0);
            // The picture grows over the glow just drawn: a 140 by 46 button is rendered at (-1,
            // -2) with size 142 by 48.
            area.adjust(-1, -2, 1, 0);
        }
    } else if (m_look == Pressed) {
        if (m_pressed.isValid())
            renderer = &m_pressed;
        else
            area.translate(0, 2);
    }
    // A disabled button fades instead of changing shape.
    painter.setOpacity(isEnabled() ? 1.0 : 0.55);
    renderer->render(&painter, area);
    if (m_look == Pressed && !m_pressed.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // Darkens the picture after it is drawn. For a height of 46 the moved area runs from 2 to
        // 48 and the shade from 3 to 45, so it stays inside the widget.
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -3), height() / 2.0, height() / 2.0);
    }
    // Icon and caption move with the picture: by (0, 2) when pushed down, by (-1, -2) when raised,
    // and not at all when the look has its own picture.
    const QPointF shift = area.topLeft();
    if (m_icon.isValid())
        m_icon.render(&painter, m_iconArea.translated(shift));
    if (!m_caption.isEmpty()) {
        painter.setFont(fittedCaptionFont());
        painter.setPen(m_captionColor);
        const QRectF where = captionRect().translated(shift - rect().topLeft());
        painter.drawText(where, Qt::AlignCenter | Qt::TextWordWrap, m_caption);
    }
    if (hasFocus()) {
        // The keyboard's place: a ring inside the button's edge.
        painter.setOpacity(1.0);
        painter.setPen(QPen(Theme::FocusRing, 3));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        // Half the shorter side gives round ends: a 140 by 46 button has a ring 42 high and a
        // radius of 21. The 48 caps the radius at 24 on large buttons.
        const double radius = std::min({ring.height(), ring.width(), 48.0}) / 2.0;
        painter.drawRoundedRect(ring, radius, radius);
    }
}

void PictureButton::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

QRectF PictureButton::captionRect() const
{
    // A null area means none was set, and the whole button serves.
    return m_captionArea.isNull() ? QRectF(rect()) : m_captionArea;
}

QFont PictureButton::captionFont() const
{
    if (m_hasCaptionFont)
        return m_captionFont;
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// Takes one pixel off at a time until the caption fits or the size reaches the minimum, where it
// may still be too wide; `captionFits` reports that, and painting then wraps it at words. A font
// sized in points has a pixelSize of -1, so it is returned unshrunk.
QFont PictureButton::fittedCaptionFont() const
{
    QFont fitted = captionFont();
    const qreal room = captionRect().width();
    while (fitted.pixelSize() > MinCaptionPixels &&
           QFontMetricsF(fitted).horizontalAdvance(m_caption) > room)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

bool PictureButton::captionFits() const
{
    return QFontMetricsF(fittedCaptionFont()).horizontalAdvance(m_caption) <= captionRect().width();
}

void PictureButton::enterEvent(QEnterEvent *)
{
    setLook(Highlighted);
}

void PictureButton::leaveEvent(QEvent *)
{
    setLook(Normal);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A two-picture button has no pressed look, so highlighted also marks its press.
    setLook(m_pattern == ThreePictures ? Pressed : Highlighted);
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool over = rect().contains(event->position().toPoint());
    const Look expected = m_pattern == ThreePictures ? Pressed : Highlighted;
    // A click needs the release over the button and the look that the press set. If `resetLook` or
    // a key click came in between, the look is normal again and the release merely highlights, so
    // one press does not act twice.
    if (!over || m_look != expected) {
        setLook(over ? Highlighted : Normal);
        return;
    }
    click();
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Acts on the key press, without passing through the pressed look.
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureButton::changeEvent(QEvent *event)
{
    // The fade in `paintEvent` depends on the enabled state.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
