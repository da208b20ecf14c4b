#pragma once
// Where the PLU report's print puts a line's amounts at price levels 2 to 8: under the line,
// the captions "Level" and "Amount" and a rule, then the levels that sold, one a slot from the
// top down without gaps, then the closing rule; a line that sold at no level keeps only the
// closing rule. Tops are inches from the top of the line's band.
#include <array>

namespace casio8500 {

struct PluLevelLayout {
    static constexpr double kCaptionTop = 0.25;
    static constexpr double kCaptionRuleTop = 0.4;
    bool captions = false;                 // "Level", "Amount" and their rule shown
    std::array<double, 7> levelTop{};      // levels 2 to 8; negative: hidden
    double closingRuleTop = 0;
    double bandHeight = 0;
};

// The layout of a line whose amounts at levels 2 to 8 are `amounts`.
PluLevelLayout LayOutPluLevels(const std::array<double, 7>& amounts);

}  // namespace casio8500
