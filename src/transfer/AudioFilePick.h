#pragma once

#include <QStringList>

// Which audio files the audio-file page takes: MP3, AAC, M4A and WAV.
namespace AudioFilePick {

// The open dialog's filter (Qt syntax): all audio files first, then one entry per type.
QString Filter();

// True for a name ending in one of the taken suffixes (any case).
bool IsAudioName(const QString &name);

// The audio files among dropped paths, in the order dropped: a regular file is taken
// when its name is an audio name, a folder gives its own audio files sorted by name
// (not its subfolders). Links and anything else are skipped.
QStringList FromDroppedPaths(const QStringList &paths);

} // namespace AudioFilePick
