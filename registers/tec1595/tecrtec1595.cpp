#include "registers/tec1595/tecrtec1595.h"

#include "engine/ecrregistry.h"
#include "protocols/tec/tdmcommtec1595.h"

#include <iterator>

namespace {

struct TecEntry {
    const char* name;
    const char* suffix;   // class name after "tEcrPrgTEC1595" or "tEcrRptTEC1595"; nullptr: none
};

constexpr TecEntry kProgramList[] = {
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

constexpr TecEntry kReportList[] = {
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

bool inRange(int index, int count)
{
    return index >= 0 && index < count;
}

QString className(const TecEntry* list, int count, int index, const char* prefix)
{
    if (!inRange(index, count) || !list[index].suffix)
        return {};
    return QLatin1String(prefix) + QLatin1String(list[index].suffix);
}

}  // namespace

TdmCommBase* tEcrTEC1595::CreateCommModule(QObject* owner, bool)
{
    return new TdmCommTec1595(owner);
}

QString tEcrTEC1595::ProgramName(int index) const
{
    return inRange(index, kPrograms) ? QString::fromLatin1(kProgramList[index].name) : QString();
}

QString tEcrTEC1595::ReportName(int index) const
{
    return inRange(index, kReports) ? QString::fromLatin1(kReportList[index].name) : QString();
}

QStringList tEcrTEC1595::BaudRateList() const
{
    return {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")};
}

QString tEcrTEC1595::RomVersionName(int index) const
{
    static const char* const names[] = {"V.001.003", "V.001.004"};
    return inRange(index, int(std::size(names))) ? QString::fromLatin1(names[index]) : QStringLiteral("Skip");
}

QString tEcrTEC1595::ProgramClassName(int index) const
{
    return className(kProgramList, kPrograms, index, "tEcrPrgTEC1595");
}

QString tEcrTEC1595::ReportClassName(int index) const
{
    return className(kReportList, kReports, index, "tEcrRptTEC1595");
}
