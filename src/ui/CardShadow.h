#pragma once

#include <QWidget>

// A soft shadow and a thin edge behind a floating card, drawn by a widget of its own
// beside the card. It is painted like any widget, so it also shows in a window drawn
// through a scaled view, where graphics effects are not drawn.
class CardShadow : public QWidget
{
    Q_OBJECT
public:
    // Gives `card` its shadow once; the shadow then follows the card's place,
    // visibility and stacking.
    static void Attach(QWidget *card);

    static constexpr int Spread = 18;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit CardShadow(QWidget *card);
    void follow();

    QWidget *m_card;
};
