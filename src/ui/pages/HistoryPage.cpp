/*
 * Offers two picture buttons, one per log, and turns a click on either into a signal, leaving the
 * opening of the log to whoever is connected. The constructor lays them out without captions and
 * ends with retranslate(), which also runs on a language change. A visit through enter() gives the
 * buttons their normal look back.
 */
#include "ui/pages/HistoryPage.h"

#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QEvent>

HistoryPage::HistoryPage(QWidget *parent)
    : Page(PageIndex::History, parent)
{
    addHeading({}, 70);
    const struct
    {
        const char *name;
        const char *card;
        const char *icon;
    } logs[] = {
        {"SmartTransLog", ":/art/card_transfer.svg", ":/art/icon_log.svg"},
        {"SmartPageLog", ":/art/card_paging.svg", ":/art/icon_history.svg"},
    };
    // The pair is centred on the 1024-wide page: 232 to 472, then 552 to 792, which leaves 232 at
    // the right.
    int x = 232;
    for (const auto &log : logs) {
        auto *button = new PictureButton(QLatin1String(log.name), PictureButton::TwoPictures,
                                         QLatin1String(log.card), this);
        button->setGeometry(x, 170, 240, 260);
        button->setIcon(QLatin1String(log.icon), QRectF(70, 50, 100, 100));
        button->setCaptionArea(QRectF(8, 180, 224, 56));
        button->setCaptionFont(Theme::Font(26, true));
        // QByteArrayView compares the characters; a bare == on two const char pointers would
        // compare addresses.
        connect(button, &PictureButton::clicked, this,
                log.name == QByteArrayView("SmartTransLog") ? &HistoryPage::transferLogClicked
                                                            : &HistoryPage::pagingLogClicked);
        x += 320;
    }
    retranslate();
}

void HistoryPage::enter()
{
    for (PictureButton *button : findChildren<PictureButton *>())
        button->resetLook();
}

void HistoryPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void HistoryPage::retranslate()
{
    SetChildText(this, objectName() + QStringLiteral("Heading"), tr("歷史資料查詢"));
    SetChildText(this, QStringLiteral("SmartTransLog"), tr("智慧傳輸記錄"));
    SetChildText(this, QStringLiteral("SmartPageLog"), tr("智慧分頁記錄"));
}
