/*
 * Turns the choices confirmed in the report options dialog into the column values of a script's
 * poll job, and a stored row back into choices. Problem is the check to run before Columns, which
 * narrows and stores without testing. The two directions are not mirror images: Columns writes the
 * floating choice and the cashiers, while FromColumns leaves both as the caller passed them in.
 */
#include "shell/calendar/scriptitemoptions.h"

#include <limits>

namespace {

constexpr int kUnusedRegisters = 16;          // what a job without a register list keeps
constexpr int kConsolidateOptsLength = 32;    // the column's size
constexpr int kExportFileNameLength = 150;
const QString kFloatingRegisters = QStringLiteral("1000000000000000");   // terminal 1 only

// The limits are those of a signed 32-bit integer: 2147483647 fits, 2147483648 does not and would
// turn into another number when Columns narrows it to int.
bool fitsColumn(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

} // namespace

// Position carries the meaning: flags true, false, true give "101", and an empty list gives an
// empty string.
QString FlagText(const QList<bool>& flags)
{
    QString text;
    for (bool on : flags)
        text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QVariantMap ScriptItemOptions::Columns(const RptOptions& o) const
{
    QVariantMap c;
    c.insert("AutoExport", o.exportToFile);
    c.insert("AutoPrint", o.exportAutoPrint);
    c.insert("ExportAction", o.exportFileOptions);
    c.insert("ExportFileName", o.exportFileName);
    c.insert("AreaToPoll", o.area);
    c.insert("Mode", o.mode);
    c.insert("PrintType", o.printType);
    c.insert("FromRegister", o.fromRegister);
    c.insert("ToRegister", o.toRegister);
    c.insert("RetrievalType", o.retrieval);
    c.insert("CustomType", o.custom);
    // A range text without a number is stored as 0, so it comes back as "0" and not as blank.
    c.insert("CustomFrom", int(RangeNumber(o.fromRange).value_or(0)));
    c.insert("CustomTo", int(RangeNumber(o.toRange).value_or(0)));
    c.insert("ZOptionsType", o.zOptions);
    c.insert("RegisterType", o.registerType);
    c.insert("ConsolidateType", o.consolidateType);
    c.insert("ConsolidateOpts", registerListShown ? FlagText(o.registers) : QString(kUnusedRegisters, QLatin1Char('0')));
    const bool floating = floatingShown && o.floating == 0;
    c.insert("FloatingOpts", floating ? FlagText(o.cashiers) : QString(kCashierCount, QLatin1Char('0')));
    // Replaces the ConsolidateOpts value inserted above, because insert overwrites an existing
    // key; this has to stay after that line.
    if (floating)
        c.insert("ConsolidateOpts", kFloatingRegisters);
    c.insert("Floating", floatingShown ? o.floating : 1);
    return c;
}

QString ScriptItemOptions::Problem(const RptOptions& o, bool registerListShown)
{
    const struct {
        const QString& text;
        const char* name;
    } ranges[] = {{o.fromRange, "From"}, {o.toRange, "To"}};
    for (const auto& r : ranges) {
        const std::optional<qint64> number = RangeNumber(r.text);
        // A text that yields no number passes, since Columns stores 0 for it.
        if (number && !fitsColumn(*number))
            return QStringLiteral("The custom range \"%1\" value %2 is too large for a script item.")
                .arg(QLatin1String(r.name), r.text);
    }
    if (o.exportFileName.size() > kExportFileNameLength)
        return QStringLiteral("The export file name is longer than %1 characters.").arg(kExportFileNameLength);
    // A hidden list is not checked: Columns then writes its fixed row of zeros whatever the
    // registers hold.
    if (registerListShown && o.registers.size() > kConsolidateOptsLength)
        return QStringLiteral("A script item keeps at most %1 registers to consolidate.").arg(kConsolidateOptsLength);
    return {};
}

RptOptions ScriptItemOptions::FromColumns(const QVariantMap& row, RptOptions o)
{
    // A missing or null column reads as 0.
    const auto integer = [&](const char* column) { return row.value(QLatin1String(column)).toInt(); };
    o.exportAutoPrint = row.value("AutoPrint").toBool();
    o.exportToFile = row.value("AutoExport").toBool();
    o.exportFileOptions = integer("ExportAction");
    o.exportFileName = row.value("ExportFileName").toString();
    o.area = integer("AreaToPoll");
    o.mode = integer("Mode");
    o.printType = integer("PrintType");
    o.fromRegister = integer("FromRegister");
    o.toRegister = integer("ToRegister");
    o.retrieval = integer("RetrievalType");
    o.custom = integer("CustomType");
    o.fromRange = QString::number(integer("CustomFrom"));
    o.toRange = QString::number(integer("CustomTo"));
    o.zOptions = integer("ZOptionsType");
    o.registerType = integer("RegisterType");
    o.consolidateType = integer("ConsolidateType");
    const QString registers = row.value("ConsolidateOpts").toString();
    // The text sets the length of the new list: "101" gives three registers, with the first and
    // third on.
    if (!registers.isEmpty()) {
        o.registers.clear();
        for (QChar c : registers)
            o.registers << (c == QLatin1Char('1'));
    }
    return o;
}
