/*
 * Turns the state of a track page into one transfer and runs it from start to end within run().
 * Rows, options and sticker choice are copied into a request first, then handed to a TransferJob
 * that lives on the stack. The job reports back through signals and can have the grid renumbered
 * through a callback.
 */
#include "ui/pages/TrackTransfer.h"

#include "app/JobHost.h"
#include "app/TrackState.h"
#include "pen/PenNaming.h"
#include "transfer/StickerChoice.h"
#include "transfer/TrackGridModel.h"
#include "transfer/TransferJob.h"
#include "ui/pages/TrackPage.h"

TrackTransfer::TrackTransfer(DeviceState &devices, const FolderState &folders, TrackState &tracks,
                             JobHost &jobs, Interaction &interaction, const WorkingFolder &folder,
                             const StickerChoice &stickers, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_folders(folders)
    , m_tracks(tracks)
    , m_jobs(jobs)
    , m_interaction(interaction)
    , m_folder(folder)
    , m_stickers(stickers)
{
}

void TrackTransfer::run(TrackPage *page, TrackGridModel *grid)
{
    // Declared before the job, so it is destroyed after it, on every way out.
    const JobHost::Token busy = m_jobs.tryStart();
    if (!busy)
        return;
    TransferJob job(m_devices, m_folders, m_interaction, m_folder);
    job.findPens = m_jobs.penFinder();
    // Renumbering comes first, so the rows copied out for the job are those the grid holds
    // afterwards; the result of RenumberGrid() becomes the callback's answer.
    job.existingFiles = [grid](QList<TrackRow> *rows) {
        const bool existing = grid->RenumberGrid(true);
        *rows = grid->rows();
        return existing;
    };
    // Both connections end when the local job is destroyed, so repeated runs do not pile them up.
    connect(&job, &TransferJob::pageAreaEnabledChanged, &m_jobs, &JobHost::setPageAreaEnabled);
    connect(&job, &TransferJob::showSubFunctionPage, this, &TrackTransfer::showSourcePage);

    TransferJob::Request request;
    request.rows = grid->rows();
    request.fromCd = page->source() == TrackPage::Cd;
    request.cdTracks = m_tracks.TrackNumbers;
    request.files = m_tracks.MP3List;
    request.stickerKind = m_stickers.StickerKind();
    request.layerString = m_stickers.LayerString();
    // The history log keeps the Chinese name whatever the window's language.
    request.stickerLabel = PenNaming::KindName(m_stickers.StickerKind());
    request.gainText = page->gainText();
    request.totalPlayChecked = page->totalPlayChecked();
    request.totalPlayNumber = page->totalPlayText();
    request.totalPlayRangeLabelVisible = page->totalPlayRangeShown();
    job.run(request);
}
