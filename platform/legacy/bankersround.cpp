#include "platform/legacy/bankersround.h"

#include "platform/legacy/decimaldigits.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::legacy {

namespace {

// 2^63: the first double beyond qint64.
constexpr double kInt64Limit = 9223372036854775808.0;

bool isOddDigit(char digit)
{
    return (digit - '0') % 2 != 0;
}

// Whether dropping `rest` from behind `kept` rounds the kept digits up, halves to even.
bool roundsUp(const std::string& kept, const std::string& rest)
{
    if (rest.empty() || rest[0] < '5')
        return false;
    if (rest[0] > '5' || rest.find_first_not_of('0', 1) != std::string::npos)
        return true;
    return !kept.empty() && isOddDigit(kept.back());
}

void incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::optional<double> parseDecimal(const std::string& text)
{
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

qint64 bankersRound(double value)
{
    if (!std::isfinite(value) || value >= kInt64Limit || value < -kInt64Limit)
        throw std::range_error("bankersRound: value out of the integer range");

    // Spelled out rather than left to the FPU rounding mode, which other code may change.
    const double floor = std::floor(value);
    const double fraction = value - floor; // exact for doubles
    double result = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
        result += 1;
    return static_cast<qint64>(result);
}

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0)
        return value;

    const DecimalDigits d = decimalDigits(value);
    // Digits in front of the cut, counted wide: any int may come as the number of places.
    const qint64 wide = qint64(d.exponent) + decimals + 1;
    if (wide >= qint64(d.digits.size()))
        return value;
    if (wide < 0)
        return 0.0;
    const int kept = int(wide);

    std::string digits = d.digits.substr(0, static_cast<std::size_t>(kept));
    if (roundsUp(digits, d.digits.substr(static_cast<std::size_t>(kept))))
        incrementDigits(digits);
    if (digits.empty())
        return 0.0;

    const std::string sign = d.negative ? "-" : "";
    // Rounding the largest values up can leave the double range: they stay as they are.
    return parseDecimal(sign + digits + "e" + std::to_string(d.exponent - kept + 1)).value_or(value);
}

} // namespace platform::legacy
