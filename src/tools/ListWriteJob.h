#pragma once

#include "pen/PenLock.h"
#include "tools/CodeLists.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct FolderState;
class Interaction;

// The write buttons of the total-play and magazine-card pages: waits for a pen,
// asks before replacing a list the pen already has, builds the list files
// (in the backup folder with automatic backup on, else in the working folder)
// and copies them onto every pen. Talks to the user only through the Interaction.
class ListWriteJob : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Refused,  // the numbers do not fit their kind; message() says why, nothing written
        NoPen,    // the pen wait was cancelled: the page stays as it is
        Declined, // an existing list was kept; nothing written
        Failed,   // a file could not be written; message() names it
        Completed,
    };

    // What to do when the first pen holding the list is found.
    enum class Existing
    {
        Ask,
        Replace,
        Keep,
    };

    struct Request
    {
        // The first file is the list whose presence on a pen is asked about.
        QList<CodeListFile> files;
        QString overwriteQuestion;
        QString busyText;
        QString doneText;
        // The sticker numbers the files hold, checked again before anything is
        // written: the fields' rules can be passed by editing one field after another.
        int kind = 0;
        int start = 0;
        int end = 0;
        int maxNumbers = 0; // 0: no bound but the list's own
    };
    // Total-play list `number` for numbers start to end of `kind` (layers: kind 2).
    static Request TotalPlay(int number, int kind, const QString &layers, int start, int end);
    // Magazine card `card` with single-colour numbers start to end.
    static Request Card(int card, int start, int end);

    // `workFolder` holds the lists built while automatic backup is off.
    ListWriteJob(const FolderState &folders, Interaction &interaction, const QString &workFolder,
                 QObject *parent = nullptr);

    // Pen discovery: the roots of the attached pens. Required.
    std::function<QStringList()> findPens;
    Existing existing = Existing::Ask;

    Outcome run(const Request &request);
    QString message() const { return m_message; }

Q_SIGNALS:
    // A file reached a pen (its full path).
    void fileWritten(const QString &path);

private:
    bool write(const Request &request, const QStringList &pens, QString *error);
    Outcome fail(const QString &message);

    const FolderState &m_folders;
    Interaction &m_interaction;
    QString m_workFolder;
    QString m_message;
    PenLock m_penLock; // the pens, held while the job runs
};
