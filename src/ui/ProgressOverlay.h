#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class SvgPicture;

// The progress overlay of a transfer (ProgressLayout): a running state with a
// count, a bar and a cancel button, and a finished state with a done button.
// A pressed cancel button stays disabled, saying it cancels, until told otherwise.
class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressOverlay(QWidget *parent);

    // The running state: item `current` of `total`, `percent` done.
    void ShowProgress(int current, int total, int percent);
    // The finished state, closed by its done button.
    void ShowFinished();
    void HideProgress();
    // The cancel button's look: pressed (disabled, "cancelling") or ready.
    void setCancelling(bool cancelling);

Q_SIGNALS:
    void cancelPressed();
    void closed();

private:
    void requestCancel();
    void showState(bool finished);

    SvgPicture *m_progressImg;
    QLabel *m_progressTxtLabel;
    QProgressBar *m_progressBar;
    QLabel *m_progressLabel;
    QPushButton *m_cancelBtn;
    SvgPicture *m_doneImg;
    QLabel *m_doneLabel;
    QPushButton *m_doneBtn;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
