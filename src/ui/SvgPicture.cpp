/*
 * Draws SVG resources in two ways: a widget that renders anew at each paint and so follows its
 * size, and a function that renders once into a pixmap for an icon. Both register the art before
 * they load from it.
 */
#include "ui/SvgPicture.h"

#include "ui/Theme.h"

#include <QPainter>

SvgPicture::SvgPicture(const QString &resource, QWidget *parent, const QString &objectName)
    : QWidget(parent)
{
    setObjectName(objectName);
    Theme::LoadArt();
    setAttribute(Qt::WA_TranslucentBackground);
    setResource(resource);
}

void SvgPicture::setResource(const QString &resource)
{
    m_resource = resource;
    m_renderer.load(resource);
    update();
}

void SvgPicture::setStretched(bool stretched)
{
    m_stretched = stretched;
    update();
}

void SvgPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_stretched) {
        m_renderer.render(&painter, QRectF(rect()));
        return;
    }
    QSizeF size = m_renderer.defaultSize();
    // A 100 × 50 picture in a 200 × 200 widget becomes 200 × 100 and starts at y = 50.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                        size.height());
    m_renderer.render(&painter, target);
}

QIcon SvgIcon(const QString &resource, int side)
{
    Theme::LoadArt();
    QSvgRenderer renderer(resource);
    // A side of 24 gives 48 × 48 pixels, which the ratio of 2 set below turns into 24 logical
    // ones.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter must let go of the pixmap before it is changed and copied into the icon.
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}
