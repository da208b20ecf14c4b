// The Sharp 410's department, cashier, hourly, PBLU, PLU and transaction reports: by class
// (the report list creates them by index) and by the name stored with a poll (the poll
// browser finds them again by it), each on the ROM versions it serves.
#include "registers/sharp410/reports/registerreports.h"

#include "engine/ecrregistry.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/reports/cashier.h"
#include "registers/sharp410/reports/dept.h"
#include "registers/sharp410/reports/hourly.h"
#include "registers/sharp410/reports/pblu.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"
#include "registers/sharp410/reports/trans.h"
#include "registers/sharp410/tecrsharp410.h"

namespace {

template <class FirstRom, class SecondRom>
void addByRom()
{
    constexpr int second = tEcrSharp410::kSecondRom;
    EcrRptClasses().add<FirstRom>();
    EcrRptClasses().add<SecondRom>();
    EcrReportNames().add<FirstRom>(kSharpMfg, 0, 0, second - 1);
    EcrReportNames().add<SecondRom>(kSharpMfg, 0, second, second);
}

template <class Both>
void addForBoth()
{
    EcrRptClasses().add<Both>();
    EcrReportNames().add<Both>(kSharpMfg, 0, 0, tEcrSharp410::kSecondRom);
}

}  // namespace

void RegisterSharp410ReportClasses()
{
    addForBoth<tEcrRptSharp410Cashier>();
    addByRom<tEcrRptSharp410Dept, tEcrRptSharp410Dept2A>();
    addForBoth<tEcrRptSharp410DeptTransZ>();
    addForBoth<tEcrRptSharp410DeptZero>();
    addByRom<tEcrRptSharp410Hourly, tEcrRptSharp410Hourly2A>();
    addByRom<tEcrRptSharp410PBLU, tEcrRptSharp410PBLU2A>();
    addByRom<tEcrRptSharp410PLU, tEcrRptSharp410PLU2A>();
    addByRom<tEcrRptSharp410PLUByDept, tEcrRptSharp410PLUByDept2A>();
    addByRom<tEcrRptSharp410PLUPriceCat, tEcrRptSharp410PLUPriceCat2A>();
    addByRom<tEcrRptSharp410PLUStock, tEcrRptSharp410PLUStock2A>();
    addByRom<tEcrRptSharp410PLUZero, tEcrRptSharp410PLUZero2A>();
    addForBoth<tEcrRptSharp410Trans>();
}
