// The Sharp 410's department, cashier, hourly, PBLU, PLU and transaction reports by class:
// the model's report list creates them by index, each ROM version's own class.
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
    add<tEcrRptSharp410Cashier>();
    add<tEcrRptSharp410Dept, tEcrRptSharp410Dept2A>();
    add<tEcrRptSharp410DeptTransZ>();
    add<tEcrRptSharp410DeptZero>();
    add<tEcrRptSharp410Hourly, tEcrRptSharp410Hourly2A>();
    add<tEcrRptSharp410PBLU, tEcrRptSharp410PBLU2A>();
    add<tEcrRptSharp410PLU, tEcrRptSharp410PLU2A>();
    add<tEcrRptSharp410PLUByDept, tEcrRptSharp410PLUByDept2A>();
    add<tEcrRptSharp410PLUPriceCat, tEcrRptSharp410PLUPriceCat2A>();
    add<tEcrRptSharp410PLUStock, tEcrRptSharp410PLUStock2A>();
    add<tEcrRptSharp410PLUZero, tEcrRptSharp410PLUZero2A>();
    add<tEcrRptSharp410Trans>();
}
