#pragma once

#include <QString>

// Where the audio-file and label-file dialogs (and a folder chooser without a folder)
// open: the folder the user last picked from (kept across runs), else the user's Music
// folder, else home.
QString FileDialogStartFolder();

// Remembers the folder of a file the user picked.
void RememberFileDialogFolder(const QString &pickedFile);
// Remembers a folder the user picked.
void RememberPickedFolder(const QString &folder);

// The first of `candidates` that is an existing folder, or an empty string.
QString FirstExistingFolder(const QStringList &candidates);
