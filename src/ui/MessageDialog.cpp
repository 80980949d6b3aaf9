/*
 * Shows one message card over the main window and leaves the answer in a DialogState shared with
 * its callers. ShowDlg chooses pictures, labels, bar and buttons by DlgKind, sets the text, lets
 * the card grow to fit it, and disables the main layout for some kinds. It returns without
 * waiting, so the answer is to be read once closed is emitted. A button stores its answer and goes
 * through HideDlg, except that cancelling a download only emits a request and leaves the card up.
 * Answers queued beforehand are clicked in the user's place, in order.
 */
#include "ui/MessageDialog.h"

#include "app/DialogState.h"
#include "ui/DialogKeys.h"
#include "ui/Retranslate.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// The list is static, so it is one queue for all dialogs and outlives each of them; answers leave
// in the order they were added.
QList<Answer> &NextAnswers()
{
    static QList<Answer> answers;
    return answers;
}

// The fixed coordinates below are laid out for this size; fitMessage adds to the height only.
constexpr QSize CardSize(560, 330);
// Kept free between a grown card and the window's top and bottom edges.
constexpr int WindowMargin = 24;

enum class Buttons
{
    None,
    Centre,
    Pair,
};

Buttons ButtonsOf(DlgKind kind)
{
    switch (kind) {
    case DlgKind::ProgressMessage:
        return Buttons::None;
    case DlgKind::NoBookNotice:
    case DlgKind::PrepareStickersNotice:
    case DlgKind::Information:
    case DlgKind::CancellableDownload:
        return Buttons::Centre;
    case DlgKind::OkCancel:
    case DlgKind::YesNoWithNote:
    case DlgKind::GoNowAskLater:
        return Buttons::Pair;
    }
    return Buttons::None;
}

} // namespace

