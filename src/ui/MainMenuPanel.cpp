#include "ui/MainMenuPanel.h"

#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

MainMenuPanel::MainMenuPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainMenuPanel"));
    resize(290, 300); // five entries 52 apart below the header
    auto *header = Theme::MakeLabel(QStringLiteral("MainMenu1Label"), {}, this, 16,
                                    QColor(0x8a, 0x96, 0xa0), true);
    header->setGeometry(0, 4, 290, 36);
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("MainMenu%1Btn").arg(i + 1));
        button->setProperty("Tag", i + 1);
        button->setFont(Theme::Font(18, true));
        button->setCursor(Qt::PointingHandCursor);
        button->setGeometry(10, 40 + 52 * i, 270, 46);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-radius: 12px; color: #333d47; "
                           "background: transparent; }"
                           "QPushButton:hover { background: #eaf7fd; color: #1b8fc9; }"));
        connect(button, &QPushButton::clicked, this, &MainMenuPanel::MainMenu1BtnClick);
    }
    retranslate();
    hide();
}

void MainMenuPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MainMenuPanel::retranslate()
{
    // The short captions hold five ideographic spaces and two plain ones, so that
    // they are as wide as the rest.
    SetChildText(this, QStringLiteral("MainMenu1Label"), tr("關　　　　　  於"));
    const QStringList captions{
        tr("設　　　　　  定"),  tr("歷 史 資 料 查 詢"), tr("線 上 更 新 資 料 庫"),
        tr("中 英 語 系 切 換"), tr("結 　束　程　 式"),
    };
    for (int i = 0; i < captions.size(); ++i)
        SetChildText(this, QStringLiteral("MainMenu%1Btn").arg(i + 1), captions.at(i));
}

void MainMenuPanel::openOn(QWidget *page)
{
    setParent(page);
    move(page->width() - width() - 12, 0);
    show();
    raise();
}

void MainMenuPanel::MainMenu1BtnClick()
{
    hide();
    Q_EMIT entryChosen(sender()->property("Tag").toInt());
}

void MainMenuPanel::leaveEvent(QEvent *)
{
    hide();
}

void MainMenuPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xe3, 0xee, 0xf4), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, -20, -1, -1), 18, 18);
}
