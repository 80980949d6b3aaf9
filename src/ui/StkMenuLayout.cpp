/*
 * Builds a pop-up frame of three buttons that starts hidden, is shown by open() and hides itself
 * before it reports how it was closed: a click emits kindChosen with the button's tag, Escape
 * emits dismissed. The buttons lie in m_buttons in tag order, and both button() and retranslate()
 * count on that order.
 */
#include "ui/StkMenuLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

StkMenuLayout::StkMenuLayout(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("StkMenuLayout"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral(
        "StkMenuLayout { background-color: white; border: 1px solid #C8C8C8; border-radius: 6px; }"
        "QPushButton { border: none; padding: 8px 20px; font-size: 16px; background: white; }"
        "QPushButton:hover { background-color: #ADD8E6; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (int tag = 1; tag <= 3; ++tag) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("StkMenu%1Btn").arg(tag));
        button->setProperty("Tag", tag);
        button->setCursor(Qt::PointingHandCursor);
        // The menu is gone before the signal goes out, so a receiver may open something else at
        // once. The tag is captured by value because the loop variable no longer exists when the
        // click comes.
        connect(button, &QPushButton::clicked, this, [this, tag] {
            hide();
            Q_EMIT kindChosen(tag);
        });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    retranslate();
    hide();
}

void StkMenuLayout::open()
{
    show();
    raise();
}

QPushButton *StkMenuLayout::button(int tag) const
{
    // Tags count from 1, the list from 0: tag 3 is entry 2, while 0 and 4 give nullptr.
    return tag >= 1 && tag <= m_buttons.size() ? m_buttons.at(tag - 1) : nullptr;
}

void StkMenuLayout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void StkMenuLayout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QFrame::keyPressEvent(event);
        return;
    }
    hide();
    Q_EMIT dismissed();
}

void StkMenuLayout::retranslate()
{
    // Text i belongs to tag i + 1. There must be at least as many texts as buttons, or at() below
    // runs past the end.
    const QStringList texts{QCoreApplication::translate("TrackGrid", "單色貼紙"),
                            QCoreApplication::translate("TrackGrid", "四色貼紙"),
                            QCoreApplication::translate("TrackGrid", "隨 身 聽")};
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setText(texts.at(i));
}
