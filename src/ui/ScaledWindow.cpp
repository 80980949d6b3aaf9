#include "ui/ScaledWindow.h"

#include <QCloseEvent>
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
protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsProxyWidget::mousePressEvent(event);
        event->accept();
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
    content->installEventFilter(this);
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
    // The content closed itself (the menu's exit entry): the window goes with it.
    if (watched == m_content && event->type() == QEvent::Hide)
        close();
    return QGraphicsView::eventFilter(watched, event);
}
