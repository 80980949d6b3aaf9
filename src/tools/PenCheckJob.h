#pragma once

#include "tools/PenCheck.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Interaction;

// Checks a pen folder (the names, lists and labels, the first frames of every
// MP3, the first second of every audio file through the decoder, stale
// temporaries) and repairs what a backup folder can mend. Progress goes to the
// overlay; cancel stops between files. The repair copies only files the pen
// lacks, through the pen's safe copy, and removes only stale temporaries of our
// own copy: nothing of the user's is overwritten or deleted.
class PenCheckJob
{
public:
    // At most this many files are looked at on one pen.
    static constexpr int MaxFiles = 100000;

    struct Result
    {
        QString firmware;
        qint64 freeBytes = -1;
        QList<PenCheck::Finding> findings; // in report order
        bool cancelled = false;
        QString problem; // why the audio could not be decoded (no decoder), or empty
    };

    using Failure = PenCheck::RepairFailure;

    struct Repair
    {
        QStringList restored; // copied back from the backup folder
        QStringList removed;  // stale temporaries
        QList<Failure> failed;
        Result after; // the check once more, after the repair
    };

    explicit PenCheckJob(Interaction &interaction);

    // `root` ends in "/".
    Result check(const QString &root);
    // Mends what `before` (a check of the same pen) found, from `backupDir`.
    Repair repair(const QString &root, const QString &backupDir, const Result &before);

private:
    struct AudioVerdict
    {
        qint64 size = -1;
        qint64 modified = 0;
        std::optional<PenCheck::Finding> finding;
    };

    std::optional<PenCheck::Finding> checkAudio(const QString &root, const QString &relative);

    Interaction &m_interaction;
    // Audio already judged, by relative path: a re-check after a repair only
    // decodes what changed.
    QHash<QString, AudioVerdict> m_verdicts;
    QString m_problem;
};
