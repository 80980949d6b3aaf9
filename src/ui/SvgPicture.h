#pragma once

#include <QSvgRenderer>
#include <QWidget>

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
