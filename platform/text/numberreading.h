#pragma once
// The one reading of a number a user types: kept exactly as typed or refused, never rounded,
// cut or read as another number. A register keeps so many decimals, and so many units of the
// last one at least and at most; what it cannot hold is refused in words that name the box as
// the screen shows it, say the rule broken and quote what was typed. Bound boxes, grid cells
// and the screens that read a text themselves all read through it; the register's files give
// the rule of each of their fields (tEcrPrg::TypedNumberRule).

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

namespace platform {

// What a number typed for a box must be: at most `decimals` decimals (2 for an amount in
// cents, 0 for a whole number), from `least` to `most` units of the last decimal.
struct NumberRule {
    int decimals = 0;
    qint64 least = std::numeric_limits<qint64>::min();
    qint64 most = std::numeric_limits<qint64>::max();
    // The screen's own words for a number outside `least` to `most` ("Amount must be between 0
    // and 99"); empty: the reader says which end it passed.
    QString outOfRange;
    // Whose rule it is, as the words say it: the register's (a field of its record), or the
    // box's own (a column of the PC's table, a count a screen asks for).
    bool ofRegister = true;
};

// A number of at most `decimals` decimals, from `least` to `most` units of the last one.
inline NumberRule numberRule(int decimals, qint64 least = std::numeric_limits<qint64>::min(),
                             qint64 most = std::numeric_limits<qint64>::max(), const QString& outOfRange = {})
{
    return {decimals, least, most, outOfRange};
}

// An amount the register keeps in cents, from 0 up.
inline NumberRule centsFromZero()
{
    return numberRule(2, 0);
}

// What both `a` and `b` take: the fewer decimals, the higher least and the lower most (each
// end counted in units of the fewer decimals, rounded inwards); `a`'s words for a number out
// of range when its end is the one that holds, else `b`'s; the register's rule when either is.
NumberRule narrowed(const NumberRule& a, const NumberRule& b);

struct TypedNumber {
    // The number in units of the rule's last decimal (cents for 2 decimals); 0 for an empty
    // text. Nothing when refused.
    std::optional<qint64> units;
    bool empty = false;
    // Why the text cannot be kept, naming the box; empty when it is read.
    QString refusal;
    int decimals = 0;

    bool read() const { return units.has_value(); }
    // The number as the table keeps it.
    double value() const;
};

// `typed` for the box named `box` (kit::boxName, kit::cellName), read as `rule` takes it.
// Besides a plain number ("12.50", "-3", ".5", "+1") it takes the form the screens show an
// amount in: a "$" before the digits and thousands set off by commas in their places
// ("$1,234.50"); "12,50" could mean 12.50 or 1250 and is no number, nor is "1e5".
TypedNumber readNumber(QStringView typed, const NumberRule& rule, const QString& box);

// `typed` as a plain number (platform::isPlainNumber) when it is written as the screens show
// an amount: the "$" and the commas between thousands taken off ("$1,234.50" is "1234.50");
// any other text as it is.
QString plainNumber(QStringView typed);

// `units` of the last of `decimals` decimals as a refusal writes them ("0.50", "-3").
QString unitsText(qint64 units, int decimals);

}  // namespace platform
