/*
 * Turns mouse events of the watched widget into a signal: the event filter notes a left press in
 * m_pressed and emits clicked() when the release that follows lies inside the widget.
 */
#include "ui/ClickRelay.h"

#include <QMouseEvent>
#include <QWidget>

ClickRelay::ClickRelay(QWidget *widget)
    : QObject(widget)
{
    widget->installEventFilter(this);
    widget->setCursor(Qt::PointingHandCursor);
}

ClickRelay *ClickRelay::watch(QWidget *widget)
{
    return new ClickRelay(widget);
}

bool ClickRelay::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            // Taken here, the press does not reach the widget's own handler, which in a plain
            // widget ignores it and lets it go on to the parent.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            // A release outside ends the press without a click, and is consumed all the same.
            if (widget->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                Q_EMIT clicked();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
