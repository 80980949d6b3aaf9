#pragma once

#include "app/Interaction.h"

struct DialogState;
struct TrackState;
class AutogenPanel;
class MessageDialog;
class ProgressOverlay;
class SelDirPanel;
class QWidget;

// A job's questions and progress shown on the window's own panels. Every wait
// runs a local event loop, so the window keeps repainting and cancel works.
class WindowInteraction : public Interaction
{
    Q_OBJECT
public:
    WindowInteraction(DialogState &dialog, TrackState &tracks, MessageDialog *dialogPanel,
                      ProgressOverlay *progress, AutogenPanel *autogen, QWidget *pageStack,
                      QWidget *window);

    void showDialog(DlgKind kind, const QString &message) override;
    Answer ask(DlgKind kind, const QString &message) override;
    void hideDialog() override;
    void setDialogProgress(int percent) override;
    void showProgress(int current, int total, int percent) override;
    void showFinished(int total) override;
    void hideProgress() override;
    void waitForProgressDone() override;
    bool askSequentialNumbering() override;
    QStringList chooseFiles(const QString &caption, const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &start) override;
    void messageBox(const QString &message) override;
    bool askSourceFolder(const QString &book, const QStringList &files, QString *folder) override;
    void keepAlive() override;

    // The window is closing: every later wait of the running job ends at once,
    // questions as cancel, and the window shows that it is stopping instead of the
    // job's own dialogs. The job host then cancels the job (its tools are stopped).
    void stopJob();

private:
    DialogState &m_dialogState;
    TrackState &m_tracks;
    MessageDialog *m_dialog;
    ProgressOverlay *m_progress;
    AutogenPanel *m_autogen;
    QWidget *m_pageStack;
    QWidget *m_window;
    bool m_stopping = false;
    SelDirPanel *m_selDir;
};
