/*
 * Describes the Sam4s 7000 to the engine and registers the classes that handle its files and
 * reports. Two constant tables pair each name in the selection lists with the end of a class name,
 * and Tables() hands them out with the prefix that completes it. The name built from a row is
 * text, so it leads somewhere only if a class of that name was added to the registries, which
 * RegisterSam4s7000Family does and which has to happen before a file or report is looked up.
 * ProgramClassName steps in for the 7040, which swaps two of the program classes for its own.
 */
#include "registers/sam4s7000/tecrsam4s7000.h"

#include "engine/ecrregistry.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/programming/descriptorfiles.h"
#include "registers/sam4s7000/programming/drawerfiles.h"
#include "registers/sam4s7000/programming/ejournal.h"
#include "registers/sam4s7000/programming/functionkeys.h"
#include "registers/sam4s7000/programming/generalfunction.h"
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/macro.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/programming/listfiles.h"
#include "registers/sam4s7000/programming/lookupfiles.h"
#include "registers/sam4s7000/programming/logomessage.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/messages.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/programming/plusale.h"
#include "registers/sam4s7000/programming/plustatusgroup.h"
#include "registers/sam4s7000/programming/plustock.h"
#include "registers/sam4s7000/programming/plutemplate.h"
#include "registers/sam4s7000/programming/printerdriver.h"
#include "registers/sam4s7000/programming/printoption.h"
#include "registers/sam4s7000/programming/reportlines.h"
#include "registers/sam4s7000/programming/registeroptions.h"
#include "registers/sam4s7000/programming/reportmessages.h"
#include "registers/sam4s7000/programming/routing.h"
#include "registers/sam4s7000/programming/sequencefiles.h"
#include "registers/sam4s7000/programming/serialports.h"
#include "registers/sam4s7000/programming/smode.h"
#include "registers/sam4s7000/programming/taxfiles.h"
#include "registers/sam4s7000/programming/staff.h"
#include "registers/sam4s7000/programming/timedactivation.h"
#include "registers/sam4s7000/programming/wlu.h"
#include "registers/sam4s7000/reports/custom.h"
#include "registers/sam4s7000/reports/daily.h"
#include "registers/sam4s7000/reports/employee.h"
#include "registers/sam4s7000/reports/financial.h"
#include "registers/sam4s7000/reports/group.h"
#include "registers/sam4s7000/reports/journal.h"
#include "registers/sam4s7000/reports/plu.h"
#include "registers/sam4s7000/reports/productmix.h"
#include "registers/sam4s7000/reports/timekeeping.h"
#include "registers/sam4s7000/reports/timeperiod.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Class names after "tEcrPrgSam4s7000".
constexpr EcrEntry kProgramList[] = {
    {"Authority Levels", "AuthLevels"},
    {"Cash Drawer Option", "CashDrawer"},
    {"Check Endorsement Message", "CheckMsg"},
    {"Custom Report", "CustomReport"},
    {"Detail Printer Routing", "DetailPrinter"},
    {"EJrnl/Detail Print Option", "EJPrintOptions"},
    {"Electronic Journal", "EJ"},
    {"Employee", "Employee"},
    {"Employee Card Read Format", "EmployeeCard"},
    {"Employee Groups", "EmployeeGroup"},
    {"Employee Report", "EmployeeReport"},
    {"Employee Report Message", "EmployeeMsg"},
    {"Error Message", "ErrorMsg"},
    {"Financial Report", "FinancialReport"},
    {"Financial Report Message", "FinancialMsg"},
    {"Function Keys", "FunctionKeys"},
    {"General Function Option", "GeneralFunction"},
    {"Group", "Group"},
    {"Guest Check Message", "GuestCheckMsg"},
    {"Ingredient", "Ingredient"},
    {"Job Code", "JobCode"},
    {"Keyboard", "Keyboard"},
    {"KP Routing", "KPRouting"},
    {"KP Time Period", "KPTimePeriod"},
    {"KP/KV Option", "KPKVOption"},
    {"KV Routing", "KVRouting"},
    {"Level/Modifier Option", "LevelModOption"},
    {"Logo Message", "LogoMsg"},
    {"Macro", "Macro"},
    {"Memory and Version", "MemAllocation"},
    {"Mix and Match", "MixMatch"},
    {"NLU", "NLU"},
    {"Non PLU", "NonPLU"},
    {"Pay Rate", "PayRate"},
    {"PLU", "PLU"},
    {"PLU Changes Only", "PLUChangesOnly"},
    {"PLU Sale", "PLUSale"},
    {"PLU Status Group", "PLUStatusGroup"},
    {"PLU Stock", "PLUStock"},
    {"PLU Stock Minimum", "PLUStockMin"},
    {"PLU Template", "PLUTemplate"},
    {"Print Option", "PrintOption"},
    {"Printer Driver Table", "PrinterDriver"},
    {"Product Mix Group", "ProductMixGroup"},
    {"Product Mix Time Period", "ProductMixTP"},
    {"Receipt Printer Routing", "ReceiptRouting"},
    {"Recipe Table", "Recipe"},
    {"Report Option", "ReportOption"},
    {"Report Print Option", "ReportPrintOption"},
    {"S Mode Option", "SModeOption"},
    {"Serial Port Parameter", "SerialPort"},
    {"Shift Time", "ShiftTime"},
    {"String Report", "StringReport"},
    {"Super Macro", "SuperMacro"},
    {"System Descriptor", "SysDescription"},
    {"System Printer Configuration", "SysPrinterConfig"},
    {"TA Keyboard Level", "TAKeyboardLevel"},
    {"TA Macro", "TAMacro"},
    {"TA Price Level", "TAPriceLevel"},
    {"TA String Report", "TAStringReport"},
    {"Tare Table", "TareTable"},
    {"Tax Option", "TaxOption"},
    {"Tax Table", "TaxTable"},
    {"Terminal Connection", "TermConnectTbl"},
    {"Time Keeping Option", "TKOption"},
    {"Time Period", "TP"},
    {"Tracking File Option", "TrackingFileOption"},
    {"Training Mode Option", "TrainingOptions"},
    {"Valid/Subttl Print Option", "ValidOptions"},
    {"Validation Message", "ValidationMsg"},
    {"WLU", "Wlu"},
};
// Ties the table to the count in the header: a row added or removed without changing kPrograms
// stops the build. Only the count is checked, so a new row also needs its class added in
// RegisterSam4s7000Family, under exactly the prefix plus the name given here.
static_assert(std::size(kProgramList) == tEcrSam4s7000::kPrograms);

