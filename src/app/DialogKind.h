#pragma once

// The message dialog's kinds.
enum class DlgKind
{
    ProgressMessage,
    NoBookNotice,
    PrepareStickersNotice,
    Information,
    OkCancel,
    CancellableDownload,
    YesNoWithNote,
    GoNowAskLater,
};

// Which button closed a dialog: the left (yes, OK), the right (no, cancel) or the
// centre one of the notices.
enum class Answer
{
    Left,
    Right,
    Centre,
};
