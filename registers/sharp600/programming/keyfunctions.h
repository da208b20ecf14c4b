#pragma once
// The functions a key of a Sharp 600 or 700 can carry, by their 16-bit key codes (high byte
// the function family, low byte the variant: digit key 0 is 0100, auto key 2 is 2302). The
// keyboard designer and the auto-key screen offer the same 246 functions in the same order,
// each under its own names; only the last function has another code in each list (6B00 in
// the designer's, 6A00 in the auto-key list's). The direct keys (codes 1 to 142), "INHIBIT"
// (FFFF) and the empty choice belong to the screens that offer them.
#include <QString>
#include <span>

namespace sharp600 {

struct KeyFunction {
    int designerCode;
    int autoKeyCode;
    QString designerName;
    QString autoKeyName;
};

inline constexpr int kKeyFunctionCount = 246;
inline constexpr int kDirectKeyCount = 142;
inline constexpr int kInhibitedKey = 0xFFFF;

// Every function, in the lists' order.
std::span<const KeyFunction> KeyFunctions();
// The function of `code` in the designer's or the auto-key list; nullptr when that list has
// none.
const KeyFunction* DesignerFunction(int code);
const KeyFunction* AutoKeyFunction(int code);

} // namespace sharp600
