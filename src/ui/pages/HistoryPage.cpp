#include "ui/pages/HistoryPage.h"

#include "ui/PictureButton.h"
#include "ui/Theme.h"

HistoryPage::HistoryPage(QWidget *parent)
    : Page(QStringLiteral("TabItem7"), parent)
{
    addHeading(tr("歷史資料查詢"), 70);
    const struct
    {
        const char *name;
        QString caption;
        const char *card;
        const char *icon;
    } logs[] = {
        {"SmartTransLog", tr("智慧傳輸記錄"), ":/art/card_transfer.svg", ":/art/icon_log.svg"},
        {"SmartPageLog", tr("智慧分頁記錄"), ":/art/card_paging.svg", ":/art/icon_history.svg"},
    };
    int x = 232;
    for (const auto &log : logs) {
        auto *button = new PictureButton(QLatin1String(log.name), PictureButton::TwoPictures,
                                         QLatin1String(log.card), this);
        button->setGeometry(x, 170, 240, 260);
        button->setIcon(QLatin1String(log.icon), QRectF(70, 50, 100, 100));
        button->setCaption(log.caption);
        button->setCaptionArea(QRectF(8, 180, 224, 56));
        button->setCaptionFont(Theme::Font(26, true));
        connect(button, &PictureButton::clicked, this,
                log.name == QByteArrayView("SmartTransLog") ? &HistoryPage::transferLogClicked
                                                            : &HistoryPage::pagingLogClicked);
        x += 320;
    }
}

void HistoryPage::enter()
{
    for (PictureButton *button : findChildren<PictureButton *>())
        button->resetLook();
}
