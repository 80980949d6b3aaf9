/*
 * Takes a start, an end and a total-play number in one of three columns and writes the resulting
 * list onto the pens. Each edit goes to checkStart, checkEnd or checkNumber, which hand the texts
 * to the NumberFields rules and apply the verdict to the fields and red labels. The labels are
 * shared state: writeTotalPlayList takes a label that is not hidden as a fault and does not run
 * the job. Focusing a start or number field clears the other two columns, so one column at a time
 * holds input.
 */
#include "ui/pages/PlayEditPage.h"

#include "app/Interaction.h"
#include "app/JobHost.h"
#include "pen/PenNaming.h"
#include "tools/ListWriteJob.h"
#include "tools/NumberFields.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace ToolFields;

namespace {
// The start, end and total-play number rows of each column.
const QStringList RowRoles{QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Num")};
} // namespace

// Columns are numbered 1 to 3 and index m_columns directly, so slot 0 stays unused. Object names
// combine column and role, such as PlayEdit2EndEdit, and retranslate finds the captions by such
// names. Because retranslate also writes to m_write, the button has to exist before that call.
PlayEditPage::PlayEditPage(const ToolContext &context, QWidget *parent)
    : Page(PageIndex::PlayEdit, parent)
    , m_context(context)
{
    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("PlayEditMainLayout"));
    main->setGeometry(0, 0, 1024, 540);
    main->setStyleSheet(Style);
    for (int column = 1; column <= 3; ++column) {
        auto *card = new QWidget(main);
        card->setAttribute(Qt::WA_StyledBackground);
        // The leading dot limits the rule to plain QWidget objects, so the labels, line edits and
        // check boxes inside the card do not take its background and corners.
        card->setStyleSheet(QStringLiteral(".QWidget { background: white; border-radius: 22px; }"));
        card->setGeometry(40 + (column - 1) * 322, 36, 300, 470);
        const QString n = QString::number(column);
        QLabel *kind = Theme::MakeLabel(QStringLiteral("PlayEdit%1KindLabel").arg(n), {}, card, 24,
                                        QColor(0x7a, 0x82, 0xb8), true);
        kind->setGeometry(0, 18, 300, 44);
        QList<QLineEdit *> fields;
        QList<QLabel *> labels;
        int y = 84;
        for (int row = 0; row < 3; ++row) {
            const QString &role = RowRoles.at(row);
            FieldCaption(QStringLiteral("PlayEdit%1%2Caption").arg(n, role), card,
                         QRect(30, y, 240, 30));
            QLineEdit *field = DigitsField(QStringLiteral("PlayEdit%1%2Edit").arg(n, role),
                                           row == 2 ? 3 : 5, card, QRect(30, y + 32, 240, 44));
            field->setProperty("Tag", column);
            fields << field;
            labels << ErrorLabel(QStringLiteral("PlayEdit%1%2Label").arg(n, role), {}, card,
                                 QRect(30, y + 78, 240, 24));
            // Column 2 needs room for the layer boxes under its end field. Its rows start at 84,
            // 196 and 356, against 84, 196 and 308 in the other columns; the end label stops at
            // 298 and the boxes take 302 to 334.
            y += (column == 2 && row == 1) ? 160 : 112;
        }
        m_columns[column] = {fields.at(0), fields.at(1), fields.at(2),
                             labels.at(0), labels.at(1), labels.at(2)};
        Column &c = m_columns[column];
        // textEdited fires for the user's typing but not for clear or setText, so a check can
        // clear its field without calling itself again. The lambdas copy column because the loop
        // variable is gone when they run.
        connect(c.start, &QLineEdit::textEdited, this, [this, column] { checkStart(column); });
        connect(c.end, &QLineEdit::textEdited, this, [this, column] { checkEnd(column); });
        connect(c.number, &QLineEdit::textEdited, this, [this, column] { checkNumber(column); });
        // The end field needs no filter: clearColumn leaves it disabled until checkStart enables
        // it, and by then the start field has had the focus.
        c.start->installEventFilter(this);
        c.number->installEventFilter(this);
        if (column == 2) {
            int x = 34;
            for (const QString &layer : {QStringLiteral("A"), QStringLiteral("B"),
                                         QStringLiteral("C"), QStringLiteral("D")}) {
                auto *box = new QCheckBox(layer, card);
                box->setObjectName(QStringLiteral("PE4C%1CheckBox").arg(layer));
                box->setGeometry(x, 302, 60, 32);
                // The layer rule: the end rule again with the new layer count.
                connect(box, &QCheckBox::toggled, this, [this] { checkEnd(2); });
                m_layerBoxes << box;
                x += 60;
            }
        }
    }
    m_write = addActionButton(QStringLiteral("DoPlayEditBtn"), {},
                              QStringLiteral(":/art/pill_playedit.svg"),
                              QStringLiteral(":/art/icon_playedit.svg"), QRect(820, 552, 180, 52));
    PictureButton *back = addBackButton(QStringLiteral("ToolBackBtn1"));
    connect(m_write, &PictureButton::clicked, this, &PlayEditPage::writeTotalPlayList);
    connect(back, &PictureButton::clicked, this, &PlayEditPage::backClicked);
    retranslate();
    enter();
}

