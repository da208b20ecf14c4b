/*
 * Carries a report's poll options between the report's option mask, the choices a user can be
 * offered, the program ini and the report object. A mask becomes lists of choices, which the
 * owning family may then adjust. The chosen values are read from and written to an ini section
 * named after the report class. Problem is meant to be asked before ApplyTo, because ApplyTo turns
 * an unreadable range into 0 without a word.
 */
#include "engine/ecrrptoptions.h"

#include "engine/ecrfamily.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "engine/programini.h"
#include "platform/ini/inifile.h"
#include "platform/text/numberreading.h"


namespace {

// The bit is a position, not a mask: with mask 4, bit 2 is offered and bit 1 is not. It must stay
// below 32, the width of the mask.
bool offers(quint32 mask, unsigned bit)
{
    return (mask >> bit) & 1u;
}

// The value is what the report option receives. It is kept beside the text because the position in
// a filtered list says nothing about it.
struct BitItem {
    unsigned bit;
    const char* text;
    int value;
};

// Keeps the table's order and leaves out what the mask lacks. A mask with only the daily and
// monthly areas gives two items with the values 0 and 2, not 0 and 1.
QList<RptOptItem> itemsFor(quint32 mask, std::initializer_list<BitItem> table)
{
    QList<RptOptItem> items;
    for (const BitItem& b : table)
        if (offers(mask, b.bit))
            items.append({QString::fromLatin1(b.text), b.value});
    return items;
}

// The inverse of flagsOf: set, unset, set becomes "101".
QString flagText(const QList<bool>& flags)
{
    QString text;
    for (const bool on : flags)
        text += on ? u'1' : u'0';
    return text;
}

// One flag per character, "1" set; padded with unset flags to `length`.
QList<bool> flagsOf(const QString& text, int length)
{
    QList<bool> flags;
    for (const QChar c : text)
        flags.append(c == u'1');
    // This only pads. A longer text keeps all its flags, so users of the list need their own upper
    // bound, as ApplyTo has.
    while (flags.size() < length)
        flags.append(false);
    return flags;
}

// Returns the text as it stands when it reads as a number, and "0" when it is empty or unreadable.
QString numberOrZero(const QString& text)
{
    return RangeNumber(text) ? text : QStringLiteral("0");
}

}  // namespace

RptOptChoices RptOptChoices::FromMask(quint32 mask, const tEcrFamily* family)
{
    using namespace RptOptBit;
    RptOptChoices c;
    c.family = family;
    c.areas = itemsFor(mask, {{AreaDaily, "Daily      ( X1/Z1 )", 0},
                              {AreaPtd, "PTD       ( X2/Z2 )", 1},
                              {AreaMonthly, "Monthly  ( X3/Z3 )", 2},
                              {AreaPeriodic4, "Periodic  ( X4/Z4 )", 3},
                              {AreaPeriodic5, "Periodic  ( X5/Z5 )", 4}});
    c.prints = RptOptPrintItems(mask, {{PrintNone, 0}, {PrintReceiptJournal, 1}, {PrintJournal, 2}, {PrintReceipt, 3}});
    c.modes = itemsFor(mask, {{ModeRead, "Read Reports  (X)", 0}, {ModeReset, "Reset Reports (Z)", 1}});
    c.consolidations = itemsFor(mask, {{ConsRegisterOnly, "Register Reports Only", 0},
                                       {ConsRegisterAndConsolidate, "Register and Consolidate", 1},
                                       {ConsConsolidateOnly, "Consolidate Report Only", 2}});
    // Filled whatever the mask says; the retrieve flag below tells whether the choice is offered.
    c.retrieveItems = QStringList{QStringLiteral("Zero Skip"), QStringLiteral("All Items")};
    c.registerRange = offers(mask, RegisterRange);
    c.retrieve = offers(mask, Retrieve);
    c.custom = offers(mask, Custom);
    c.zOptions = offers(mask, ZOptions);
    c.registerType = offers(mask, RegisterType);
    c.consolidate = offers(mask, Consolidate);
    c.floating = offers(mask, Floating);
    // The family comes last so that it can change the finished choices. A null family leaves them
    // as the mask gave them.
    if (family)
        family->AdjustOptionChoices(c, mask);
    return c;
}

