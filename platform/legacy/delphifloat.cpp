/*
 * Writes doubles in two text forms and reads such text back. Both writers deal with non-finite
 * values first and then take their digits from readableDigits, so the two forms show the same
 * number. delphiFloatText trims the digits and chooses between plain and E notation, while
 * delphiStrFloat keeps all 15 in a fixed width. parseDelphiFloat checks the form with a regular
 * expression before from_chars converts the number, and neither depends on the C locale.
 */
#include "platform/legacy/delphifloat.h"

#include "platform/legacy/decimaldigits.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform::legacy {

namespace {

constexpr int kPrecision = 15;
constexpr int kStrWidth = 23;

QString nonFiniteText(double value)
{
    // NaN fails every comparison, so the sign test below would call it -INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

QString scientific(const std::string& digits, int exponent)
{
    QString text = QChar(digits[0]);
    if (digits.size() > 1)
        text += QLatin1Char('.') + QString::fromLatin1(digits.substr(1));
    return text + QLatin1Char('E') + QString::number(exponent);
}

// Here exponent is the power of ten of the first digit: 1 with -4 gives 0.0001, with three zeros
// after the point.
QString plain(const std::string& digits, int exponent)
{
    if (exponent < 0)
        return QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0'))
               + QString::fromLatin1(digits);
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    QString text = QString::fromLatin1(digits.substr(0, integerDigits));
    if (digits.size() > integerDigits)
        return text + QLatin1Char('.') + QString::fromLatin1(digits.substr(integerDigits));
    // Puts back zeros the caller trimmed: 1e14 arrives as the single digit 1 and needs 14 of them.
    return text + QString(int(integerDigits - digits.size()), QLatin1Char('0'));
}

// The 15 digits of a value, except that where rounding them goes past the largest double
// (which no reader, ours included, takes back) they are cut instead.
DecimalDigits readableDigits(double value)
{
    DecimalDigits d = decimalDigits(value);
    // The digits stand as a whole number here, so the exponent drops by 14: 1.79769313486232E308
    // is tried as 179769313486232e294.
    const std::string text = d.digits + "e" + std::to_string(d.exponent - int(d.digits.size()) + 1);
    double back = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), back).ec == std::errc::result_out_of_range) {
        // Takes one off the last place, borrowing through zeros: ...232 becomes ...231.
        for (auto it = d.digits.rbegin(); it != d.digits.rend(); ++it) {
            if (*it != '0') {
                --*it;
                break;
            }
            *it = '9';
        }
    }
    return d;
}

} // namespace

QString delphiFloatText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Zero has no digit but 0, so the trimming below would leave nothing to write. Negative zero
    // also ends here, without its sign.
    if (value == 0)
        return QStringLiteral("0");

    DecimalDigits d = readableDigits(value);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    // Delphi counts the exponent as 0.d1d2.. x 10^n, i.e. one more than ours; it switches to
    // E notation when n > precision or n < -3.
    const int delphiExponent = d.exponent + 1;
    // 0.0001 gives -3 and stays plain, 1e-5 gives -4 and takes E; at the upper end 1e14 gives 15
    // and stays plain, 1e15 gives 16.
    const bool useE = delphiExponent > kPrecision || delphiExponent < -3;
    const QString body = useE ? scientific(d.digits, d.exponent) : plain(d.digits, d.exponent);
    return d.negative ? QLatin1Char('-') + body : body;
}

QString delphiStrFloat(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value).rightJustified(kStrWidth, QLatin1Char(' '));

    const DecimalDigits d = readableDigits(value);
    // The test against 0 keeps negative zero from getting a minus.
    const QChar sign = (d.negative && value != 0) ? QLatin1Char('-') : QLatin1Char(' ');
    const QChar exponentSign = d.exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // Sign, digit, point, 14 digits, E, exponent sign and 4 digits make the 23 of kStrWidth.
    return QString(sign) + QChar(d.digits[0]) + QLatin1Char('.') + QString::fromLatin1(d.digits.substr(1))
           + QLatin1Char('E') + exponentSign
           + QStringLiteral("%1").arg(std::abs(d.exponent), 4, 10, QLatin1Char('0'));
}

std::optional<double> parseDelphiFloat(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^[ \t]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)[ \t]*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    QByteArray number = match.captured(1).toLatin1();
    if (number.startsWith('+')) // from_chars takes no plus sign
        number.remove(0, 1);
    double value = 0;
    const auto result = std::from_chars(number.constData(), number.constData() + number.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked too. 1E400 has
    // a valid form and is refused here as out of range.
    if (result.ec != std::errc() || result.ptr != number.constData() + number.size())
        return std::nullopt;
    return value;
}

} // namespace platform::legacy
