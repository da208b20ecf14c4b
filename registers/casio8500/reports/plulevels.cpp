/*
 * Stacks the price levels that sold into consecutive print slots and sizes the band to fit, or
 * returns a fixed short layout when none sold.
 */
#include "registers/casio8500/reports/plulevels.h"

namespace casio8500 {

PluLevelLayout LayOutPluLevels(const std::array<double, 7>& amounts)
{
    constexpr double kFirstSlot = 0.45, kSlot = 0.2, kBelowRule = 0.06;
    PluLevelLayout layout;
    double next = kFirstSlot;
    for (size_t i = 0; i < amounts.size(); ++i) {
        // Negative amounts count as sold. With only the first and last nonzero, their tops are
        // 0.45 and 0.65, the others -1.
        const bool sold = amounts[i] != 0;
        layout.levelTop[i] = sold ? next : -1;
        if (sold) {
            layout.captions = true;
            next += kSlot;
        }
    }
    if (!layout.captions) {
        layout.closingRuleTop = 0.22;
        layout.bandHeight = 0.25;
        return layout;
    }
    layout.closingRuleTop = next;
    layout.bandHeight = next + kBelowRule;
    return layout;
}

}  // namespace casio8500
