#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The keys of a dialog card drawn over the page: showing the card gives the
// keyboard to its default button; Enter presses the button that has the keyboard
// (the default one when none has), Escape presses the cancel button.
class DialogKeys : public QObject
{
    Q_OBJECT
public:
    using ButtonOf = std::function<QWidget *()>;
    // Owned by `card`; the functions name the buttons for the card's present look.
    // A card without a cancel button passes no `cancelButton`: Escape does nothing.
    static void attach(QWidget *card, ButtonOf defaultButton, ButtonOf cancelButton = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogKeys(QWidget *card, ButtonOf defaultButton, ButtonOf cancelButton);
    static void press(QWidget *button);

    QWidget *m_card;
    ButtonOf m_default;
    ButtonOf m_cancel;
};
