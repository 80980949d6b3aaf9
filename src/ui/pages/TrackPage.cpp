/*
 * Builds one page in two variants, CD tracks or audio files, from the same code; Source decides
 * positions, artwork and whether there is a file button. Clicks on the other buttons leave as the
 * page's own signals, while file choice and dropped files go to the TrackGridQuestions made in
 * setGrid(). The total-play option is a check box, a number field and a range label, kept in step
 * through their change signals. Captions are set in retranslate(), both at construction and on a
 * language change.
 */
#include "ui/pages/TrackPage.h"

#include "tools/NumberFields.h"
#include "ui/PictureButton.h"
#include "ui/Retranslate.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"
#include "ui/TrackGridView.h"
#include "ui/pages/GainControls.h"
#include "ui/pages/TrackGridQuestions.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TrackPage::TrackPage(Source source, QWidget *parent)
    : Page(source == Cd ? PageIndex::CdTracks : PageIndex::AudioFiles, parent)
    , m_source(source)
{
    // Prefix and memo digit go into the children's object names: Cd gives "CDConvBtn" and
    // "CreateMemo1Edit", Files gives "MP3ConvBtn" and "CreateMemo2Edit". retranslate() looks
    // children up by these names, so both places must agree.
    const QString prefix = source == Cd ? QStringLiteral("CD") : QStringLiteral("MP3");
    const QString memo = source == Cd ? QStringLiteral("1") : QStringLiteral("2");
    const QString pill =
        source == Cd ? QStringLiteral(":/art/pill_cd.svg") : QStringLiteral(":/art/pill_mp3.svg");

    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName(source == Cd ? QStringLiteral("Layout9") : QStringLiteral("Layout8"));
    m_gridArea->setGeometry(0, 0, 1024, 670);
    m_gridArea->installEventFilter(this);
    addBackgroundArea(m_gridArea);

    if (source == Files) {
        m_buttons << addActionButton(QStringLiteral("MP3SelBtn"), {}, pill,
                                     QStringLiteral(":/art/icon_add.svg"), QRect(24, 16, 170, 52));
        // m_questions is null until setGrid() has run; a click before that does nothing.
        connect(m_buttons.last(), &PictureButton::clicked, this, [this] {
            if (m_questions)
                m_questions->chooseFiles();
        });
    }
    auto *stk = new PictureButton(prefix + QStringLiteral("StkBtn"), PictureButton::TwoPictures,
                                  pill, this);
    stk->setIcon(QStringLiteral(":/art/icon_sticker.svg"), QRectF(8, 10, 28, 28));
    // Each menu button sits 146 to the right of its selector's x: 190 + 146 = 336 for Cd, 440 +
    // 146 = 586 for Files. The layer button of Files ends at 690 + 146 + 44 = 880, just short of
    // the convert button at 884, so there is little room to move it.
    stk->setGeometry(stickerX() + 146, 16, 44, 52);
    auto *layer = new PictureButton(prefix + QStringLiteral("LayerBtn"), PictureButton::TwoPictures,
                                    pill, this);
    layer->setIcon(QStringLiteral(":/art/icon_layers.svg"), QRectF(8, 10, 28, 28));
    layer->setGeometry(layerX() + 146, 16, 44, 52);
    auto *convert = addActionButton(prefix + QStringLiteral("ConvBtn"), {},
                                    QStringLiteral(":/art/pill_green.svg"),
                                    QStringLiteral(":/art/icon_go.svg"), QRect(884, 16, 124, 52));
    m_buttons << stk << layer << convert;
    connect(stk, &PictureButton::clicked, this, &TrackPage::stickerMenuClicked);
    connect(layer, &PictureButton::clicked, this, &TrackPage::layerMenuClicked);
    connect(convert, &PictureButton::clicked, this, &TrackPage::convertClicked);
    PictureButton *back = addBackButton(prefix + QStringLiteral("BackBtn"));
    m_buttons << back;
    connect(back, &PictureButton::clicked, this, &TrackPage::backClicked);

    m_gain = MakeGainControls(prefix, this);

    auto *total = new SvgPicture(QStringLiteral(":/art/total_play.svg"), this,
                                 prefix + QStringLiteral("TotalImg"));
    total->setGeometry(612, 554, 48, 48);
    m_memoCheck = new QCheckBox(this);
    m_memoCheck->setObjectName(QStringLiteral("CreateMemo%1CheckBox").arg(memo));
    m_memoCheck->setGeometry(680, 560, 184, 36);
    m_memoEdit = new QLineEdit(this);
    m_memoEdit->setObjectName(QStringLiteral("CreateMemo%1Edit").arg(memo));
    // Length and validator limit typing to three digits, which still admits numbers up to 999; the
    // range itself is judged in checkMemoNumber().
    m_memoEdit->setMaxLength(3);
    m_memoEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_memoEdit));
    m_memoEdit->setGeometry(864, 558, 90, 40);
    // Matches the unchecked box, since toggled fires only on a change and would not set this first
    // state.
    m_memoEdit->setEnabled(false);
    m_memoLabel =
        Theme::MakeLabel(QStringLiteral("CreateMemo%1Label").arg(memo), {}, this, 14, Theme::Red);
    m_memoLabel->setGeometry(800, 600, 200, 26);
    m_memoLabel->hide();
    connect(m_memoCheck, &QCheckBox::toggled, this, &TrackPage::memoOptionToggled);
    connect(m_memoEdit, &QLineEdit::textChanged, this, &TrackPage::checkMemoNumber);
    // Must come after all children exist: it uses the looked-up buttons and the memo widgets
    // without a null check.
    retranslate();

    setStyleSheet(QStringLiteral(
        "QCheckBox { color: #333d47; font-weight: bold; }"
        "QLineEdit, QDoubleSpinBox { border: 2px solid #d7e3ea; border-radius: 10px; padding: 2px "
        "8px;"
        " background: white; color: #333d47; font-size: 18px; }"
        "QLineEdit:disabled, QDoubleSpinBox:disabled { background: #f1f3f5; color: #9aa5ae; }"));
}

