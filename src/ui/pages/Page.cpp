/*
 * Gives the pages their common frame: name and size, factory methods for buttons, headings and
 * cards, and a signal for the pointer reaching bare background. enterEvent() reports arrival from
 * outside; event() follows hover moves and reports the step from a control back onto the
 * background, with m_onBackground remembering the last position. Back buttons are collected so
 * that a language change can caption them again.
 */
#include "ui/pages/Page.h"

#include "ui/PictureButton.h"
#include "ui/Theme.h"

#include <QHoverEvent>
#include <QLabel>

Page::Page(PageIndex page, QWidget *parent)
    : QWidget(parent)
    , m_index(page)
{
    // The name is set first because addHeading() builds the heading's object name from it.
    setObjectName(LookOfPage(page).objectName);
    resize(1024, 670);
    // Hover moves reach the page wherever the pointer is on it, also over its
    // controls; a plain enter event does not come when the pointer only moves
    // from a control back onto the page.
    setAttribute(Qt::WA_Hover);
}

void Page::enter() {}

void Page::addBackgroundArea(QWidget *area)
{
    m_backgroundAreas.append(area);
}

PictureButton *Page::addBackButton(const QString &objectName)
{
    auto *back = addActionButton(objectName, {}, QStringLiteral(":/art/pill_grey.svg"),
                                 QStringLiteral(":/art/icon_back.svg"), QRect(48, 552, 140, 50));
    m_backButtons << back;
    captionBackButtons();
    return back;
}

PictureButton *MakeActionButton(QWidget *parent, const QString &objectName, const QString &caption,
                                const QString &pill, const QString &icon, const QRect &where)
{
    auto *button = new PictureButton(objectName, PictureButton::TwoPictures, pill, parent);
    button->setGeometry(where);
    // Centres the 28-high icon and lifts it by 1: in a 52-high button it sits at y 11.
    button->setIcon(icon, QRectF(14, (where.height() - 28) / 2.0 - 1, 28, 28));
    button->setCaption(caption);
    // The caption keeps clear of the icon and of the pill's round end.
    button->setCaptionArea(QRectF(46, 0, where.width() - 46 - 14, where.height() - 3));
    button->setCaptionFont(Theme::Font(19, true));
    return button;
}

PictureButton *Page::addActionButton(const QString &objectName, const QString &caption,
                                     const QString &pill, const QString &icon, const QRect &where)
{
    return MakeActionButton(this, objectName, caption, pill, icon, where);
}

void Page::addHeading(const QString &text, int y)
{
    QLabel *heading = Theme::MakeLabel(objectName() + QStringLiteral("Heading"), text, this, 30,
                                       Theme::Ink, true);
    heading->setGeometry(0, y, width(), 56);
}

QWidget *Page::addCard(const QRect &where)
{
    auto *card = new QWidget(this);
    card->setGeometry(where);
    card->setAttribute(Qt::WA_StyledBackground);
    // The dot limits the rule to plain QWidget objects, so labels and edits on the card do not get
    // the white rounded box.
    card->setStyleSheet(QStringLiteral(".QWidget { background: white; border-radius: 22px; }"));
    return card;
}

bool Page::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        QWidget *under = childAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        const bool onBackground = !under || m_backgroundAreas.contains(under);
        // Signals just on the change from control to background, not on further moves across it.
        // HoverEnter records the state without signalling, as enterEvent() already reports that
        // arrival.
        if (onBackground && !m_onBackground && event->type() == QEvent::HoverMove)
            Q_EMIT backgroundEntered();
        m_onBackground = onBackground;
        break;
    }
    // Cleared on leaving, so the next visit starts from a known state.
    case QEvent::HoverLeave:
        m_onBackground = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Page::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        captionBackButtons();
    QWidget::changeEvent(event);
}

void Page::captionBackButtons()
{
    for (PictureButton *back : std::as_const(m_backButtons))
        back->setCaption(tr("返回"));
}

void Page::enterEvent(QEnterEvent *)
{
    Q_EMIT backgroundEntered();
}
