#include "engine/machine.h"

#include "engine/ecr.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

std::unique_ptr<tMachine> CurrentMachine;
tEcrRpt* CurrentEcrRpt = nullptr;

namespace {

const QString kMachineId = QStringLiteral("MachineId");
const QString kPrgName = QStringLiteral("PrgName");
const QString kPrgId = QStringLiteral("PrgId");
const QString kLastSent = QStringLiteral("LastSent");
const QString kLastSaved = QStringLiteral("LastSaved");

}  // namespace

tMachine::tMachine() = default;

tMachine::~tMachine()
{
    CloseTables();
}

void tMachine::CloseTables()
{
    m_prgs.reset();   // the detail before its master
    m_machine.reset();
}

bool tMachine::EnsureTables()
{
    const bool open = m_machine && m_machine->isOpen() && m_prgs && m_prgs->isOpen();
    return open || OpenTables();
}

bool tMachine::OpenTables()
{
    CloseTables();
    try {
        const QString folder = dataPath(QStringLiteral("Polling"));
        auto machine = std::make_unique<platform::Table>(folder, QStringLiteral("Machine"));
        auto prgs = std::make_unique<platform::Table>(folder, QStringLiteral("MachinePrgs"));
        machine->open();
        prgs->open();
        prgs->setMasterLink(machine.get(), {kMachineId});
        m_machine = std::move(machine);
        m_prgs = std::move(prgs);
        return true;
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Error opening the Machine table"));
        return false;
    }
}

bool tMachine::FindMachine()
{
    if (!m_machine || !m_machine->isOpen())
        return false;
    m_machine->setIndexName(QString());
    return m_machine->findKey({m_machineId});
}

void tMachine::requireMachine()
{
    if (!EnsureTables())
        throw platform::TableError(platform::TableError::NotOpen, QStringLiteral("Error opening the Machine table"));
    // Without its row, the program ids of some other machine would be used.
    if (!FindMachine())
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("Unable to find Machine ID \"%1\"").arg(m_machineId));
}

std::optional<QString> tMachine::FindPrgId(const QString& prgName)
{
    requireMachine();
    const QString wanted = prgName.toUpper();
    for (bool more = m_prgs->first(); more; more = m_prgs->next())
        if (m_prgs->value(kPrgName).toString().toUpper() == wanted)
            return m_prgs->value(kPrgId).toString();
    return std::nullopt;
}

QString tMachine::GetPrgId(const QString& prgName)
{
    if (const std::optional<QString> found = FindPrgId(prgName))
        return *found;

    const QString programId = m_machine->value(QStringLiteral("ProgramId")).toString();
    m_prgs->append();   // takes the machine's MachineId from the link
    m_prgs->setValue(kPrgName, prgName);
    m_prgs->setValue(kPrgId, programId);
    m_prgs->post();
    return programId;
}

bool tMachine::findPrgRow(const QString& prgName)
{
    requireMachine();
    for (bool more = m_prgs->first(); more; more = m_prgs->next())
        if (m_prgs->value(kPrgName).toString() == prgName)
            return true;
    return false;
}

QDateTime tMachine::stamp(const QString& prgName, const QString& field)
{
    return findPrgRow(prgName) ? m_prgs->value(field).toDateTime() : QDateTime();
}

void tMachine::setStamp(const QString& prgName, const QString& field, const QDateTime& when)
{
    if (!findPrgRow(prgName))
        return;
    m_prgs->edit();
    m_prgs->setValue(field, when);
    m_prgs->post();
}

QDateTime tMachine::GetLastSent(const QString& prgName)
{
    return stamp(prgName, kLastSent);
}

QDateTime tMachine::GetLastSaved(const QString& prgName)
{
    return stamp(prgName, kLastSaved);
}

void tMachine::SetLastSent(const QString& prgName, const QDateTime& when)
{
    setStamp(prgName, kLastSent, when);
}

void tMachine::SetLastSaved(const QString& prgName, const QDateTime& when)
{
    setStamp(prgName, kLastSaved, when);
}

std::unique_ptr<tEcr> tMachine::CreateRegisterObject(int mfg, int model, bool maint, int romVersion)
{
    return EcrModels().create(mfg, model, maint, romVersion);
}

std::unique_ptr<tEcrRpt> tMachine::CreateReportByName(int mfg, int model, const QString& reportName, int romVersion)
{
    std::unique_ptr<tEcrRpt> report = EcrReportNames().create(mfg, model, reportName, romVersion);
    CurrentEcrRpt = report.get();
    return report;
}

