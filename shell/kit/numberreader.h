#pragma once
// The one reading of a number a user types where a screen reads the text itself (a cell of a
// break grid, a change applied to prices), not through a bound box: the number is kept
// exactly as typed or refused, never rounded, cut or read as another number. The register
// keeps so many decimals, and so many units of the last one at least and at most; what it
// cannot hold is refused in words that name the box as the screen shows it, say the rule
// broken and quote what was typed. The text typed stays where it was typed: the screen
// shows the refusal and leaves it there, for the user to mend.

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

class QAbstractItemView;
class QModelIndex;

namespace kit {

// What a number typed for a box must be: at most `decimals` decimals (2 for an amount in
// cents, 0 for a whole number), from `least` to `most` units of the last decimal.
struct NumberRule {
    int decimals = 0;
    qint64 least = std::numeric_limits<qint64>::min();
    qint64 most = std::numeric_limits<qint64>::max();
    // The screen's own words for a number outside `least` to `most` ("Amount must be between 0
    // and 99"); empty: the reader says which end it passed.
    QString outOfRange;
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

// `typed` for the box named `box` (boxName, cellName), read as `rule` takes it. Besides a plain
// number ("12.50", "-3", ".5") it takes the form the screens show an amount in: a "$" before
// the digits and thousands set off by commas in their places ("$1,234.50"); "12,50" could mean
// 12.50 or 1250 and is no number, nor is "1e5".
TypedNumber readNumber(QStringView typed, const NumberRule& rule, const QString& box);

// The name a refusal gives a box captioned `caption`: the caption in quotes.
QString boxName(const QString& caption);
// The name a refusal gives the cell at `index` of `grid`: its column's title, then its row as
// the grid shows it, by the number in the row's header ("Break, row 8") or, where the grid
// shows none, by the row's first cell the user cannot change ("Difference, Actual Values(03)").
QString cellName(const QAbstractItemView* grid, const QModelIndex& index);

// `units` of the last of `decimals` decimals as a refusal writes them ("0.50", "-3").
QString unitsText(qint64 units, int decimals);

}  // namespace kit
