/*
 * Gives tests a working TEC 1595 family built from constant specs: each program file or report
 * class returns its spec, and the model creates those classes by index together with the real
 * communication module. A session needs both the family registered and a machine row carrying the
 * same maker and model, which SetTecTcpMachine writes into an existing row. TecReportReply stands
 * apart and only builds reply bytes, so decoding can be tested without a line.
 */
#include "protocols/tec/testing/tectestmodel.h"

#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "protocols/tec/tdmcommtec1595.h"

namespace {

// Registration and the machine row both use this number; if they differed, the row would not lead
// to the test model.
constexpr int kTecMaker = 3;

// Number exists only in the PC's table and takes no bytes of the record, so Description alone
// fills the 12 bytes.
constexpr FieldSpec kTestGroupFields[] = {field::PcOnly("Number", FieldType::Integer), field::Text("Description", 0, 12)};
constexpr IndexSpec kTestGroupIndexes[] = {{"", "Number", IndexOption::Primary}};
// At 39 records a block, the 99 entries take three blocks: 39, 39 and 21.
constexpr FileSpec kTestGroup{.className = "tEcrPrgTEC1595TestGroup", .prgName = "Group Name",
                              .layout = {kTestGroupFields, kTestGroupIndexes, 12}, .recordsPerBlock = 39,
                              .defaultsPerRecord = false};

// Seven bytes can hold codes beyond a 32-bit integer, hence the Float column.
constexpr FieldSpec kTestLinkFields[] = {field::PcOnly("Number", FieldType::Integer),
                                         field::Number("PLUCode", 0, 7).as(FieldType::Float)};
constexpr IndexSpec kTestLinkIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kTestLink{.className = "tEcrPrgTEC1595TestLinkPlu", .prgName = "Link-PLU",
                             .layout = {kTestLinkFields, kTestLinkIndexes, 7}, .recordsPerBlock = 67,
                             .defaultsPerRecord = false};

// Offsets count from the start of the 16-byte record; bytes 1 to 3 are not stored. For example 31
// 000000 02 00000000100C 000000001C gives type 31, number 2, amount 1.00 and count 1.
constexpr FieldSpec kTestAFields[] = {
    field::PcOnly("PollId", FieldType::Integer).key(),
    field::Number("Type", 0, 1),
    field::Number("Number", 4, 1),
    field::Signed("Amount", 5, 6).cents(),
    field::Signed("Count", 11, 5),
};
// Within one poll a number may appear under several types, but each pair of number and type only
// once.
constexpr IndexSpec kTestAIndexes[] = {{"", "PollId;Number;Type", IndexOption::Primary}};
// 29 records of 16 bytes after the 48-byte head make a full reply of 512 bytes.
constexpr ReportSpec kTestA{.className = "tEcrRptTecTestA", .reportName = "Test A", .layout = {kTestAFields, kTestAIndexes, 16},
                            .recordsPerBlock = 29, .keyFields = "Number", .displayFields = "Number;Amount",
                            .sumFields = "Amount"};
constexpr ReportSpec kTestD{.className = "tEcrRptTecTestD", .reportName = "Test D", .layout = {kTestAFields, kTestAIndexes, 16},
                            .recordsPerBlock = 29, .keyFields = "Number", .displayFields = "Number;Amount",
                            .sumFields = "Amount"};

}  // namespace

const ReportSpec* tEcrRptTecTestA::Spec() const { return &kTestA; }
const ReportSpec* tEcrRptTecTestD::Spec() const { return &kTestD; }

void tEcrRptTecTestA::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                       int machineNumber, int familyValue)
{
    // The value is noted before the base class runs, so it is kept even when creating the row
    // throws.
    passValues << familyValue;
    tEcrRptTEC1595::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
}
const FileSpec* tEcrPrgTEC1595TestLinkPlu::Spec() const { return &kTestLink; }

int tEcrPrgTEC1595TestLinkPlu::RecordsInSentBlock(int) const
{
    // The block size depends on the direction, not on the block number: 99 entries are sent as 64
    // and 35 but saved as 67 and 32.
    return TecSendingFlag ? 64 : 67;
}

std::unique_ptr<tEcrRpt> tEcrTec1595TestModel::CreateReport(int index) const
{
    switch (index) {
    case 0: return std::make_unique<tEcrRptTecTestA>();
    case 1: return std::make_unique<tEcrRptTecTestD>();
    default: return nullptr;
    }
}

const FileSpec* tEcrPrgTEC1595TestGroup::Spec() const { return &kTestGroup; }

// The TCP/IP flag is ignored: the same module serves either way.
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

QByteArray TecReportReply(const QList<QByteArray>& records, char mark, int extra)
{
    QByteArray head(48, '\0');
    // The text is exactly nine bytes long, so replacing nine leaves the head at 48 and the offsets
    // below stay right.
    head.replace(0, 9, "T C3XA800");
    head[19] = mark;
    const QByteArray body = records.join() + QByteArray(extra, '\x11');
    // The length word counts what follows byte 31: the last 16 bytes of the head, the records and
    // the extra bytes. Two records give 16 + 32 = 48, stored high byte first as 00 30. Two bytes
    // hold at most 65535.
    const int after = 16 + int(body.size());
    head[30] = char(after >> 8);
    head[31] = char(after & 0xff);
    return head + body;
}

void RegisterTec1595TestFamily()
{
    RegisterTestCommFamily();
    EcrPrgClasses().add<tEcrPrgTEC1595TestGroup>();
    EcrPrgClasses().add<tEcrPrgTEC1595TestLinkPlu>();
    EcrRptClasses().add<tEcrRptTecTestA>();
    EcrRptClasses().add<tEcrRptTecTestD>();
    // With kAnyRom, tests may give a machine whatever ROM version they need and still get this
    // model.
    EcrModels().addModel<tEcrTec1595TestModel, tEcrMaintTestCommModel>(kTecMaker, 0, -1, kAnyRom);
}

void SetTecTcpMachine(const QString& folder, const QString& machineId, quint16 port, int romVersion)
{
    platform::Table machines(folder, "Machine");
    machines.open();
    // The machine must already be in the table: a missing one throws here, before anything is
    // edited, and no row is added.
    if (!machines.locate({"MachineId"}, {machineId}))
        throw std::runtime_error("No machine " + machineId.toStdString());
    machines.edit();
    machines.setValue("Mfg", kTecMaker);
    machines.setValue("Model", 0);
    machines.setValue("ROM Version", romVersion);
    machines.setValue("CommType", int(kCommTcpIp));
    machines.setValue("RegAddress", "127.0.0.1");
    // The port travels as text in the gateway column, next to the host in RegAddress.
    machines.setValue("GatewayAddress", QString::number(port));
    machines.post();
}