void PlayEditPage::enter()
{
    for (int column = 1; column <= 3; ++column)
        clearColumn(column);
}

// Only watches the focus and passes the event on, so the field still reacts as usual. Coming back
// to a field of the same column loses nothing, since startFieldFocused skips that column.
bool PlayEditPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int column = 1; column <= 3; ++column) {
            if (watched == m_columns[column].start || watched == m_columns[column].number)
                startFieldFocused(column);
        }
    }
    return Page::eventFilter(watched, event);
}

void PlayEditPage::clearColumn(int column)
{
    Column &c = m_columns[column];
    for (QLineEdit *field : {c.start, c.end, c.number})
        field->clear();
    c.end->setEnabled(false);
    for (QLabel *label : {c.startLabel, c.endLabel, c.numberLabel})
        label->hide();
    if (column == 2) {
        for (QCheckBox *box : std::as_const(m_layerBoxes)) {
            // Unticking a box would emit toggled and run checkEnd(2), which could show the end
            // label again just after it was hidden.
            const QSignalBlocker quiet(box);
            box->setChecked(false);
        }
    }
}

// The letters come in box order, not in the order of clicking: ticking D and then A gives "AD". An
// empty string means that no layer is ticked.
QString PlayEditPage::checkedLayers() const
{
    QString layers;
    for (QCheckBox *box : m_layerBoxes) {
        if (box->isChecked())
            layers += box->text();
    }
    return layers;
}

// Columns 1 and 3 count as one layer. In column 2 the ticked letters set the count, so a toggled
// box can change the verdict on an end number already typed.
int PlayEditPage::layerCount(int column) const
{
    return column == 2 ? NumberFields::LayerCount(checkedLayers()) : 1;
}

// A new start number also changes the span up to the end number, so the verdict covers both
// fields. The start label has a fixed text and is only shown or hidden, while the end label can
// carry different messages and goes through ShowError.
void PlayEditPage::checkStart(int column)
{
    Column &c = m_columns[column];
    const NumberFields::StartVerdict verdict = NumberFields::ApplyStartRule(
        NumberFields::TotalPlayRule(column), c.start->text(), c.end->text(), layerCount(column));
    if (verdict.clearStart)
        c.start->clear();
    c.startLabel->setVisible(verdict.startError);
    c.end->setEnabled(verdict.endEnabled);
    ShowError(c.endLabel, verdict.endError);
}

