#pragma once

#include "app/DialogKind.h"

#include <QWidget>

struct DialogState;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class SvgPicture;

// The window's own message dialog (DlgLayout): eight kinds of notices and
// questions drawn over the pages. Showing returns at once; callers wait for
// `closed` and then read `DialogState::OpenDlgResult`.
class MessageDialog : public QWidget
{
    Q_OBJECT
public:
    // `mainLayout` is what the question kinds disable while they are open.
    MessageDialog(DialogState &state, QWidget *mainLayout, QWidget *parent);

    void ShowDlg(DlgKind kind, const QString &message, const QString &leftCaption = {},
                 const QString &rightCaption = {});
    // Hides the dialog and enables the main layout again if showing it disabled it.
    void HideDlg();
    void setProgress(int percent);
    // Shown with a kind whose caller waits for a button (all but ProgressMessage and
    // CancellableDownload).
    bool awaitsAnswer() const;

    // Test seam: the next dialogs that show buttons are answered at once with these
    // answers, oldest first.
    static void setNextAnswer(Answer answer);
    static void clearNextAnswers();

Q_SIGNALS:
    void closed();
    // The centre button of the download kind: stop the running download.
    void downloadCancelRequested();

private:
    void leftChosen();
    void rightChosen();
    void centreChosen();
    void answerFromScript();
    // Sizes the card to the message in `box`: it grows up to the window's height and
    // the rest of a longer message scrolls.
    QRect placeMessage(DlgKind kind, const QString &message, bool notice, bool withBar);
    void setCaptions(DlgKind kind, bool centre, const QString &leftCaption,
                     const QString &rightCaption);
    void fitMessage(const QRect &box);

    DialogState &m_state;
    QWidget *m_mainLayout;
    SvgPicture *m_emptyImg;
    SvgPicture *m_noBookImg;
    SvgPicture *m_prepareStkImg;
    QScrollArea *m_messageArea;
    QLabel *m_normalLabel;
    QLabel *m_redLabel;
    QLabel *m_noBookLabel;
    QLabel *m_noticeLabel;
    QProgressBar *m_progressBar;
    QPushButton *m_leftBtn;
    QPushButton *m_rightBtn;
    QPushButton *m_centerBtn;
    bool m_disabledMainLayout = false;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
