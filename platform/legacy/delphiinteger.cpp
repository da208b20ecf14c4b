/*
 * Reads signed decimal or hex text as a 32-bit integer, or gives nothing. parseDelphiInteger
 * matches the whole text and passes the bare digits on to fromDecimal, which checks the signed
 * range, or to fromHex, which wraps into it.
 */
#include "platform/legacy/delphiinteger.h"

#include <QRegularExpression>
#include <limits>

namespace platform::legacy {

namespace {

std::optional<qint32> fromHex(const QString& digits, bool negative)
{
    bool ok = false;
    const quint32 bits = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Negated while unsigned, where wrapping is defined: -$10 becomes 0xFFFFFFF0, which is -16.
    return static_cast<qint32>(negative ? 0u - bits : bits);
}

std::optional<qint32> fromDecimal(const QString& digits, bool negative)
{
    bool ok = false;
    // Read in 64 bits, because -2147483648 is valid while its magnitude does not fit a qint32.
    const qlonglong magnitude = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace

std::optional<qint32> parseDelphiInteger(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^[ \t]*([+-]?)(?:\$([0-9A-Fa-f]+)|0[xX]([0-9A-Fa-f]+)|(\d+))[ \t]*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const bool negative = match.captured(1) == QLatin1String("-");
    // Exactly one of groups 2 to 4 takes part in a match.
    if (match.hasCaptured(4))
        return fromDecimal(match.captured(4), negative);
    const QString hex = match.hasCaptured(2) ? match.captured(2) : match.captured(3);
    return fromHex(hex, negative);
}

} // namespace platform::legacy
