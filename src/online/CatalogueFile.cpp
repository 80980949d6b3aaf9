/*
 * Turns catalogue bytes into UTF-8 lines within bounds on file size, line length and line count.
 * Bytes pass through feed, which cuts at line ends and lets endLine keep or drop the finished
 * line; finish closes the last one and hands the list over. The unfinished line, its length and a
 * pending carriage return carry over from block to block.
 */
#include "online/CatalogueFile.h"

#include "app/BoundedRead.h"
#include "app/DebugLog.h"

#include <QFile>
#include <QFileInfo>

namespace CatalogueFile {

void LineReader::feed(QByteArrayView block)
{
    qsizetype begin = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const char c = block.at(i);
        if (c != '\n' && c != '\r')
            continue;
        const bool secondHalfOfCrLf =
            c == '\n' && m_afterCarriageReturn && i == begin && m_lineBytes == 0;
        m_afterCarriageReturn = c == '\r';
        if (secondHalfOfCrLf) {
            begin = i + 1;
            continue;
        }
        m_lineBytes += i - begin;
        if (m_lineBytes <= MaxLineBytes)
            m_line.append(block.sliced(begin, i - begin));
        endLine();
        begin = i + 1;
    }
    if (begin < block.size()) {
        m_afterCarriageReturn = false;
        m_lineBytes += block.size() - begin;
        // The length keeps counting after the text stops growing, so endLine still sees, and logs,
        // the full length.
        if (m_lineBytes <= MaxLineBytes)
            m_line.append(block.sliced(begin));
    }
}

void LineReader::endLine()
{
    ++m_lineNumber;
    if (m_lineNumber == 1 && m_line.startsWith("\xEF\xBB\xBF"))
        m_line.remove(0, 3);
    if (m_lineBytes > MaxLineBytes) {
        WriteDebugLog(QStringLiteral("Catalogue: line %1 skipped, %2 bytes (at most %3)")
                          .arg(m_lineNumber)
                          .arg(m_lineBytes)
                          .arg(MaxLineBytes));
    } else if (QString line = QString::fromUtf8(m_line); !line.isEmpty()) {
        if (m_lines.size() < MaxLines)
            m_lines.append(std::move(line));
        else
            m_tooMany = true;
    }
    m_line.clear();
    m_lineBytes = 0;
}

QStringList LineReader::finish()
{
    if (m_lineBytes > 0)
        endLine();
    return std::move(m_lines);
}

QStringList Lines(const QByteArray &data)
{
    LineReader reader;
    reader.feed(data);
    return reader.finish();
}

std::optional<QStringList> Read(const QString &path, QString *error)
{
    if (QFileInfo(path).isSymLink()) {
        *error = QStringLiteral("%1 is a link").arg(path);
        return std::nullopt;
    }
    QFile file;
    if (!OpenRegularFile(file, path, error))
        return std::nullopt;
    LineReader reader;
    qint64 total = 0;
    for (;;) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty())
            break;
        total += block.size();
        if (total > MaxBytes) {
            *error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaxBytes);
            return std::nullopt;
        }
        reader.feed(block);
    }
    // An empty block means the end or a read error; only error() tells which.
    if (file.error() != QFileDevice::NoError) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    // finish may itself close the line that passes MaxLines, so tooManyLines is asked after it.
    QStringList lines = reader.finish();
    if (reader.tooManyLines()) {
        *error = QStringLiteral("%1 has more than %2 lines").arg(path).arg(MaxLines);
        return std::nullopt;
    }
    return lines;
}

} // namespace CatalogueFile
