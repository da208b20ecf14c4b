#include "protocols/tec/testing/tectestmodel.h"

#include "engine/ecrregistry.h"
#include "protocols/tec/tdmcommtec1595.h"

namespace {

constexpr int kTecMaker = 3;

constexpr FieldSpec kTestGroupFields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 12)};
constexpr IndexSpec kTestGroupIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kTestGroup{.className = "tEcrPrgTecTestGroup", .prgName = "Group Name",
                              .layout = {kTestGroupFields, kTestGroupIndexes, 12}, .recordsPerBlock = 39,
                              .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgTecTestGroup::Spec() const { return &kTestGroup; }

TdmCommBase* tEcrTec1595TestModel::CreateCommModule(QObject* owner, bool)
{
    return new TdmCommTec1595(owner);
}

std::unique_ptr<tEcrPrg> tEcrTec1595TestModel::CreateProgram(int index) const
{
    return index == 0 ? std::make_unique<tEcrPrgTecTestGroup>() : nullptr;
}

void RegisterTec1595TestFamily()
{
    RegisterTestCommFamily();
    EcrPrgClasses().add<tEcrPrgTecTestGroup>();
    EcrModels().addModel<tEcrTec1595TestModel, tEcrMaintTestCommModel>(kTecMaker, 0, -1, kAnyRom);
}
