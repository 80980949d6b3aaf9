/*
 * Offers three ways of making books as buttons on a blocking card. Clicks are passed on as signals
 * and nothing here closes the card, so that is left to whoever receives them. `open` decides
 * whether the first button can be used, and that state also steers the Enter key.
 */
#include "ui/PagingTypeDialog.h"

#include "ui/DialogKeys.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPushButton>

PagingTypeDialog::PagingTypeDialog(QWidget *blocked, QWidget *parent)
    : BlockingCard(QStringLiteral("PagingTypeDlgLayout"), QSize(600, 272), {}, blocked, parent)
{
    m_thisBook = Theme::MakeTextButton(QStringLiteral("ThisBookBtn"), {}, this);
    QPushButton *some = Theme::MakeTextButton(QStringLiteral("SomeBookBtn"), {}, this);
    QPushButton *all = Theme::MakeTextButton(QStringLiteral("AllBookBtn"), {}, this);
    // Three buttons of 170 with gaps of 15 and margins of 30 fill the card's width of 600.
    m_thisBook->setGeometry(30, 140, 170, 56);
    some->setGeometry(215, 140, 170, 56);
    all->setGeometry(400, 140, 170, 56);
    connect(m_thisBook, &QPushButton::clicked, this, &PagingTypeDialog::thisBookClicked);
    connect(some, &QPushButton::clicked, this, &PagingTypeDialog::someBooksClicked);
    connect(all, &QPushButton::clicked, this, &PagingTypeDialog::allBooksClicked);
    // Enter makes this book when it may, else the books the person picks.
    DialogKeys::attach(
        this, [this, some]() -> QWidget * { return m_thisBook->isEnabled() ? m_thisBook : some; });
    // The buttons were made without captions, so this must come after they exist.
    retranslate();
}

void PagingTypeDialog::open(bool thisBookEnabled)
{
    // Set before showing, so the card appears with the right button enabled.
    m_thisBook->setEnabled(thisBookEnabled);
    show();
}

void PagingTypeDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BlockingCard::changeEvent(event);
}

void PagingTypeDialog::retranslate()
{
    SetChildText(this, QStringLiteral("PagingTypeDlgLayoutTitleLabel"), tr("選 擇 製 作 方 式"));
    m_thisBook->setText(tr("製作本書"));
    SetChildText(this, QStringLiteral("SomeBookBtn"), tr("製作部分書籍"));
    SetChildText(this, QStringLiteral("AllBookBtn"), tr("全套製作"));
}
