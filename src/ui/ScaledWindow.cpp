#include "ui/ScaledWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace {

// A window sends the release to the widget that got the press even when no widget
// took the press; a graphics scene sends it nowhere then. Taking every press here
// keeps the window's rule for the widgets drawn in the view.
class ContentProxy : public QGraphicsProxyWidget
{
public:
    // Qt moves the keyboard off a control that hides only when the control has
    // the application's focus, which inside a view is the view's: done here.
    void leaveHidden(const QWidget *hidden)
    {
        const QWidget *focus = widget() ? widget()->focusWidget() : nullptr;
        if (hasFocus() && focus && (focus == hidden || hidden->isAncestorOf(focus)))
            focusNextPrevChild(true);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsProxyWidget::mousePressEvent(event);
        event->accept();
    }

    // Past the last control Tab comes round to the first, and Shift+Tab from the
    // first to the last, as in a window of its own; the scene alone has no
    // other item to go on to.
    bool focusNextPrevChild(bool next) override
    {
        if (QGraphicsProxyWidget::focusNextPrevChild(next))
            return true;
        QWidget *content = widget();
        if (!content)
            return false;
        QWidget *candidate = content;
        do {
            candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
            if (TakesTab(candidate, content)) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        } while (candidate != content);
        return false;
    }

private:
    static bool TakesTab(const QWidget *widget, const QWidget *content)
    {
        return widget != content && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
               widget->isVisibleTo(content) && !widget->focusProxy();
    }
};

} // namespace

ScaledWindow::ScaledWindow(QWidget *content, double scale)
    : m_content(content)
{
    setObjectName(QStringLiteral("ScaledWindow"));
    setWindowTitle(content->windowTitle());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *scene = new QGraphicsScene(this);
    m_proxy = new ContentProxy;
    m_proxy->setWidget(content);
    scene->addItem(m_proxy);
    scene->setSceneRect(m_proxy->boundingRect());
    setScene(scene);
    setTransform(QTransform::fromScale(scale, scale));
    setFixedSize(int(std::ceil(content->width() * scale)),
                 int(std::ceil(content->height() * scale)));
    // Every control that hides inside the content, to move the keyboard off it.
    qApp->installEventFilter(this);
}

ScaledWindow::~ScaledWindow()
{
    if (m_proxy->widget())
        m_proxy->setWidget(nullptr);
}

QWidget *ScaledWindow::HostOf(QWidget *widget)
{
    QWidget *window = widget->window();
    if (const QGraphicsProxyWidget *proxy = window->graphicsProxyWidget()) {
        if (!proxy->scene()->views().isEmpty())
            return proxy->scene()->views().constFirst()->window();
    }
    return window;
}

QRect ScaledWindow::ScreenRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const QRect local(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QGraphicsProxyWidget *proxy = window->graphicsProxyWidget();
    if (!proxy || proxy->scene()->views().isEmpty())
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QGraphicsView *view = proxy->scene()->views().constFirst();
    const QRect inView = view->mapFromScene(proxy->mapToScene(QRectF(local))).boundingRect();
    return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

void ScaledWindow::closeEvent(QCloseEvent *event)
{
    if (m_content->isVisible() && !m_content->close()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool ScaledWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: only these three are looked at.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Hide && type != QEvent::FocusIn && type != QEvent::EnabledChange) ||
        !watched->isWidgetType())
        return QGraphicsView::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    const QWidget *content = m_proxy->widget();
    const bool inside = content && content->isAncestorOf(widget);
    if (type == QEvent::Hide) {
        // The content closed itself (the menu's exit entry): the window goes with it.
        if (watched == m_content)
            close();
        else if (inside)
            static_cast<ContentProxy *>(m_proxy)->leaveHidden(widget);
    } else if (type == QEvent::FocusIn) {
        if (inside)
            m_keyboard = widget;
    } else if (widget == m_keyboard && !widget->isEnabled() && !widget->hasFocus()) {
        // Qt takes the keyboard off a control disabled inside a view without telling
        // it, so a field went on blinking its caret: told here.
        m_keyboard = nullptr;
        QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(widget, &lost);
    }
    return QGraphicsView::eventFilter(watched, event);
}

QWidget *ScaledWindow::FocusIn(const QWidget *widget)
{
    QWidget *focus = widget->window()->focusWidget();
    return focus && focus->hasFocus() ? focus : nullptr;
}
