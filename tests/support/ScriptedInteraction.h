#pragma once

#include "app/Interaction.h"

#include <QList>

// Answers a job's questions from a script and records what the job showed.
class ScriptedInteraction : public Interaction
{
    Q_OBJECT
public:
    struct Dialog
    {
        DlgKind kind;
        QString message;
    };
    struct Progress
    {
        int current;
        int total;
        int percent;
        bool finished = false;
    };

    // How the job said it ended, and how much it had shown by then.
    struct Ended
    {
        JobEnd end;
        qsizetype dialogsBefore;
        qsizetype messageBoxesBefore;
        int doneWaitsBefore;
    };

    explicit ScriptedInteraction(QObject *parent = nullptr);

    // Answers for ask(), oldest first; `defaultAnswer` once they run out.
    QList<Answer> answers;
    Answer defaultAnswer = Answer::Left;
    QList<bool> sequentialAnswers;
    bool defaultSequential = true;
    QStringList nextFiles;
    QString nextFolder;
    // Folders the source-folder dialog is closed with, oldest first; an empty entry
    // (or none left) is cancel.
    QStringList sourceFolderAnswers;
    // Presses cancel during the n-th running-state progress call (1-based), 0 never.
    int cancelOnProgress = 0;
    // Presses the download dialog's cancel once the first bytes have arrived.
    bool cancelOnDownload = false;

    // What the job did, in order.
    QList<Dialog> dialogs;
    QList<Progress> progress;
    QList<int> dialogProgress;
    QStringList messageBoxes;
    int sourceFolderDialogs = 0;
    // Each source-folder dialog's book, files, and whether another dialog or the
    // progress overlay was still showing when it opened.
    struct SourceFolderRequest
    {
        QString book;
        QStringList files;
        bool otherDialogShown;
    };
    QList<SourceFolderRequest> sourceFolderRequests;
    int hideDialogCalls = 0;
    int hideProgressCalls = 0;
    int doneWaits = 0;
    bool dialogVisible = false;
    bool progressVisible = false;
    QList<Ended> jobEnds;

    QStringList messages() const;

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

private:
    int m_runningCalls = 0;
};
