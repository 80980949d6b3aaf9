#include "ui/pages/PagingPage.h"

#include "ui/PictureButton.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

PagingPage::PagingPage(QWidget *parent)
    : Page(QStringLiteral("TabItem5"), parent)
{
    m_isbnLayout = addCard(QRect(162, 70, 700, 420));
    m_isbnLayout->setObjectName(QStringLiteral("ISBNLayout"));
    auto *book = new SvgPicture(QStringLiteral(":/art/card_paging.svg"), m_isbnLayout);
    book->setGeometry(290, 28, 120, 130);
    auto *bookIcon = new SvgPicture(QStringLiteral(":/art/icon_book.svg"), book);
    bookIcon->setGeometry(30, 26, 60, 60);

    QLabel *barcode = Theme::MakeLabel(QStringLiteral("ISBNLabel"), tr("單書或套書條碼"),
                                       m_isbnLayout, 20, Theme::Ink, true);
    barcode->setGeometry(40, 190, 200, 56);
    m_isbnEdit = new QLineEdit(m_isbnLayout);
    m_isbnEdit->setObjectName(QStringLiteral("ISBNEdit"));
    m_isbnEdit->setFont(Theme::Font(20));
    m_isbnEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_isbnEdit));
    m_isbnEdit->setPlaceholderText(QStringLiteral("978..."));
    m_isbnEdit->setGeometry(250, 190, 270, 56);
    m_isbnEdit->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #d7e3ea; border-radius: 12px; padding: 4px "
                       "12px; background: #f7fbfd; }"
                       "QLineEdit:focus { border-color: #80ae41; }"));
    setStyleSheet(QStringLiteral("QCheckBox { color: #333d47; font-weight: bold; }"));
    PictureButton *find =
        MakeActionButton(m_isbnLayout, QStringLiteral("ISBNFindBtn"), tr("查詢"),
                         QStringLiteral(":/art/pill_paging.svg"),
                         QStringLiteral(":/art/icon_search.svg"), QRect(536, 192, 124, 52));

    QLabel *query = Theme::MakeLabel(QStringLiteral("ISBNBrowseLabel"), tr("資料庫查詢"),
                                     m_isbnLayout, 20, Theme::Ink, true);
    query->setGeometry(40, 290, 200, 56);
    PictureButton *browse =
        MakeActionButton(m_isbnLayout, QStringLiteral("ISBNBrowseBtn"), tr("線上書單"),
                         QStringLiteral(":/art/pill_blue.svg"),
                         QStringLiteral(":/art/icon_globe.svg"), QRect(250, 292, 200, 52));

    m_pagingLayout = new QWidget(this);
    m_pagingLayout->setObjectName(QStringLiteral("PagingLayout"));
    m_pagingLayout->setGeometry(0, 0, 1024, 540);
    m_pagingLayout->hide();

    m_gain = MakeGainControls(QStringLiteral("Paging"), this);
    const struct
    {
        const char *name;
        QString caption;
        const char *icon;
        int x;
    } steps[] = {
        {"PagingFindBtn", tr("讀取"), ":/art/icon_cd.svg", 696},
        {"PagingPairBtn", tr("配對"), ":/art/icon_select.svg", 808},
        {"PagingMakeBtn", tr("製作"), ":/art/icon_go.svg", 912},
    };
    for (const auto &step : steps) {
        m_pagingButtons << addActionButton(QLatin1String(step.name), step.caption,
                                           QStringLiteral(":/art/pill_paging.svg"),
                                           QLatin1String(step.icon), QRect(step.x, 552, 100, 52));
    }
    PictureButton *back = addBackButton(QStringLiteral("PagingBackBtn"));
    connect(back, &PictureButton::clicked, this, &PagingPage::backClicked);
    connect(find, &PictureButton::clicked, this,
            [this] { Q_EMIT findClicked(m_isbnEdit->text().trimmed()); });
    connect(browse, &PictureButton::clicked, this, &PagingPage::browseClicked);
}

void PagingPage::enter()
{
    m_isbnLayout->show();
    m_isbnEdit->clear();
    m_pagingLayout->hide();
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{m_gain.checkBox, m_gain.numberBox, m_gain.label})
        hidden->hide();
    for (QWidget *button : std::as_const(m_pagingButtons))
        button->hide();
    for (PictureButton *button : findChildren<PictureButton *>())
        button->resetLook();
}
