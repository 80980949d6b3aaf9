/*
 * Ties the enabled state of the blocked widget to the visibility of the card: the show event
 * disables it and notes having done so, and the hide event undoes just that.
 */
#include "ui/BlockingCard.h"

#include "ui/Theme.h"

BlockingCard::BlockingCard(const QString &objectName, const QSize &size, const QString &title,
                           QWidget *blocked, QWidget *parent)
    : QWidget(parent)
    , m_blocked(blocked)
{
    setObjectName(objectName);
    Theme::MakeDialogCard(this, size, title, objectName + QStringLiteral("TitleImg"),
                          objectName + QStringLiteral("TitleLabel"), true);
    hide();
}

void BlockingCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Theme::PlaceCentred(this, size());
    raise();
    // A widget that was already disabled does not set m_disabledIt, so hiding the card leaves it
    // disabled.
    if (m_blocked && m_blocked->isEnabled()) {
        m_blocked->setEnabled(false);
        m_disabledIt = true;
    }
}

void BlockingCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_disabledIt && m_blocked)
        m_blocked->setEnabled(true);
    m_disabledIt = false;
}
