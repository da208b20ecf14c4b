/*
 * Answers questions about one Casio 8500 machine from a small fixed table: an index leads to a
 * file's name and to the class name under which the program registry creates it. An index that is
 * not in the table gives an empty name and a null pointer, so a caller walking all 53 program
 * places must expect gaps. Report place 5 is the one place that gives a report. The registration
 * function at the end puts the model and its maintenance class into the model registry.
 */
#include "protocols/casio/testing/casio8500testmodel.h"

#include "engine/ecrregistry.h"
#include "protocols/casio/tdmcommcasio8500.h"
#include "protocols/casio/testing/casio8500testreport.h"

namespace {

constexpr int kCasioMaker = 4;
constexpr int kCasio8500Model = 1;

struct BuiltFile {
    int index;
    const char* name;
    const char* className;
};

// The indexes have gaps, so a file is found by its index field and not by its position here:
// Department is index 14 but stands seventh in the array.
constexpr BuiltFile kBuiltFiles[] = {
    {0, "Allocation Table", "tEcrPrgCasio8500Allocations"},
    {1, "Arrange Table 1", "tEcrPrgCasio8500ArrangeTable1"},
    {2, "Arrange Table 2", "tEcrPrgCasio8500ArrangeTable2"},
    {3, "Arrange Table 3", "tEcrPrgCasio8500ArrangeTable3"},
    {4, "Arrange Table 4", "tEcrPrgCasio8500ArrangeTable4"},
    {5, "Arrange Table 5", "tEcrPrgCasio8500ArrangeTable5"},
    {14, "Department", "tEcrPrgCasio8500Dept"},
    {15, "Department Append", "tEcrPrgCasio8500DeptAppend"},
    {16, "Department Changes Only", "tEcrPrgCasio8500DeptChangesOnly"},
    {19, "Fixed Totalizer", "tEcrPrgCasio8500FixedTotalizer"},
    {21, "General Program", "tEcrPrgCasio8500GeneralProgram"},
    {24, "Group", "tEcrPrgCasio8500Group"},
    {31, "Order Character", "tEcrPrgCasio8500OrderChar"},
};

const BuiltFile* builtFile(int index)
{
    for (const BuiltFile& f : kBuiltFiles)
        if (f.index == index)
            return &f;
    return nullptr;
}

}  // namespace

TdmCommBase* tEcrCasio8500TestModel::CreateCommModule(QObject* owner, bool)
{
    return CreateCasio8500CommModule(owner);
}

QString tEcrCasio8500TestModel::ProgramName(int index) const
{
    const BuiltFile* f = builtFile(index);
    return f ? QString::fromLatin1(f->name) : QString();
}

QString tEcrCasio8500TestModel::ReportName(int index) const
{
    return index == 5 ? QStringLiteral("Group") : QString();
}

QString tEcrCasio8500TestModel::RomVersionName(int index) const
{
    static const char* const names[] = {"ROM1", "ROM2", "ROM3"};
    // The range test comes before the array is read, so index -1 or 3 gives an empty string.
    return index >= 0 && index < 3 ? QString::fromLatin1(names[index]) : QString();
}

QStringList tEcrCasio8500TestModel::BaudRateList() const
{
    return {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200")};
}

std::unique_ptr<tEcrPrg> tEcrCasio8500TestModel::CreateProgram(int index) const
{
    const BuiltFile* f = builtFile(index);
    // The registry looks the class up by this string, so it must match the name the class is
    // registered under.
    return f ? EcrPrgClasses().create(QString::fromLatin1(f->className)) : nullptr;
}

std::unique_ptr<tEcrRpt> tEcrCasio8500TestModel::CreateReport(int index) const
{
    return index == 5 ? std::make_unique<tEcrRptCasio8500TestGroup>() : nullptr;
}

void RegisterCasio8500TestModel()
{
    EcrModels().addModel<tEcrCasio8500TestModel, tEcrMaintCasio8500TestModel>(kCasioMaker, kCasio8500Model, 0, 0);
}
