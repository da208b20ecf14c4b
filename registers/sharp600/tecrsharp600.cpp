/*
 * Serves the program and report lists of two register models, the Sharp 600 and Sharp 700, from
 * one set of tables written in the 600's class names. A row carries an index for each model, and
 * the lists built from the rows must keep those indices as positions, which a compile-time check
 * enforces. Lookups by index first pick the model's list, then turn the 600's class name found
 * there into the 700's where needed. The communication module, serial or TCP/IP, is handed a
 * separate object that opens the machine's saved program tables for it, again by the class of the
 * machine's model.
 */
#include "registers/sharp600/tecrsharp600.h"

#include "engine/ecrregistry.h"
#include "engine/machinecontext.h"
#include "platform/table/table.h"
#include "protocols/sharp/tdmcommsharp.h"
#include "protocols/sharp/tdmcommsharptcpip.h"
#include "registers/sharp/sharpfamily.h"

#include <algorithm>
#include <array>
#include <vector>
#include <iterator>

namespace {

// clang-format off
constexpr Sharp600Program kPrograms[] = {
    { 0,  0, "Auto Key",                 "tEcrPrgSharp600AutoKey",         "TfrmEcrPrgSharp600AutoKey"},
    { 1,  1, "Capture Job Preset",       "tEcrPrgSharp600CaptureJob",      "TfrmEcrPrgSharp600CaptureJob"},
    { 2,  2, "Capture Key Preset",       nullptr,                          nullptr},
    { 3,  3, "Combo Meal Table",         "tEcrPrgSharp600ComboMealTable",  "TfrmEcrPrgSharp600ComboMeal"},
    { 4,  4, "Condiment Table",          "tEcrPrgSharp600CondTbl",         "TfrmEcrPrgSharp600CondTbl"},
    { 5,  5, "Consolidated GTs",         "tEcrPrgSharp600ConsolidatedGT",  "TfrmEcrPrgSharp600ConsolidatedGT"},
    { 6,  6, "Currency Descriptor Text", nullptr,                          nullptr},
    { 7,  7, "Current GTs",              "tEcrPrgSharp600CurrentGT",       "TfrmEcrPrgSharp600CurrentGT"},
    { 8,  8, "Customer Preset",          "tEcrPrgSharp600CustomerPreset",  "TfrmEcrPrgSharp600CustomerPreset"},
    { 9, -1, "Customer Maint DL",        nullptr,                          nullptr},
    {10,  9, "Date Time",                "tEcrPrgSharp600DateTime",        "TfrmEcrPrgSharp600DateTime"},
    {11, 10, "Department",               "tEcrPrgSharp600Dept",            "TfrmEcrPrgSharp600Dept"},
    {12, 11, "Department Append",        "tEcrPrgSharp600DeptAppend",      nullptr},
    {13, 12, "Department Changes Only",  "tEcrPrgSharp600DeptChangesOnly", nullptr},
    {14, 13, "Department Group",         "tEcrPrgSharp600DeptGroup",       "TfrmEcrPrgSharp600DeptGroup"},
    {15, 14, "Direct Key",               "tEcrPrgSharp600DirectKey",       "TfrmEcrPrgSharp600DirectKey"},
    {16, 15, "Dynamic UPC",              "tEcrPrgSharp600DynUPC",          "TfrmEcrPrgSharp600PLU"},
    {17, 16, "File Allocations",         "tEcrPrgSharp600FileAlloc",       "TfrmEcrPrgSharp600FileAlloc"},
    {18, 17, "Function Keys",            nullptr,                          nullptr},
    {19, 18, "Function Text",            "tEcrPrgSharp600FunctionText",    "TfrmEcrPrgSharp600FunctionText"},
    {20, 19, "GLU Table",                "tEcrPrgSharp600GLU",             "TfrmEcrPrgSharp600GLU"},
    {21, 20, "Inline Preset",            "tEcrPrgSharp600InlinePreset",    "TfrmEcrPrgSharp600InlinePreset"},
    {22, 21, "Keyboard",                 "tEcrPrgSharp600Keyboard",        "TfrmEcrPrgSharp600Keyboard",
                                                                           "TfrmEcrPrgSharp700Keyboard"},
    {23, 22, "KP Message",               nullptr,                          nullptr},
    {24, 23, "Link PLU Table",           "tEcrPrgSharp600LinkPlu",         "TfrmEcrPrgSharp600LinkPLU"},
    {25, 24, "Logo Text",                "tEcrPrgSharp600LogoText",        "TfrmEcrPrgSharp600LogoText"},
    {26, 25, "Mix and Match Table",      "tEcrPrgSharp600MixMatch",        "TfrmEcrPrgSharp600MixMatch"},
    {27, 26, "Negative #",               nullptr,                          nullptr},
    {28, 27, "PLU/UPC",                  "tEcrPrgSharp600PLU",             "TfrmEcrPrgSharp600PLU"},
    {29, 28, "PLU/UPC Append",           "tEcrPrgSharp600PLUAppend",       nullptr},
    {30, 29, "PLU/UPC Changes Only",     "tEcrPrgSharp600PluChangesOnly",  nullptr},
    {31, 30, "PLU Group Text",           nullptr,                          nullptr},
    {32, 31, "PLU Menu",                 "tEcrPrgSharp600PLUMenu",         "TfrmEcrPrgSharp600PLUMenu"},
    {33, 32, "PLU Sale",                 "tEcrPrgSharp600PluSale",         "TfrmEcrPrgSharp600PluSale"},
    {34, 33, "PLU/UPC Template",         "tEcrPrgSharp600PLUTemplate",     "TfrmEcrPrgSharp600PLUTemplate"},
    {35, 34, "Positive #",               nullptr,                          nullptr},
    {36, 35, "Preset",                   nullptr,                          nullptr},
    // Both models edit their own tares on the Sharp 600's screen: the generic tare grid
    // would let a new row insert a whole default table of its own.
    {37, 36, "Scale Table",              "tEcrPrgSharp600ScaleTare",       "TfrmEcrPrgSharp600TareTable"},
    {38, 37, "Server",                   "tEcrPrgSharp600Server",          "TfrmEcrPrgSharp600Server"},
    {39, 38, "SRV Parameters",           "tEcrPrgSharp600SrvParameters",   "TfrmSharp600SrvParameters",
                                                                           nullptr, "Srv Parameters"},
    {40, 39, "SSP",                      nullptr,                          nullptr},
    {41, 40, "Tax Quantity Table",       nullptr,                          nullptr},
    {42, 41, "Tax Table",                "tEcrPrgSharp600TaxTable",        "TfrmEcrPrgSharp600TaxTable"},
    {43, 42, "VP Text",                  "tEcrPrgSharp600VPText",          "TfrmEcrPrgSharp600VPText"},
    {44, 43, "Z Counters",               "tEcrPrgSharp600CurrentZ",        "TfrmEcrPrgSharp600CurrentZ"},
};

// The same report list on both models; the Sharp 700 creates the twin of each class.
constexpr EcrEntry kReports[] = {
    {"Customer Sales 1",    nullptr},
    {"Customer Sales 2",    nullptr},
    {"Daily Net",           "tEcrRptSharp600Daily"},
    {"Department",          "tEcrRptSharp600Dept"},
    {"Department Group",    "tEcrRptSharp600DeptGrp"},
    {"Dept. Markdown",      "tEcrRptSharp600DeptMarkDown"},
    {"Dynamic UPC",         "tEcrRptSharp600DynUpc"},
    {"Dynamic UPC By Dept", nullptr},
    {"GLU",                 nullptr},
    {"GLU Closed",          nullptr},
    {"Hourly",              "tEcrRptSharp600Hourly"},
    {"Key Capture",         nullptr},
    {"PLU/UPC",             "tEcrRptSharp600Plu"},
    {"PLU/UPC By Dept",     "tEcrRptSharp600PluByDept"},
    {"PLU/UPC Stock",       nullptr},
    {"Server",              "tEcrRptSharp600Server"},
    {"T-LOG",               nullptr},
    {"Transactions",        "tEcrRptSharp600Trans"},
};
// The reports at the places above without a class: no model offers them for polling, but
// stored polls of them open (the Sharp 700's twins by their own names).
constexpr const char* kStoredReports600[] = {
    "tEcrRptSharp600CustSales1", "tEcrRptSharp600CustSales", "tEcrRptSharp600DynUpcByDept", "tEcrRptSharp600Glu",
    "tEcrRptSharp600GluClsd",    "tEcrRptSharp600KeyCapture", "tEcrRptSharp600PluStock",    "tEcrRptSharp600TLog"};
// Written out rather than derived from the list above, because swapping 600 for 700 does not give
// each name: the stock report is tEcrRptSharp600PluStock there but tEcrRptSharp700PluStck here.
constexpr const char* kStoredReports700[] = {
    "tEcrRptSharp700CustSales1", "tEcrRptSharp700CustSales", "tEcrRptSharp700DynUpcByDept", "tEcrRptSharp700Glu",
    "tEcrRptSharp700GluClsd",    "tEcrRptSharp700KeyCapture", "tEcrRptSharp700PluStck",     "tEcrRptSharp700TLog"};
// clang-format on

// Each list's indices run 0, 1, 2 ... down the table, so a row's place is its index.
constexpr bool indicesRunOn()
{
    // Each counter holds the index its model's next row must have. It moves on only at a row that
    // model has, so a -1 leaves no gap: at "Customer Maint DL" (9, -1) next700 stays 9, and "Date
    // Time" (10, 9) then matches both.
    int next600 = 0;
    int next700 = 0;
    for (const Sharp600Program& p : kPrograms) {
        if (p.index600 >= 0 && p.index600 != next600++)
            return false;
        if (p.index700 >= 0 && p.index700 != next700++)
            return false;
    }
    // The totals catch a row dropped from or added at the end of the table, which the running
    // check alone would accept. A new program therefore needs its indices, the renumbering of the
    // rows after it and a new total here.
    return next600 == 45 && next700 == 44;
}
static_assert(indicesRunOn(), "the Sharp 600 and 700 program indices must run on without gaps");

constexpr const char* kRomVersions[] = {"RAS1F"};

// Builds one model's lists from the shared tables. It must run once per model: the rows are
// appended to a static vector, so a second call for the same model would double its programs.
EcrModelTables modelTables(bool sharp700)
{
    // Static, so that the rows outlive this call and anything in the returned tables that refers
    // to them stays valid.
    static std::array<std::vector<EcrEntry>, 2> lists;
    std::vector<EcrEntry>& files = lists[sharp700];
    for (const Sharp600Program& p : kPrograms) {
        // Skipping the rows this model lacks is what makes a row's position in the list equal to
        // its index, as indicesRunOn checks.
        if ((sharp700 ? p.index700 : p.index600) < 0)
            continue;
        // The 700's own name or screen wins where the row gives one, otherwise it shares the
        // 600's: "Keyboard" has its own screen, "SRV Parameters" its own name. The class stays the
        // 600's on both models and is changed only when a class name is asked for.
        files.push_back({sharp700 && p.name700 ? p.name700 : p.name, p.class600,
                         sharp700 && p.screen700 ? p.screen700 : p.screen});
    }
    // The stored reports go in as spans, so each list keeps its own length and the two need not be
    // equally long.
    return {{files}, {kReports}, kRomVersions, "", kEcrBaudRates4800To38400, true,
            sharp700 ? std::span<const char* const>(kStoredReports700) : std::span<const char* const>(kStoredReports600)};
}

// "Sharp600" becomes "Sharp700" in a class name on the Sharp 700.
QString twinName(const char* class600, int model)
{
    QString name = EcrCell(class600);
    if (model == tEcrSharp700::kModel)
        name.replace(QLatin1String("Sharp600"), QLatin1String("Sharp700"));
    return name;
}

}  // namespace

