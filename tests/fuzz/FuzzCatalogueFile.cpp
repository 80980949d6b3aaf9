// pages.db as it is read from the label archive, block by block.
#include "fuzz/FuzzInput.h"
#include "online/CatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList whole = CatalogueFile::Lines(bytes);
    // The first byte chooses where the blocks end: the lines never depend on it.
    const qsizetype block = size > 0 ? qsizetype(data[0] % 16) + 1 : 1;
    CatalogueFile::LineReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += block)
        reader.feed(QByteArrayView(bytes).sliced(at, qMin(block, bytes.size() - at)));
    FuzzInput::Require(reader.finish() == whole);
    for (const QString &line : whole) {
        FuzzInput::Require(!line.isEmpty());
        FuzzInput::Require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    }
    return 0;
}