// Class names after "tEcrRptSam4s7000"; a report without one cannot be polled.
constexpr EcrEntry kReportList[] = {
    {"Check Track 1", nullptr},
    {"Check Track 2", nullptr},
    {"Check Track 3", nullptr},
    {"Check Track 4", nullptr},
    {"Custom", "Custom"},
    {"Daily", "Daily"},
    {"Day Shift 1", "DayShift1"},
    {"Day Shift 2", "DayShift2"},
    {"Day Shift 3", "DayShift3"},
    {"Day Shift 4", "DayShift4"},
    {"Electronic Journal", "EJ"},
    {"Employee", "Employee"},
    {"Financial", "Financial"},
    {"Grand Total", "GrandTotal"},
    {"Group", "Group"},
    {"Group by Employee", "GroupByEmp"},
    {"Group by Time Period", "GroupByTP"},
    {"Inventory (IRC Report)", nullptr},
    {"PLU", "PLU"},
    {"PLU by Group", "PLUByGroup"},
    {"PLU Stock", "PLUStock"},
    {"Product Mix group", "ProductMix"},
    {"Product Projection", nullptr},
    {"Station Total", "Station"},
    {"Time Keeping", "TimeKeeping"},
    {"Time Period", "TimePeriod"},
    {"Time Period Drive Thru", "TimePeriodDT"},
    {"Time Period Eat In", "TimePeriodEatIn"},
    {"Time Period Take Out", "TimePeriodTakeOut"},
    {"Time Period Track 1", "TimePeriodTrack1"},
    {"Time Period Track 2", "TimePeriodTrack2"},
    {"Time Period Track 3", "TimePeriodTrack3"},
    {"Time Period Track 4", "TimePeriodTrack4"},
};
// Rows without a class count too: of the 33 reports, six have a null name and 27 can be polled.
// Giving one of the six a class leaves this count alone, but the class must then be registered as
// well.
static_assert(std::size(kReportList) == tEcrSam4s7000::kReports);

// The files the 7040 keeps in its own layout, under "tEcrPrgSam4s7040" and the same name.
constexpr const char* kOwn7040[] = {"Keyboard", "Macro"};

// The 7040 variants are entries of their own beside the plain version with the same number, so
// 1.34 and 1.34 ( 7040 ) are two different choices.
constexpr const char* kRomVersions[] = {"1.24", "1.34", "1.34 ( 7040 )", "1.37", "1.37 ( 7040 )"};

// Listed but never polled; a stored poll of that name opens with it.
constexpr const char* kStoredOnly[] = {"tEcrRptSam4s7000ProductProj"};

}  // namespace

