#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Shared by the fuzz targets: the input as text, and a check that aborts so
// libFuzzer records the input that broke a documented property.
namespace FuzzInput {

inline QString Text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The text before the first line feed, and the lines after it.
inline void SplitFirstLine(const QString &text, QString *first, QStringList *rest)
{
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    *first = feed < 0 ? text : text.left(feed);
    *rest = feed < 0 ? QStringList() : text.mid(feed + 1).split(QLatin1Char('\n'));
}

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace FuzzInput
