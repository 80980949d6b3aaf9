/*
 * Builds three tool pages: total play, magazine cards and textbook audio. The constructors create
 * the controls from small tables of names, captions, length limits and error texts, and pass
 * button clicks on as signals, so the number checks and the jobs are not done here. The two number
 * pages keep their error labels hidden from the start and have a reset that empties the fields and
 * hides the labels again. The textbook page instead follows its layout's size through an event
 * filter.
 */
#include "ui/pages/ToolPages.h"

#include "ui/PictureButton.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace {

// Set on a container, the sheet reaches the line edits and check boxes inside it, so the fields
// need no style of their own. The disabled rule gives a field that cannot be used yet a greyer
// background.
const QString FieldStyle =
    QStringLiteral("QLineEdit { border: 2px solid #d7e3ea; border-radius: 10px; padding: 2px 10px; "
                   "background: #f7fbfd;"
                   " color: #333d47; font-size: 20px; }"
                   "QLineEdit:disabled { background: #f1f3f5; }"
                   "QCheckBox { color: #333d47; font-weight: bold; font-size: 17px; }"
                   "QCheckBox::indicator { width: 22px; height: 22px; }");

// The length limit and the validator work together: with maxLength 3 the field takes 468 but no
// fourth digit and no sign or letter. The validator is a child of the field and is destroyed with
// it.
QLineEdit *DigitsField(const QString &name, int maxLength, QWidget *parent, const QRect &where)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setGeometry(where);
    return field;
}

// The text is fixed at creation and the label starts hidden, so reporting an error only takes
// showing it.
QLabel *ErrorLabel(const QString &name, const QString &text, QWidget *parent, const QRect &where)
{
    QLabel *label = Theme::MakeLabel(name, text, parent, 14, Theme::Red);
    label->setGeometry(where);
    label->hide();
    return label;
}

// The caption gets an empty object name, so it cannot be looked up by name; its text has to be
// given here.
QLabel *FieldCaption(const QString &text, QWidget *parent, const QRect &where)
{
    QLabel *label = Theme::MakeLabel({}, text, parent, 17, Theme::Ink, true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(where);
    return label;
}

} // namespace

// Each column is a white card, 322 pixels after the one before, so the cards start at x 40, 362
// and 684. The texts are translated once, while the page is being built.
PlayEditPage::PlayEditPage(QWidget *parent)
    : Page(QStringLiteral("TabItem12"), parent)
{
    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("PlayEditMainLayout"));
    main->setGeometry(0, 0, 1024, 540);
    main->setStyleSheet(FieldStyle);
    const QStringList kinds{tr("單色貼紙"), tr("四色貼紙"), tr("隨身聽")};
    // The entries match kinds by position. The third is empty, so the start label of that column
    // has no text.
    const QStringList startTexts{tr("範圍為 1~20000 號"), tr("範圍為 1~10000 號"), QString()};
    for (int column = 1; column <= 3; ++column) {
        auto *card = new QWidget(main);
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(QStringLiteral(".QWidget { background: white; border-radius: 22px; }"));
        card->setGeometry(40 + (column - 1) * 322, 36, 300, 470);
        QLabel *kind =
            Theme::MakeLabel({}, kinds.at(column - 1), card, 24, QColor(0x7a, 0x82, 0xb8), true);
        kind->setGeometry(0, 18, 300, 44);
        const QString n = QString::number(column);
        // The table drives the loop below: role goes into the object names and must stay
        // untranslated, while caption and error are shown to the user. Role "End" is also tested
        // when the next row is placed.
        const struct
        {
            QString role;
            QString caption;
            int maxLength;
            QString error;
        } rows[] = {
            {QStringLiteral("Start"), tr("起始號"), 5, startTexts.at(column - 1)},
            {QStringLiteral("End"), tr("終止號"), 5, tr("起始號到終止號不得超過 128 個")},
            {QStringLiteral("Num"), tr("總播放號碼"), 3, tr("範圍為 1~468 號")},
        };
        int y = 84;
        for (const auto &row : rows) {
            FieldCaption(row.caption, card, QRect(30, y, 240, 30));
            QLineEdit *field = DigitsField(QStringLiteral("PlayEdit%1%2Edit").arg(n, row.role),
                                           row.maxLength, card, QRect(30, y + 32, 240, 44));
            // The Tag tells which column a field belongs to, for code that holds only the field.
            field->setProperty("Tag", column);
            // Fields and labels are appended column by column in the order start, end, number. The
            // end field of column 2 is therefore at index 4, and its label is at the same index in
            // m_labels.
            m_fields << field;
            m_labels << ErrorLabel(QStringLiteral("PlayEdit%1%2Label").arg(n, row.role), row.error,
                                   card, QRect(30, y + 78, 240, 24));
            // The rows start at 84, 196 and 308, but in column 2 the last one moves to 356. That
            // leaves space for the layer boxes, which occupy 302 to 334.
            y += (column == 2 && row.role == QLatin1String("End")) ? 160 : 112;
        }
        if (column == 2) {
            int x = 34;
            for (const QString &layer : {QStringLiteral("A"), QStringLiteral("B"),
                                         QStringLiteral("C"), QStringLiteral("D")}) {
                auto *box = new QCheckBox(layer, card);
                // The boxes are not kept in a member; the object name, such as PE4CAComboBox for
                // none but PE4CACheckBox for layer A, is the handle to them.
                box->setObjectName(QStringLiteral("PE4C%1CheckBox").arg(layer));
                box->setGeometry(x, 302, 60, 32);
                x += 60;
            }
        }
    }
    PictureButton *write =
        addActionButton(QStringLiteral("DoPlayEditBtn"), tr("寫入點讀筆"),
                        QStringLiteral(":/art/pill_playedit.svg"),
                        QStringLiteral(":/art/icon_playedit.svg"), QRect(820, 552, 180, 52));
    PictureButton *back = addBackButton(QStringLiteral("ToolBackBtn1"));
    connect(write, &PictureButton::clicked, this, &PlayEditPage::writeClicked);
    connect(back, &PictureButton::clicked, this, &PlayEditPage::backClicked);
}

