/*
 * Refills the grid by walking the list from its back, moving to the next entry only once one is
 * placed.
 */
#include "shell/keyboard/recentkeysboard.h"

void RecentKeysBoard::rebuild(const std::vector<TButtonProps>& recent)
{
    m_section.clear();
    auto entry = recent.rbegin();
    for (int row = 0; row < kRows && entry != recent.rend(); ++row)
        for (int col = 0; col < kCols && entry != recent.rend(); ++col)
            if (m_section.place({col, row}, *entry, 1))
                ++entry;
}
