#pragma once

#include "pen/PenLock.h"
#include "transfer/TrackRow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct DeviceState;
struct FolderState;
class Interaction;
class WorkingFolder;

// The convert button of the CD and MP3 pages: checks the
// choices, waits for a pen, asks before overwriting, stages every checked row as
// an MP3 (ripped or encoded, loudness-adjusted), copies it into the backup folder
// and onto every pen, logs it, and writes the total-play list. It talks to the
// user only through the Interaction; it fills the pens' QupoPath, reads the
// backup folders and holds the tracks' re-entry guard while it runs. It works on
// its own copy of the pen list, taken when it waits for a pen: the device timer
// may refill QupoPath at any time while the job waits for a tool or a question.
class TransferJob : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Stopped,   // a check or question ended it before any row was processed
        Cancelled, // the overlay's cancel button ended it
        Failed,    // a file or tool error ended it; see message()
        Completed,
    };

    // What the page supplies instead of its widgets.
    struct Request
    {
        QList<TrackRow> rows; // the active grid, renumbered
        bool fromCd = false;
        QList<int> cdTracks;  // CD page: TrackNumbers, the disc's track of each row
        QStringList files;    // MP3 page: MP3List, one file per row
        QString drive;        // CD page: the drive or disc image; empty means the setting
        int stickerKind = 0;  // StkLabel's tag, 0 none
        QString layerString;  // "" or A..ABCD
        QString stickerLabel; // StkLabel's text, written to the transfer log
        QString gainText = QStringLiteral("10.0");
        bool totalPlayChecked = false;
        QString totalPlayNumber;                 // the total-play number field
        bool totalPlayRangeLabelVisible = false; // the page shows the number's range
    };

    TransferJob(DeviceState &devices, const FolderState &folders, Interaction &interaction,
                const WorkingFolder &folder, QObject *parent = nullptr);

    // Pen discovery (DetectPen): the roots of the attached pens, each ending in
    // "/", in mount order; empty when none. Required.
    std::function<QStringList()> findPens;
    // RenumberGrid(true): renumbers the grid, puts its rows as renumbered into
    // `rows` and answers whether a checked row's target already exists on a pen.
    // When unset the request's rows are used and looked up on the pens directly.
    std::function<bool(QList<TrackRow> *rows)> existingFiles;
    // The finish sound; defaults to PlayFinishAudio.
    std::function<void()> playFinishSound;

    // Runs the whole transfer and returns when it has ended (the window stays
    // live meanwhile: every wait is a local event loop).
    Outcome run(const Request &request);

    // The text of the message or question that ended the transfer, if any.
    QString message() const { return m_message; }
    // The files on the pens that an overwrite question was about (full paths;
    // empty when the window's own lookup answered it).
    QStringList existingTargets() const { return m_existing; }
    // What the user was told about transferred rows at the end (a file too short
    // for a loudness adjustment), one line each.
    QStringList notes() const { return m_notes; }

Q_SIGNALS:
    // The page area is disabled while rows are processed, enabled again at the end.
    void pageAreaEnabledChanged(bool enabled);
    // The finished overlay was closed: show the sub-function page.
    void showSubFunctionPage();
    // One row reached every pen (for a window that wants to mark it).
    void rowTransferred(int row);

private:
    Outcome transfer(const Request &request);
    // Collects the checked rows' targets already on a pen; true when there are any.
    bool lookUpExisting(const QList<TrackRow> &rows, const QList<int> &checkedRows, int kind);
    // True when a pen holds the total-play list `listName` already.
    bool listOnAPen(const QString &listName);
    // Stages the checked rows and copies them to the backup folder and every pen,
    // then writes the total-play list.
    Outcome copyRows(const Request &request, const QList<TrackRow> &rows,
                     const QList<int> &checkedRows, const QString &gain, const QString &listName);
    // Copies one staged row to the backup folder and every pen and logs it.
    bool copyStagedRow(const QString &staged, const TrackRow &row, const Request &request,
                       QString *error);
    // After the last row: the total-play list, the job's end and the finished overlay.
    Outcome endRows(const QList<TrackRow> &rows, int kind, const QList<int> &checkedRows,
                    const QString &listName);
    bool waitForPen();
    Outcome stop(const QString &message, bool inform);
    // `replace`: the user agreed to replace what is there; otherwise a file that
    // appeared since the job looked fails the copy.
    bool copyToPen(const QString &source, const QString &pen, const QString &relative, bool replace,
                   QString *error);
    bool writeTotalPlayList(const QList<TrackRow> &rows, int kind, const QList<int> &checkedRows,
                            const QString &memoNumber, QString *error);
    void finish(int total);

    DeviceState &m_devices;
    const FolderState &m_folders;
    Interaction &m_interaction;
    const WorkingFolder &m_folder;
    QString m_message;
    QStringList m_existing;
    QStringList m_pens; // the pens found by the job's last pen wait
    QStringList m_notes;
    QStringList m_markedPens; // roots that carried the pen marker when the copies began
    PenLock m_penLock;        // the pens this job works on, held until it ends
    // The overwrite questions answered yes: only then may a copy replace a file.
    bool m_replaceRows = false;
    bool m_replaceList = false;
};
