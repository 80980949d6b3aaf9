#pragma once

#include "ui/PageTable.h"

#include <QWidget>

class PictureButton;

// A coloured two-picture button with an icon at its left and a caption.
PictureButton *MakeActionButton(QWidget *parent, const QString &objectName, const QString &caption,
                                const QString &pill, const QString &icon, const QRect &where);

// One page of the main tab control. Entering its background (not a control on
// it) is reported, so the window can close menus and reset button looks: from
// outside the page, and from a control or menu on it onto the bare page or an
// area marked as background.
class Page : public QWidget
{
    Q_OBJECT
public:
    Page(PageIndex page, QWidget *parent);

    PageIndex index() const { return m_index; }

    // The page's back button at the bottom left (at 48, 552).
    PictureButton *addBackButton(const QString &objectName);
    // A coloured action button with an icon and a caption.
    PictureButton *addActionButton(const QString &objectName, const QString &caption,
                                   const QString &pill, const QString &icon, const QRect &where);
    // A large heading centred near the top of the page.
    void addHeading(const QString &text, int y = 48);
    // A white rounded card that groups the page's controls.
    QWidget *addCard(const QRect &where);
    // A container laid over the page whose bare parts count as page background.
    void addBackgroundArea(QWidget *area);

    // The page is shown: it looks as a fresh visit finds it.
    virtual void enter();

Q_SIGNALS:
    void backgroundEntered();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    void captionBackButtons();

    PageIndex m_index;
    QList<QWidget *> m_backgroundAreas;
    QList<PictureButton *> m_backButtons;
    bool m_onBackground = false;
};
