/*
 * Turns text typed by a user into a whole count of units of the last decimal a rule keeps, or into
 * a sentence saying why it is refused. readNumber trims the text, takes off the money form, checks
 * that a plain number is left, lets unitsOf count the units and then compares them with the ends
 * of the rule; the first check that fails writes the refusal. The digits are counted as integers,
 * and a double appears only in value(), so "0.80" is exactly 80 cents. narrowed merges two rules
 * into one that can be read by, and unitsText writes units back as text for the refusals.
 */
#include "platform/text/numberreading.h"

#include "platform/table/fielddef.h"
#include "platform/text/messagetext.h"

#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

// `text` as a plain number (platform::isPlainNumber) when it is written as the screens show an
// amount: the "$" and the commas between thousands taken off.
QString withoutMoneyForm(QString text)
{
    // Commas come off only where they set off groups of three digits: "1,234.50" matches, while
    // "12,50" keeps its comma and is then refused as no plain number.
    static const QRegularExpression kGrouped(QStringLiteral("^\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    QString sign;
    // The sign is set aside first so that the "$" behind it is found: "-$3" becomes "-3".
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        sign = text.left(1), text.remove(0, 1);
    if (text.startsWith(u'$'))
        text.remove(0, 1);
    if (kGrouped.match(text).hasMatch())
        text.remove(u',');
    return sign + text;
}

QString numberInWords(int decimals)
{
    if (decimals == 0)
        return QStringLiteral("a whole number");
    if (decimals == 2)
        return QStringLiteral("an amount such as 12.50");
    return QStringLiteral("a number such as 12.50");
}

// The digits of the plain number `text` in units of its `decimals`-th decimal: nothing when
// more digits than 64 bits count; `finer` set when a digit past that decimal is not 0.
std::optional<qint64> unitsOf(const QString& text, int decimals, bool& finer)
{
    const bool negative = text.startsWith(u'-');
    QString number = text;
    if (number.startsWith(u'-') || number.startsWith(u'+'))
        number.remove(0, 1);
    const qsizetype point = number.indexOf(u'.');
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    // The min keeps the start inside a fraction shorter than `decimals`. With 2 decimals "0.805"
    // looks at the "5" and is finer, "0.800" is not.
    finer = std::any_of(fraction.cbegin() + std::min<qsizetype>(decimals, fraction.size()), fraction.cend(),
                        [](QChar c) { return c != u'0'; });
    // A short fraction is filled up with zeros, so "0.5" with 2 decimals gives "050" and, without
    // its leading zero, 50 units.
    QString digits = whole + fraction.left(decimals).leftJustified(decimals, u'0');
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // A text such as ".0" read with no decimals leaves no digit at all and counts as 0.
    if (digits.isEmpty())
        return 0;
    // the sign read with the digits: 64 bits hold one more number below 0 than above it
    bool fits = false;
    const qint64 units = (negative ? QLatin1Char('-') + digits : digits).toLongLong(&fits);
    return fits ? std::optional<qint64>(units) : std::nullopt;
}

}  // namespace

NumberRule narrowed(const NumberRule& a, const NumberRule& b)
{
    NumberRule rule;
    rule.decimals = std::min(a.decimals, b.decimals);
    rule.ofRegister = a.ofRegister || b.ofRegister;
    // each end in units of the fewer decimals, rounded inwards: the least up, the most down
    const auto scaled = [&rule](qint64 units, int decimals, bool up) {
        for (int d = decimals; d > rule.decimals; --d) {
            // An end at the limit of 64 bits means no bound, so it keeps its value instead of
            // being divided into a real one.
            if (units == std::numeric_limits<qint64>::min() || units == std::numeric_limits<qint64>::max())
                return units;
            const qint64 whole = units / 10;
            const bool rest = units % 10 != 0;
            // Division cuts towards 0, which is already inwards for a negative least and a
            // positive most; only the other two cases need a step of 1. A least of 15 tenths
            // becomes 2, a least of -15 tenths becomes -1.
            units = whole + (rest && up && units > 0 ? 1 : 0) - (rest && !up && units < 0 ? 1 : 0);
        }
        return units;
    };
    const qint64 leastA = scaled(a.least, a.decimals, true), leastB = scaled(b.least, b.decimals, true);
    const qint64 mostA = scaled(a.most, a.decimals, false), mostB = scaled(b.most, b.decimals, false);
    rule.least = std::max(leastA, leastB);
    // Ranges that do not meet leave least above most (0 to 5 with 10 to 20 gives 10 and 5), and
    // readNumber then refuses any number typed.
    rule.most = std::min(mostA, mostB);
    // a rule's own words for a number out of range where its range is the one that holds
    if (rule.least == leastA && rule.most == mostA && !a.outOfRange.isEmpty())
        rule.outOfRange = a.outOfRange;
    else if (rule.least == leastB && rule.most == mostB)
        rule.outOfRange = b.outOfRange;
    return rule;
}

QString plainNumber(QStringView typed)
{
    return withoutMoneyForm(typed.trimmed().toString());
}

double TypedNumber::value() const
{
    // A refused text gives 0 here just as an empty one does, so ask read() first.
    double v = double(units.value_or(0));
    for (int d = 0; d < decimals; ++d)
        v /= 10;
    return v;
}

QString unitsText(qint64 units, int decimals)
{
    // The lowest qint64 has no positive counterpart, so 1 is added before the negation and again
    // after it, in unsigned arithmetic.
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    QString digits = QString::number(magnitude);
    if (decimals > 0) {
        // One digit more than the decimals keeps a digit before the point: -5 with 2 decimals goes
        // through "005" to "-0.05".
        digits = digits.rightJustified(decimals + 1, u'0');
        digits.insert(digits.size() - decimals, u'.');
    }
    return units < 0 ? QLatin1Char('-') + digits : digits;
}

TypedNumber readNumber(QStringView typed, const NumberRule& rule, const QString& box)
{
    TypedNumber result;
    result.decimals = rule.decimals;
    const QString text = typed.trimmed().toString();
    const auto refuse = [&](const QString& why) {
        result.refusal = box.isEmpty() ? why : box + QStringLiteral(": ") + why;
        return result;
    };
    const QString quoted = QLatin1Char('"') + platform::startOf(text) + QLatin1Char('"');
    // An empty text is 0 before any range check, even where the least is 1; a caller that needs a
    // number typed must look at `empty`.
    if (text.isEmpty()) {
        result.units = 0;
        result.empty = true;
        return result;
    }
    const QString plain = withoutMoneyForm(text);
    if (!platform::isPlainNumber(plain))
        return refuse(QStringLiteral("%1 is not %2").arg(quoted, numberInWords(rule.decimals)));
    bool finer = false;
    const std::optional<qint64> units = unitsOf(plain, rule.decimals, finer);
    const QString whose = rule.ofRegister ? QStringLiteral("the register") : QStringLiteral("the box");
    // This has to come before the range check: for "0.805" the units are 80, which would pass as
    // 0.80.
    if (finer)
        return refuse(rule.decimals == 0 ? QStringLiteral("%1 is not a whole number").arg(quoted)
                                         : QStringLiteral("%1 has more decimals than %2 keeps (%3)")
                                               .arg(quoted, whose)
                                               .arg(rule.decimals));
    // With more digits than 64 bits hold there are no units to compare, and the sign alone tells
    // which end was passed.
    const bool below = units ? *units < rule.least : plain.startsWith(u'-');
    const bool above = units ? *units > rule.most : !below;
    if ((below || above) && !rule.outOfRange.isEmpty())
        return refuse(QStringLiteral("%1 is out of range: %2").arg(quoted, rule.outOfRange));
    if (below)
        return refuse(QStringLiteral("%1 is below %2, the least %3 takes").arg(quoted, unitsText(rule.least, rule.decimals), whose));
    if (above)
        return refuse(QStringLiteral("%1 is above %2, the most %3 takes").arg(quoted, unitsText(rule.most, rule.decimals), whose));
    result.units = units;
    return result;
}

}  // namespace platform
