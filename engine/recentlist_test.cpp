/*
 * Runs UpdateRecentList over a table of lists: an index already listed at the front, inside or at
 * the end, and one new to a full, partly filled or empty list.
 */
#include "engine/recentlist.h"

#include <gtest/gtest.h>

TEST(UpdateRecentList, MovesTheIndexToTheFront)
{
    using List = std::array<int, 5>;
    const struct {
        List before;
        int index;
        List after;
    } cases[] = {
        {{3, 7, 100, 100, 100}, 7, {7, 3, 100, 100, 100}},
        {{3, 7, 100, 100, 100}, 9, {9, 3, 7, 100, 100}},
        {{1, 2, 3, 4, 5}, 6, {6, 1, 2, 3, 4}},
        {{1, 2, 3, 4, 5}, 3, {3, 1, 2, 4, 5}}, // entries behind the old place stay
        {{1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, 5, {5, 1, 2, 3, 4}},
        {{100, 100, 100, 100, 100}, 4, {4, 100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        // Puts the index into a failure's message, since the cases share one assertion.
        SCOPED_TRACE(c.index);
        List values = c.before;
        UpdateRecentList(values, c.index);
        EXPECT_EQ(values, c.after);
    }
}
