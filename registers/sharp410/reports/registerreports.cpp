// The Sharp 410's department, cashier, hourly, PBLU, PLU and transaction reports: by class
// (the report list creates them by index) and by the name stored with a poll (the poll
// browser finds them again by it), each on the ROM versions it serves.
#include "registers/sharp410/reports/registerreports.h"

#include "registers/sharp410/reports/cashier.h"
#include "registers/sharp410/reports/dept.h"
#include "registers/sharp410/reports/hourly.h"
#include "registers/sharp410/reports/pblu.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"
#include "registers/sharp410/reports/trans.h"

using namespace sharp410reports;

void RegisterSharp410ReportClasses()
{
    addForBoth<tEcrRptSharp410Cashier>(0);
    addByRom<tEcrRptSharp410Dept, tEcrRptSharp410Dept2A>(0);
    addForBoth<tEcrRptSharp410DeptTransZ>(0);
    addForBoth<tEcrRptSharp410DeptZero>(0);
    addByRom<tEcrRptSharp410Hourly, tEcrRptSharp410Hourly2A>(0);
    addByRom<tEcrRptSharp410PBLU, tEcrRptSharp410PBLU2A>(0);
    addByRom<tEcrRptSharp410PLU, tEcrRptSharp410PLU2A>(0);
    addByRom<tEcrRptSharp410PLUByDept, tEcrRptSharp410PLUByDept2A>(0);
    addByRom<tEcrRptSharp410PLUPriceCat, tEcrRptSharp410PLUPriceCat2A>(0);
    addByRom<tEcrRptSharp410PLUStock, tEcrRptSharp410PLUStock2A>(0);
    addByRom<tEcrRptSharp410PLUZero, tEcrRptSharp410PLUZero2A>(0);
    addForBoth<tEcrRptSharp410Trans>(0);
}
