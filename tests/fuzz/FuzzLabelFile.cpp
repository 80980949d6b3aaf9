// A book's label file: its words are read and the sticker start written.
#include "fuzz/FuzzInput.h"
#include "paging/LabelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray label(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<LabelFile::Words> words = LabelFile::ReadWords(label);
    FuzzInput::Require(words.has_value() == (size >= size_t(LabelFile::MinimumBytes)));
    if (!words)
        return 0;
    const int playCode = words->codeCount;
    const QByteArray marked = LabelFile::WithStickerStart(label, playCode);
    // Only words 2 and 3 change; every other byte belongs to the pen.
    FuzzInput::Require(marked.size() == label.size());
    FuzzInput::Require(marked.left(4) == label.left(4) && marked.mid(8) == label.mid(8));
    FuzzInput::Require(LabelFile::ReadWords(marked)->firstCode == playCode);
    return 0;
}
