/*
 * Describes the Casio 8500 program files that are known by name but never transferred, and
 * registers a class entry for each. The table kHidden is built at compile time through hidden, and
 * RegisterCasio8500HiddenFiles walks it, so one class, tEcrPrgCasio8500Hidden, serves every row
 * and differs only by the spec it is given. A further file of this sort needs just another row.
 */
#include "registers/casio/casio8500/hidden.h"

#include "engine/ecrregistry.h"

namespace {

// The spec keeps the pointers it is given, so both names must be string literals or live as long.
// Zero capabilities, an empty layout and sends set to false are what mark the file as hidden.
constexpr Casio8500FileSpec hidden(const char* className, const char* prgName, int prgNumber = 0)
{
    return {.file = {.className = className, .prgName = prgName, .layout = {}, .prgNumber = prgNumber, .capabilities = 0},
            .descriptor = {},
            .sends = false};
}

// The names a file gives where the register software gave one ("Scale Table" for the report
// header, "VP Text" for the terminal connection table: the keys of stored program rows),
// otherwise the list's own entry.
constexpr Casio8500FileSpec kHidden[] = {
    hidden("tEcrPrgCasio8500AutoPGM", "Auto PGM"),
    hidden("tEcrPrgCasio8500BatchXZ", "Batch X/Z File"),
    hidden("tEcrPrgCasio8500CashierDetailLink", "Cashier Detail"),
    hidden("tEcrPrgCasio8500CashierProgram", "Cashier Program"),
    hidden("tEcrPrgCasio8500CheckAnalysis", "Check Analysis"),
    hidden("tEcrPrgCasio8500CheckEndorsmentMsg", "Check Endorsment Msg"),
    hidden("tEcrPrgCasio8500CheckPrint", "Check Print"),
    hidden("tEcrPrgCasio8500ClerkKeyId", "Clerk Key Id"),
    hidden("tEcrPrgCasio8500Euro", "Euro"),
    hidden("tEcrPrgCasio8500FreeFunction", "Free Function"),
    hidden("tEcrPrgCasio8500GT", "Grand Total"),
    hidden("tEcrPrgCasio8500GraphicLogo", "Graphic Logo"),
    hidden("tEcrPrgCasio8500HourlyItemLink", "Hourly Item Link"),
    hidden("tEcrPrgCasio8500IDCLink", "IDC Link"),
    hidden("tEcrPrgCasio8500KeyTable", "Key Table"),
    hidden("tEcrPrgCasio8500LcdColor", "LCD Color"),
    hidden("tEcrPrgCasio8500Plu2ndAt", "PLU 2nd @"),
    hidden("tEcrPrgCasio8500ReportHeader", "Scale Table", 28),
    hidden("tEcrPrgCasio8500ReceiptMessage", "", 27),
    hidden("tEcrPrgCasio8500ScanPluLink", "Scanning PLU Link"),
    hidden("tEcrPrgCasio8500SchedulerFile", "Scheduler File"),
    hidden("tEcrPrgCasio8500ShiftPlu", "Shift PLU"),
    hidden("tEcrPrgCasio8500SpecialChar", "", 7),
    hidden("tEcrPrgCasio8500TermConnectTbl", "VP Text", 7),
    hidden("tEcrPrgCasio8500TextRecall", "Text Recall"),
    hidden("tEcrPrgCasio8500TimeZone", "Time Zone"),
    hidden("tEcrPrgCasio8500VoidTable", "Void Table"),
};

}  // namespace

void RegisterCasio8500HiddenFiles()
{
    // The factory holds a reference to its row after the loop has ended, which works because
    // kHidden lives as long as the program; a local copy of the table would leave it dangling.
    for (const Casio8500FileSpec& spec : kHidden)
        EcrPrgClasses().add(QLatin1String(spec.file.className),
                            [&spec] { return std::make_unique<tEcrPrgCasio8500Hidden>(spec); });
}
