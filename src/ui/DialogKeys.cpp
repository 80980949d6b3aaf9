/*
 * Handles the keys of a card through an event filter on it. A show event moves the focus to the
 * default button, and key presses that reach the card end in press(). The buttons are asked for
 * through the stored functions at each event, so a card may change which buttons it offers while
 * it lives.
 */
#include "ui/DialogKeys.h"

#include "ui/PictureButton.h"
#include "ui/ScaledWindow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>

DialogKeys::DialogKeys(QWidget *card, ButtonOf defaultButton, ButtonOf cancelButton)
    : QObject(card)
    , m_card(card)
    , m_default(std::move(defaultButton))
    , m_cancel(std::move(cancelButton))
{
    card->installEventFilter(this);
}

void DialogKeys::attach(QWidget *card, ButtonOf defaultButton, ButtonOf cancelButton)
{
    new DialogKeys(card, std::move(defaultButton), std::move(cancelButton));
}

void DialogKeys::press(QWidget *button)
{
    // A button that is hidden or disabled cannot be pressed by key either; null comes from a card
    // without a cancel button.
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    if (auto *plain = qobject_cast<QAbstractButton *>(button))
        plain->click();
    else if (auto *picture = qobject_cast<PictureButton *>(button))
        picture->click();
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_card)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        // After the card's own show steps, which may still change its buttons.
        QTimer::singleShot(0, m_card, [this] {
            // The card may have been hidden again before this runs, so its visibility is tested
            // now.
            QWidget *button = m_default();
            if (m_card->isVisible() && button && button->isVisible())
                button->setFocus(Qt::OtherFocusReason);
        });
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Keys the focused control did not take come up to the card.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        press(m_cancel ? m_cancel() : nullptr);
        // Escape is consumed even when nothing was pressed, so it does not go on to the card's
        // parent.
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *focused = ScaledWindow::FocusIn(m_card);
        // Focus on something other than a button, such as a table in the card, counts as none:
        // Enter then presses the default button.
        const bool onButton =
            focused && m_card->isAncestorOf(focused) &&
            (qobject_cast<QAbstractButton *>(focused) || qobject_cast<PictureButton *>(focused));
        press(onButton ? focused : m_default());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
