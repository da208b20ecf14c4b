#include "protocols/sharp/testing/sharptestmodel.h"

#include "engine/ecrregistry.h"
#include "protocols/sharp/tdmcommsharp.h"

namespace {

std::shared_ptr<SharpModelTables>& testTables()
{
    static std::shared_ptr<SharpModelTables> tables;
    return tables;
}

} // namespace

TdmCommBase* tEcrSharpTestModel::CreateCommModule(QObject* owner, bool)
{
    return CreateSharpCommModule(owner, testTables());
}

void RegisterSharpTestFamily(std::shared_ptr<SharpModelTables> tables)
{
    RegisterTestCommFamily();
    testTables() = std::move(tables);
    for (int model = 0; model <= 3; ++model)
        EcrModels().addModel<tEcrSharpTestModel, tEcrMaintTestCommModel>(kTestMfg, model, 0, 1);
}
