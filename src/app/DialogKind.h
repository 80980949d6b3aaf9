#pragma once

// The message dialog's kinds.
enum class DlgKind
{
    ProgressMessage = 2,
    NoBookNotice = 3,
    PrepareStickersNotice = 4,
    Information = 5,
    OkCancel = 6,
    CancellableDownload = 7,
    YesNoWithNote = 8,
    GoNowAskLater = 9,
};

// Which button closed a dialog: the left (yes, OK), the right (no, cancel) or the
// centre one of the notices.
enum class Answer
{
    Left,
    Right,
    Centre,
};
