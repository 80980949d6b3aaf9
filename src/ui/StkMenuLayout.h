#pragma once

#include <QFrame>

class QPushButton;

// The sticker menu (`StkMenuLayout`): three buttons with the tags 1, 2, 3
// (`StkMenu1Btn` "單色貼紙", `StkMenu2Btn` "四色貼紙", `StkMenu3Btn` "隨 身 聽").
// A click closes the menu and reports the kind chosen; Escape closes it.
class StkMenuLayout : public QFrame
{
    Q_OBJECT
public:
    explicit StkMenuLayout(QWidget *parent = nullptr);

    // Shows the menu above its siblings.
    void open();
    // The button with this tag (1 to 3), or nullptr.
    QPushButton *button(int tag) const;

Q_SIGNALS:
    void kindChosen(int tag);
    void dismissed();

private:
    QList<QPushButton *> m_buttons;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate();
};
