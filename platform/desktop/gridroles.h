#pragma once
// What the program's grids answer beyond Qt's own roles, for whoever reads a grid whole (a
// screen's print) without knowing the model behind it.
#include <Qt>

namespace platform {

// headerData(column, Qt::Horizontal, KeyColumnRole): true for a column that names its row
// (a field of its table's primary key).
inline constexpr int KeyColumnRole = Qt::UserRole + 0x100;

} // namespace platform
