/*
 * Describes the TEC 1595 through constant tables and creates the communication module for it.
 * Tables() gathers the program list, the report list, the ROM versions and a few settings into one
 * object, while CreateCommModule() works independently of them. Each list travels with its own
 * class-name prefix, so the suffix Dept stands for tEcrPrgTEC1595Dept among the programs and
 * tEcrRptTEC1595Dept among the reports. The two lists are checked against the class's constants at
 * compile time.
 */
#include "registers/tec1595/tecrtec1595.h"

#include "engine/ecrregistry.h"
#include "protocols/tec/tdmcommtec1595.h"

#include <iterator>

namespace {

// Class names after "tEcrPrgTEC1595" and "tEcrRptTEC1595"; a file's screen (none: the file opens
// no screen and the Maintain page does not list it).
constexpr EcrEntry kProgramList[] = {
    {"Age Limit", "AgeLimit", "TfrmEcrPrgTEC1595Misc"},
    {"Barcode Flag", "BarcodeFlag", "TfrmEcrPrgTEC1595BarcodeFlag"},
    {"Canadian Exempt Tax", "CanadianExTax", "TfrmEcrPrgTEC1595Misc"},
    {"Cashier", "Cashier", "TfrmEcrPrgTEC1595Cashier"},
    {"Check Track", "CheckTrack", "TfrmEcrPrgTEC1595CheckTrack"},
    {"Combination Report", nullptr, nullptr},
    {"Comment Message", "CommentMsg", "TfrmEcrPrgTEC1595CommentMsg"},
    {"Commercial Message", nullptr, nullptr},
    {"Credit Card Name", "CreditCardName", "TfrmEcrPrgTEC1595CreditCardName"},
    {"Credit Card No. Neg. Check", "CreditCardNeg", "TfrmEcrPrgTEC1595CreditCardNeg"},
    {"Date/Time", "DateTime", "TfrmEcrPrgTEC1595Misc"},
    {"Department", "Dept", "TfrmEcrPrgTEC1595Department"},
    {"Department Preset Price", "DeptPresetPrice", "TfrmEcrPrgTEC1595DeptPriceChange"},
    {"Display Name", "DisplayName", "TfrmEcrPrgTEC1595DisplayName"},
    {"Display Message", "DisplayMsg", "TfrmEcrPrgTEC1595DisplayMsg"},
    {"Drawer Warning Time", "DrawerWarningTime", "TfrmEcrPrgTEC1595Misc"},
    {"EFT Key Status", "EFTKeyStatus", "TfrmEcrPrgTEC1595EFTKeyStatus"},
    {"EFT Information 1", "EFTInfo", "TfrmEcrPrgTEC1595Misc"},
    {"Endorsement Message", "EndorsementMsg", "TfrmEcrPrgTEC1595Misc"},
    {"Error Message", "ErrorMsg", "TfrmEcrPrgTEC1595ErrorMsg"},
    {"Financial Report Item", "FinancialMsg", "TfrmEcrPrgTEC1595FinancialMsg"},
    {"Foreign Currency Rounding 1", "FCRounding1", "TfrmEcrPrgTEC1595FCRounding1"},
    {"Foreign Currency Rounding 2", "FCRounding2", "TfrmEcrPrgTEC1595FCRounding2"},
    {"Function Key", "FunctionKeys", "TfrmEcrPrgTEC1595FunctionKeys"},
    {"Group Name", "Group", "TfrmEcrPrgTEC1595GroupName"},
    {"Hourly Report Range", "HourlyReport", "TfrmEcrPrgTEC1595HourlyRange"},
    {"In-Line/LAN Socket", "LANSocket", "TfrmEcrPrgTEC1595Misc"},
    {"Key Status", "KeyStatus", "TfrmEcrPrgTec1595KeyStatus"},
    {"Link-PLU", "LinkPLU", "TfrmEcrPrgTEC1595LinkPLU"},
    {"Listing Capacity", "ListingCap", "TfrmEcrPrgTEC1595Misc"},
    {"Major Group Name", "MajorGroupName", "TfrmEcrPrgTEC1595MajorGroupName"},
    {"Media Pick-Up Warning", "MediaPickUp", "TfrmEcrPrgTEC1595MediaPickUp"},
    {"Negative Amt Entry Limit", "NegAmtLimit", "TfrmEcrPrgTEC1595NegAmtLimit"},
    {"Percent/SI/ExchangeRate/Tax", "PercentRate", "TfrmEcrPrgTec1595PercentRate"},
    {"PLU", "PLU", "TfrmEcrPrgTEC1595PLU"},
    {"PLU Changes Only", "PLUChangesOnly", nullptr},
    {"PLU Group Name", "PLUGroupName", "TfrmEcrPrgTEC1595PLUGroupName"},
    {"PLU Preset-Code Key", "PLUPreset1", "TfrmEcrPrgTEC1595PLUPreset"},
    {"PLU Preset Price Change", "PLUPrice", "TfrmEcrPrgTEC1595PLUPriceChange"},
    {"PLU Price $ Discount/Markup", "PLUDiscMarkup", "TfrmEcrPrgTEC1595PLUDiscMarkup"},
    {"PLU Sale", "PLUSale", "TfrmEcrPrgTEC1595PluSale"},
    {"PLU Template", "PLUTemplate", "TfrmEcrPrgTEC1595PLUTemplate"},
    {"Printer Logo", nullptr, nullptr},
    {"Print Line Item Name", "PrintLineItem", "TfrmEcrPrgTEC1595PrintItem"},
    {"RAM Allocations", "RamAllocations", "TfrmEcrPrgTec1595RamAllocations"},
    {"Read/Reset Report Name", "ReadResetReport", "TfrmEcrPrgTEC1595ReportName"},
    {"Report Item Print/Non-Print", "ReportItemPrint", "TfrmEcrPrgTEC1595ReportItemPrint"},
    {"Salesperson", "Salesperson", "TfrmEcrPrgTEC1595Salesperson"},
    {"SFKC Table", "SFKC", "TfrmEcrPrgTec1595SFKC"},
    {"Store/Commercial Message", "StoreMsg", "TfrmEcrPrgTEC1595StoreMsg"},
    {"System Options", "SystemOptions", "TfrmEcrPrgTECSystemOptions"},
    {"Terminal Connection", "TermConnectTbl", "TfrmEcrPrgTec1595TermConnectTbl"},
    {"Tare/Gen. Unit Wt", "TareGenWt", "TfrmEcrPrgTEC1595Misc"},
};
// Adding or removing a row without changing kPrograms stops the build here. Only the number of
// rows is checked, so a misspelt suffix or screen name, or two swapped rows, still compiles. Rows
// without a class suffix count too: Printer Logo takes a place like the others.
static_assert(std::size(kProgramList) == tEcrTEC1595::kPrograms);

// Report rows give only a title and a class suffix; the screen member is left to its default. The
// two can differ, as with Media Sales/CID Total, whose suffix is AllMedia, so changing a title
// leaves the class name alone.
constexpr EcrEntry kReportList[] = {
    {"Cashier", "Cashier"},
    {"Check Track", "CheckTrack"},
    {"Credit Card Sales", "CreditCard"},
    {"Department", "Dept"},
    {"Financial", "Financial"},
    {"Group", "Group"},
    {"Hourly", "Hourly"},
    {"Media Sales/CID", "MediaSales"},
    {"Media Sales/CID Total", "AllMedia"},
    {"PLU", "PLU"},
    {"PLU By Department", "PLUByDept"},
    {"PLU Group", "PLUGroup"},
    {"Salesperson", "SalesPerson"},
};
// Ties the report rows to kReports in the same way: a new report needs both its row and a higher
// constant.
static_assert(std::size(kReportList) == tEcrTEC1595::kReports);

// No assertion guards the length of this list, so a version can be added here without touching a
// constant.
constexpr const char* kRomVersions[] = {"V.001.003", "V.001.004"};

}  // namespace

// The unnamed bool is ignored: both values give the same kind of module.
TdmCommBase* tEcrTEC1595::CreateCommModule(QObject* owner, bool)
{
    // The owner goes straight to the module's constructor; nothing here keeps or deletes the
    // returned pointer.
    return new TdmCommTec1595(owner);
}

const EcrModelTables& tEcrTEC1595::Tables() const
{
    // Built once, on the first call, and shared by all later ones. Being static, it outlives the
    // call, which the returned reference depends on; a plain local would leave that reference
    // dangling. The initialisers are positional, so their order must follow the members of
    // EcrModelTables, and each prefix must stay beside its own list.
    static const EcrModelTables tables{{kProgramList, "tEcrPrgTEC1595"}, {kReportList, "tEcrRptTEC1595"}, kRomVersions,
                                       "Skip", kEcrBaudRates4800To38400, true};
    return tables;
}