// The labels must be hidden along with the fields, since an error about a number that is gone
// would otherwise stay on the page.
void PlayEditPage::reset()
{
    for (QLineEdit *field : std::as_const(m_fields))
        field->clear();
    for (QLabel *label : std::as_const(m_labels))
        label->hide();
}

CardPage::CardPage(QWidget *parent)
    : Page(QStringLiteral("TabItem13"), parent)
{
    QWidget *card = addCard(QRect(212, 40, 600, 470));
    // setStyleSheet replaces the whole sheet, so the card's existing sheet is put in front of the
    // field style to keep it.
    card->setStyleSheet(card->styleSheet() + FieldStyle);
    // The object names are plain literals because code looks widgets up by them, whereas captions
    // and errors go through tr. The order of the rows matters: the fields are taken by position
    // into m_start, m_end and m_number.
    const struct
    {
        const char *field;
        const char *label;
        QString caption;
        QString error;
        int maxLength;
    } rows[] = {
        {"CardStartEdit", "CardStartLabel", tr("貼紙起始號"), tr("範圍為 1~20000 號"), 5},
        {"CardEndEdit", "CardEndLabel", tr("貼紙終止號"), tr("起始號到終止號不得超過 16 個"), 5},
        {"CardNumEdit", "CardNumLabel", tr("雜誌卡號碼"), tr("範圍為 1~125 號"), 3},
    };
    QList<QLineEdit *> fields;
    int y = 50;
    for (const auto &row : rows) {
        FieldCaption(row.caption, card, QRect(90, y, 420, 32));
        fields << DigitsField(QLatin1String(row.field), row.maxLength, card,
                              QRect(90, y + 36, 420, 48));
        m_labels << ErrorLabel(QLatin1String(row.label), row.error, card,
                               QRect(90, y + 86, 420, 26));
        // The rows start at 50, 186 and 322. The last error label then ends at 434, inside the
        // card's height of 470.
        y += 136;
    }
    m_start = fields.at(0);
    m_end = fields.at(1);
    m_number = fields.at(2);
    PictureButton *write = addActionButton(
        QStringLiteral("DoCardBtn"), tr("製作雜誌卡"), QStringLiteral(":/art/pill_card.svg"),
        QStringLiteral(":/art/icon_card.svg"), QRect(820, 552, 180, 52));
    PictureButton *back = addBackButton(QStringLiteral("ToolBackBtn2"));
    connect(write, &PictureButton::clicked, this, &CardPage::writeClicked);
    connect(back, &PictureButton::clicked, this, &CardPage::backClicked);
}

// Besides emptying the fields it leaves the end field disabled, so an end number cannot be typed
// until that field is enabled again.
void CardPage::reset()
{
    m_start->clear();
    m_end->clear();
    m_number->clear();
    m_end->setEnabled(false);
    for (QLabel *label : std::as_const(m_labels))
        label->hide();
}

// The grid is created without rows and without a geometry; its place comes from eventFilter once
// the layout gets its resize event.
TextbookPage::TextbookPage(QWidget *parent)
    : Page(QStringLiteral("TabItem14"), parent)
{
    m_layout = new QWidget(this);
    m_layout->setObjectName(QStringLiteral("Layout5"));
    m_layout->setGeometry(0, 0, 1024, 670);
    m_layout->installEventFilter(this);
    m_grid = new QTableWidget(0, 4, m_layout);
    m_grid->setObjectName(QStringLiteral("TextbookGrid"));
    m_grid->setHorizontalHeaderLabels({tr("口"), tr("#"), tr("標題"), tr("狀態")});
    m_grid->verticalHeader()->hide();
    // The first three columns take 487 pixels together. The last section stretches, so the status
    // column gets the rest, about 386 pixels in a grid 873 wide.
    m_grid->setColumnWidth(0, 41);
    m_grid->setColumnWidth(1, 55);
    m_grid->setColumnWidth(2, 391);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableWidget { border: none; border-radius: 18px; background: white; gridline-color: "
        "#e3eef4;"
        " font-size: 16px; color: #333d47; }"
        "QHeaderView::section { background: #e6f5f4; color: #3c8f88; border: none; padding: 8px;"
        " font-weight: bold; font-size: 16px; }"));
    PictureButton *install = addActionButton(
        QStringLiteral("DoTextbookBtn"), tr("下載安裝"), QStringLiteral(":/art/pill_textbook.svg"),
        QStringLiteral(":/art/icon_download.svg"), QRect(840, 552, 160, 52));
    PictureButton *back = addBackButton(QStringLiteral("ToolBackBtn3"));
    connect(install, &PictureButton::clicked, this, &TextbookPage::installClicked);
    connect(back, &PictureButton::clicked, this, &TextbookPage::backClicked);
}

// For a layout of 1024 by 670 this gives a grid of 873 by 429. The event is passed on to Page, so
// the layout still handles its own resize.
bool TextbookPage::eventFilter(QObject *watched, QEvent *event)
{
    // The grid takes the layout's size less fixed margins.
    if (watched == m_layout && event->type() == QEvent::Resize)
        m_grid->setGeometry(75, 40, m_layout->width() - 151, m_layout->height() - 241);
    return Page::eventFilter(watched, event);
}