FieldDefs tMachine::MachineFieldDefs()
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("MachineId"), FieldType::String, 30, false, defs);
    AddFieldDef(2, QStringLiteral("StoreNumber"), FieldType::Integer, 0, false, defs);
    AddFieldDef(3, QStringLiteral("MachineNumber"), FieldType::Integer, 0, false, defs);
    AddFieldDef(4, QStringLiteral("ProgramId"), FieldType::String, 16, false, defs);
    AddFieldDef(5, QStringLiteral("Mfg"), FieldType::Integer, 0, false, defs);
    AddFieldDef(6, QStringLiteral("Model"), FieldType::Integer, 0, false, defs);
    AddFieldDef(7, QStringLiteral("ROM Version"), FieldType::Integer, 0, false, defs);
    AddFieldDef(8, QStringLiteral("EcrClass"), FieldType::String, 20, false, defs);
    AddFieldDef(9, QStringLiteral("Phone"), FieldType::String, 30, false, defs);
    AddFieldDef(10, QStringLiteral("CommType"), FieldType::Integer, 0, false, defs);
    AddFieldDef(11, QStringLiteral("CommPort"), FieldType::String, 35, false, defs);
    AddFieldDef(12, QStringLiteral("SwitchType"), FieldType::String, 32, false, defs);
    AddFieldDef(13, QStringLiteral("SwitchNumber"), FieldType::Integer, 0, false, defs);
    AddFieldDef(14, QStringLiteral("BaudRate"), FieldType::Integer, 0, false, defs);
    AddFieldDef(15, QStringLiteral("PCAddress"), FieldType::String, 15, false, defs);
    AddFieldDef(16, QStringLiteral("RegAddress"), FieldType::String, 15, false, defs);
    AddFieldDef(17, QStringLiteral("GatewayAddress"), FieldType::String, 15, false, defs);
    AddFieldDef(18, QStringLiteral("NumberSatellites"), FieldType::Integer, 0, false, defs);
    return defs;
}

QStringList tMachine::CreateTables(const QString& folder)
{
    QStringList errors;
    if (!CreateOrRestructureTable(folder, MachineFieldDefs(), MachineIndexDefs(), QStringLiteral("Machine")))
        errors << QStringLiteral("Error opening or creating machine table");
    if (!CreateOrRestructureTable(folder, PrgsFieldDefs(), PrgsIndexDefs(), QStringLiteral("MachinePrgs")))
        errors << QStringLiteral("Error opening or creating machine programs table");
    return errors;
}

IndexDefs tMachine::MachineIndexDefs()
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("MachineId"), IndexOption::Primary | IndexOption::CaseInsensitive, defs);
    return defs;
}

FieldDefs tMachine::PrgsFieldDefs()
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("MachineId"), FieldType::String, 30, false, defs);
    AddFieldDef(2, QStringLiteral("PrgName"), FieldType::String, 30, false, defs);
    AddFieldDef(3, QStringLiteral("PrgId"), FieldType::String, 16, false, defs);
    AddFieldDef(4, QStringLiteral("LastSent"), FieldType::DateTime, 0, false, defs);
    AddFieldDef(5, QStringLiteral("LastSaved"), FieldType::DateTime, 0, false, defs);
    return defs;
}

IndexDefs tMachine::PrgsIndexDefs()
{
    IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("MachineId;PrgName"), IndexOption::Primary, defs);
    return defs;
}

FieldDefs tEcrAllPolls::FieldDefs()
{
    ::FieldDefs defs;
    int n = 0;
    const auto add = [&](const char* name, FieldType type, int size = 0) {
        AddFieldDef(++n, QString::fromLatin1(name), type, size, false, defs);
    };
    add("PollId", FieldType::AutoInc);
    add("EcrRptClass", FieldType::String, 32);
    add("ReportName", FieldType::String, 24);
    add("EcrClass", FieldType::String, 24);
    add("PollDate", FieldType::DateTime);
    add("EcrDate", FieldType::DateTime);
    add("FromDate", FieldType::DateTime);
    add("ToDate", FieldType::DateTime);
    add("PollType", FieldType::String, 1);
    add("PollArea", FieldType::Integer);
    add("MachineId", FieldType::String, 30);
    add("MachineNumber", FieldType::Integer);
    add("StoreNumber", FieldType::Integer);
    add("ZCounter", FieldType::Integer);
    add("DataType", FieldType::String, 24);
    add("ROM", FieldType::Integer);
    for (const char* info : {"Info1", "Info2", "Info3", "Info4", "Info5"})
        add(info, FieldType::Integer);
    for (const char* data : {"Data1", "Data2", "Data3"})
        add(data, FieldType::String, 32);
    return defs;
}

IndexDefs tEcrAllPolls::IndexDefs()
{
    ::IndexDefs defs;
    AddIndexDef(1, QString(), QStringLiteral("PollId"), IndexOption::Primary, defs);
    // The poll browser lists the newest poll first and opens on it without reading the rest,
    // and a consolidation finds the polls of a date range without reading years of others.
    AddIndexDef(2, QStringLiteral("Newest"), QStringLiteral("PollId"), IndexOption::Descending, defs);
    AddIndexDef(3, QStringLiteral("ByPollDate"), QStringLiteral("PollDate"), IndexOptions(), defs);
    return defs;
}
