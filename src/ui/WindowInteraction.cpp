/*
 * Puts a job's messages, questions and progress on the window's panels and turns the user's
 * reaction into return values the job can act on. Questions hold the caller in a local wait until
 * a panel signals, while cancel presses go straight on to the base class. Once stopJob has set
 * m_stopping, nothing here clears it: ask then answers Right without showing anything, and several
 * other calls return at once.
 */
#include "ui/WindowInteraction.h"

#include "app/DialogState.h"
#include "app/LocalWait.h"
#include "app/TrackState.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressOverlay.h"
#include "ui/SelDirPanel.h"

#include <QCoreApplication>
#include <QMessageBox>

WindowInteraction::WindowInteraction(DialogState &dialog, TrackState &tracks,
                                     MessageDialog *dialogPanel, ProgressOverlay *progress,
                                     AutogenPanel *autogen, QWidget *pageStack, QWidget *window)
    : Interaction(window)
    , m_dialogState(dialog)
    , m_tracks(tracks)
    , m_dialog(dialogPanel)
    , m_progress(progress)
    , m_autogen(autogen)
    , m_pageStack(pageStack)
    , m_window(window)
    , m_selDir(new SelDirPanel(window))
{
    connect(m_progress, &ProgressOverlay::cancelPressed, this, &Interaction::requestCancel);
    connect(m_dialog, &MessageDialog::downloadCancelRequested, this,
            &Interaction::downloadCancelPressed);
}

void WindowInteraction::showDialog(DlgKind kind, const QString &message)
{
    // Once stopping, the window says so until it closes.
    if (m_stopping)
        return;
    m_dialog->ShowDlg(kind, message);
}

Interaction::Answer WindowInteraction::ask(DlgKind kind, const QString &message)
{
    if (m_stopping)
        return Answer::Right;
    m_dialog->ShowDlg(kind, message);
    WaitForSignal(m_dialog, &MessageDialog::closed, [this] { return m_dialog->isHidden(); });
    if (!m_dialog->isHidden()) {
        // The wait ended without a button (the application quits): no answer is
        // given for the user, least of all a yes.
        m_dialog->HideDlg();
        m_dialogState.OpenDlgResult = Answer::Right;
    }
    // A stop that arrives during the wait overrides whatever result the dialog left, so the job
    // cannot go on with a yes.
    return m_stopping ? Answer::Right : m_dialogState.OpenDlgResult;
}

void WindowInteraction::hideDialog()
{
    if (!m_stopping)
        m_dialog->HideDlg();
}

void WindowInteraction::setDialogProgress(int percent)
{
    m_dialog->setProgress(percent);
}

void WindowInteraction::showProgress(int current, int total, int percent)
{
    if (m_stopping)
        return;
    // The overlay is told of a pending cancel before it is shown again with the new numbers.
    m_progress->setCancelling(cancelRequested());
    m_progress->ShowProgress(current, total, percent);
}

void WindowInteraction::showFinished(int)
{
    if (!m_stopping)
        m_progress->ShowFinished();
}

void WindowInteraction::hideProgress()
{
    m_progress->HideProgress();
}

void WindowInteraction::waitForProgressDone()
{
    if (m_stopping)
        return;
    WaitForSignal(m_progress, &ProgressOverlay::closed, [this] { return m_progress->isHidden(); });
}

bool WindowInteraction::askSequentialNumbering()
{
    m_pageStack->setEnabled(false);
    LocalWait wait;
    // The wait is the connection's context object, so the connection ends with this call.
    // Otherwise a later answer would run a lambda that refers to a local already gone.
    connect(m_autogen, &AutogenPanel::answered, &wait, [&](bool yes) {
        m_tracks.Autogen = yes;
        wait.finish();
    });
    m_autogen->ask();
    wait.exec();
    m_pageStack->setEnabled(true);
    return m_tracks.Autogen;
}

QStringList WindowInteraction::chooseFiles(const QString &caption, const QString &filter)
{
    return FileDialogs::OpenFiles(m_window, caption, filter);
}

QString WindowInteraction::chooseFolder(const QString &caption, const QString &start)
{
    return FileDialogs::ChooseFolder(m_window, caption, start);
}

void WindowInteraction::stopJob()
{
    // The flag goes first, so a wait that resumes because its panel was hidden already finds it
    // set. The message goes to m_dialog directly, since showDialog now returns early.
    m_stopping = true;
    m_progress->HideProgress();
    m_dialog->HideDlg();
    m_dialog->ShowDlg(DlgKind::ProgressMessage, tr("正在停止目前的工作，請稍候..."));
}

void WindowInteraction::messageBox(const QString &message)
{
    QMessageBox::information(m_window, QCoreApplication::applicationName(), message);
}

// The folder pointer is input and output and must not be null: it presets the panel, and the
// panel's folder is written back even when the answer is no.
bool WindowInteraction::askSourceFolder(const QString &book, const QStringList &files,
                                        QString *folder)
{
    m_selDir->setFolder(*folder);
    const bool ok = m_selDir->ask(book, files);
    *folder = m_selDir->folder();
    return ok;
}

void WindowInteraction::keepAlive()
{
    // Pending events are handled right here, so a cancel press can take effect before this
    // returns.
    QCoreApplication::processEvents();
}
