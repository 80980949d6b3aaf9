#pragma once

#include <QFrame>
#include <QList>

class LayerMenuItem;

// The layer menu (`LayerMenuLayout`): fifteen items `LayerMenuImg01` to
// `LayerMenuImg15` for the layer strings A to ABCD (table indexes 1 to 15). Its
// hover state: `LayerSelecting` (the pointer has been over an item) and
// `LastLayerTag` (2n - 1 for item n under the pointer, 0 for none).
class LayerMenuLayout : public QFrame
{
    Q_OBJECT
public:
    explicit LayerMenuLayout(QWidget *parent = nullptr);

    // Every item in its normal look, no hover, shown.
    void open();
    // The page background was entered: closes the menu once an item was hovered.
    void closeIfSelecting();

    // The item handlers (also driven by the items themselves).
    void highlightItem(int index);
    void dropHighlight(int index);
    void chooseItem(int index);

    bool isHighlighted(int index) const;
    LayerMenuItem *item(int index) const;
    bool layerSelecting() const { return LayerSelecting; }
    qint32 lastLayerTag() const { return LastLayerTag; }

Q_SIGNALS:
    // Table index 1 to 15 of the chosen layer string.
    void layerChosen(int index);
    // Closed by Escape.
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHighlighted(int index, bool highlighted);

    bool LayerSelecting = false;
    qint32 LastLayerTag = 0;
    QList<LayerMenuItem *> m_items;
};

// One item of the layer menu: the normal look, or the highlighted look while the
// pointer is over it or it has the keyboard; a release on the highlighted look,
// or Space or Enter, is the click.
class LayerMenuItem : public QWidget
{
    Q_OBJECT
public:
    LayerMenuItem(int index, const QString &text, QWidget *parent = nullptr);

    int index() const { return m_index; }
    QString text() const { return m_text; }
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    QSize sizeHint() const override;

Q_SIGNALS:
    void entered(int index);
    void left(int index);
    void released(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_index;
    QString m_text;
    bool m_highlighted = false;
};
