#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// pages.db as it comes out of the label archive: UTF-8, an optional byte-order
// mark, lines ended by line feed, carriage return or both. A real catalogue is a
// few megabytes of some ten thousand lines under 2 KB each.
namespace CatalogueFile {

inline constexpr qint64 MaxBytes = 64 << 20;
inline constexpr qsizetype MaxLineBytes = 64 * 1024;
// Each line kept costs memory beyond its text: a file of short lines is bounded too.
inline constexpr qsizetype MaxLines = 1000000;

// Splits a catalogue into lines as it arrives, block by block, so that no more
// than one line is held besides the lines kept. Empty lines hold no record and
// are left out; a line over MaxLineBytes is skipped and written to the
// diagnostic log with its number and length.
class LineReader
{
public:
    void feed(QByteArrayView block);
    // The lines kept, once the last block has been fed.
    QStringList finish();
    // More than MaxLines lines held a record: the rest were not kept.
    bool tooManyLines() const { return m_tooMany; }

private:
    void endLine();

    QStringList m_lines;
    QByteArray m_line;
    qint64 m_lineBytes = 0;
    qint64 m_lineNumber = 0;
    bool m_afterCarriageReturn = false;
    bool m_tooMany = false;
};

// The lines of a whole catalogue held in memory.
QStringList Lines(const QByteArray &data);

// Reads the catalogue file at `path` block by block: only a regular file, not
// through a link, of at most MaxBytes and MaxLines. Nothing, with `error` set,
// otherwise.
std::optional<QStringList> Read(const QString &path, QString *error);

} // namespace CatalogueFile
