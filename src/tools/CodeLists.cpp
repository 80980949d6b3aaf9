/*
 * Turns typed number ranges into the play codes and relative names of list files. RangeProblem
 * judges the typed numbers and words the complaint; the builders do not call it and rely on
 * PlayCode to refuse a number. CardFiles uses TotalPlayList, which uses TotalPlayCodes.
 */
#include "tools/CodeLists.h"

#include "pen/PenNaming.h"

#include <QCoreApplication>

namespace CodeLists {

QString RangeProblem(int kind, int start, int end, int maxNumbers)
{
    const PenNaming::NumberRange range = PenNaming::StickerRange(kind);
    const auto outside = [&](const char *which, int number) {
        return QCoreApplication::translate("CodeLists", "%1 %2 超出%3的範圍 %4 ~ %5")
            .arg(QCoreApplication::translate("CodeLists", which))
            .arg(number)
            .arg(QCoreApplication::translate("PenNaming", PenNaming::KindName(kind).toUtf8()))
            .arg(range.low)
            .arg(range.high);
    };
    if (start < range.low || start > range.high)
        return outside(QT_TRANSLATE_NOOP("CodeLists", "起始號"), start);
    if (end < range.low || end > range.high)
        return outside(QT_TRANSLATE_NOOP("CodeLists", "終止號"), end);
    if (end < start)
        return QCoreApplication::translate("CodeLists", "終止號不得小於起始號");
    // Both ends count: 1 to 16 is 16 - 1 + 1 = 16 numbers and passes a bound of 16, while 1 to 17
    // does not.
    if (maxNumbers > 0 && end - start + 1 > maxNumbers)
        return QCoreApplication::translate("CodeLists", "起始號到終止號不得超過 %1 個")
            .arg(maxNumbers);
    return {};
}

QList<int> TotalPlayCodes(int kind, const QString &layers, int start, int end)
{
    QString order;
    if (kind == PenNaming::FourColour) {
        // The list plays the layers in the order A to D whatever order they were ticked in.
        for (QChar layer : {u'A', u'B', u'C', u'D'}) {
            if (layers.contains(layer))
                order += layer;
        }
        if (order.isEmpty())
            return {};
    } else {
        order = QStringLiteral("A"); // kinds 1 and 3 give the same code on every layer
    }
    QList<int> codes;
    // Numbers run outside, layers inside: 5 to 6 with the layers "CA" gives the codes of 5 A, 5 C,
    // 6 A, 6 C.
    for (int number = start; number <= end; ++number) {
        for (QChar layer : std::as_const(order)) {
            const int code = PenNaming::PlayCode(kind, layer, number);
            // One refused code empties the whole list, so a list with gaps is not returned.
            if (code < 0)
                return {};
            codes << code;
        }
    }
    return codes;
}

CodeListFile TotalPlayList(int number, int kind, const QString &layers, int start, int end)
{
    return {PenNaming::MemoName(number), TotalPlayCodes(kind, layers, start, end)};
}

QList<CodeListFile> CardFiles(int card, int start, int end)
{
    QList<CodeListFile> files;
    files << TotalPlayList(card + CardListOffset, PenNaming::SingleColour, {}, start, end);
    // Slots count from 1 whatever the start: 301 to 303 go to slots 1, 2 and 3.
    for (int number = start; number <= end; ++number)
        files << CodeListFile{PenNaming::MagcName(card, number - start + 1), {number}};
    return files;
}

} // namespace CodeLists
