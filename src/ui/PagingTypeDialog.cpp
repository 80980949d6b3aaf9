#include "ui/PagingTypeDialog.h"

#include "ui/Theme.h"

#include <QPushButton>

PagingTypeDialog::PagingTypeDialog(QWidget *blocked, QWidget *parent)
    : BlockingCard(QStringLiteral("PagingTypeDlgLayout"), QSize(600, 272), tr("選 擇 製 作 方 式"),
                   blocked, parent)
{
    m_thisBook = Theme::MakeTextButton(QStringLiteral("ThisBookBtn"), tr("製作本書"), this);
    QPushButton *some =
        Theme::MakeTextButton(QStringLiteral("SomeBookBtn"), tr("製作部分書籍"), this);
    QPushButton *all = Theme::MakeTextButton(QStringLiteral("AllBookBtn"), tr("全套製作"), this);
    m_thisBook->setGeometry(30, 140, 170, 56);
    some->setGeometry(215, 140, 170, 56);
    all->setGeometry(400, 140, 170, 56);
    connect(m_thisBook, &QPushButton::clicked, this, &PagingTypeDialog::thisBookClicked);
    connect(some, &QPushButton::clicked, this, &PagingTypeDialog::someBooksClicked);
    connect(all, &QPushButton::clicked, this, &PagingTypeDialog::allBooksClicked);
}

void PagingTypeDialog::open(bool thisBookEnabled)
{
    m_thisBook->setEnabled(thisBookEnabled);
    show();
}