// parent must not be null: fitMessage, called at the end of this constructor, reads its height.
// state and mainLayout stay in use for as long as the dialog does.
MessageDialog::MessageDialog(DialogState &state, QWidget *mainLayout, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_mainLayout(mainLayout)
{
    setObjectName(QStringLiteral("DlgLayout"));
    Theme::MakeDialogCard(this, CardSize, {}, QStringLiteral("DlgTitleImg"),
                          QStringLiteral("DlgTitleLabel"), false);

    m_emptyImg =
        new SvgPicture(QStringLiteral(":/art/dlg_empty.svg"), this, QStringLiteral("EmptyDlgImg"));
    m_noBookImg = new SvgPicture(QStringLiteral(":/art/dlg_nobook.svg"), this,
                                 QStringLiteral("NoBookDlgImg"));
    m_prepareStkImg = new SvgPicture(QStringLiteral(":/art/dlg_prepare.svg"), this,
                                     QStringLiteral("PrepareStkImg"));
    for (SvgPicture *picture : {m_emptyImg, m_noBookImg, m_prepareStkImg})
        picture->setGeometry(0, 64, 560, 266);
    m_emptyImg->setStretched(true);

    m_messageArea = new QScrollArea(this);
    m_messageArea->setObjectName(QStringLiteral("DlgMessageArea"));
    m_messageArea->setFrameShape(QFrame::NoFrame);
    m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageArea->setWidgetResizable(true);
    // A plain bar whose handle stands out from its groove: the platform's light handle
    // on the white card read as a bar scrolled to its end.
    m_messageArea->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        " QScrollBar:vertical { background: #e3eef4; width: 10px; margin: 0; border-radius: 5px; }"
        " QScrollBar::handle:vertical { background: #7f95a3; min-height: 32px; border-radius: 5px; "
        "}"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    m_messageArea->viewport()->setAutoFillBackground(false);
    m_normalLabel = Theme::MakeLabel(QStringLiteral("DlgNormalLabel"), {}, nullptr, 20);
    // The label was made without a parent; the scroll area takes ownership here. setWidget also
    // turns on the label's background fill, so the line that turns it off has to come after.
    m_messageArea->setWidget(m_normalLabel);
    m_normalLabel->setAutoFillBackground(false); // the card shows through
    m_redLabel = Theme::MakeLabel(QStringLiteral("DlgRedLabel"), {}, this, 17, Theme::Red);
    m_noBookLabel =
        Theme::MakeLabel(QStringLiteral("DlgMainLabel1"), {}, this, 28, Theme::Ink, true);
    m_noticeLabel =
        Theme::MakeLabel(QStringLiteral("DlgMainLabel2"), {}, this, 24, Theme::Brand, true);
    m_progressBar = Theme::MakeProgressBar(QStringLiteral("DlgProgressBar"), this);

    m_leftBtn = Theme::MakeTextButton(QStringLiteral("DlgLeftBtn"), {}, this);
    m_rightBtn = Theme::MakeTextButton(QStringLiteral("DlgRightBtn"), {}, this, true);
    m_centerBtn = Theme::MakeTextButton(QStringLiteral("DlgCenterBtn"), {}, this);
    for (QPushButton *button : {m_leftBtn, m_rightBtn, m_centerBtn})
        button->resize(150, 46);
    connect(m_leftBtn, &QPushButton::clicked, this, &MessageDialog::leftChosen);
    connect(m_rightBtn, &QPushButton::clicked, this, &MessageDialog::rightChosen);
    connect(m_centerBtn, &QPushButton::clicked, this, &MessageDialog::centreChosen);
    // One button: it is both; a pair: the left one goes on, the right one cancels.
    DialogKeys::attach(
        this, [this]() -> QWidget * { return m_centerBtn->isVisible() ? m_centerBtn : m_leftBtn; },
        [this]() -> QWidget * { return m_centerBtn->isVisible() ? m_centerBtn : m_rightBtn; });
    retranslate();
    fitMessage(QRect(40, 84, 480, 120));
    hide();
}

void MessageDialog::ShowDlg(DlgKind kind, const QString &message, const QString &leftCaption,
                            const QString &rightCaption)
{
    m_state.OpenDlgMode = kind;
    // Centre is preset, so centreChosen need not store it, and a dialog hidden without a button
    // press leaves it too.
    m_state.OpenDlgResult = Answer::Centre;

    const Buttons buttons = ButtonsOf(kind);
    const bool notice = kind == DlgKind::NoBookNotice || kind == DlgKind::PrepareStickersNotice;
    const bool withBar = kind == DlgKind::ProgressMessage || kind == DlgKind::CancellableDownload;
    const bool centre = buttons == Buttons::Centre;
    const bool pair = buttons == Buttons::Pair;

    m_emptyImg->setVisible(!notice);
    m_noBookImg->setVisible(kind == DlgKind::NoBookNotice);
    m_prepareStkImg->setVisible(kind == DlgKind::PrepareStickersNotice);
    m_noBookLabel->setVisible(kind == DlgKind::NoBookNotice);
    m_noticeLabel->setVisible(notice);
    m_messageArea->setVisible(!notice);
    m_normalLabel->setVisible(!notice);
    m_redLabel->setVisible(false);
    m_progressBar->setVisible(withBar);
    m_leftBtn->setVisible(pair);
    m_rightBtn->setVisible(pair);
    m_centerBtn->setVisible(centre);

    // Sets the text that fitMessage then measures, so the two calls cannot be swapped.
    const QRect messageBox = placeMessage(kind, message, notice, withBar);
    if (withBar)
        m_progressBar->setValue(0);
    fitMessage(messageBox);

    setCaptions(kind, centre, leftCaption, rightCaption);
    // The notices and the two kinds with a bar leave the main layout as it is. The flag tells
    // HideDlg that there is something to undo.
    if (kind == DlgKind::Information || pair) {
        m_mainLayout->setEnabled(false);
        m_disabledMainLayout = true;
    }

    show();
    raise();
    // The timer lets ShowDlg return before the scripted click closes the dialog, as it would with
    // a real user.
    if (kind != DlgKind::ProgressMessage && kind != DlgKind::CancellableDownload &&
        !NextAnswers().isEmpty())
        QTimer::singleShot(0, this, &MessageDialog::answerFromScript);
}

// The message and the box it is fitted in; the notices carry their own text.
QRect MessageDialog::placeMessage(DlgKind kind, const QString &message, bool notice, bool withBar)
{
    QRect messageBox(40, withBar ? 96 : 84, 480, withBar ? 100 : 120);
    if (kind == DlgKind::NoBookNotice) {
        m_noBookLabel->setGeometry(196, 78, 344, 88);
        m_noticeLabel->setGeometry(196, 170, 344, 76);
        m_noticeLabel->setText(tr("請聯繫 QUPO 客服"));
    } else if (kind == DlgKind::PrepareStickersNotice) {
        m_noticeLabel->setGeometry(186, 100, 360, 120);
        m_noticeLabel->setText(tr("請準備自製書碼貼紙與單色貼紙"));
    }

    // A carriage return splits the message from its red note: "Delete?\rNo way back" has it at 7,
    // so "Delete?" goes to the normal label and "No way back" to the red one. With none, or with
    // one at the very start, the message stays whole. The box then ends at 78 + 110 = 188, just
    // above the red label at 190.
    if (kind == DlgKind::YesNoWithNote) {
        const qsizetype cr = message.indexOf(QLatin1Char('\r'));
        if (cr >= 1) {
            m_normalLabel->setText(message.left(cr));
            m_redLabel->setText(message.mid(cr + 1));
            m_redLabel->show();
            messageBox = QRect(40, 78, 480, 110);
        } else {
            m_normalLabel->setText(message);
        }
    } else if (!notice) {
        m_normalLabel->setText(message);
    }
    return messageBox;
}

void MessageDialog::setCaptions(DlgKind kind, bool centre, const QString &leftCaption,
                                const QString &rightCaption)
{
    switch (kind) {
    case DlgKind::OkCancel:
        m_leftBtn->setText(tr("確定"));
        m_rightBtn->setText(tr("取消"));
        break;
    case DlgKind::YesNoWithNote:
        m_leftBtn->setText(tr("是"));
        m_rightBtn->setText(tr("否"));
        break;
    case DlgKind::GoNowAskLater:
        m_leftBtn->setText(tr("即刻前往"));
        m_rightBtn->setText(tr("下次再問"));
        break;
    default:
        break;
    }
    if (centre) {
        m_centerBtn->setText(kind == DlgKind::CancellableDownload ? tr("取消") : tr("確定"));
        // Cancelling an earlier download may have left this button disabled.
        m_centerBtn->setEnabled(true);
    }
    if (!leftCaption.isEmpty())
        m_leftBtn->setText(leftCaption);
    if (!rightCaption.isEmpty())
        m_rightBtn->setText(rightCaption);
}

// Grows the card by what the message lacks, as far as the window allows; the rest scrolls. A text
// needing 200 in a box of 120 asks for 80 more. A window 700 high has 700 - 48 - 330 = 322 to
// spare and grants it; one 400 high has 22, so the card grows by 22. What lies below the message
// moves down by the same amount.
void MessageDialog::fitMessage(const QRect &box)
{
    int extra = 0;
    // isHidden reads the area's own state; isVisible would be false as long as the dialog itself
    // is not shown.
    if (!m_messageArea->isHidden()) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Measured without the width of a scroll bar, so the height still suffices if the bar
        // takes its share.
        const int needed = m_normalLabel->heightForWidth(box.width() - bar);
        const int room = parentWidget()->height() - 2 * WindowMargin - CardSize.height();
        // The inner max keeps the upper bound from falling below the lower one in a small window,
        // which std::clamp does not allow.
        extra = std::clamp(needed - box.height(), 0, std::max(0, room));
    }
    m_messageArea->setGeometry(box.adjusted(0, 0, 0, extra));
    // A new message would otherwise open where the last one was scrolled to.
    m_messageArea->verticalScrollBar()->setValue(0);
    m_redLabel->setGeometry(40, 190 + extra, 480, 62);
    m_emptyImg->setGeometry(0, 64, CardSize.width(), CardSize.height() - 64 + extra);
    m_progressBar->setGeometry(70, 214 + extra, 420, 18);
    m_leftBtn->move(110, 262 + extra);
    m_rightBtn->move(300, 262 + extra);
    m_centerBtn->move(205, 262 + extra);
    Theme::PlaceCentred(this, CardSize + QSize(0, extra));
}

