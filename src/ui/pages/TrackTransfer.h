#pragma once

#include <QObject>
#include <QStringList>

struct DeviceState;
struct FolderState;
struct TrackState;
class Interaction;
class JobHost;
class StickerChoice;
class TrackGridModel;
class TrackPage;
class WorkingFolder;

// The convert button of the CD and audio-file pages: gathers the page's grid and
// options and the sticker choice into a transfer request and runs the transfer,
// one job at a time.
class TrackTransfer : public QObject
{
    Q_OBJECT
public:
    TrackTransfer(DeviceState &devices, const FolderState &folders, TrackState &tracks,
                  JobHost &jobs, Interaction &interaction, const WorkingFolder &folder,
                  const StickerChoice &stickers, QObject *parent);

    // Runs the transfer of `page` with the rows of `grid`; does nothing while
    // another job runs.
    void run(TrackPage *page, TrackGridModel *grid);

Q_SIGNALS:
    void showSourcePage();

private:
    DeviceState &m_devices;
    const FolderState &m_folders;
    TrackState &m_tracks;
    JobHost &m_jobs;
    Interaction &m_interaction;
    const WorkingFolder &m_folder;
    const StickerChoice &m_stickers;
};
