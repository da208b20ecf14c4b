/*
 * Moves an index to the front of its list.
 */
#include "engine/recentlist.h"

#include <algorithm>

void UpdateRecentList(std::array<int, 5>& values, int index)
{
    const auto found = std::find(values.begin(), values.end(), index);
    const auto freed = found == values.end() ? values.end() - 1 : found; // the place given up
    // Shifts backward because source and target overlap.
    std::move_backward(values.begin(), freed, freed + 1);
    values.front() = index;
}
