#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The pages of the main window in the order of its page stack.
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

// A page's object name and how the top bar looks while it shows.
struct PageLook
{
    QString objectName;
    const char *title; // the bar's title in source text; nullptr: none shown
    QColor bar;        // the bar's fill; invalid: unchanged
    int menuLook = 0;  // colour scheme of the menu button; 0: no menu button
    int homeHighlight; // colour scheme of the home button; 0: home button hidden
    QString icon;      // objectName of the bar's page icon; empty: none
};

const PageLook &LookOfPage(PageIndex page);
// The title of `page` in the language of the interface; empty: none.
QString TitleOfPage(PageIndex page);
// Every page in stack order.
QList<PageIndex> AllPages();

// The colour of menu look or home highlight N (1 to 9).
QColor SchemeColour(int scheme);
