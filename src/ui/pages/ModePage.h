#pragma once

#include "ui/pages/Page.h"

#include "ui/PictureButton.h"

// A page that offers two or three large mode buttons: home, source, backup mode, tools.
class ModePage : public Page
{
    Q_OBJECT
public:
    struct Mode
    {
        QString button; // objectName, e.g. "SmartTransferBtn"
        QString caption;
        QString card; // background picture
        QString icon;
        PageIndex target; // where the button leads
    };

    ModePage(PageIndex page, const QString &heading, const QList<Mode> &modes,
             const QSize &buttonSize, QWidget *parent);

    PictureButton *button(const QString &name) const;
    // The heading (when the page has one) and the captions of the buttons, in order.
    void setTexts(const QString &heading, const QStringList &captions);
    // Every mode button back to its normal look.
    void resetButtons();
    void enter() override { resetButtons(); }

Q_SIGNALS:
    void modeChosen(PageIndex target);

private:
    QList<PictureButton *> m_buttons;
};
