/*
 * Supplies the tables and factories that make the shared Casio register code behave as the 8500.
 * Two constant lists tie each program and report index to a name, a class and, for some programs,
 * a screen; Tables() hands them to the base class together with the ROM versions and baud rates.
 * Lookups by index then need no code here. RegisterCasio8500Model() has to run before the model
 * can be created through the registry, while an object constructed directly works without it.
 */
#include "registers/casio8500/tecrcasio8500.h"

#include "engine/ecrregistry.h"
#include "protocols/casio/tdmcommcasio8500.h"
#include "registers/casio/casiofamily.h"

#include <iterator>

namespace {

// The five arrange tables share one screen; "Free Function" and "Key Table and Free
// Function" one class.
constexpr EcrEntry kPrograms[] = {
    {"Allocation Table", "tEcrPrgCasio8500Allocations", "TfrmEcrPrgCasio8500Allocations"},
    {"Arrange Table 1", "tEcrPrgCasio8500ArrangeTable1", "TfrmEcrPrgCasio8500ArrangeTable"},
    {"Arrange Table 2", "tEcrPrgCasio8500ArrangeTable2", "TfrmEcrPrgCasio8500ArrangeTable"},
    {"Arrange Table 3", "tEcrPrgCasio8500ArrangeTable3", "TfrmEcrPrgCasio8500ArrangeTable"},
    {"Arrange Table 4", "tEcrPrgCasio8500ArrangeTable4", "TfrmEcrPrgCasio8500ArrangeTable"},
    {"Arrange Table 5", "tEcrPrgCasio8500ArrangeTable5", "TfrmEcrPrgCasio8500ArrangeTable"},
    {"Auto PGM", "tEcrPrgCasio8500AutoPGM", nullptr},
    {"Batch X/Z File", "tEcrPrgCasio8500BatchXZ", nullptr},
    {"Cashier Detail", "tEcrPrgCasio8500CashierDetailLink", nullptr},
    {"Cashier Program", "tEcrPrgCasio8500CashierProgram", nullptr},
    {"Check Analysis", "tEcrPrgCasio8500CheckAnalysis", nullptr},
    {"Check Endorsment Msg", "tEcrPrgCasio8500CheckEndorsmentMsg", nullptr},
    {"Check Print", "tEcrPrgCasio8500CheckPrint", nullptr},
    {"Clerk Key Id", "tEcrPrgCasio8500ClerkKeyId", nullptr},
    {"Department", "tEcrPrgCasio8500Dept", "TfrmEcrPrgCasio8500Dept"},
    {"Department Append", "tEcrPrgCasio8500DeptAppend", nullptr},
    {"Department Changes Only", "tEcrPrgCasio8500DeptChangesOnly", nullptr},
    {"Employee", "tEcrPrgCasio8500Employee", "TfrmEcrPrgCasio8500Employee"},
    {"Euro", "tEcrPrgCasio8500Euro", nullptr},
    {"Fixed Totalizer", "tEcrPrgCasio8500FixedTotalizer", "TfrmEcrPrgCasio8500FixedTotalizer"},
    {"Free Function", "tEcrPrgCasio8500FreeFunction", nullptr},
    {"General Program", "tEcrPrgCasio8500GeneralProgram", "TfrmEcrPrgCasio8500GeneralProgram"},
    {"Grand Total", "tEcrPrgCasio8500GT", nullptr},
    {"Graphic Logo", "tEcrPrgCasio8500GraphicLogo", nullptr},
    {"Group", "tEcrPrgCasio8500Group", "TfrmEcrPrgCasio8500Group"},
    {"Hourly Item Link", "tEcrPrgCasio8500HourlyItemLink", nullptr},
    {"IDC Link", "tEcrPrgCasio8500IDCLink", nullptr},
    {"Job Code", "tEcrPrgCasio8500JobCode", "TfrmEcrPrgCasio8500JobCode"},
    {"Key Table", "tEcrPrgCasio8500KeyTable", nullptr},
    {"Key Table and Free Function", "tEcrPrgCasio8500FreeFunction", nullptr},
    {"LCD Color", "tEcrPrgCasio8500LcdColor", nullptr},
    {"Order Character", "tEcrPrgCasio8500OrderChar", "TfrmEcrPrgCasio8500OrderChar"},
    {"PLU", "tEcrPrgCasio8500Plu", "TfrmEcrPrgCasio8500Plu"},
    {"PLU Append", "tEcrPrgCasio8500PLUAppend", nullptr},
    {"PLU Changes Only", "tEcrPrgCasio8500PluChangesOnly", nullptr},
    {"PLU Sale", "tEcrPrgCasio8500PluSale", "TfrmEcrPrgCasio8500PluSale"},
    {"PLU Template", "tEcrPrgCasio8500PLUTemplate", "TfrmEcrPrgCasio8500PLUTemplate"},
    {"PLU 2nd @", "tEcrPrgCasio8500Plu2ndAt", nullptr},
    {"Pulldown Group", "tEcrPrgCasio8500PulldownGroup", "TfrmEcrPrgCasio8500PulldownGroup"},
    {"Report Header", "tEcrPrgCasio8500ReportHeader", nullptr},
    {"Receipt/Bill Msg", "tEcrPrgCasio8500ReceiptMessage", nullptr},
    {"Scanning PLU Link", "tEcrPrgCasio8500ScanPluLink", nullptr},
    {"Schedule", "tEcrPrgCasio8500Schedule", "TfrmEcrPrgCasio8500Schedule"},
    {"Scheduler File", "tEcrPrgCasio8500SchedulerFile", nullptr},
    {"Set Menu Table", "tEcrPrgCasio8500SetMenuTable", "TfrmEcrPrgCasio8500SetMenu"},
    {"Shift PLU", "tEcrPrgCasio8500ShiftPlu", nullptr},
    {"Sub Department", "tEcrPrgCasio8500SubDept", "TfrmEcrPrgCasio8500SubDept"},
    {"Special Char", "tEcrPrgCasio8500SpecialChar", nullptr},
    {"Tax Table", "tEcrPrgCasio8500TaxTable", "TfrmEcrPrgCasio8500TaxTable"},
    {"Terminal Connection Table", "tEcrPrgCasio8500TermConnectTbl", nullptr},
    {"Text Recall", "tEcrPrgCasio8500TextRecall", nullptr},
    {"Time Zone", "tEcrPrgCasio8500TimeZone", nullptr},
    {"Void Table", "tEcrPrgCasio8500VoidTable", nullptr},
};
// The row number is the file's index: "Department" is row 14 and "PLU" row 32. This check stops a
// build in which a row was added or dropped without changing the count in the header, but it can't
// notice two rows that changed places, which would give stored indices another meaning.
static_assert(std::size(kPrograms) == tEcrCasio8500::kPrograms);

// A report without a class is not read.
constexpr EcrEntry kReports[] = {
    {"Cashier", nullptr},
    {"Check Analysis", nullptr},
    {"Department", "tEcrRptCasio8500Dept"},
    {"Fixed Totalizer", "tEcrRptCasio8500FixedTotalizer"},
    {"Free Function", nullptr},
    {"Group", "tEcrRptCasio8500Group"},
    {"Hourly Sales", nullptr},
    {"IDC 1", nullptr},
    {"IDC 2", nullptr},
    {"IDC 3", nullptr},
    {"Journal Memory", nullptr},
    {"Low PLU Stock", nullptr},
    {"Monthly Sales", nullptr},
    {"Open Check", nullptr},
    {"PLU", "tEcrRptCasio8500Plu"},
    {"PLU By Dept", "tEcrRptCasio8500PLUByDept"},
    {"Subdepartment", nullptr},
    {"Void Table", nullptr},
};
// Counts all rows, including those with a null class, because they hold the places of the reports
// behind them: "PLU By Dept" is index 15 only while the unread ones before it stay.
static_assert(std::size(kReports) == tEcrCasio8500::kReports);

// The position is the ROM version number, so version 0 is "ROM1" and the two "Skip" entries keep
// places 1 and 2.
constexpr const char* kRomVersions[] = {"ROM1", "Skip", "Skip"};
constexpr const char* kBaudRates[] = {"2400", "4800", "9600", "19200"};

}  // namespace

// The unnamed flag is the header's useTcpIp. It is ignored, so a caller that asks for TCP/IP gets
// the serial module as well.
TdmCommBase* tEcrCasio8500::CreateCommModule(QObject* owner, bool)
{
    return CreateCasio8500CommModule(owner);
}

// Called through the base class whenever it needs one of the lists, so it returns a reference to
// one shared object instead of building the tables anew.
const EcrModelTables& tEcrCasio8500::Tables() const
{
    // The leading :: is needed. Inside a member function plain kPrograms and kReports would find
    // the class's integer counts, 53 and 18, while the qualified names find the arrays above. The
    // static object is built on the first call and lives until the program ends, so the returned
    // reference stays valid after the register object is gone.
    static const EcrModelTables tables{{::kPrograms}, {::kReports}, kRomVersions, "", kBaudRates, false};
    return tables;
}

void RegisterCasio8500Model()
{
    // Registers two classes under one model number: the plain model for ordinary use and the
    // maintenance class for the Maintain page. kModel is 1, since number 0 of this maker belongs
    // to the TK 6500.
    EcrModels().addModel<tEcrCasio8500, tEcrMaintCasio8500>(kCasioMfg, tEcrCasio8500::kModel, 0, 0);
}
