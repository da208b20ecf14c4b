#include "registers/sharp410/reports/sharp420.h"

#include "registers/sharp410/reports/registerreports.h"

#include <deque>

const ReportSpec* Sharp420ReportSpec(const ReportSpec& base, const char* className)
{
    // made once per class (each Spec keeps its pointer) and kept for the program's life
    static std::deque<ReportSpec> specs;
    ReportSpec& spec = specs.emplace_back(base);
    spec.className = className;
    return &spec;
}

const ReportSpec* tEcrRptSharp420Dept2A::Spec() const
{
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

constexpr int kSharp420Model = 1;

void RegisterSharp420ReportClasses()
{
    addForBoth<tEcrRptSharp420Cashier>(kSharp420Model);
    addForBoth<tEcrRptSharp420Daily>(kSharp420Model);
    addByRom<tEcrRptSharp420Dept, tEcrRptSharp420Dept2A>(kSharp420Model);
    addForBoth<tEcrRptSharp420DeptTransZ>(kSharp420Model);
    addForBoth<tEcrRptSharp420DeptZero>(kSharp420Model);
    addByRom<tEcrRptSharp420Hourly, tEcrRptSharp420Hourly2A>(kSharp420Model);
    addByRom<tEcrRptSharp420PBLU, tEcrRptSharp420PBLU2A>(kSharp420Model);
    addByRom<tEcrRptSharp420PLU, tEcrRptSharp420PLU2A>(kSharp420Model);
    addByRom<tEcrRptSharp420PLUByDept, tEcrRptSharp420PLUByDept2A>(kSharp420Model);
    addByRom<tEcrRptSharp420PLUPriceCat, tEcrRptSharp420PLUPriceCat2A>(kSharp420Model);
    addByRom<tEcrRptSharp420PLUStock, tEcrRptSharp420PLUStock2A>(kSharp420Model);
    addByRom<tEcrRptSharp420PLUZero, tEcrRptSharp420PLUZero2A>(kSharp420Model);
    addForBoth<tEcrRptSharp420Trans>(kSharp420Model);
}
