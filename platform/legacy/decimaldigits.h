#pragma once
#include <string>

namespace platform::legacy {

// A double as the Delphi run-time library saw it: fifteen significant decimal digits.
// Both the float texts and the decimal rounding start from this form so that they agree
// with what the user was shown.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // exactly 15 digits, d0.d1..d14; the first is non-zero unless the value is 0
    int exponent = 0;   // power of ten of the first digit
};

// value must be finite.
DecimalDigits decimalDigits(double value);

} // namespace platform::legacy
