#pragma once

#include "app/Interaction.h"
#include "app/WorkingFolder.h"
#include "backup/BackupFolder.h"

#include <QTextStream>

#include <functional>

// The user of a command-line job. Messages and download progress go to the
// error stream; the progress overlay goes to the output stream as lines that
// scripts parse ("file 2/3 33%", then "done 3/3"). Notices are answered with
// the centre button. No one is there to answer a question (plug in the pen,
// insert the disc): it is answered with cancel, the job is cancelled, and the
// run ends with exit 1 naming it (unansweredQuestion). A command that answers
// some questions from its options does so in a subclass. Nothing is chosen;
// requestCancel() stops a job from outside.
class ConsoleInteraction : public Interaction
{
    Q_OBJECT
public:
    ConsoleInteraction(QTextStream &out, QTextStream &err, QObject *parent = nullptr);
    ~ConsoleInteraction() override;

    void showDialog(DlgKind kind, const QString &message) override;
    Answer ask(DlgKind kind, const QString &message) override;
    void hideDialog() override;
    void setDialogProgress(int percent) override;
    void showProgress(int current, int total, int percent) override;
    void showFinished(int total) override;
    void hideProgress() override {}
    void waitForProgressDone() override {}
    bool askSequentialNumbering() override { return true; }
    QStringList chooseFiles(const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    void messageBox(const QString &message) override;
    // No one can choose a folder here: the command names it with an option.
    bool askSourceFolder(const QString &, const QStringList &, QString *) override { return false; }
    void keepAlive() override;

    // The first question put to this console that no one could answer, or empty.
    QString unansweredQuestion() const { return m_unanswered; }
    // The same for the whole run, whichever console was asked: main ends with it.
    static QString firstUnansweredQuestion();

    // The process was asked to end by `signalNumber`: every console cancels its
    // job, as does any made later in the run.
    static void interruptAll(int signalNumber);
    // That signal, 0 when none came.
    static int interruptingSignal();

private:
    QTextStream &m_out;
    QTextStream &m_err;
    int m_lastTenth = -1;
    QString m_unanswered;
};

// The working folder of one command run, with its diagnostic log; the log is
// copied to the error stream and the folder removed when the run ends.
class CliWorkspace
{
public:
    explicit CliWorkspace(QTextStream &err);
    ~CliWorkspace();
    CliWorkspace(const CliWorkspace &) = delete;
    CliWorkspace &operator=(const CliWorkspace &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    const WorkingFolder &folder() const { return m_folder; }

private:
    QTextStream &m_err;
    WorkingFolder m_folder;
};

// The backup folder and auto-backup switch the window would use: dir.ini in the
// settings folder, else the default folder. Creates nothing.
BackupFolder::Choice SavedBackupChoice();