void PlayEditPage::checkEnd(int column)
{
    Column &c = m_columns[column];
    const NumberFields::EndVerdict verdict = NumberFields::ApplyEndRule(
        NumberFields::TotalPlayRule(column), c.start->text(), c.end->text(), layerCount(column));
    if (verdict.clearEnd)
        c.end->clear();
    ShowError(c.endLabel, verdict.endError);
}

void PlayEditPage::checkNumber(int column)
{
    Column &c = m_columns[column];
    const NumberFields::NumberVerdict verdict =
        NumberFields::ApplyNumberRule(c.number->text(), 1, NumberFields::TotalPlayHigh);
    if (verdict.clear)
        c.number->clear();
    c.numberLabel->setVisible(verdict.error);
}

void PlayEditPage::startFieldFocused(int column)
{
    for (int other = 1; other <= 3; ++other) {
        if (other != column)
            clearColumn(other);
    }
}

// The order of refusals is: no column with a start number, an error label still showing, a blank
// field, and for column 2 no ticked layer. Only the last one opens a message; the others just
// return.
void PlayEditPage::writeTotalPlayList()
{
    // The token has to live until the function returns, as it holds the one job place. It is
    // declared before the guard, so the button is enabled again before the token is released.
    const JobHost::Token busy = m_context.jobs->tryStart();
    if (!busy)
        return;
    m_write->setEnabled(false);
    const auto enable = qScopeGuard([this] {
        m_write->setEnabled(true);
        m_write->resetLook();
    });
    int column = 1;
    while (column <= 3 && m_columns[column].start->text().isEmpty())
        ++column;
    if (column > 3)
        return;
    const Column &c = m_columns[column];
    // isHidden reports the label's own hide flag, whereas isVisible would also be false whenever a
    // parent is hidden.
    for (QLabel *label : {c.startLabel, c.endLabel, c.numberLabel}) {
        if (!label->isHidden())
            return;
    }
    for (QLineEdit *field : {c.start, c.end, c.number}) {
        if (field->text().trimmed().isEmpty())
            return;
    }
    const QString layers = column == 2 ? checkedLayers() : QString();
    if (column == 2 && layers.isEmpty()) {
        m_context.interaction->ask(Interaction::Information, tr("四色貼紙請選擇 ABCD"));
        return;
    }
    ListWriteJob job(*m_context.folders, *m_context.interaction, m_context.workFolder);
    job.findPens = m_context.jobs->penFinder();
    // The fields take at most five digits, so toInt sees no more than 99999 and cannot overflow.
    const ListWriteJob::Outcome outcome = job.run(ListWriteJob::TotalPlay(
        c.number->text().toInt(), column, layers, c.start->text().toInt(), c.end->text().toInt()));
    // With other outcomes the page stays open and the typed numbers remain for another try.
    if (outcome == ListWriteJob::Outcome::Completed || outcome == ListWriteJob::Outcome::Declined)
        Q_EMIT showToolsPage();
}

void PlayEditPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void PlayEditPage::retranslate()
{
    const QStringList kinds{tr("單色貼紙"), tr("四色貼紙"), tr("隨身聽")};
    const QStringList captions{tr("起始號"), tr("終止號"), tr("總播放號碼")};
    for (int column = 1; column <= 3; ++column) {
        const QString n = QString::number(column);
        SetChildText(this, QStringLiteral("PlayEdit%1KindLabel").arg(n), kinds.at(column - 1));
        for (int row = 0; row < 3; ++row) {
            SetChildText(this, QStringLiteral("PlayEdit%1%2Caption").arg(n, RowRoles.at(row)),
                         captions.at(row));
        }
        // The end field's label also tells other faults; a shown one changes with the next key.
        const NumberFields::RangeRule rule = NumberFields::TotalPlayRule(column);
        Column &c = m_columns[column];
        c.startLabel->setText(rule.rangeText);
        if (c.endLabel->isHidden())
            c.endLabel->setText(rule.countText);
        c.numberLabel->setText(tr("範圍為 1~468 號"));
    }
    m_write->setCaption(tr("寫入點讀筆"));
}
