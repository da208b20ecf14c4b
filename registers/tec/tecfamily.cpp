#include "registers/tec/tecfamily.h"

#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/ecrrpt.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

namespace {

const QString kFilePrefix = QStringLiteral("tEcrPrgTEC1595");
const QString kTermConnect = QStringLiteral("tEcrPrgTEC1595TermConnectTbl");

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

}  // namespace

std::array<bool, 16> TecActiveTerminals(const QString& machineId)
{
    std::array<bool, 16> active{};
    const std::unique_ptr<platform::Table> table = tMachineContext(machineId, -1, -1, -1, false)
        .OpenExistingPrgTable(QStringLiteral("Terminal Connection"), kTermConnect);
    if (!table || !table->first()) {
        active[0] = true;
        return active;
    }
    for (int n = 1; n <= 16; ++n)
        active[size_t(n - 1)] = table->value(QStringLiteral("T%1Active").arg(n)).toBool();
    return active;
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
    terminals.active.fill(true);
    std::unique_ptr<tEcrPrg> connections = EcrPrgClasses().create(kTermConnect);
    std::unique_ptr<platform::Table> table;
    try {
        if (connections)
            table = machine.OpenPrgTable(*connections);
    } catch (const platform::TableError&) {
    }
    if (!table || !table->isOpen()) {
        terminals.failure = kTermConnect;
        try {
            if (connections)
                terminals.failure = machine.PrgTableName(*connections);
        } catch (const platform::TableError&) {
        }
    } else if (table->first()) {
        for (int i = 0; i < 16; ++i)
            terminals.active[size_t(i)] = table->value(QStringLiteral("T%1Active").arg(i + 1)).toBool();
    }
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
}
