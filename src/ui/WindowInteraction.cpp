#include "ui/WindowInteraction.h"

#include "app/AppState.h"
#include "ui/AutogenPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressOverlay.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

// Waits without busy-looping until `panel` emits `closed`, unless it is already hidden.
template <typename Panel, typename Signal> void WaitUntilClosed(Panel *panel, Signal closed)
{
    if (panel->isHidden())
        return;
    QEventLoop loop;
    QObject::connect(panel, closed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

WindowInteraction::WindowInteraction(AppState &state, MessageDialog *dialog,
                                     ProgressOverlay *progress, AutogenPanel *autogen,
                                     QWidget *mainTabControl, QWidget *window)
    : Interaction(window)
    , m_state(state)
    , m_dialog(dialog)
    , m_progress(progress)
    , m_autogen(autogen)
    , m_mainTabControl(mainTabControl)
    , m_window(window)
{
    connect(m_progress, &ProgressOverlay::cancelPressed, this, &Interaction::cancelPressed);
    connect(m_dialog, &MessageDialog::downloadCancelRequested, this, &Interaction::cancelPressed);
}

void WindowInteraction::showDialog(int kind, const QString &message)
{
    m_dialog->ShowDlg(kind, message);
}

int WindowInteraction::ask(int kind, const QString &message)
{
    m_dialog->ShowDlg(kind, message);
    WaitUntilClosed(m_dialog, &MessageDialog::closed);
    if (!m_dialog->isHidden()) {
        // The wait ended without a button (the application quits): no answer is
        // given for the user, least of all a yes.
        m_dialog->HideDlg();
        m_state.OpenDlgResult = -1;
    }
    return m_state.OpenDlgResult;
}

void WindowInteraction::hideDialog()
{
    m_dialog->HideDlg();
}

void WindowInteraction::setDialogProgress(int percent)
{
    m_dialog->setProgress(percent);
}

void WindowInteraction::showProgress(int current, int total, int percent)
{
    m_progress->ShowProgress(current, total, percent);
}

void WindowInteraction::hideProgress()
{
    m_progress->HideProgress();
}

bool WindowInteraction::cancelRequested() const
{
    return m_progress->cancelRequested();
}

void WindowInteraction::waitForProgressDone()
{
    WaitUntilClosed(m_progress, &ProgressOverlay::closed);
}

bool WindowInteraction::askSequentialNumbering()
{
    m_mainTabControl->setEnabled(false);
    QEventLoop loop;
    connect(m_autogen, &AutogenPanel::answered, &loop, [&](bool yes) {
        m_state.Autogen = yes;
        m_mainTabControl->setEnabled(true);
        loop.quit();
    });
    m_autogen->ask();
    loop.exec();
    return m_state.Autogen;
}

QStringList WindowInteraction::chooseFiles(const QString &caption, const QString &filter)
{
    return FileDialogs::OpenFiles(m_window, caption, filter);
}

QString WindowInteraction::chooseFolder(const QString &caption, const QString &start)
{
    return FileDialogs::ChooseFolder(m_window, caption, start);
}

void WindowInteraction::keepAlive()
{
    QCoreApplication::processEvents();
}
