#pragma once

#include "app/DialogKind.h"

#include <optional>

// The message dialog that is showing and the button that closed it.
struct DialogState
{
    std::optional<DlgKind> OpenDlgMode;
    Answer OpenDlgResult = Answer::Centre;
};
