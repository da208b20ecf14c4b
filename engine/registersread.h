#pragma once
// The registers (terminals 1..16) a reading summed, as a poll row's Data2 keeps them. A family
// names its terminals its own way; where the names would pass the column, the terminals are
// named by number instead ("TM 1-5, 8, 10-16", the numbers the report options' register list
// shows), which 16 terminals always fit: the print names every register summed, never a cut
// list.
#include "engine/enginecolumns.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace registersread {

inline constexpr int kWidth = AllPollsColumns::Data2.size;

// "TM 1-5, 8, 10-16": `terminals` (ascending) by number, a run of three or more as its ends,
// ", " between while that fits `width`, else ",".
QString TerminalNumbers(const QList<int>& terminals, int width = kWidth);

// `names` (one for each of `terminals`) joined by `separator` when they fit `width`, else
// TerminalNumbers. A list that fits neither is refused (std::length_error naming Data2).
QString Text(const QList<int>& terminals, const QStringList& names, const QString& separator, int width = kWidth);

}  // namespace registersread