std::span<const Sharp600Program> Sharp600Programs()
{
    return kPrograms;
}

// Finds the shared row behind a model's index, so the same number can mean different rows: 9 is
// "Customer Maint DL" on the 600 and "Date Time" on the 700. Gives null for an index the model
// does not have.
const Sharp600Program* tEcrSharp600::Program(int index) const
{
    const bool sharp700 = Model() == tEcrSharp700::kModel;
    const auto it = std::find_if(std::begin(kPrograms), std::end(kPrograms), [&](const Sharp600Program& p) {
        return (sharp700 ? p.index700 : p.index600) == index;
    });
    // The sign test matters on the 700: -1 marks a program it lacks, so a search for -1 would
    // otherwise find "Customer Maint DL".
    return index >= 0 && it != std::end(kPrograms) ? it : nullptr;
}

// Both models' tables are built together at the first call and kept, which keeps modelTables to
// its single run per model. Any model other than the 700 gets the 600's.
const EcrModelTables& tEcrSharp600::Tables() const
{
    static const std::array<EcrModelTables, 2> tables{modelTables(false), modelTables(true)};
    return tables[Model() == tEcrSharp700::kModel];
}

QString tEcrSharp600::ModelClassName(const char* class600) const
{
    return twinName(class600, Model());
}

