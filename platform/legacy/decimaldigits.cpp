#include "platform/legacy/decimaldigits.h"

#include <charconv>
#include <cstdlib>

namespace platform::legacy {

DecimalDigits decimalDigits(double value)
{
    // to_chars ignores the C locale, which Qt sets from the environment (a "," decimal point
    // would break snprintf here). Output looks like "-1.23456789012345e+15".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);

    DecimalDigits out;
    std::size_t pos = 0;
    if (text[pos] == '-') {
        out.negative = true;
        ++pos;
    }
    const std::size_t e = text.find('e', pos);
    for (std::size_t i = pos; i < e; ++i) {
        if (text[i] != '.')
            out.digits += text[i];
    }
    out.exponent = std::atoi(text.c_str() + e + 1);
    return out;
}

} // namespace platform::legacy
