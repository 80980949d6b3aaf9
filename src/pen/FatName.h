#pragma once

#include <QString>

// File names as the pen's FAT volume keeps them.
namespace FatName {

// `name` (one path component) as FAT stores it: trailing dots and spaces dropped.
QString Stored(const QString &name);

// Whether FAT can store `name` (one component): something is left once stored,
// and it holds none of "*/:<>?\| nor a control character.
bool CanStore(const QString &name);

// Whether two relative paths name one file on FAT: each component as stored,
// letter case ignored.
bool SameFile(const QString &a, const QString &b);

} // namespace FatName