// Index 9 on the 700 finds "Date Time" with tEcrPrgSharp600DateTime and returns
// tEcrPrgSharp700DateTime. An index without a row gives an empty string.
QString tEcrSharp600::ProgramClassName(int index) const
{
    const EcrEntry* row = Tables().programs.at(index);
    return row ? ModelClassName(row->className) : QString();
}

// The report list is common to both models, so an index means the same report on either and only
// the class name differs.
QString tEcrSharp600::ReportClassName(int index) const
{
    const EcrEntry* row = Tables().reports.at(index);
    return row ? ModelClassName(row->className) : QString();
}

// Each module gets a tables object of its own, held by shared pointer. Only the chosen branch
// runs, so the pointer is moved once.
TdmCommBase* tEcrSharp600::CreateCommModule(QObject* owner, bool useTcpIp)
{
    auto tables = std::make_shared<Sharp600ModelTables>();
    return useTcpIp ? CreateSharpTcpIpCommModule(owner, std::move(tables)) : CreateSharpCommModule(owner, std::move(tables));
}

// --- the tables the serial module reads ------------------------------------------------------------

std::unique_ptr<platform::Table> Sharp600ModelTables::OpenSrvParameters(const tMachineContext& machine)
{
    return machine.OpenExistingPrgTable(QStringLiteral("Srv Parameters"), SharpPrgClass(machine.Model, "SrvParameters"));
}

std::unique_ptr<platform::Table> Sharp600ModelTables::OpenFileAlloc(const tMachineContext& machine)
{
    return machine.OpenExistingPrgTable(QStringLiteral("File Allocations"), SharpPrgClass(machine.Model, "FileAlloc"));
}

// Shares the program name "Inline Preset" with OpenInlinePreset; the class alone tells the
// satellites' table from the preset's. This class has no row of its own in kPrograms.
std::unique_ptr<platform::Table> Sharp600ModelTables::OpenInlineSatellites(const tMachineContext& machine)
{
    return machine.OpenExistingPrgTable(QStringLiteral("Inline Preset"),
                                        SharpPrgClass(machine.Model, "InlinePresetSatellites"));
}

std::unique_ptr<platform::Table> Sharp600ModelTables::OpenInlinePreset(const tMachineContext& machine)
{
    return machine.OpenExistingPrgTable(QStringLiteral("Inline Preset"), SharpPrgClass(machine.Model, "InlinePreset"));
}
