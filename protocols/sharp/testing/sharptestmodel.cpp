/*
 * Supplies a test register model with its Sharp comm modules, program files and report.
 * RegisterSharpTestFamily keeps the tables in one process-wide pointer, which CreateCommModule
 * reads when it makes a module, so registration has to come first for a module to get them.
 */
#include "protocols/sharp/testing/sharptestmodel.h"

#include "engine/ecrregistry.h"
#include "protocols/sharp/tdmcommsharp.h"
#include "protocols/sharp/tdmcommsharptcpip.h"
#include "protocols/sharp/testing/sharptestfiles.h"

namespace {

std::shared_ptr<SharpModelTables>& testTables()
{
    static std::shared_ptr<SharpModelTables> tables;
    return tables;
}

} // namespace

TdmCommBase* tEcrSharpTestModel::CreateCommModule(QObject* owner, bool useTcpIp)
{
    if (useTcpIp)
        return CreateSharpTcpIpCommModule(owner, testTables());
    return CreateSharpCommModule(owner, testTables());
}

std::unique_ptr<tEcrPrg> tEcrSharpTestModel::CreateProgram(int index) const
{
    switch (index) {
    case 0: return std::make_unique<tEcrPrgSharpTestFile>();
    case 1: return std::make_unique<tEcrPrgSharpTestFileAppend>();
    case 2: return std::make_unique<tEcrPrgSharpTestFileChangesOnly>();
    // An index outside 0 to 2 gives null rather than an exception.
    default: return nullptr;
    }
}

std::unique_ptr<tEcrRpt> tEcrSharpTestModel::CreateReport(int index) const
{
    return index == 0 ? std::make_unique<tEcrRptSharpTest>() : nullptr;
}

void RegisterSharpTestFamily(std::shared_ptr<SharpModelTables> tables)
{
    RegisterTestCommFamily();
    RegisterSharpTestFiles();
    // Registering again replaces the tables for modules made from then on.
    testTables() = std::move(tables);
    for (int model = 0; model <= 3; ++model)
        EcrModels().addModel<tEcrSharpTestModel, tEcrMaintTestCommModel>(kTestMfg, model, 0, 1);
}
