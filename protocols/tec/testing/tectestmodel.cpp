#include "protocols/tec/testing/tectestmodel.h"

#include "engine/ecrregistry.h"
#include "protocols/tec/tdmcommtec1595.h"

namespace {

constexpr int kTecMaker = 3;

constexpr FieldSpec kTestGroupFields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 12)};
constexpr IndexSpec kTestGroupIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kTestGroup{.className = "tEcrPrgTEC1595TestGroup", .prgName = "Group Name",
                              .layout = {kTestGroupFields, kTestGroupIndexes, 12}, .recordsPerBlock = 39,
                              .defaultsPerRecord = false};

constexpr FieldSpec kTestLinkFields[] = {field::PcOnly("Number", FieldType::Integer),
                                         field::Number("PLUCode", 0, 7).as(FieldType::Float)};
constexpr IndexSpec kTestLinkIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kTestLink{.className = "tEcrPrgTEC1595TestLinkPlu", .prgName = "Link-PLU",
                             .layout = {kTestLinkFields, kTestLinkIndexes, 7}, .recordsPerBlock = 67,
                             .defaultsPerRecord = false};

constexpr FieldSpec kTestAFields[] = {
    field::PcOnly("PollId", FieldType::Integer).key(),
    field::Number("Type", 0, 1),
    field::Number("Number", 4, 1),
    field::Signed("Amount", 5, 6).cents(),
    field::Signed("Count", 11, 5),
};
constexpr IndexSpec kTestAIndexes[] = {{"", "PollId;Number;Type", IndexOption::Primary}};
constexpr ReportSpec kTestA{.className = "tEcrRptTecTestA", .reportName = "Test A", .layout = {kTestAFields, kTestAIndexes, 16},
                            .recordsPerBlock = 29, .keyFields = "Number", .displayFields = "Number;Amount",
                            .sumFields = "Amount"};

}  // namespace

const ReportSpec* tEcrRptTecTestA::Spec() const { return &kTestA; }
const FileSpec* tEcrPrgTEC1595TestLinkPlu::Spec() const { return &kTestLink; }

int tEcrPrgTEC1595TestLinkPlu::RecordsInSentBlock(int) const
{
    return TecSendingFlag ? 64 : 67;
}

std::unique_ptr<tEcrRpt> tEcrTec1595TestModel::CreateReport(int index) const
{
    return index == 0 ? std::make_unique<tEcrRptTecTestA>() : nullptr;
}

const FileSpec* tEcrPrgTEC1595TestGroup::Spec() const { return &kTestGroup; }

TdmCommBase* tEcrTec1595TestModel::CreateCommModule(QObject* owner, bool)
{
    return new TdmCommTec1595(owner);
}

std::unique_ptr<tEcrPrg> tEcrTec1595TestModel::CreateProgram(int index) const
{
    switch (index) {
    case 0: return std::make_unique<tEcrPrgTEC1595TestGroup>();
    case 1: return std::make_unique<tEcrPrgTEC1595TestLinkPlu>();
    default: return nullptr;
    }
}

void RegisterTec1595TestFamily()
{
    RegisterTestCommFamily();
    EcrPrgClasses().add<tEcrPrgTEC1595TestGroup>();
    EcrPrgClasses().add<tEcrPrgTEC1595TestLinkPlu>();
    EcrRptClasses().add<tEcrRptTecTestA>();
    EcrModels().addModel<tEcrTec1595TestModel, tEcrMaintTestCommModel>(kTecMaker, 0, -1, kAnyRom);
}
