#pragma once

#include "app/CatalogueSelection.h"
#include "app/DeviceState.h"
#include "app/DialogState.h"
#include "app/FolderState.h"
#include "app/PagingState.h"
#include "app/TrackState.h"
#include "app/VersionState.h"

// The state every page shares, one part per feature. The window owns one; a job
// or a library takes only the parts it works on. Widgets keep their own state.
struct AppState
{
    DeviceState Devices;
    FolderState Folders;
    TrackState Tracks;
    DialogState Dialog;
    VersionState Versions;
    CatalogueSelection Catalogue;
    PagingState Paging;
};
