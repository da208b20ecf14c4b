#pragma once
#include <QtGlobal>

namespace platform::legacy {

// Delphi's Round: to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -2.5 -> -2). Throws std::range_error for NaN, infinities and values beyond qint64, where
// Delphi raised an invalid-operation error.
qint64 bankersRound(double value);

// Rounds to `decimals` places after the point (negative: to tens, hundreds...) with halves
// to even. The value is taken as its 15-digit decimal text, the way Delphi displayed it, so
// 2.675 (held in binary as 2.67499999...) rounds as the typed 2.675 does, to 2.68, and
// 2.665 to 2.66. Values already within `decimals` places come back unchanged.
double roundTo(double value, int decimals);

} // namespace platform::legacy
