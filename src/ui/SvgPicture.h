#pragma once

#include <QIcon>
#include <QSvgRenderer>
#include <QWidget>

// An SVG resource as an icon `side` pixels square, drawn for high-density screens too.
QIcon SvgIcon(const QString &resource, int side);

// A picture of the window drawn from an SVG resource, crisp at any size.
class SvgPicture : public QWidget
{
    Q_OBJECT
public:
    SvgPicture(const QString &resource, QWidget *parent, const QString &objectName = {});

    void setResource(const QString &resource);
    // Backgrounds fill their whole area; other pictures keep their proportions.
    void setStretched(bool stretched);
    QString resource() const { return m_resource; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_resource;
    QSvgRenderer m_renderer;
    bool m_stretched = false;
};