RptOptChoices RptOptChoices::FromReport(const tEcrRpt& report)
{
    return FromMask(report.GetReportOptions(), EcrFamilies().ownerOf(report));
}

// The caller's list sets both the sequence of the items and the number each one stands for, so the
// same text can carry another value for another caller.
QList<RptOptItem> RptOptPrintItems(quint32 mask, std::initializer_list<std::pair<unsigned, int>> order)
{
    QList<RptOptItem> items;
    for (const auto& [bit, value] : order) {
        if (!offers(mask, bit))
            continue;
        switch (bit) {
        case RptOptBit::PrintNone: items.append({QStringLiteral("Do NOT Print Report at the Register"), value}); break;
        case RptOptBit::PrintReceiptJournal: items.append({QStringLiteral("Print Report on Receipt and Journal"), value}); break;
        case RptOptBit::PrintJournal: items.append({QStringLiteral("Print Report on Journal"), value}); break;
        case RptOptBit::PrintReceipt: items.append({QStringLiteral("Print Report on Receipt"), value}); break;
        // A bit without a text here is dropped, even when the mask offers it.
        default: break;
        }
    }
    return items;
}

// Finds the position of a value in a filtered list. With the values 0 and 2, value 2 is at
// position 1, while value 1 is absent and falls back to the first item; an empty list gives -1.
int IndexOfValue(const QList<RptOptItem>& items, int value)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].value == value)
            return i;
    return items.isEmpty() ? -1 : 0;
}

QStringList TerminalListItems()
{
    QStringList items{QStringLiteral("Master (TM 1)"), QStringLiteral("Backup Master (TM 2)")};
    // The satellites follow the two masters: Sat 1 is TM 3 and Sat 14 is TM 16. That makes 16
    // items, and the item at position i stands for terminal i + 1.
    for (int sat = 1; sat <= 14; ++sat)
        items << QStringLiteral("Sat  %1 (TM %2)").arg(sat).arg(sat + 2);
    return items;
}

// Empty text gives nothing instead of 0, so callers can tell a blank field from a typed zero.
std::optional<qint64> RangeNumber(const QString& text)
{
    const platform::TypedNumber read = platform::readNumber(text, platform::numberRule(0), {});
    return read.read() && !read.empty ? read.units : std::nullopt;
}

RptOptions RptOptions::Read(const QString& reportClass)
{
    const platform::IniFile ini(programIniPath());
    const auto integer = [&](const char* key, int fallback) {
        return ini.readInteger(reportClass, QString::fromLatin1(key), fallback);
    };
    const auto text = [&](const char* key, const QString& fallback) {
        return ini.readString(reportClass, QString::fromLatin1(key), fallback);
    };
    RptOptions o;
    o.mode = integer("Mode", 0);
    o.area = integer("Area", 0);
    o.printType = integer("PrntOpt", 0);
    o.fromRegister = integer("FromReg", 1);
    o.toRegister = integer("ToReg", 1);
    o.retrieval = integer("Retrieve", 1);
    o.custom = integer("Custom", 0);
    // An unreadable range in the ini is replaced at once, so options fresh from Read pass Problem.
    o.fromRange = numberOrZero(text("FromRange", QStringLiteral("0")));
    o.toRange = numberOrZero(text("ToRange", QStringLiteral("0")));
    o.zOptions = integer("ZOptions", 0);
    o.registerType = integer("RegTypes", 0);
    o.consolidateType = integer("ConsOpt", 0);
    // A missing key gives an empty text, which flagsOf pads to a full list of unset flags.
    o.registers = flagsOf(text("Registers", QString()), kRegisterMemoryLength);
    o.exportAutoPrint = ini.readBool(reportClass, QStringLiteral("ExportAutoPrint"), false);
    o.exportToFile = ini.readBool(reportClass, QStringLiteral("ExportToFile"), false);
    o.exportFileName = text("ExportFileName", QString());
    o.exportFileOptions = integer("ExportFileOptions", 0);
    // Without the key the cashiers are non-floating (1), and ApplyTo then clears the floating
    // flags.
    o.floating = integer("Floating", 1);
    o.cashiers = flagsOf(text("Cashiers", QString(kCashierCount, u'0')), kCashierCount);
    return o;
}

