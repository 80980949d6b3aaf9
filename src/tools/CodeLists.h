#pragma once

#include "pen/CodeListWrite.h"

#include <QList>
#include <QString>

// The files of the total-play and magazine-card tools: which codes go into
// which list, under which relative names. Pure rules of the typed numbers.
namespace CodeLists {

// The codes of a total-play list for numbers start to end of a sticker kind:
// kind 1 the number, kind 3 the music-player code, kind 2 one code per layer in
// `layers` in the order A to D. Empty when a number or layer is refused.
QList<int> TotalPlayCodes(int kind, const QString &layers, int start, int end);

// MEMO/{pad5(number)}.memo with the codes above.
CodeListFile TotalPlayList(int number, int kind, const QString &layers, int start, int end);

// Card `card` with single-colour numbers start to end: its total-play list
// MEMO/{pad5(card + 487)}.memo first, then one slot file per number.
QList<CodeListFile> CardFiles(int card, int start, int end);

// The total-play number of a magazine card, and its slots.
inline constexpr int CardListOffset = 487;
inline constexpr int CardSlots = 16;

// Why the sticker numbers start to end of `kind` cannot be written, naming the
// first wrong end; empty when both lie inside the kind's range, the end is not
// below the start and (with `maxNumbers` above 0) there are at most that many.
QString RangeProblem(int kind, int start, int end, int maxNumbers = 0);

} // namespace CodeLists
