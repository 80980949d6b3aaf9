/*
 * Shows the current sticker and layer choice in two fields and opens the menu that changes each. A
 * pick in a menu goes to StickerChoice, whose change signals come back here to set the label's
 * text and its Tag, so the labels are not written directly by the menus. One set of widgets serves
 * several track pages: moveInto has to run for a page before the selectors appear on it at the
 * right places.
 */
#include "ui/pages/StickerSelectors.h"

#include "transfer/StickerChoice.h"
#include "ui/ClickRelay.h"
#include "ui/LayerMenuLayout.h"
#include "ui/PictureButton.h"
#include "ui/ScaledWindow.h"
#include "ui/StkMenuLayout.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"
#include "ui/pages/TrackPage.h"

#include <QLabel>
#include <QPushButton>

// The widgets start on firstPage with x positions near 0 that serve only until moveInto places
// them. The picture and its label are both watched for clicks because the label lies over most of
// the picture.
StickerSelectors::StickerSelectors(StickerChoice &choice, TrackPage *firstPage, QObject *parent)
    : QObject(parent)
    , m_choice(choice)
    , m_stkImg(
          new SvgPicture(QStringLiteral(":/art/selector.svg"), firstPage, QStringLiteral("StkImg")))
    , m_stkLabel(Theme::MakeLabel(QStringLiteral("StkLabel"), {}, firstPage, 18, Theme::Ink, true))
    , m_stkMenu(new StkMenuLayout(firstPage))
    , m_layerImg(new SvgPicture(QStringLiteral(":/art/selector.svg"), firstPage,
                                QStringLiteral("LayerImg")))
    , m_layerLabel(
          Theme::MakeLabel(QStringLiteral("LayerLabel"), {}, firstPage, 18, Theme::Ink, true))
    , m_layerMenu(new LayerMenuLayout(firstPage))
{
    m_stkImg->setGeometry(0, 16, 140, 52);
    m_stkLabel->setGeometry(0, 16, 124, 48);
    m_stkMenu->move(0, 72);
    m_layerImg->setGeometry(0, 16, 140, 52);
    m_layerLabel->setGeometry(0, 16, 124, 48);
    m_layerMenu->move(0, 72);
    m_stkMenu->hide();
    m_layerMenu->hide();

    connect(m_stkMenu, &StkMenuLayout::kindChosen, &m_choice, &StickerChoice::chooseKind);
    connect(m_layerMenu, &LayerMenuLayout::layerChosen, &m_choice, &StickerChoice::chooseLayer);
    connect(m_stkMenu, &StkMenuLayout::dismissed, this, &StickerSelectors::returnKeys);
    connect(m_layerMenu, &LayerMenuLayout::dismissed, this, &StickerSelectors::returnKeys);
    connect(&m_choice, &StickerChoice::stkLabelChanged, this, [this](const QString &text, int tag) {
        m_stkLabel->setText(text);
        m_stkLabel->setProperty("Tag", tag);
    });
    connect(&m_choice, &StickerChoice::layerLabelChanged, this,
            [this](const QString &text, int tag) {
                m_layerLabel->setText(text);
                m_layerLabel->setProperty("Tag", tag);
            });
    // The white fields open their menus like the picture buttons beside them.
    for (QWidget *field : std::initializer_list<QWidget *>{m_stkImg, m_stkLabel})
        connect(ClickRelay::watch(field), &ClickRelay::clicked, this,
                &StickerSelectors::openStickerMenu);
    for (QWidget *field : std::initializer_list<QWidget *>{m_layerImg, m_layerLabel})
        connect(ClickRelay::watch(field), &ClickRelay::clicked, this,
                &StickerSelectors::openLayerMenu);
}

void StickerSelectors::retranslate()
{
    m_stkLabel->setText(m_choice.stkLabelText());
    m_layerLabel->setText(m_choice.layerLabelText());
}

// The keyboard moves into the menu only when the focus is on a PictureButton beside it, that is,
// one with the same parent. m_keysFrom is emptied first, so an opening without such a button
// leaves none from an earlier opening for returnKeys to go to.
void StickerSelectors::giveKeysToMenu(const QWidget *menu, QWidget *firstEntry)
{
    QWidget *focus = ScaledWindow::FocusIn(menu);
    m_keysFrom = nullptr;
    if (qobject_cast<PictureButton *>(focus) && focus->parentWidget() == menu->parentWidget()) {
        m_keysFrom = focus;
        firstEntry->setFocus(Qt::TabFocusReason);
    }
}

// m_keysFrom is a QPointer and turns null if the button is destroyed. The visibility test keeps
// the focus from going to a button on a page that is no longer shown.
void StickerSelectors::returnKeys()
{
    if (m_keysFrom && m_keysFrom->isVisible())
        m_keysFrom->setFocus(Qt::TabFocusReason);
}

// The menu is raised on opening because moveInto lifts the two labels to the top of the page. The
// keys are handed over last, when the menu is already open.
void StickerSelectors::openStickerMenu()
{
    if (m_choice.stickerMenuAllowed()) {
        m_stkMenu->open();
        m_stkMenu->raise();
        giveKeysToMenu(m_stkMenu, m_stkMenu->button(1));
    }
}

void StickerSelectors::openLayerMenu()
{
    if (m_choice.layerMenuAllowed()) {
        m_layerMenu->open();
        m_layerMenu->raise();
        giveKeysToMenu(m_layerMenu, m_layerMenu->item(1));
    }
}

void StickerSelectors::closeLayerMenuIfSelecting()
{
    m_layerMenu->closeIfSelecting();
}

// Each part is placed relative to the page's own positions: with stickerX at 200 the picture goes
// to 200 and the label to 208.
void StickerSelectors::moveInto(TrackPage *page)
{
    const int stk = page->stickerX();
    const int layer = page->layerX();
    for (QWidget *selector : std::initializer_list<QWidget *>{
             m_stkImg, m_stkLabel, m_stkMenu, m_layerImg, m_layerLabel, m_layerMenu})
        selector->setParent(page);
    m_stkImg->move(stk, m_stkImg->y());
    m_stkLabel->move(stk + 8, m_stkLabel->y());
    m_stkMenu->move(stk, m_stkMenu->y());
    m_layerImg->move(layer, m_layerImg->y());
    m_layerLabel->move(layer + 8, m_layerLabel->y());
    m_layerMenu->move(layer - 3, m_layerMenu->y());
    m_choice.reset(); // "選擇貼紙" and "選擇分層", both with Tag 0
    m_stkMenu->hide();
    m_layerMenu->hide();
    // setParent hides a widget when its parent changes, so the pictures and labels must be shown
    // again. The menus are left hidden until they are opened.
    for (QWidget *shown :
         std::initializer_list<QWidget *>{m_stkImg, m_stkLabel, m_layerImg, m_layerLabel})
        shown->show();
    m_stkLabel->raise();
    m_layerLabel->raise();
}
