#pragma once

#include <QString>

// A WAV file as some packages ship it: a RIFF header with format tag 0x674F (Ogg
// Vorbis carried in WAV), which every header reader takes and no decoder of ours
// reads. Returns false when it could not be written.
bool WriteUnreadableWav(const QString &path);
