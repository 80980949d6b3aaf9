/*
 * Asks whether a found title is the right one and reports the answer as a position in the list of
 * candidates. open() loads the candidates into the combo box, picks between the combo box and a
 * plain name for display, and shows the card. Yes hides the card and emits confirmed() with the
 * combo box's current index, while No just hides it, so a refusal sends no confirmed().
 */
#include "ui/IsbnCfmDialog.h"

#include "ui/DialogKeys.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>

IsbnCfmDialog::IsbnCfmDialog(QWidget *blocked, QWidget *parent)
    : BlockingCard(QStringLiteral("ISBNCfmDlgLayout"), QSize(520, 300), {}, blocked, parent)
{
    m_nameLabel = Theme::MakeLabel(QStringLiteral("ISBNNameLabel"), {}, this, 20);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setGeometry(30, 80, 460, 70);
    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("ISBNComboBox"));
    m_comboBox->setFont(Theme::Font(17));
    m_comboBox->setGeometry(40, 158, 440, 40);
    m_yes = new PictureButton(QStringLiteral("ISBNCfmYesBtn"), PictureButton::TwoPictures,
                              QStringLiteral(":/art/pill_blue.svg"), this);
    m_yes->setGeometry(110, 226, 140, 48);
    m_no = new PictureButton(QStringLiteral("ISBNCfmNoBtn"), PictureButton::TwoPictures,
                             QStringLiteral(":/art/pill_grey.svg"), this);
    m_no->setGeometry(270, 226, 140, 48);
    connect(m_yes, &PictureButton::clicked, this, [this] {
        // The index is read and the card hidden before the signal goes out, so a slot that opens
        // the card again with new candidates is not undone by a later hide().
        const int index = chosen();
        hide();
        Q_EMIT confirmed(index);
    });
    connect(m_no, &PictureButton::clicked, this, &QWidget::hide);
    DialogKeys::attach(
        this, [this] { return m_yes; }, [this] { return m_no; });
    retranslate();
}

void IsbnCfmDialog::open(const QStringList &candidates)
{
    // The combo box is filled even when it stays hidden, so chosen() gives 0 for a single
    // candidate. An empty list leaves the index at -1, and value(0) then yields an empty label
    // text instead of reading past the end.
    m_comboBox->clear();
    m_comboBox->addItems(candidates);
    m_comboBox->setCurrentIndex(0);
    const bool several = candidates.size() >= 2;
    m_comboBox->setVisible(several);
    m_nameLabel->setText(several ? tr("請選擇正確的書名或套書") : candidates.value(0));
    m_yes->resetLook();
    m_no->resetLook();
    show();
}

int IsbnCfmDialog::chosen() const
{
    return m_comboBox->currentIndex();
}

void IsbnCfmDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BlockingCard::changeEvent(event);
}

void IsbnCfmDialog::retranslate()
{
    SetChildText(this, QStringLiteral("ISBNCfmDlgLayoutTitleLabel"), tr("書 名 核 對"));
    m_yes->setCaption(tr("是"));
    m_no->setCaption(tr("否"));
}
