#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small fixtures shared by the tests.
namespace TestPens {

// Makes `root` look like a pen volume (BOOK/OPEN.GMP) and returns it ending in "/".
QString MakePen(const QString &root);

// Writes a file with its folders; returns false on failure.
bool WriteFile(const QString &path, const QByteArray &data);

QByteArray ReadFile(const QString &path);

// A twelve-byte label file: words 3 and 4 hold the sticker start `first` and the
// number of codes `count`.
QByteArray LabelFile(int first, int count);

// MEMO/00000.memo of a pen whose firmware version is `version` (nine digits).
QByteArray VersionMemo(const QString &version);

// A 440 Hz tone of `seconds` at `path`, in the format its suffix names (ffmpeg).
bool WriteTone(const QString &path, double seconds);

// The files below `root` (hidden ones too), relative to it, sorted.
QStringList FilesBelow(const QString &root);

} // namespace TestPens
