#include "registers/tec1595/tecrtec1595.h"

#include "engine/ecrregistry.h"
#include "protocols/tec/tdmcommtec1595.h"

#include <iterator>

namespace {

// Class names after "tEcrPrgTEC1595" and "tEcrRptTEC1595".
constexpr EcrEntry kProgramList[] = {
    {"Age Limit", "AgeLimit"},
    {"Barcode Flag", "BarcodeFlag"},
    {"Canadian Exempt Tax", "CanadianExTax"},
    {"Cashier", "Cashier"},
    {"Check Track", "CheckTrack"},
    {"Combination Report", nullptr},
    {"Comment Message", "CommentMsg"},
    {"Commercial Message", nullptr},
    {"Credit Card Name", "CreditCardName"},
    {"Credit Card No. Neg. Check", "CreditCardNeg"},
    {"Date/Time", "DateTime"},
    {"Department", "Dept"},
    {"Department Preset Price", "DeptPresetPrice"},
    {"Display Name", "DisplayName"},
    {"Display Message", "DisplayMsg"},
    {"Drawer Warning Time", "DrawerWarningTime"},
    {"EFT Key Status", "EFTKeyStatus"},
    {"EFT Information 1", "EFTInfo"},
    {"Endorsement Message", "EndorsementMsg"},
    {"Error Message", "ErrorMsg"},
    {"Financial Report Item", "FinancialMsg"},
    {"Foreign Currency Rounding 1", "FCRounding1"},
    {"Foreign Currency Rounding 2", "FCRounding2"},
    {"Function Key", "FunctionKeys"},
    {"Group Name", "Group"},
    {"Hourly Report Range", "HourlyReport"},
    {"In-Line/LAN Socket", "LANSocket"},
    {"Key Status", "KeyStatus"},
    {"Link-PLU", "LinkPLU"},
    {"Listing Capacity", "ListingCap"},
    {"Major Group Name", "MajorGroupName"},
    {"Media Pick-Up Warning", "MediaPickUp"},
    {"Negative Amt Entry Limit", "NegAmtLimit"},
    {"Percent/SI/ExchangeRate/Tax", "PercentRate"},
    {"PLU", "PLU"},
    {"PLU Changes Only", "PLUChangesOnly"},
    {"PLU Group Name", "PLUGroupName"},
    {"PLU Preset-Code Key", "PLUPreset1"},
    {"PLU Preset Price Change", "PLUPrice"},
    {"PLU Price $ Discount/Markup", "PLUDiscMarkup"},
    {"PLU Sale", "PLUSale"},
    {"PLU Template", "PLUTemplate"},
    {"Printer Logo", nullptr},
    {"Print Line Item Name", "PrintLineItem"},
    {"RAM Allocations", "RamAllocations"},
    {"Read/Reset Report Name", "ReadResetReport"},
    {"Report Item Print/Non-Print", "ReportItemPrint"},
    {"Salesperson", "Salesperson"},
    {"SFKC Table", "SFKC"},
    {"Store/Commercial Message", "StoreMsg"},
    {"System Options", "SystemOptions"},
    {"Terminal Connection", "TermConnectTbl"},
    {"Tare/Gen. Unit Wt", "TareGenWt"},
};
static_assert(std::size(kProgramList) == tEcrTEC1595::kPrograms);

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
static_assert(std::size(kReportList) == tEcrTEC1595::kReports);

constexpr const char* kRomVersions[] = {"V.001.003", "V.001.004"};

}  // namespace

TdmCommBase* tEcrTEC1595::CreateCommModule(QObject* owner, bool)
{
    return new TdmCommTec1595(owner);
}

const EcrModelTables& tEcrTEC1595::Tables() const
{
    static const EcrModelTables tables{{kProgramList, "tEcrPrgTEC1595"}, {kReportList, "tEcrRptTEC1595"}, kRomVersions,
                                       "Skip", kEcrBaudRates4800To38400, true};
    return tables;
}
