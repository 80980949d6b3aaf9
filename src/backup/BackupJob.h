#pragma once

#include "backup/BrowserItems.h"
#include "pen/PenLock.h"

#include <QObject>
#include <QStringList>

#include <functional>

class Interaction;
namespace Backup {
struct CopyPlan;
}

// The do-backup and do-restore buttons: copies the checked entries of a page's
// browser from the pen into the backup folder or back, under a progress
// message, writing every file under a temporary name first. A file that fails
// is reported and skipped; the completion message lists what failed. Files that
// exist only on the target side are never touched, nor are the backup folder's
// history files, nor (unless the user says so) a pen's file that is newer than
// its backup copy and differs from it. Copies keep their source's modification
// time, so a later restore can tell a recording made since.
class BackupJob : public QObject
{
    Q_OBJECT
public:
    enum class NewerOnPen
    {
        Ask,     // asked once for all of them (the window)
        Keep,    // kept and listed
        Replace, // replaced by the backup copies
    };

    struct Request
    {
        Backup::Direction direction = Backup::Direction::Backup;
        QString penRoot; // the pen the page was opened on, ending in "/"
        QString backupDir;
        Backup::BrowserSelection selection;
        bool recordingsOnly = true;
        // A pen file newer than its differing backup copy, on restore.
        NewerOnPen newerOnPen = NewerOnPen::Ask;
    };

    enum class Outcome
    {
        Completed,
        CompletedWithFailures,
        PenMissing, // the page's pen is gone: nothing was copied
        Stopped,    // cancelled: the window is closing or the command was interrupted
    };

    explicit BackupJob(Interaction &interaction, QObject *parent = nullptr);

    // Pen discovery at the button: the roots of the attached pens. When unset,
    // the page's pen is only checked for its marker file.
    std::function<QStringList()> findPens;
    // The finish sound; defaults to PlayFinishAudio.
    std::function<void()> playFinishSound;
    Outcome run(const Request &request);

    QStringList copied() const { return m_copied; } // relative paths
    QStringList failed() const { return m_failed; } // relative paths
    // Left out on purpose: the backup folder's history files (backup) and newer
    // pen files that were kept (restore).
    QStringList skipped() const { return m_skipped; }
    // The message that ended the run or the completion message.
    QString message() const { return m_message; }

Q_SIGNALS:
    void fileCopied(const QString &relative);
    void copyFailed(const QString &relative, const QString &reason);
    void copySkipped(const QString &relative, const QString &reason);

private:
    bool confirmPen(const Request &request, QString *penNote);
    void fail(const QString &relative, const QString &reason);
    void skip(const QString &relative, const QString &reason);
    // The files of `files` that are newer on the pen than in the backup folder and differ.
    QStringList newerOnPen(const Request &request, const QStringList &files) const;
    bool replaceNewer(const QStringList &newer);
    // The planned files less the history logs a backup never replaces and, on
    // restore, the newer files on the pen the user keeps.
    QStringList filesToCopy(const Request &request, const Backup::CopyPlan &plan,
                            const QString &working);
    // Copies `files` one by one; false when the job was asked to stop.
    bool copyFiles(const Request &request, const QStringList &files, const QString &working);
    QString completionMessage(const Request &request, const QString &penNote) const;

    Interaction &m_interaction;
    QStringList m_copied;
    QStringList m_failed;
    QStringList m_skipped;
    QString m_message;
    PenLock m_penLock; // the pen, held while the job runs
};
