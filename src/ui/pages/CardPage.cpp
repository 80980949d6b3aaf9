/*
 * Builds a form of three digit fields, judges each edit through the NumberFields rules, and starts
 * the list-writing job from what was typed. The check methods leave their verdict in the error
 * labels, and writeCard reads it back from there: a label still shown blocks the write. The
 * constructor creates the widgets without texts, then retranslate fills those in and enter sets
 * the empty starting state.
 */
#include "ui/pages/CardPage.h"

#include "app/JobHost.h"
#include "tools/ListWriteJob.h"
#include "tools/NumberFields.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace ToolFields;

CardPage::CardPage(const ToolContext &context, QWidget *parent)
    : Page(PageIndex::Card, parent)
    , m_context(context)
{
    QWidget *card = addCard(QRect(212, 40, 600, 470));
    // Appended to the card's own style sheet, because setting Style alone would drop what addCard
    // gave it.
    card->setStyleSheet(card->styleSheet() + Style);
    const struct
    {
        const char *field;
        const char *label;
        const char *caption;
        int maxLength;
    } rows[] = {
        {"CardStartEdit", "CardStartLabel", "CardStartCaption", 5},
        {"CardEndEdit", "CardEndLabel", "CardEndCaption", 5},
        {"CardNumEdit", "CardNumLabel", "CardNumCaption", 3},
    };
    QList<QLineEdit *> fields;
    QList<QLabel *> labels;
    int y = 50;
    // Rows start at y = 50, 176 and 302. The last error label ends at 302 + 86 + 26 = 414, just
    // above the reminder at 416, so a taller row needs the reminder moved too.
    for (const auto &row : rows) {
        FieldCaption(QLatin1String(row.caption), card, QRect(90, y, 420, 32));
        fields << DigitsField(QLatin1String(row.field), row.maxLength, card,
                              QRect(90, y + 36, 420, 48));
        labels << ErrorLabel(QLatin1String(row.label), {}, card, QRect(90, y + 86, 420, 26));
        y += 126;
    }
    // The indexes follow the order of the rows table; reordering it would swap the fields.
    m_start = fields.at(0);
    m_end = fields.at(1);
    m_number = fields.at(2);
    m_startLabel = labels.at(0);
    m_endLabel = labels.at(1);
    m_numberLabel = labels.at(2);
    // Inside the card, clear of the button row below it.
    QLabel *reminder = Theme::MakeLabel(QStringLiteral("CardNoteLabel"), {}, card, 15, Theme::Ink);
    reminder->setWordWrap(true);
    reminder->setGeometry(30, 416, 540, 50);
    m_write =
        addActionButton(QStringLiteral("DoCardBtn"), {}, QStringLiteral(":/art/pill_card.svg"),
                        QStringLiteral(":/art/icon_card.svg"), QRect(820, 552, 180, 52));
    PictureButton *back = addBackButton(QStringLiteral("ToolBackBtn2"));
    // textEdited is emitted for the user's typing, not for clear or setText, so a check can empty
    // its own field without calling itself again.
    connect(m_start, &QLineEdit::textEdited, this, &CardPage::checkCardStart);
    connect(m_end, &QLineEdit::textEdited, this, &CardPage::checkCardEnd);
    connect(m_number, &QLineEdit::textEdited, this, &CardPage::checkCardNumber);
    connect(m_write, &PictureButton::clicked, this, &CardPage::writeCard);
    connect(back, &PictureButton::clicked, this, &CardPage::backClicked);
    retranslate();
    enter();
}

void CardPage::enter()
{
    m_start->clear();
    m_end->clear();
    m_number->clear();
    // Clearing the fields runs no check, so the end field and the labels have to be reset by hand.
    m_end->setEnabled(false);
    for (QLabel *label : {m_startLabel, m_endLabel, m_numberLabel})
        label->hide();
}

void CardPage::checkCardStart()
{
    // The end text is judged along with the start, because a new start can make an end that was
    // already typed wrong, or right again.
    const NumberFields::StartVerdict verdict =
        NumberFields::ApplyStartRule(NumberFields::CardRule(), m_start->text(), m_end->text(), 1);
    if (verdict.clearStart)
        m_start->clear();
    m_startLabel->setVisible(verdict.startError);
    m_end->setEnabled(verdict.endEnabled);
    ShowError(m_endLabel, verdict.endError);
}

void CardPage::checkCardEnd()
{
    const NumberFields::EndVerdict verdict =
        NumberFields::ApplyEndRule(NumberFields::CardRule(), m_start->text(), m_end->text(), 1);
    if (verdict.clearEnd)
        m_end->clear();
    ShowError(m_endLabel, verdict.endError);
}

void CardPage::checkCardNumber()
{
    const NumberFields::NumberVerdict verdict =
        NumberFields::ApplyNumberRule(m_number->text(), 1, NumberFields::CardHigh);
    if (verdict.clear)
        m_number->clear();
    m_numberLabel->setVisible(verdict.error);
}

void CardPage::writeCard()
{
    const JobHost::Token busy = m_context.jobs->tryStart();
    if (!busy)
        return;
    m_write->setEnabled(false);
    // Runs on every return below, so neither a refused entry nor any outcome of the job leaves the
    // button disabled.
    const auto enable = qScopeGuard([this] {
        m_write->setEnabled(true);
        m_write->resetLook();
    });
    for (QLabel *label : {m_startLabel, m_endLabel, m_numberLabel}) {
        // isHidden reports the label's own state, whereas isVisible would also depend on the page
        // being shown.
        if (!label->isHidden())
            return;
    }
    // An empty field need not have an error showing, as right after enter, so it is tested
    // separately.
    for (QLineEdit *field : {m_start, m_end, m_number}) {
        if (field->text().trimmed().isEmpty())
            return;
    }
    ListWriteJob job(*m_context.folders, *m_context.interaction, m_context.workFolder);
    job.findPens = m_context.jobs->penFinder();
    const ListWriteJob::Outcome outcome = job.run(ListWriteJob::Card(
        m_number->text().toInt(), m_start->text().toInt(), m_end->text().toInt()));
    // With any other outcome the page stays open and the entries are kept.
    if (outcome == ListWriteJob::Outcome::Completed || outcome == ListWriteJob::Outcome::Declined)
        Q_EMIT showToolsPage();
}

void CardPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void CardPage::retranslate()
{
    SetChildText(this, QStringLiteral("CardStartCaption"), tr("貼紙起始號"));
    SetChildText(this, QStringLiteral("CardEndCaption"), tr("貼紙終止號"));
    SetChildText(this, QStringLiteral("CardNumCaption"), tr("雜誌卡號碼"));
    // The end field's label also tells other faults; a shown one changes with the next key.
    m_startLabel->setText(tr("範圍為 1~20000 號"));
    if (m_endLabel->isHidden())
        m_endLabel->setText(tr("起始號到終止號不得超過 16 個"));
    m_numberLabel->setText(tr("範圍為 1~125 號"));
    SetChildText(this, QStringLiteral("CardNoteLabel"),
                 tr("請注意，必須已先製作點讀雜誌才能製作雜誌隨身卡，每張雜誌卡最多攜帶16個音檔"));
    m_write->setCaption(tr("製作雜誌卡"));
}
