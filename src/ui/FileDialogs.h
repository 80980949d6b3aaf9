#pragma once

#include <QStringList>

class QWidget;

// The system's file and folder choosers, with a seam so tests answer them.
namespace FileDialogs {

// Opens in the folder the user last picked from (see app/LastFolder.h).
QStringList OpenFiles(QWidget *parent, const QString &caption, const QString &filter);
// Opens in `start`, or where it is not a folder, where the user last picked from; the
// chosen folder is remembered for the next chooser.
QString ChooseFolder(QWidget *parent, const QString &caption, const QString &start);

// Test seam: the next chooser returns this answer at once (an empty answer is a cancel).
void setNextFileNames(const QStringList &files);
void setNextFolder(const QString &folder);
// Drops answers no chooser has taken.
void clearNextAnswers();

} // namespace FileDialogs
