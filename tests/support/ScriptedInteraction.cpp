/*
 * Plays the user for a job under test. Questions are answered at once from lists the test fills
 * beforehand, with a default or an empty answer once they run out, and what the job shows is kept
 * in public lists, counters and flags. The test can also have cancel pressed from within a
 * progress call, so the job meets it in the middle of its work.
 */
#include "support/ScriptedInteraction.h"

#include <QCoreApplication>

ScriptedInteraction::ScriptedInteraction(QObject *parent)
    : Interaction(parent)
{
    // Stores how much had been shown at that moment: a dialogsBefore of 2 means dialogs.at(2) and
    // later came after the end.
    connect(this, &Interaction::jobEnded, this, [this](const JobEnd &end) {
        jobEnds.append({end, dialogs.size(), messageBoxes.size(), doneWaits});
    });
}

QStringList ScriptedInteraction::messages() const
{
    QStringList texts;
    for (const Dialog &dialog : dialogs)
        texts << dialog.message;
    return texts;
}

void ScriptedInteraction::showDialog(DlgKind kind, const QString &message)
{
    dialogs.append({kind, message});
    dialogVisible = true;
}

Interaction::Answer ScriptedInteraction::ask(DlgKind kind, const QString &message)
{
    // Recorded like a plain dialog, then marked hidden, since an answer closes the question.
    showDialog(kind, message);
    dialogVisible = false;
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

void ScriptedInteraction::hideDialog()
{
    ++hideDialogCalls;
    dialogVisible = false;
}

void ScriptedInteraction::setDialogProgress(int percent)
{
    dialogProgress.append(percent);
    if (cancelOnDownload && percent > 0) {
        // Cleared before the signal, so progress reported while the cancel is handled does not
        // press it again.
        cancelOnDownload = false;
        Q_EMIT downloadCancelPressed();
    }
}

void ScriptedInteraction::showProgress(int current, int total, int percent)
{
    progress.append({current, total, percent});
    progressVisible = true;
    // Counting starts at 1, so a cancelOnProgress of 0 never matches. showFinished() does not add
    // to this count.
    if (++m_runningCalls == cancelOnProgress)
        requestCancel();
}

void ScriptedInteraction::showFinished(int total)
{
    progress.append({total, total, 100, true});
    progressVisible = true;
}

void ScriptedInteraction::hideProgress()
{
    ++hideProgressCalls;
    progressVisible = false;
}

void ScriptedInteraction::waitForProgressDone()
{
    ++doneWaits;
    progressVisible = false;
}

bool ScriptedInteraction::askSequentialNumbering()
{
    return sequentialAnswers.isEmpty() ? defaultSequential : sequentialAnswers.takeFirst();
}

QStringList ScriptedInteraction::chooseFiles(const QString &, const QString &)
{
    // Handed out once: the next call gets an empty list unless the test fills it again.
    return std::exchange(nextFiles, {});
}

QString ScriptedInteraction::chooseFolder(const QString &, const QString &)
{
    return std::exchange(nextFolder, {});
}

void ScriptedInteraction::messageBox(const QString &message)
{
    messageBoxes.append(message);
}

bool ScriptedInteraction::askSourceFolder(const QString &book, const QStringList &files,
                                          QString *folder)
{
    ++sourceFolderDialogs;
    // Recorded before the answer is looked at, so cancelled dialogs count too. On cancel `folder`
    // is left as it was.
    sourceFolderRequests.append({book, files, dialogVisible || progressVisible});
    const QString answer =
        sourceFolderAnswers.isEmpty() ? QString() : sourceFolderAnswers.takeFirst();
    if (answer.isEmpty())
        return false;
    *folder = answer;
    return true;
}

void ScriptedInteraction::keepAlive()
{
    QCoreApplication::processEvents();
}
