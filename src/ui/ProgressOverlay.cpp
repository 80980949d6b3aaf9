/*
 * Switches one card between two sets of child widgets, running and finished, which share its
 * space. ShowProgress and ShowFinished both go through showState, so they may be called in either
 * order and repeatedly. The cancel button stops nothing itself: it changes its own look and emits
 * cancelPressed. Neither showing nor hiding the card resets that look, only setCancelling(false)
 * does.
 */
#include "ui/ProgressOverlay.h"

#include "ui/Retranslate.h"
#include "ui/SvgPicture.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressOverlay::ProgressOverlay(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressLayout"));
    Theme::MakeDialogCard(this, QSize(560, 330), {}, QStringLiteral("ProgressTitleImg"),
                          QStringLiteral("ProgressTitleLabel"), true);

    m_progressImg = new SvgPicture(QStringLiteral(":/art/progress_running.svg"), this,
                                   QStringLiteral("ProgressImg"));
    m_progressImg->setGeometry(40, 92, 160, 120);
    m_progressTxtLabel =
        Theme::MakeLabel(QStringLiteral("ProgressTxtLabel"), {}, this, 26, Theme::Brand, true);
    m_progressTxtLabel->setGeometry(220, 100, 300, 50);
    m_progressLabel = Theme::MakeLabel(QStringLiteral("ProgressLabel"), {}, this, 20);
    m_progressLabel->setGeometry(220, 150, 300, 36);
    m_progressBar = Theme::MakeProgressBar(QStringLiteral("ProgressBar1"), this);
    m_progressBar->setGeometry(70, 224, 420, 18);
    m_cancelBtn = Theme::MakeTextButton(QStringLiteral("ProgressCancelBtn"), {}, this, true);
    m_cancelBtn->setGeometry(205, 262, 150, 46);

    m_doneImg =
        new SvgPicture(QStringLiteral(":/art/progress_done.svg"), this, QStringLiteral("DoneImg"));
    m_doneImg->setGeometry(90, 110, 120, 120);
    m_doneLabel = Theme::MakeLabel(QStringLiteral("DoneLabel"), {}, this, 30, Theme::Ink, true);
    m_doneLabel->setGeometry(230, 140, 260, 60);
    m_doneBtn = Theme::MakeTextButton(QStringLiteral("ProgressDoneBtn"), {}, this);
    // Same rectangle as the cancel button, which works because showState never leaves both
    // visible.
    m_doneBtn->setGeometry(205, 262, 150, 46);

    connect(m_cancelBtn, &QPushButton::clicked, this, &ProgressOverlay::requestCancel);
    connect(m_doneBtn, &QPushButton::clicked, this, &ProgressOverlay::HideProgress);
    // Comes after all children exist, since it writes through their pointers. The labels and
    // buttons were made with empty texts.
    retranslate();
    hide();
}

// The count and the bar are independent: ShowProgress(3, 12, 25) writes "3 / 12" and passes 25 to
// the bar without deriving it from the other two.
void ProgressOverlay::ShowProgress(int current, int total, int percent)
{
    showState(false);
    m_progressLabel->setText(QStringLiteral("%1 / %2").arg(current).arg(total));
    m_progressBar->setValue(percent);
}

void ProgressOverlay::ShowFinished()
{
    showState(true);
}

void ProgressOverlay::showState(bool finished)
{
    for (QWidget *running : std::initializer_list<QWidget *>{
             m_progressImg, m_progressTxtLabel, m_cancelBtn, m_progressBar, m_progressLabel})
        running->setVisible(!finished);
    for (QWidget *done : std::initializer_list<QWidget *>{m_doneImg, m_doneLabel, m_doneBtn})
        done->setVisible(finished);
    show();
    // Siblings stacked above the card would otherwise cover it.
    raise();
}

void ProgressOverlay::HideProgress()
{
    // Hidden before the signal, so a slot that shows the card again is not undone on return.
    hide();
    Q_EMIT closed();
}

void ProgressOverlay::setCancelling(bool cancelling)
{
    m_cancelBtn->setText(cancelling ? tr("取消中...") : tr("取  消"));
    // The enabled flag doubles as the record of a pending cancel: retranslate reads it to choose
    // the caption.
    m_cancelBtn->setEnabled(!cancelling);
}

void ProgressOverlay::requestCancel()
{
    // The look changes before the signal, so a slot that calls setCancelling(false) at once has
    // the last word.
    setCancelling(true);
    Q_EMIT cancelPressed();
}

void ProgressOverlay::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProgressOverlay::retranslate()
{
    SetChildText(this, QStringLiteral("ProgressTitleLabel"), tr("QUPO 小提醒"));
    m_progressTxtLabel->setText(tr("傳輸中。。。。"));
    // A cancel already pressed keeps saying so.
    m_cancelBtn->setText(m_cancelBtn->isEnabled() ? tr("取  消") : tr("取消中..."));
    m_doneLabel->setText(tr("傳輸完成"));
    m_doneBtn->setText(tr("確  定"));
}
