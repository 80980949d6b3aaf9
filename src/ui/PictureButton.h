#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A button drawn as pictures: the normal look (its Img1), the highlighted
// look under the pointer (Img2) and, for three-picture buttons, the pressed look
// (Img3). The click happens on release over the button.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    enum Pattern
    {
        TwoPictures,   // normal, highlighted; release on the highlighted look acts
        ThreePictures, // normal, highlighted, pressed; release on the pressed look acts
    };
    enum Look
    {
        Normal = 1,
        Highlighted = 2,
        Pressed = 3
    };

    // Without separate highlighted or pressed pictures, those looks are drawn
    // from the normal one (brighter with a glow, or pushed down and darker).
    PictureButton(const QString &objectName, Pattern pattern, const QString &normal,
                  QWidget *parent, const QString &highlighted = {}, const QString &pressed = {});

    // An icon drawn over the picture, and where the caption goes (default: centred).
    void setIcon(const QString &resource, const QRectF &area);
    void setCaption(const QString &caption);
    void setCaptionArea(const QRectF &area);
    void setCaptionFont(const QFont &font);
    QString caption() const { return m_caption; }
    void setCaptionColor(const QColor &color);
    // The font the caption is drawn in: the caption font, made smaller (down to
    // MinCaptionPixels) where the caption would not fit its area on one line.
    QFont fittedCaptionFont() const;
    // True when the caption shows whole on one line inside its area.
    bool captionFits() const;
    static constexpr int MinCaptionPixels = 13;

    Look look() const { return m_look; }
    // Shows the normal look again (background resets, page entry).
    void resetLook();

    // Performs a full press-and-release, as a test or a keyboard would.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setLook(Look look);
    void nameForReaders();
    QRectF captionRect() const;
    QFont captionFont() const;

    Pattern m_pattern;
    Look m_look = Normal;
    QSvgRenderer m_normal;
    QSvgRenderer m_highlighted;
    QSvgRenderer m_pressed;
    QSvgRenderer m_icon;
    QRectF m_iconArea;
    QString m_caption;
    QRectF m_captionArea;
    QFont m_captionFont;
    bool m_hasCaptionFont = false;
    QColor m_captionColor = Qt::white;
};