void MessageDialog::HideDlg()
{
    // Whatever path hides the dialog gives back what showing it took away.
    if (m_disabledMainLayout) {
        m_mainLayout->setEnabled(true);
        m_disabledMainLayout = false;
    }
    hide();
    Q_EMIT closed();
}

// OpenDlgMode keeps its kind after the dialog is hidden, hence the test of isVisible.
bool MessageDialog::awaitsAnswer() const
{
    const std::optional<DlgKind> kind = m_state.OpenDlgMode;
    return isVisible() && kind != DlgKind::ProgressMessage && kind != DlgKind::CancellableDownload;
}

void MessageDialog::setProgress(int percent)
{
    m_progressBar->setValue(percent);
}

void MessageDialog::clearNextAnswers()
{
    NextAnswers().clear();
}

void MessageDialog::setNextAnswer(Answer answer)
{
    NextAnswers().append(answer);
}

// Checks again, because the dialog may have closed or the queue may have been emptied before the
// timer fired. The click takes the same path as a user's.
void MessageDialog::answerFromScript()
{
    if (!isVisible() || NextAnswers().isEmpty())
        return;
    const Answer answer = NextAnswers().takeFirst();
    QPushButton *button = answer == Answer::Left    ? m_leftBtn
                          : answer == Answer::Right ? m_rightBtn
                                                    : m_centerBtn;
    button->click();
}

// The answer is stored before HideDlg emits closed, so a listener can already read it.
void MessageDialog::leftChosen()
{
    m_state.OpenDlgResult = Answer::Left;
    m_mainLayout->setEnabled(true);
    HideDlg();
}

void MessageDialog::rightChosen()
{
    m_state.OpenDlgResult = Answer::Right;
    m_mainLayout->setEnabled(true);
    HideDlg();
}

void MessageDialog::centreChosen()
{
    // Cancelling counts as Right, the cancelling side of a pair. The disabled button prevents a
    // second request, and the dialog stays up until HideDlg is called from elsewhere.
    if (m_state.OpenDlgMode == DlgKind::CancellableDownload) {
        m_state.OpenDlgResult = Answer::Right;
        m_centerBtn->setText(tr("取消中..."));
        m_centerBtn->setEnabled(false);
        Q_EMIT downloadCancelRequested();
        return;
    }
    m_mainLayout->setEnabled(true);
    HideDlg();
}

void MessageDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// A dialog that is open during a language change keeps its message and button captions until the
// next ShowDlg.
void MessageDialog::retranslate()
{
    // The texts that depend on the kind are set each time the dialog is shown.
    SetChildText(this, QStringLiteral("DlgTitleLabel"), tr("QUPO 小提醒"));
    m_noBookLabel->setText(tr("該書未建立資料庫"));
}
