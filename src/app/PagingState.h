#pragma once

#include <QString>
#include <QStringList>

// Smart paging's books database and the folder its file-list books come from.
struct PagingState
{
    // The lines of the label database's catalogue.
    QStringList PagesDB;
    // Mirrors SelDirEdit, kept for the whole run of the application.
    QString SelDirFolder;
};
