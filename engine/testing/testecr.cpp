/*
 * Maps the test family's index numbers to names and to newly made program and report objects, and
 * enters the family in the global registries. The registries hold the traits, brand, model and
 * classes through which the rest of the engine finds the family.
 */
#include "engine/testing/testecr.h"

#include "engine/ecrregistry.h"
#include "engine/testing/testprg.h"
#include "engine/testing/testrpt.h"

namespace {
// The position is the file index, so the order must match CreateProgram and the length must match
// ProgramCount().
const char* const kPrograms[] = {"Department", "Tax", "PLU", "PLU Changes Only"};
}

QString tEcrTestModel::ProgramName(int index) const
{
    return index >= 0 && index < ProgramCount() ? QString::fromLatin1(kPrograms[index]) : QString();
}

QString tEcrTestModel::ReportName(int index) const
{
    return index == 0 ? QStringLiteral("Sales") : QString();
}

QString tEcrTestModel::RomVersionName(int index) const
{
    // Any index but 0 gives "Skip", even one beyond RomVersionCount().
    return index == 0 ? QStringLiteral("T1") : QStringLiteral("Skip");
}

QStringList tEcrTestModel::BaudRateList() const
{
    return {QStringLiteral("9600"), QStringLiteral("19200")};
}

std::unique_ptr<tEcrPrg> tEcrTestModel::CreateProgram(int index) const
{
    // File 1 has a name but no class, so callers must expect null for it as well as for an index
    // out of range.
    switch (index) {
    case 0:
        return std::make_unique<tEcrPrgTestDept>();
    case 2:
        return std::make_unique<tEcrPrgTestPlu>();
    case 3:
        return std::make_unique<tEcrPrgTestPlu>(true);
    default:
        return nullptr;
    }
}

std::unique_ptr<tEcrRpt> tEcrTestModel::CreateReport(int index) const
{
    return index == 0 ? std::make_unique<tEcrRptTestSales>() : nullptr;
}

QString tEcrTestBrand::ModelName(int index) const
{
    return index == 0 ? QStringLiteral("T-100") : tEcr::ModelName(index);
}

bool tTestFamily::OwnsReport(const tEcrRpt& rpt) const
{
    return rpt.ClassName() == QLatin1String("tEcrRptTestSales");
}

void RegisterTestFamily()
{
    EcrFamilies().add(std::make_unique<tTestFamily>());
    EcrModels().addBrand<tEcrTestBrand>(kTestMfg);
    EcrModels().addModel<tEcrTestModel, tEcrMaintTestModel>(kTestMfg, 0, 0, 1);
    EcrPrgClasses().add<tEcrPrgTestDept>();
    EcrPrgClasses().add<tEcrPrgTestPlu>();
    EcrRptClasses().add<tEcrRptTestSales>();
}
