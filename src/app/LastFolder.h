#pragma once

#include <QString>

// Where the audio-file and label-file dialogs open: the folder the user last
// picked a file from (kept across runs), else the user's Music folder, else home.
QString FileDialogStartFolder();

// Remembers the folder of a file the user picked.
void RememberFileDialogFolder(const QString &pickedFile);

// The first of `candidates` that is an existing folder, or an empty string.
QString FirstExistingFolder(const QStringList &candidates);
