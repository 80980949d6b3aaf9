#pragma once

#include <QString>

// The typing rules of the total-play and magazine-card fields: what a field
// shows after each key. Pure functions of the fields' texts.
namespace NumberFields {

// A range of start and end numbers: its bounds, how many codes it may give,
// and the texts of its end label.
struct RangeRule
{
    int low = 1;
    int high = 1;
    int maxCodes = 1;
    QString rangeText; // "範圍為 1~20000 號"
    QString countText; // "起始號到終止號不得超過 128 個"
};

// The total-play page's columns 1 to 3 (single-colour, four-colour, music player).
RangeRule TotalPlayRule(int column);
// The magazine-card page's sticker range.
RangeRule CardRule();
// "終止號不得小於起始號".
QString EndBelowStartText();

// After a key in a start field.
struct StartVerdict
{
    bool clearStart = false; // 0 was typed
    bool startError = false; // the start label shows
    bool endEnabled = false;
    QString endError; // the end label's text; empty: hidden
};
StartVerdict ApplyStartRule(const RangeRule &rule, const QString &start, const QString &end,
                            int layerCount);

// After a key in an end field, or a layer box change.
struct EndVerdict
{
    bool clearEnd = false;
    QString endError; // empty: hidden
};
EndVerdict ApplyEndRule(const RangeRule &rule, const QString &start, const QString &end,
                        int layerCount);

// After a key in a number field (total-play number 1 to 468, card 1 to 125).
struct NumberVerdict
{
    bool clear = false;
    bool error = false;
};
NumberVerdict ApplyNumberRule(const QString &text, int low, int high);

inline constexpr int TotalPlayHigh = 468;
inline constexpr int CardHigh = 125;

// The layer count of the four-colour column: the checked boxes, 1 when none.
int LayerCount(const QString &checkedLayers);

} // namespace NumberFields
