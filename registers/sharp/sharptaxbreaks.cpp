/*
 * Converts between the break amounts of a row and the steps between them, and checks a row before
 * it is used as a tax. All arithmetic is in whole cents, so comparisons and sums are exact.
 * RowSteps and SetBreaks are each other's reverse, both counting from LowerLimit, and RowFault
 * builds on RowSteps to find breaks that fall, rise too far or follow a gap.
 */
#include "registers/sharp/sharptaxbreaks.h"

#include <cmath>

namespace sharp::taxbreaks {

// Any other type gets a count of 0, which makes the break checks in RowFault fall away.
Steps StepsOf(qint64 type)
{
    if (type == SmallSteps)
        return {kBreaks, 100};
    if (type == LargeSteps)
        return {kBreaksType3, 10000};
    return {};
}

qint64 Cents(const QVariant& amount)
{
    // The field spec serves only for its scaling by cents: 1.25 gives 125.
    static constexpr FieldSpec kCents = field::Number("", 0, 1).cents();
    return amount.isNull() ? 0 : recordcodec::rawValue(amount, kCents);
}

QList<qint64> RowSteps(const RecordRow& row, int count)
{
    QList<qint64> steps;
    // With a lower limit of 0.10 and breaks of 0.35, 0.60 and 0, the steps are 25 and 25.
    qint64 previous = Cents(row.value("LowerLimit"));
    for (int n = 1; n <= count; ++n) {
        const qint64 next = Cents(row.value(BreakColumn(n)));
        if (next == 0)
            break;
        // A falling break gives a negative step, which is kept so that RowFault can refuse it.
        steps << next - previous;
        previous = next;
    }
    return steps;
}

void SetBreaks(RecordRow& row, const QList<qint64>& steps)
{
    qint64 amount = Cents(row.value("LowerLimit"));
    // Runs over all 73 columns, so breaks left from a longer list are cleared; steps past the 73rd
    // are ignored.
    for (int n = 1; n <= kBreaks; ++n) {
        const bool set = n <= steps.size();
        if (set)
            amount += steps[n - 1];
        row.setValue(BreakColumn(n), set ? double(amount) / 100 : 0.0);
    }
}

QString RowFault(const RecordRow& row)
{
    const qint64 number = row.value("Number").toLongLong();
    // An empty Number reads as 0 and is refused here.
    if (number < 1 || number > kTaxes)
        return QStringLiteral("Table Only allows 4 Records: Number %1 is not between 1 and 4").arg(row.value("Number").toString());
    const qint64 type = row.value("Type").toLongLong();
    if (type < Inhibit || type > LargeSteps)
        return QStringLiteral("Type %1 is not between 0 and 3").arg(row.value("Type").toString());
    // the register keeps whole cents: a finer break would be sent as another amount
    for (int n = 1; n <= kBreaks; ++n)
        if (QString finer = FinerThan(BreakColumn(n), row.value(BreakColumn(n)), 2); !finer.isEmpty())
            return finer;
    const Steps layout = StepsOf(type);
    // Only break tables need a cycle; an inhibited tax or a percentage rate passes without one.
    if (layout.count > 0 && Cents(row.value("Cycle")) <= 0)
        return QStringLiteral("Cycle %1: must enter a value for Cycle that is greater than 0")
            .arg(row.value("Cycle").isNull() ? QStringLiteral("0") : row.value("Cycle").toString());
    // With two steps found, BreakPoint3 is the empty one, so the search for stray amounts starts
    // at BreakPoint4.
    const QList<qint64> steps = RowSteps(row, layout.count);
    // the register's table ends at the first empty break: one after it would be lost
    for (int n = int(steps.size()) + 2; n <= layout.count; ++n)
        if (Cents(row.value(BreakColumn(n))) != 0)
            return QStringLiteral("%1 %2 follows an empty %3; there can not be 0's between break points")
                .arg(BreakColumn(n), row.value(BreakColumn(n)).toString(), BreakColumn(int(steps.size()) + 1));
    for (int n = 0; n < steps.size(); ++n) {
        const QString name = BreakColumn(n + 1);
        const QString value = row.value(name).toString();
        if (steps[n] <= 0)
            return QStringLiteral("%1 %2 is not above the amount before it").arg(name, value);
        // The limit itself is refused: in a type-2 table a step of 99 cents passes and one of 100
        // does not.
        if (steps[n] >= layout.below)
            return QStringLiteral("%1 %2 is %3 above the amount before it; a type-%4 table steps by less than %5")
                .arg(name, value, QString::number(double(steps[n]) / 100, 'f', 2), QString::number(type),
                     type == SmallSteps ? QStringLiteral("1.00") : QStringLiteral("100.00"));
    }
    return {};
}

}  // namespace sharp::taxbreaks
