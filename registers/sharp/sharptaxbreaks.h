#pragma once
// The break tables of the Sharp tax files (Sharp 410/420 and 600/700 alike). A tax is
// inhibited (type 0), a percentage rate (1) or a break table: the sale amounts at which the
// tax rises by a cent. The PC keeps the breaks as absolute amounts ("BreakPoint1" to
// "BreakPoint73", counted from "LowerLimit"); the register keeps the steps between them,
// below a dollar each in a type-2 table (73 of them), below a hundred dollars in a type-3
// table (36), the list ending at the first empty break.
#include "engine/recordlayout.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace sharp::taxbreaks {

constexpr int kTaxes = 4;
constexpr int kBreaks = 73;          // type 2
constexpr int kBreaksType3 = 36;
enum Type { Inhibit, Rate, SmallSteps, LargeSteps };

// The break columns, in order, for the files' declarations.
inline constexpr const char* kBreakNames[kBreaks] = {
    "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint4", "BreakPoint5", "BreakPoint6", "BreakPoint7",
    "BreakPoint8", "BreakPoint9", "BreakPoint10", "BreakPoint11", "BreakPoint12", "BreakPoint13", "BreakPoint14",
    "BreakPoint15", "BreakPoint16", "BreakPoint17", "BreakPoint18", "BreakPoint19", "BreakPoint20", "BreakPoint21",
    "BreakPoint22", "BreakPoint23", "BreakPoint24", "BreakPoint25", "BreakPoint26", "BreakPoint27", "BreakPoint28",
    "BreakPoint29", "BreakPoint30", "BreakPoint31", "BreakPoint32", "BreakPoint33", "BreakPoint34", "BreakPoint35",
    "BreakPoint36", "BreakPoint37", "BreakPoint38", "BreakPoint39", "BreakPoint40", "BreakPoint41", "BreakPoint42",
    "BreakPoint43", "BreakPoint44", "BreakPoint45", "BreakPoint46", "BreakPoint47", "BreakPoint48", "BreakPoint49",
    "BreakPoint50", "BreakPoint51", "BreakPoint52", "BreakPoint53", "BreakPoint54", "BreakPoint55", "BreakPoint56",
    "BreakPoint57", "BreakPoint58", "BreakPoint59", "BreakPoint60", "BreakPoint61", "BreakPoint62", "BreakPoint63",
    "BreakPoint64", "BreakPoint65", "BreakPoint66", "BreakPoint67", "BreakPoint68", "BreakPoint69", "BreakPoint70",
    "BreakPoint71", "BreakPoint72", "BreakPoint73"};

inline QString BreakColumn(int n) { return QStringLiteral("BreakPoint%1").arg(n); }

// The tax table's columns: Number, the record's head (type, rate in ten-thousandths of a
// percent, cycle, lower limit and initial tax in cents, three zero places) at `unit` places a
// byte (1 in a record declared in bytes, 2 in one declared in characters), and the breaks,
// which the files move themselves.
constexpr std::array<FieldSpec, 7 + kBreaks> Fields(int unit)
{
    std::array<FieldSpec, 7 + kBreaks> fields{
        field::PcOnly("Number", FieldType::Integer),
        field::Number("Type", 0, unit),
        field::Number("Rate", unit, 4 * unit).scaled(4),
        field::Number("Cycle", 5 * unit, 2 * unit).cents(),
        field::Number("LowerLimit", 7 * unit, 4 * unit).cents(),
        field::Number("InitialTax", 11 * unit, 2 * unit).cents(),
        field::Zeros(13 * unit, 3 * unit),
    };
    for (int n = 0; n < kBreaks; ++n)
        fields[size_t(7 + n)] = field::PcOnly(kBreakNames[n], FieldType::Currency);
    return fields;
}

// The break table a type has: steps in the record and cents a step stays below (none for
// the other types).
struct Steps {
    int count = 0;
    qint64 below = 0;
};
Steps StepsOf(qint64 type);

// Width units a step takes in the record: 2 in a type-3 table, 1 in the others.
inline int StepUnits(qint64 type)
{
    return type == LargeSteps ? 2 : 1;
}

// The steps of a record of `type`: `read(n)` gives step n (from 0), or nothing at the mark
// that ends the list.
template <class Read>
QList<qint64> ReadSteps(qint64 type, Read read)
{
    QList<qint64> steps;
    for (int n = 0; n < StepsOf(type).count; ++n) {
        const std::optional<qint64> step = read(n);
        if (!step)
            break;
        steps << *step;
    }
    return steps;
}

// An amount in cents, ties to even (empty: 0).
qint64 Cents(const QVariant& amount);

// The steps in cents from the row's lower limit up to its first empty break (at most `count`).
QList<qint64> RowSteps(const RecordRow& row, int count);

// Sets BreakPoint1 to BreakPoint73 from the lower limit and `steps`; the rest 0.
void SetBreaks(RecordRow& row, const QList<qint64>& steps);

// Why the row cannot be a tax of the register, naming the field, or nothing: a number outside
// 1 to 4, a type outside 0 to 3, a break finer than a cent, a break table without a cycle,
// breaks that do not rise, that rise by more than the type's steps hold, or that follow an
// empty one (the register's table ends there, so they would be lost).
QString RowFault(const RecordRow& row);

}  // namespace sharp::taxbreaks
