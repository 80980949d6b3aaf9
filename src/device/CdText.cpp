#include "device/CdText.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

bool IsAsciiLetter(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsLatin1Letter(uchar c)
{
    return c >= 0xc0 && c != 0xd7 && c != 0xf7;
}

// Latin-1 as people write it: accented letters inside words, now and then a sign
// such as ° or ©. No control characters; no more than two high bytes in a row, and
// two only when both are letters; letters next to an ASCII letter; a sign not
// wedged between two letters. Big5 text read as Latin-1 breaks these at once.
bool ReadsAsLatin1Text(const QByteArray &bytes)
{
    const auto at = [&](qsizetype i) {
        return i < 0 || i >= bytes.size() ? uchar(0) : uchar(bytes.at(i));
    };
    for (qsizetype start = 0; start < bytes.size();) {
        if (at(start) < 0x80) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool letters = true;
        while (end < bytes.size() && at(end) >= 0x80) {
            if (at(end) < 0xa0)
                return false;
            letters = letters && IsLatin1Letter(at(end));
            ++end;
        }
        const qsizetype length = end - start;
        const bool letterBefore = IsAsciiLetter(at(start - 1));
        const bool letterAfter = IsAsciiLetter(at(end));
        if (length > 2 || (length == 2 && !letters))
            return false;
        if (letters && !letterBefore && !letterAfter)
            return false;
        if (!letters && letterBefore && letterAfter)
            return false;
        start = end;
    }
    return true;
}

// Every high byte leads a Big5 pair with a valid second byte; at least one pair.
bool HoldsBig5Pairs(const QByteArray &bytes)
{
    bool pairs = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes.at(i));
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead < 0x81 || lead == 0xff || i + 1 >= bytes.size())
            return false;
        const auto trail = uchar(bytes.at(i + 1));
        if (!((trail >= 0x40 && trail <= 0x7e) || (trail >= 0xa1 && trail <= 0xfe)))
            return false;
        pairs = true;
        i += 2;
    }
    return pairs;
}

// The text in `encoding`, or nothing when a byte does not belong to it.
std::optional<QString> DecodeStrictly(const QByteArray &bytes, const char *encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

} // namespace

QString DecodeCdTextBytes(const QByteArray &bytes)
{
    if (const std::optional<QString> utf8 = DecodeStrictly(bytes, "UTF-8"))
        return *utf8;
    if (HoldsBig5Pairs(bytes) && !ReadsAsLatin1Text(bytes)) {
        // Pairs that Big5 leaves to private use are no text anyone wrote.
        const std::optional<QString> big5 = DecodeStrictly(bytes, "Big5");
        if (big5 && std::none_of(big5->begin(), big5->end(),
                                 [](QChar c) { return c.category() == QChar::Other_PrivateUse; })) {
            return *big5;
        }
    }
    return QString::fromLatin1(bytes);
}

QString CdTextTitle(const char *libcdioText)
{
    const QString text = QString::fromUtf8(libcdioText);
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return text;
    }
    return DecodeCdTextBytes(text.toLatin1());
}
