#pragma once

#include "app/CatalogueSelection.h"
#include "app/DialogKind.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A sticker number typed into a track grid. `isAuto` is the record's "auto" flag
// (the rows after its group continue the numbering); "auto" is a C++ keyword.
struct TLabelRec
{
    qint32 pos = 0;
    qint32 num = 0;
    bool isAuto = false;
};

inline constexpr int LabelRecCapacity = 501;

// The state every page shares. The window owns one; feature code takes what it
// needs by reference. Widgets and the HTTP client are not part of it.
struct AppState
{
    bool LayerSelecting = false;
    bool Autogen = false;
    qint32 LastLayerTag = 0;
    QStringList QupoPath;
    QString DefaultBackupDir;
    QString BackupDir;
    // Mirrors AutoBackupCheckBox so that jobs without the window can read it.
    bool AutoBackup = true;
    // Mirrors SelDirEdit, the source folder of file-list books, kept for the whole run
    // of the application.
    QString SelDirFolder;
    QString CDDir;
    QStringList TrackList;
    QStringList MP3List;
    QStringList TimeList;
    std::array<TLabelRec, LabelRecCapacity> LabelRec{};
    qint32 LabelRecCount = 0;
    std::optional<DlgKind> OpenDlgMode;
    Answer OpenDlgResult = Answer::Centre;
    CatalogueSelection Catalogue;
    QStringList PagesDB;
    bool UpperwardLock = false;
    bool LowerwardLock = false;
    QStringList BookList;
    QString LatestDBVer;
    QString LatestAppVer;
    QString LatestAppUrl;
    QString LatestFwVer;
    QString LatestFwUrl;
    bool FormCreating = false;
    bool MP3ConvBtnImg2MouseUpEntry = false;
};
