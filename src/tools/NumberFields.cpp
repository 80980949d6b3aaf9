/*
 * Judges the texts of number fields and returns verdicts for the caller to apply. A RangeRule
 * carries the bounds and label texts; the start and end rules both test against it and share
 * CountError, so a reversed or overlong range reads the same from either field. No state is kept
 * between calls.
 */
#include "tools/NumberFields.h"

#include "pen/PenNaming.h"

#include <QCoreApplication>

namespace NumberFields {

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(NumberFields)
};

// The field's number; 0 when it is not one.
int NumberOf(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // A typed 0, letters and a value too large for int all become 0, which the field rules treat
    // as text to clear.
    return ok ? number : 0;
}

QString RangeText(int low, int high)
{
    return Tr::tr("範圍為 %1~%2 號").arg(low).arg(high);
}

// The end label's text for a range that passes the upper bound test.
QString CountError(const RangeRule &rule, int start, int end, int layerCount)
{
    // Has to come first: a reversed range has a count of 0 or less and would pass the test below.
    if (end < start)
        return EndBelowStartText();
    // Each number gives one code per layer: with 3 layers and a limit of 128, 1 to 42 makes 126
    // codes and passes, 1 to 43 makes 129 and fails.
    if (qint64(end - start + 1) * layerCount > rule.maxCodes)
        return rule.countText;
    return {};
}

} // namespace

RangeRule TotalPlayRule(int column)
{
    const PenNaming::NumberRange range = PenNaming::StickerRange(column);
    return {range.low, range.high, 128, RangeText(range.low, range.high),
            Tr::tr("起始號到終止號不得超過 128 個")};
}

RangeRule CardRule()
{
    return {1, 20000, 16, RangeText(1, 20000), Tr::tr("起始號到終止號不得超過 16 個")};
}

QString EndBelowStartText()
{
    return Tr::tr("終止號不得小於起始號");
}

StartVerdict ApplyStartRule(const RangeRule &rule, const QString &start, const QString &end,
                            int layerCount)
{
    StartVerdict verdict;
    int first = 0;
    if (!start.trimmed().isEmpty()) {
        first = NumberOf(start);
        if (first == 0)
            verdict.clearStart = true;
        else if (first < rule.low || first > rule.high)
            verdict.startError = true;
    }
    // An empty or cleared start leaves first at 0, which keeps the end field disabled.
    verdict.endEnabled = first >= 1 && !verdict.startError;
    if (verdict.endEnabled && !end.trimmed().isEmpty())
        verdict.endError = CountError(rule, first, NumberOf(end), layerCount);
    return verdict;
}

EndVerdict ApplyEndRule(const RangeRule &rule, const QString &start, const QString &end,
                        int layerCount)
{
    EndVerdict verdict;
    if (end.isEmpty())
        return verdict;
    // Without a usable start the range counts from 1, so an end of 200 alone already exceeds a
    // limit of 128.
    int first = 1;
    if (!start.trimmed().isEmpty() && NumberOf(start) != 0)
        first = NumberOf(start);
    const int last = NumberOf(end);
    if (last == 0)
        verdict.clearEnd = true;
    else if (last > rule.high)
        verdict.endError = rule.rangeText;
    else
        verdict.endError = CountError(rule, first, last, layerCount);
    return verdict;
}

NumberVerdict ApplyNumberRule(const QString &text, int low, int high)
{
    NumberVerdict verdict;
    if (text.isEmpty())
        return verdict;
    const int number = NumberOf(text);
    if (number == 0)
        verdict.clear = true;
    else
        verdict.error = number < low || number > high;
    return verdict;
}

int LayerCount(const QString &checkedLayers)
{
    // Not 0, because a factor of 0 would let a range of any length pass the count test.
    return checkedLayers.isEmpty() ? 1 : int(checkedLayers.size());
}

} // namespace NumberFields
