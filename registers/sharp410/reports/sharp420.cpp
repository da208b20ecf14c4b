/*
 * Builds the report declarations of the Sharp 420 by copying those of the Sharp 410 under new
 * class names, then registers the resulting classes. A twin's Spec() makes its copy on the first
 * call and returns that same pointer afterwards.
 */
#include "registers/sharp410/reports/sharp420.h"

#include "registers/sharp410/reports/registerreports.h"

#include <deque>

const ReportSpec* Sharp420ReportSpec(const ReportSpec& base, const char* className)
{
    // made once per class (each Spec keeps its pointer) and kept for the program's life
    static std::deque<ReportSpec> specs;
    // A deque's emplace_back leaves references to earlier elements valid, so pointers already
    // handed out survive later additions; a vector could move them.
    ReportSpec& spec = specs.emplace_back(base);
    spec.className = className;
    return &spec;
}

const ReportSpec* tEcrRptSharp420Dept2A::Spec() const
{
    // The qualified call takes the base's own Spec(); a virtual call would land back here while
    // the static is still being initialised.
    static const ReportSpec* const spec = Sharp420ReportSpec(*tEcrRptSharp410Dept2A::Spec(), "tEcrRptSharp420Dept2A");
    return spec;
}

std::unique_ptr<tEcrPrg> tEcrRptSharp420Dept2A::CreateProgramObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("Dept2A"));
}

const ReportSpec* tEcrRptSharp420PLUPriceCat2A::Spec() const
{
    static const ReportSpec* const spec =
        Sharp420ReportSpec(*tEcrRptSharp410PLUPriceCat2A::Spec(), "tEcrRptSharp420PLUPriceCat2A");
    return spec;
}

using namespace sharp410reports;

void RegisterSharp420ReportClasses()
{
    add<tEcrRptSharp420Cashier>();
    add<tEcrRptSharp420Daily>();
    add<tEcrRptSharp420Dept, tEcrRptSharp420Dept2A>();
    add<tEcrRptSharp420DeptTransZ>();
    add<tEcrRptSharp420DeptZero>();
    add<tEcrRptSharp420Hourly, tEcrRptSharp420Hourly2A>();
    add<tEcrRptSharp420PBLU, tEcrRptSharp420PBLU2A>();
    add<tEcrRptSharp420PLU, tEcrRptSharp420PLU2A>();
    add<tEcrRptSharp420PLUByDept, tEcrRptSharp420PLUByDept2A>();
    add<tEcrRptSharp420PLUPriceCat, tEcrRptSharp420PLUPriceCat2A>();
    add<tEcrRptSharp420PLUStock, tEcrRptSharp420PLUStock2A>();
    add<tEcrRptSharp420PLUZero, tEcrRptSharp420PLUZero2A>();
    add<tEcrRptSharp420Trans>();
}