// The one place where the tables above leave this file. ProgramClassName reads its rows through
// here too, so the lists and the class names cannot drift apart.
const EcrModelTables& tEcrSam4s7000::Tables() const
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later calls cost nothing. The arrays it is made from are constants at file
    // level and last as long. Designated initializers must follow the order in which
    // EcrModelTables declares its members, so a new one cannot be put just anywhere.
    static const EcrModelTables tables{.programs = {kProgramList, "tEcrPrgSam4s7000"},
                                       .reports = {kReportList, "tEcrRptSam4s7000"},
                                       .romVersions = kRomVersions,
                                       .storedReports = kStoredOnly};
    return tables;
}

// Turns a position in the program list into a full class name. On a 7040, the row for Macro gives
// tEcrPrgSam4s7040Macro; on other machines it gives tEcrPrgSam4s7000Macro. The name shown in the
// list is the same for both.
QString tEcrSam4s7000::ProgramClassName(int index) const
{
    // The index counts rows of kProgramList. The result is a pointer and may be null, so it is
    // tested before the class name is read.
    const EcrEntry* row = Tables().programs.at(index);
    // The order of the tests matters: row is checked before it is used. Wrapping the name in a
    // string_view makes find compare the text and not the addresses of the literals. It must match
    // whole, so TAKeyboardLevel and SuperMacro are not caught by Keyboard and Macro. A string_view
    // cannot be made from a null pointer, so every program row needs a class name, unlike the
    // report rows.
    if (row && Is7040() && std::ranges::find(kOwn7040, std::string_view(row->className)) != std::end(kOwn7040))
        return QStringLiteral("tEcrPrgSam4s7040") + QLatin1String(row->className);
    // Everything else, a null row included, is left to the base class, which works from the same
    // tables.
    return tEcrTabled::ProgramClassName(index);
}

namespace {

// Polled by every ROM of the model.
template <class... Reports>
void addReports()
{
    (EcrRptClasses().add<Reports>(), ...);
}

}  // namespace

