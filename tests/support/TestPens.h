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

// The files below `root` (hidden ones too), relative to it, sorted.
QStringList FilesBelow(const QString &root);

} // namespace TestPens
