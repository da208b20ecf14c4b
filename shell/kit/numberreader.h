#pragma once
// The names a refusal of a typed number gives the box or the cell it was typed into, and the
// one reading of it (platform/text/numberreading.h) under the kit's names.

#include "platform/text/numberreading.h"

#include <QString>

class QAbstractItemView;
class QModelIndex;

namespace kit {

using platform::NumberRule;
using platform::TypedNumber;
using platform::centsFromZero;
using platform::numberRule;
using platform::readNumber;
using platform::unitsText;

// The name a refusal gives a box captioned `caption`: the caption in quotes.
QString boxName(const QString& caption);
// The name a refusal gives the cell at `index` of `grid`: its column's title, then its row as
// the grid shows it, by the number in the row's header ("Break, row 8") or, where the grid
// shows none, by the row's first cell the user cannot change ("Difference, Actual Values(03)").
QString cellName(const QAbstractItemView* grid, const QModelIndex& index);

}  // namespace kit
