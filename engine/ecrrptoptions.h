#pragma once
// The options of one poll as the report options screen offers, remembers and hands them to
// a report object: which choices a report's option mask allows, the last choices per report
// class in the program INI file (section = the report's class name), and the writing of a
// confirmed choice into the report's ReportOption values, range values and flags.
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

class tEcrFamily;
class tEcrRpt;

// One choice of a group: its caption and the value it stands for.
struct RptOptItem {
    QString text;
    int value = 0;
    bool operator==(const RptOptItem&) const = default;
};

// Bits of tEcrRpt::GetReportOptions and what each offers.
namespace RptOptBit {
enum : unsigned {
    AreaDaily = 0, AreaPtd = 1, AreaMonthly = 2, AreaPeriodic4 = 3, AreaPeriodic5 = 4,
    PrintNone = 5, PrintReceiptJournal = 6, PrintJournal = 7, PrintReceipt = 8,
    RegisterRange = 9, ModeRead = 10, ModeReset = 11, Retrieve = 12, Custom = 13, ZOptions = 14,
    RegisterType = 15, Consolidate = 16, ConsRegisterOnly = 17, ConsRegisterAndConsolidate = 18,
    ConsConsolidateOnly = 19, Floating = 20,
};
}  // namespace RptOptBit

// What the screen offers for one report.
struct RptOptChoices {
    const tEcrFamily* family = nullptr;   // the family that owns the report, if any
    QList<RptOptItem> areas;
    QList<RptOptItem> prints;          // in the family's order
    QList<RptOptItem> modes;
    QList<RptOptItem> consolidations;  // the consolidation options
    QStringList retrieveItems;         // index = RetrievalType
    bool registerRange = false;
    bool retrieve = false;
    bool custom = false;
    bool zOptions = false;
    bool registerType = false;
    bool consolidate = false;          // the register (terminal) list
    bool floating = false;

    // The choices the mask gives, as `family` (may be null) adjusts them.
    static RptOptChoices FromMask(quint32 mask, const tEcrFamily* family = nullptr);
    // ... for `report`, with the family that owns it (EcrFamilies().ownerOf).
    static RptOptChoices FromReport(const tEcrRpt& report);
};

// The print items the mask offers, in the order of `order` (bit, value it stands for).
QList<RptOptItem> RptOptPrintItems(quint32 mask, std::initializer_list<std::pair<unsigned, int>> order);

// The index of the item standing for `value`; the first item when none does, -1 when the
// group is empty. (The INI file keeps the value, so a report offering only some items of a
// group gets back the item that was chosen, not whatever sits at that position.)
int IndexOfValue(const QList<RptOptItem>& items, int value);

// The register list of a report without a list of its own: "Master (TM 1)",
// "Backup Master (TM 2)", "Sat  1 (TM 3)" ... "Sat  14 (TM 16)".
QStringList TerminalListItems();

// A custom range text as the report takes it: a whole number read as typed ("+1" is 1).
// Nothing for any other text: a fraction is never rounded to a code the user did not type.
std::optional<qint64> RangeNumber(const QString& text);

constexpr int kRegisterMemoryLength = 255;   // characters of "Registers" once read
constexpr int kCashierCount = 99;

// The choices made, in the form the INI file keeps them.
struct RptOptions {
    int mode = 0;              // value of the chosen item
    int area = 0;              // value
    int printType = 0;         // value; 0 when no print choice is offered
    int fromRegister = 1;
    int toRegister = 1;
    int retrieval = 1;         // index
    int custom = 0;            // index: 0 all, 1 range
    QString fromRange = QStringLiteral("0");
    QString toRange = QStringLiteral("0");
    int zOptions = 0;          // index
    int registerType = 0;      // index: 0 stand alone, 1 IRC
    int consolidateType = 0;   // value; 0 when no option is offered
    QList<bool> registers;     // one per item of the register list
    bool exportAutoPrint = false;
    bool exportToFile = false;
    QString exportFileName;
    int exportFileOptions = 0; // 0 append, 1 overwrite, 2 new file with a date and time stamp
    int floating = 1;          // index: 0 floating, 1 non-floating (1 when not offered)
    QList<bool> cashiers = QList<bool>(kCashierCount, false);

    // The last choices for `reportClass` from the program INI file; defaults where a key is
    // missing. "Registers" comes back padded to 255 places, "Cashiers" to 99, and a range
    // text that is no number as "0". Throws platform::IniError when the file is unreadable.
    static RptOptions Read(const QString& reportClass);
    // Stores them under `reportClass`. Throws platform::IniError when the file cannot be
    // written or a text cannot be kept in it.
    void Write(const QString& reportClass) const;

    // Why the choices cannot be confirmed (a range text that is no number); empty when
    // they can.
    QString Problem() const;
    // Writes the choices into `report`: options, range values 0 and 1, one consolidation
    // flag per register list item (terminals 1 to 16), the floating flags. With floating
    // cashiers chosen (offered and index 0) the cashier checks become the floating flags and
    // only terminal 1 consolidates; otherwise no cashier floats. Precondition: Problem() is
    // empty.
    void ApplyTo(tEcrRpt& report, const RptOptChoices& choices) const;
};
