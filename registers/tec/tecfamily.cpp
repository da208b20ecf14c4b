#include "registers/tec/tecfamily.h"

#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "registers/tec/tecrtec.h"

namespace {

const QString kFilePrefix = QStringLiteral("tEcrPrgTEC1595");
const QString kTermConnect = QStringLiteral("tEcrPrgTEC1595TermConnectTbl");
const QString kTermConnectName = QStringLiteral("Terminal Connection");

bool isPluOrCashier(const tEcrPrg& prg)
{
    const QString name = prg.GetPrgName();
    return name == QLatin1String("PLU") || name == QLatin1String("Cashier");
}

// Whether the machine's RAM allocation has floating cashiers with PLU inquiry.
bool floatingCashierInquiry(tCommMachine& machine, const tEcrPrg& prg)
{
    tMachineContext context = machine.Context();
    context.MayAddPrgRow = true;   // the file's own program id, as its send uses
    const std::optional<QString> id = context.PrgId(prg.GetPrgName());
    const std::unique_ptr<platform::Table> ram =
        id ? tMachineContext::OpenTableUnder(*id, QStringLiteral("tEcrPrgTEC1595RamAllocations")) : nullptr;
    return ram && ram->first() && ram->value("FloatingCashier").toBool() && ram->value("PluInquiry").toBool();
}

// The machine's terminal connection table, when it has one.
std::unique_ptr<platform::Table> openTerminalConnection(const tMachineContext& machine)
{
    return machine.OpenExistingPrgTable(kTermConnectName, kTermConnect);
}

// "T<n>Active" of the table's current row.
std::array<bool, 16> activeFlags(const platform::Table& table)
{
    std::array<bool, 16> active{};
    for (int n = 1; n <= 16; ++n)
        active[size_t(n - 1)] = table.value(QStringLiteral("T%1Active").arg(n)).toBool();
    return active;
}

// The terminal connection table's name for a message: under the machine's program id for the
// file when it has one, the class name alone otherwise.
QString terminalConnectionName(const tMachineContext& machine)
{
    tMachineContext reader = machine;
    reader.MayAddPrgRow = false;
    try {
        if (const std::optional<QString> id = reader.PrgId(kTermConnectName))
            return PrgTableName(*id, kTermConnect);
    } catch (const platform::TableError&) {
    }
    return kTermConnect;
}

}  // namespace

std::array<bool, 16> TecActiveTerminals(const QString& machineId)
{
    const std::unique_ptr<platform::Table> table = openTerminalConnection(tMachineContext(machineId, -1, -1, -1, false));
    if (!table || !table->first()) {
        std::array<bool, 16> onlyFirst{};
        onlyFirst[0] = true;
        return onlyFirst;
    }
    return activeFlags(*table);
}

bool tTecFamily::SendsToTerminals(const tEcrPrg& prg) const
{
    return prg.ClassName().startsWith(kFilePrefix, Qt::CaseInsensitive) ||
           prg.ParentClassName().startsWith(kFilePrefix, Qt::CaseInsensitive);
}

bool tTecFamily::FirstTerminalOnly(tCommMachine& machine, const tEcrPrg& prg, bool asked) const
{
    return isPluOrCashier(prg) && (!asked || floatingCashierInquiry(machine, prg));
}

std::optional<TerminalTable> tTecFamily::ReadTerminals(const tMachineContext& machine) const
{
    TerminalTable terminals;
    const std::unique_ptr<platform::Table> table = openTerminalConnection(machine);
    if (table) {
        if (table->first())
            terminals.active = activeFlags(*table);
        return terminals;
    }
    const QString name = terminalConnectionName(machine);
    // No table yet is no fault: the PC learns the terminals from the register's own table,
    // and until it has it a send goes to the register itself.
    terminals.failure = platform::tablefiles::exists(dataPath(QStringLiteral("Polling")), name)
                            ? QStringLiteral("Error Opening ") + name
                            : QStringLiteral("\"%1\" has not been saved from the register yet, so no terminal can be "
                                             "chosen: the file goes to terminal 1 (the master).")
                                  .arg(kTermConnectName);
    return terminals;
}

bool tTecFamily::OwnsReport(const tEcrRpt& rpt) const
{
    return rpt.ClassName().contains(QLatin1String("1595"));
}

std::optional<RptRegisterList> tTecFamily::RegisterList(const tEcrRpt& rpt, const QList<bool>& stored) const
{
    const std::array<bool, 16> active = TecActiveTerminals(rpt.MachineId);
    RptRegisterList list;
    for (int i = 0; i < 16; ++i) {
        list.itemEnabled.append(active[size_t(i)]);
        list.checks.append(active[size_t(i)] && stored.value(i));
    }
    return list;
}

std::optional<std::array<bool, 16>> tTecFamily::ActiveTerminals(const tEcrRpt& rpt) const
{
    return TecActiveTerminals(rpt.MachineId);
}

void RegisterTecFamily()
{
    EcrFamilies().add(std::make_unique<tTecFamily>());
    EcrModels().addBrand<tEcrTECBrand>(kTecMfg);
}