// Keys and value forms must match those in Read, or a saved option comes back as its fallback. The
// range texts are written as typed, without a check.
void RptOptions::Write(const QString& reportClass) const
{
    UpdateProgramIni([&](platform::IniFile& ini) {
        const auto integer = [&](const char* key, int value) {
            ini.writeInteger(reportClass, QString::fromLatin1(key), value);
        };
        integer("Mode", mode);
        integer("Area", area);
        integer("PrntOpt", printType);
        integer("FromReg", fromRegister);
        integer("ToReg", toRegister);
        integer("Retrieve", retrieval);
        integer("Custom", custom);
        ini.writeString(reportClass, QStringLiteral("FromRange"), fromRange);
        ini.writeString(reportClass, QStringLiteral("ToRange"), toRange);
        integer("ZOptions", zOptions);
        integer("RegTypes", registerType);
        integer("ConsOpt", consolidateType);
        ini.writeString(reportClass, QStringLiteral("Registers"), flagText(registers));
        ini.writeBool(reportClass, QStringLiteral("ExportAutoPrint"), exportAutoPrint);
        ini.writeBool(reportClass, QStringLiteral("ExportToFile"), exportToFile);
        ini.writeString(reportClass, QStringLiteral("ExportFileName"), exportFileName);
        integer("ExportFileOptions", exportFileOptions);
        integer("Floating", floating);
        ini.writeString(reportClass, QStringLiteral("Cashiers"), flagText(cashiers));
    });
}

// An empty result means that both range fields hold numbers.
QString RptOptions::Problem() const
{
    if (!RangeNumber(fromRange) || !RangeNumber(toRange))
        return QStringLiteral("The Range \"From\" and \"To\" must be whole numbers.");
    return {};
}

void RptOptions::ApplyTo(tEcrRpt& report, const RptOptChoices& choices) const
{
    using namespace ReportOption;
    report.SetOption(Mode, mode);
    report.SetOption(AreaToPoll, area);
    report.SetOption(PrintType, printType);
    report.SetOption(FromRegister, fromRegister);
    report.SetOption(ToRegister, toRegister);
    report.SetOption(RetrievalType, retrieval);
    report.SetOption(CustomType, custom);
    report.SetRangeValue(0, RangeNumber(fromRange).value_or(0));
    report.SetRangeValue(1, RangeNumber(toRange).value_or(0));
    report.SetOption(ZOptionsType, zOptions);
    report.SetOption(RegisterType, registerType);
    report.SetOption(ConsolidateType, consolidateType);
    // A family's register list can hold more items than the report has terminals.
    constexpr int kTerminals = 16;
    // The list counts from 0 and the terminals from 1, so registers[0] belongs to terminal 1.
    // Terminals beyond the end of a short list keep the flag they had.
    for (int i = 1; i <= registers.size() && i <= kTerminals; ++i)
        report.SetConsolidateFlag(i, registers[i - 1] ? 1 : 0);
    // The stored value alone is not enough: the report must also offer the floating choice.
    const bool floatingCashiers = choices.floating && floating == 0;
    // Writes every cashier flag, also the unset ones, so nothing remains from options applied
    // earlier.
    for (int i = 1; i <= kCashierCount; ++i)
        report.SetFloatingFlag(i, floatingCashiers && i <= cashiers.size() && cashiers[i - 1] ? 1 : 0);
    // Must follow the loop over the registers, because it overrides the flags set there: terminal
    // 1 on, 2 to 16 off.
    if (floatingCashiers) {
        // Floating cashiers are polled from the master alone.
        for (int i = 1; i <= kTerminals; ++i)
            report.SetConsolidateFlag(i, i == 1 ? 1 : 0);
    }
    // A report that does not offer the choice is set to non-floating, whatever the ini held.
    report.SetOption(Floating, choices.floating ? floating : 1);
}
