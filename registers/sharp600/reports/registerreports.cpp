// The Sharp 600's department, group, markdown, dynamic UPC, daily net, hourly, PLU, server and
// transactions reports: by class (the model's report list creates them by position) and by
// the name stored with a poll (the poll browser finds them again by it). The dynamic UPC
// and transactions reports have their Sharp 700 twins.
#include "registers/sharp600/reports/registerreports.h"

#include "engine/ecrregistry.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/reports/plu.h"
#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/reports/server.h"
#include "registers/sharp600/reports/trans.h"
#include "registers/sharp600/tecrsharp600.h"

namespace {

template <class C>
void add600()
{
    EcrRptClasses().add<C>();
    EcrReportNames().add<C>(kSharpMfg, tEcrSharp600::kModel, 0, 0);
}

template <class C>
void add700()
{
    EcrRptClasses().add<C>();
    EcrReportNames().add<C>(kSharpMfg, tEcrSharp700::kModel, 0, 0);
}

}  // namespace

void RegisterSharp600ReportClasses()
{
    add600<tEcrRptSharp600Daily>();
    add600<tEcrRptSharp600Dept>();
    add600<tEcrRptSharp600DeptGrp>();
    add600<tEcrRptSharp600DeptMarkDown>();
    add600<tEcrRptSharp600DynUpc>();
    add600<tEcrRptSharp600DynUpcByDept>();
    add600<tEcrRptSharp600Hourly>();
    add600<tEcrRptSharp600Plu>();
    add600<tEcrRptSharp600PluByDept>();
    add600<tEcrRptSharp600PluStock>();
    add600<tEcrRptSharp600Server>();
    add600<tEcrRptSharp600Trans>();
    add700<tEcrRptSharp700DynUpc>();
    add700<tEcrRptSharp700DynUpcByDept>();
    add700<tEcrRptSharp700Trans>();
}
