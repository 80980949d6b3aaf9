/*
 * Lays out a centred row of large buttons, one per Mode, and turns a click into modeChosen with
 * that mode's target. The buttons are kept in list order in m_buttons, which the lookup by name,
 * the new captions and the look reset work on.
 */
#include "ui/pages/ModePage.h"

#include "ui/Theme.h"

#include <QLabel>

ModePage::ModePage(PageIndex page, const QString &heading, const QList<Mode> &modes,
                   const QSize &buttonSize, QWidget *parent)
    : Page(page, parent)
{
    if (!heading.isEmpty())
        addHeading(heading, 56);
    // The gap is a quarter of a button. Three buttons 240 wide give a gap of 60 and a total of
    // 840, so on the 1024-wide page x starts at 92 and moves on by 300.
    const int gap = buttonSize.width() / 4;
    const int total = int(modes.size()) * buttonSize.width() + int(modes.size() - 1) * gap;
    int x = (width() - total) / 2;
    const int y = heading.isEmpty() ? (height() - buttonSize.height()) / 2 : 150;
    const qreal iconSide = buttonSize.width() * 0.42;
    for (const Mode &mode : modes) {
        auto *button =
            new PictureButton(mode.button, PictureButton::ThreePictures, mode.card, this);
        button->setGeometry(x, y, buttonSize.width(), buttonSize.height());
        button->setIcon(mode.icon,
                        QRectF((buttonSize.width() - iconSide) / 2,
                               buttonSize.height() * 0.385 - iconSide / 2, iconSide, iconSide));
        button->setCaption(mode.caption);
        button->setCaptionArea(QRectF(8, buttonSize.height() * 0.70, buttonSize.width() - 16,
                                      buttonSize.height() * 0.22));
        button->setCaptionFont(Theme::Font(buttonSize.width() / 9, true));
        // The target is copied into the lambda, because mode refers to the caller's list, which
        // may be gone by the time of a click.
        connect(button, &PictureButton::clicked, this,
                [this, target = mode.target] { Q_EMIT modeChosen(target); });
        m_buttons << button;
        x += buttonSize.width() + gap;
    }
}

PictureButton *ModePage::button(const QString &name) const
{
    for (PictureButton *button : m_buttons) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

void ModePage::setTexts(const QString &heading, const QStringList &captions)
{
    if (auto *label = findChild<QLabel *>(objectName() + QStringLiteral("Heading")))
        label->setText(heading);
    // Stops at the shorter list: surplus captions are ignored and buttons without a new one keep
    // theirs.
    for (qsizetype i = 0; i < m_buttons.size() && i < captions.size(); ++i)
        m_buttons.at(i)->setCaption(captions.at(i));
}

void ModePage::resetButtons()
{
    for (PictureButton *button : std::as_const(m_buttons))
        button->resetLook();
}