void TrackPage::setGrid(TrackGridView *grid, TrackGridModel &model, Interaction &interaction)
{
    m_questions = new TrackGridQuestions(model, interaction, this);
    m_grid = grid;
    connect(grid, &TrackGridView::audioFilesDropped, m_questions, &TrackGridQuestions::addFiles);
    // setParent() hides a widget, hence the show() below. With the initial area of 1024 x 670 the
    // grid gets 982 x 373. The same margins, 42 and 297, appear in eventFilter() and have to
    // change together with these.
    grid->setParent(m_gridArea);
    grid->setGeometry(21, 84, m_gridArea->width() - 42, m_gridArea->height() - 297);
    grid->show();
}

QString TrackPage::gainText() const
{
    // QString::number ignores the locale, so the decimal separator is a point in every language.
    return QString::number(m_gain.numberBox->value(), 'f', 1);
}

bool TrackPage::totalPlayChecked() const
{
    return m_memoCheck->isChecked();
}

QString TrackPage::totalPlayText() const
{
    return m_memoEdit->text();
}

bool TrackPage::totalPlayRangeShown() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false
    // whenever the page around it is not on screen.
    return !m_memoLabel->isHidden();
}

void TrackPage::enter()
{
    // Unchecking runs memoOptionToggled() only if the box was checked, so the field is cleared
    // here as well. Clearing can run checkMemoNumber(), which sets the label's visibility; hiding
    // the label comes after it for that reason.
    m_memoCheck->setChecked(false);
    m_memoEdit->clear();
    m_memoLabel->hide();
    resetButtons();
}

void TrackPage::resetButtons()
{
    for (PictureButton *button : std::as_const(m_buttons))
        button->resetLook();
}

bool TrackPage::eventFilter(QObject *watched, QEvent *event)
{
    // The grid takes the area's size less fixed margins.
    if (watched == m_gridArea && event->type() == QEvent::Resize && m_grid)
        m_grid->resize(m_gridArea->width() - 42, m_gridArea->height() - 297);
    // The resize is only observed here; the base class decides whether the event goes on to the
    // area.
    return Page::eventFilter(watched, event);
}

void TrackPage::memoOptionToggled()
{
    m_memoEdit->setEnabled(m_memoCheck->isChecked());
    if (!m_memoCheck->isChecked())
        m_memoEdit->clear();
}

void TrackPage::checkMemoNumber()
{
    // Runs on each text change, including those made by code. If the verdict asks for clearing,
    // clear() emits textChanged and this method runs again, nested, for the empty text. The outer
    // call then sets the label last, so the verdict on the rejected text decides whether the range
    // is shown.
    const NumberFields::NumberVerdict verdict =
        NumberFields::ApplyNumberRule(m_memoEdit->text(), 1, NumberFields::TotalPlayHigh);
    if (verdict.clear)
        m_memoEdit->clear();
    m_memoLabel->setVisible(verdict.error);
}

void TrackPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

void TrackPage::retranslate()
{
    if (m_source == Files)
        SetChildText(this, QStringLiteral("MP3SelBtn"), tr("選擇音檔"));
    const QString prefix = m_source == Cd ? QStringLiteral("CD") : QStringLiteral("MP3");
    SetChildText(this, prefix + QStringLiteral("ConvBtn"), tr("開始轉檔"));
    auto *stk = findChild<QWidget *>(prefix + QStringLiteral("StkBtn"));
    auto *layer = findChild<QWidget *>(prefix + QStringLiteral("LayerBtn"));
    // These two buttons show a picture without a caption, so the tooltip text also serves as the
    // name a screen reader speaks.
    stk->setToolTip(tr("選擇貼紙"));
    stk->setAccessibleName(stk->toolTip());
    layer->setToolTip(tr("選擇分層"));
    layer->setAccessibleName(layer->toolTip());
    RetranslateGainControls(m_gain);
    m_memoCheck->setText(tr("建立總播放  號碼："));
    m_memoLabel->setText(tr("範圍為 1~468 號"));
}
