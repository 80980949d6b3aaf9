#pragma once

#include "app/DialogKind.h"
#include "app/JobEnd.h"

#include <QObject>
#include <QString>
#include <QStringList>

// How a long job talks to the user: the message dialog, the progress overlay,
// the sequential-numbering question and the file choosers. The window answers
// with its panels; tests answer from a script; the command-line tool answers yes.
class Interaction : public QObject
{
    Q_OBJECT
public:
    using DlgKind = ::DlgKind;
    using Answer = ::Answer;
    // Callers name a kind as Interaction::Information.
    using enum ::DlgKind;

    using QObject::QObject;

    // Shows a dialog kind and returns at once (ProgressMessage and CancellableDownload, closed by
    // hideDialog).
    virtual void showDialog(DlgKind kind, const QString &message) = 0;
    // Shows a dialog kind and waits, without freezing the window, until a button
    // closes it; Right (no answer, least of all a yes) when the application quits
    // meanwhile.
    virtual Answer ask(DlgKind kind, const QString &message) = 0;
    virtual void hideDialog() = 0;
    // The download bar of ProgressMessage and CancellableDownload.
    virtual void setDialogProgress(int percent) = 0;

    // The progress overlay's running state: item `current` of `total`, `percent` done.
    virtual void showProgress(int current, int total, int percent) = 0;
    // Its finished state, for `total` items; waitForProgressDone waits for it to close.
    virtual void showFinished(int total) = 0;
    virtual void hideProgress() = 0;
    // Waits until the user closes the finished overlay.
    virtual void waitForProgressDone() = 0;

    // "以下是否依序編號": number the following rows in sequence?
    virtual bool askSequentialNumbering() = 0;

    // File and folder choosers; empty when the user cancels.
    virtual QStringList chooseFiles(const QString &caption, const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &start) = 0;

    // The platform's plain message box; waits until it is closed.
    virtual void messageBox(const QString &message) = 0;
    // The source-folder dialog (SelDirLayout) with `folder` in its folder field, naming
    // the book and the files it wants; waits until it is closed. True for OK, with the
    // field's text in `folder`.
    virtual bool askSourceFolder(const QString &book, const QStringList &files,
                                 QString *folder) = 0;

    // Lets pending window events run between the steps of a job.
    virtual void keepAlive() = 0;

    // The one cancel of a job. The overlay's cancel, the window closing, a signal
    // to the command line or a question that ends the job request it; waits end
    // on cancelled(), and the job asks cancelRequested() between its steps. It
    // holds until the next job starts.
    bool cancelRequested() const { return m_cancelRequested; }
    void requestCancel()
    {
        if (m_cancelRequested)
            return;
        m_cancelRequested = true;
        Q_EMIT cancelled();
    }
    // A new job starts uncancelled.
    void clearCancel() { m_cancelRequested = false; }

    // The job's work is over, before it shows how it went: the window tells the
    // desktop when the user looks elsewhere.
    void reportJobEnd(JobKind kind, JobResult result, const QString &message = {})
    {
        Q_EMIT jobEnded({kind, result, message});
    }

Q_SIGNALS:
    // The running job was asked to cancel: a running tool or download stops at once.
    void cancelled();
    // The download dialog's cancel: the running download ends as cancelled, and
    // the job decides what that means (it skips that file, or cancels itself).
    void downloadCancelPressed();
    void jobEnded(const JobEnd &end);

private:
    bool m_cancelRequested = false;
};
