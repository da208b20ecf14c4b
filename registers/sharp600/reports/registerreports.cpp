// The Sharp 600's and 700's reports by class: the model's report list creates them by
// position; customer sales, GLU, key capture, stock and the journal only for stored polls.
#include "registers/sharp600/reports/registerreports.h"

#include "engine/ecrregistry.h"
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/reports/plu.h"
#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/reports/server.h"
#include "registers/sharp600/reports/sharp700reports.h"
#include "registers/sharp600/reports/trans.h"
#include "registers/sharp600/tecrsharp600.h"

namespace {

// Puts one Sharp 600 report class into the registry that EcrRptClasses() returns. The class is
// passed as a template argument, so its full definition has to come from one of the headers
// included above.
template <class C>
void add600()
{
    EcrRptClasses().add<C>();
}

// Adds to the same registry as add600, so the classes of both models end up side by side in one
// place.
template <class C>
void add700()
{
    EcrRptClasses().add<C>();
}

}  // namespace

// Fills the registry by explicit calls, so it has to run before a report of these models is looked
// up there. A new report class needs its own line here as well as its header.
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
    add600<tEcrRptSharp600CustSales>();
    add600<tEcrRptSharp600CustSales1>();
    add600<tEcrRptSharp600Glu>();
    add600<tEcrRptSharp600GluClsd>();
    add600<tEcrRptSharp600KeyCapture>();
    add600<tEcrRptSharp600TLog>();

    // The same eighteen kinds of report for the Sharp 700, in alphabetical order. The stock report
    // is spelled PluStck here but PluStock in the list above.
    add700<tEcrRptSharp700CustSales>();
    add700<tEcrRptSharp700CustSales1>();
    add700<tEcrRptSharp700Daily>();
    add700<tEcrRptSharp700Dept>();
    add700<tEcrRptSharp700DeptGrp>();
    add700<tEcrRptSharp700DeptMarkDown>();
    add700<tEcrRptSharp700DynUpc>();
    add700<tEcrRptSharp700DynUpcByDept>();
    add700<tEcrRptSharp700Glu>();
    add700<tEcrRptSharp700GluClsd>();
    add700<tEcrRptSharp700Hourly>();
    add700<tEcrRptSharp700KeyCapture>();
    add700<tEcrRptSharp700Plu>();
    add700<tEcrRptSharp700PluByDept>();
    add700<tEcrRptSharp700PluStck>();
    add700<tEcrRptSharp700Server>();
    add700<tEcrRptSharp700TLog>();
    add700<tEcrRptSharp700Trans>();
}