// Fills three registries: the models, the program classes and the report classes. Call it at
// startup, before a machine of this family is opened or a stored table is looked up by class name.
// The order of the lines below does not follow the selection list; what matters is that each class
// named there is added.
void RegisterSam4s7000Family()
{
    // Enters the register class and its maintenance class together under the Sam4s manufacturer,
    // so that a machine set up with that make can be matched to both.
    EcrModels().addModel<tEcrSam4s7000, tEcrMaintSam4s7000>(kSam4sMfg, 0, 0, 4);
    // From here to the logo message, one line for each program class: the 71 in kProgramList and
    // the two that only the 7040 uses. A class left out would still appear in the selection, since
    // the list is separate, but its name would have nothing behind it.
    EcrPrgClasses().add<tEcrPrgSam4s7000Group>();
    EcrPrgClasses().add<tEcrPrgSam4s7000MemAllocation>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLU>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLUChangesOnly>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLUSale>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLUStatusGroup>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgSam4s7000Recipe>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ShiftTime>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TareTable>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TP>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLUStock>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PLUStockMin>();
    EcrPrgClasses().add<tEcrPrgSam4s7000Wlu>();
    EcrPrgClasses().add<tEcrPrgSam4s7000FinancialMsg>();
    EcrPrgClasses().add<tEcrPrgSam4s7000EmployeeMsg>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PrintOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ReportOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ReportPrintOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TKOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TrackingFileOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TrainingOptions>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ValidOptions>();
    EcrPrgClasses().add<tEcrPrgSam4s7000SysDescription>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ValidationMsg>();
    EcrPrgClasses().add<tEcrPrgSam4s7000StringReport>();
    EcrPrgClasses().add<tEcrPrgSam4s7000SuperMacro>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TAKeyboardLevel>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TAPriceLevel>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TAMacro>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TAStringReport>();
    EcrPrgClasses().add<tEcrPrgSam4s7000GeneralFunction>();
    EcrPrgClasses().add<tEcrPrgSam4s7000CheckMsg>();
    EcrPrgClasses().add<tEcrPrgSam4s7000GuestCheckMsg>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ErrorMsg>();
    EcrPrgClasses().add<tEcrPrgSam4s7000EJ>();
    EcrPrgClasses().add<tEcrPrgSam4s7000EJPrintOptions>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PrinterDriver>();
    EcrPrgClasses().add<tEcrPrgSam4s7000KPRouting>();
    EcrPrgClasses().add<tEcrPrgSam4s7000KPTimePeriod>();
    EcrPrgClasses().add<tEcrPrgSam4s7000KPKVOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000KVRouting>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ReceiptRouting>();
    EcrPrgClasses().add<tEcrPrgSam4s7000SModeOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TermConnectTbl>();
    EcrPrgClasses().add<tEcrPrgSam4s7000SerialPort>();
    EcrPrgClasses().add<tEcrPrgSam4s7000SysPrinterConfig>();
    EcrPrgClasses().add<tEcrPrgSam4s7000CashDrawer>();
    EcrPrgClasses().add<tEcrPrgSam4s7000DetailPrinter>();
    EcrPrgClasses().add<tEcrPrgSam4s7000Ingredient>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TaxTable>();
    EcrPrgClasses().add<tEcrPrgSam4s7000TaxOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000NLU>();
    EcrPrgClasses().add<tEcrPrgSam4s7000NonPLU>();
    EcrPrgClasses().add<tEcrPrgSam4s7000MixMatch>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ProductMixGroup>();
    EcrPrgClasses().add<tEcrPrgSam4s7000ProductMixTP>();
    EcrPrgClasses().add<tEcrPrgSam4s7000LevelModOption>();
    EcrPrgClasses().add<tEcrPrgSam4s7000Macro>();
    // Has no row of its own in kProgramList. It is reached through the Macro row, when
    // ProgramClassName puts the 7040 prefix in front, so it must be registered next to the 7000
    // class and not in place of it.
    EcrPrgClasses().add<tEcrPrgSam4s7040Macro>();
    EcrPrgClasses().add<tEcrPrgSam4s7000FinancialReport>();
    EcrPrgClasses().add<tEcrPrgSam4s7000EmployeeReport>();
    EcrPrgClasses().add<tEcrPrgSam4s7000CustomReport>();
    EcrPrgClasses().add<tEcrPrgSam4s7000FunctionKeys>();
    EcrPrgClasses().add<tEcrPrgSam4s7000Keyboard>();
    // The second of the two classes named in kOwn7040. A further name added there needs a
    // tEcrPrgSam4s7040 class registered in the same way, or the 7040 would be given a class name
    // that is not known.
    EcrPrgClasses().add<tEcrPrgSam4s7040Keyboard>();
    EcrPrgClasses().add<tEcrPrgSam4s7000Employee>();
    EcrPrgClasses().add<tEcrPrgSam4s7000EmployeeCard>();
    EcrPrgClasses().add<tEcrPrgSam4s7000EmployeeGroup>();
    EcrPrgClasses().add<tEcrPrgSam4s7000JobCode>();
    EcrPrgClasses().add<tEcrPrgSam4s7000AuthLevels>();
    EcrPrgClasses().add<tEcrPrgSam4s7000PayRate>();
    EcrPrgClasses().add<tEcrPrgSam4s7000LogoMsg>();
    // The fold in addReports expands to one add call for each type, from left to right. These 22
    // and the five listed reports in the next call make up the 27 rows of kReportList that have a
    // class name.
    addReports<tEcrRptSam4s7000Financial, tEcrRptSam4s7000Daily, tEcrRptSam4s7000DayShift1, tEcrRptSam4s7000DayShift2,
               tEcrRptSam4s7000DayShift3, tEcrRptSam4s7000DayShift4, tEcrRptSam4s7000Group, tEcrRptSam4s7000GroupByEmp,
               tEcrRptSam4s7000GroupByTP, tEcrRptSam4s7000Employee, tEcrRptSam4s7000PLU, tEcrRptSam4s7000PLUByGroup,
               tEcrRptSam4s7000PLUStock, tEcrRptSam4s7000TimePeriod, tEcrRptSam4s7000TimePeriodDT,
               tEcrRptSam4s7000TimePeriodEatIn, tEcrRptSam4s7000TimePeriodTakeOut, tEcrRptSam4s7000TimePeriodTrack1,
               tEcrRptSam4s7000TimePeriodTrack2, tEcrRptSam4s7000TimePeriodTrack3, tEcrRptSam4s7000TimePeriodTrack4,
               tEcrRptSam4s7000TimeKeeping>();
    // ProductProj is the exception: its row in kReportList has no class, so it cannot be polled,
    // but kStoredOnly names it and a stored poll needs the class to open. Removing it here as
    // unused would leave those polls without one.
    addReports<tEcrRptSam4s7000Custom, tEcrRptSam4s7000EJ, tEcrRptSam4s7000GrandTotal, tEcrRptSam4s7000ProductMix,
               tEcrRptSam4s7000ProductProj, tEcrRptSam4s7000Station>();
}
