#pragma once

#include <QColor>
#include <QString>

// How the top bar looks on each of the fourteen pages.
struct PageLook
{
    QString page;      // TabItem1 ... TabItem14
    const char *title; // FunctionLabel's source text; nullptr: none shown
    QColor bar;        // Rectangle1's fill; invalid: unchanged
    int menuLook = 0;  // MainMenuBtnN; 0: no menu button
    int homeHighlight; // HomeBtnMImg; 0: home button hidden
    QString icon;      // IconXxxImg; empty: none
};

// The pages of MainTabControl in their order: TabItem1 is Home.
enum class PageIndex
{
    Home = 0,
    Source = 1,
    CdTracks = 2,
    AudioFiles = 3,
    Paging = 4,
    Settings = 5,
    History = 6,
    BackupMode = 7,
    BackupFolders = 8,
    RestoreFolders = 9,
    Tools = 10,
    PlayEdit = 11,
    Card = 12,
    Textbook = 13,
};

inline constexpr int PageCount = 14;

// `index` 0 is TabItem1.
const PageLook &LookOfPage(int index);
// The title of page `index` in the language of the interface; empty: none.
QString TitleOfPage(int index);

// The colour of menu look or home highlight N (1 to 9).
QColor SchemeColour(int scheme);
