/*
 * Resolves a machine and a file name to the table holding that file's rows. A context carries the
 * machine id, and each look-up goes through PrgId, which reads the machine tables with a
 * short-lived tMachine of its own or reuses the last answer kept for the thread. The program id
 * found is joined with a class name into the table name, which is then opened. OpenPrgTable may
 * create the table and lets table errors through, while the OpenExisting path creates nothing and
 * turns them into nullptr.
 */
#include "engine/machinecontext.h"

#include "engine/ecrprg.h"
#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <stdexcept>

tMachineContext::tMachineContext(QString machineId, int mfg, int model, int romVersion, bool mayAddPrgRow)
    : MachineId(std::move(machineId)), Mfg(mfg), Model(model), RomVersion(romVersion), MayAddPrgRow(mayAddPrgRow)
{
}

tMachineContext tMachineContext::Of(const QString& machineId, bool mayAddPrgRow)
{
    tMachineContext context(machineId, -1, -1, -1, mayAddPrgRow);
    // A local object with its own cursors, so the row CurrentMachine stands on does not move.
    tMachine machine;
    machine.SetMachineId(machineId);
    try {
        if (machine.EnsureTables() && machine.FindMachine()) {
            const platform::Table& row = *machine.MachineTable();
            context.Mfg = row.value(MachineColumns::Mfg.name()).toInt();
            context.Model = row.value(MachineColumns::Model.name()).toInt();
            context.RomVersion = row.value(MachineColumns::RomVersion.name()).toInt();
        }
    } catch (const platform::TableError&) {
    }
    return context;
}

namespace {

// The program id last read for a machine's file. A batch asks it for every row it writes (is
// the table being posted the file's own?), and each reading opens the machine tables: it is
// kept while no table of the program has changed since (platform::endedWrites).
struct KnownPrgId {
    QString machineId;
    QString prgName;
    QString prgId;
    quint64 writes = 0;
};
// One entry per thread, so no lock is needed; an empty machineId marks it as not yet filled.
thread_local KnownPrgId t_known;

}  // namespace

std::optional<QString> tMachineContext::PrgId(const QString& prgName) const
{
    // Taken before the tables are read: a write that ends during the reading leaves the entry with
    // an older count, so the next call reads again.
    const quint64 writes = platform::endedWrites();
    if (t_known.writes == writes && !t_known.machineId.isEmpty() && t_known.machineId == MachineId
        && t_known.prgName.compare(prgName, Qt::CaseInsensitive) == 0)
        return t_known.prgId;
    tMachine machine;
    machine.SetMachineId(MachineId);
    std::optional<QString> id = machine.FindPrgId(prgName);
    // An id that GetPrgId has just stored is not remembered, since storing the row is itself a
    // write that would outdate `writes`; the next call finds the row and keeps it.
    if (!id && MayAddPrgRow)
        id = machine.GetPrgId(prgName);   // stores the machine's row for the file
    else if (id)
        t_known = {MachineId, prgName, *id, writes};   // read from a row already stored
    return id;
}

QString tMachineContext::PrgTableName(const tEcrPrg& prg) const
{
    const std::optional<QString> id = PrgId(prg.GetPrgName());
    // Reached only when MayAddPrgRow is false, as GetPrgId otherwise gives an id or throws.
    if (!id)
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("Machine \"%1\" keeps no program id for \"%2\"")
                                       .arg(MachineId, prg.GetPrgName()));
    return ::PrgTableName(*id, prg.ClassName());
}

std::unique_ptr<platform::Table> tMachineContext::OpenPrgTable(const tEcrPrg& prg) const
{
    const QString folder = dataPath(QStringLiteral("Polling"));
    const QString name = PrgTableName(prg);
    auto table = std::make_unique<platform::Table>(folder, name);
    if (CreateOrRestructureTable(folder, prg.GetFieldDefs(), prg.GetIndexDefs(), name))
        table->open();
    return table;
}

std::unique_ptr<platform::Table> tMachineContext::OpenExistingPrgTable(const QString& prgName,
                                                                       const QString& className) const
{
    try {
        // Works on a copy with adding switched off, so looking for a table that may not exist
        // stores no MachinePrgs row, even when this context may add them.
        tMachineContext reader = *this;
        reader.MayAddPrgRow = false;
        const std::optional<QString> id = reader.PrgId(prgName);
        return id ? OpenTableUnder(*id, className) : nullptr;
    } catch (const platform::TableError&) {
        return nullptr;
    }
}

std::unique_ptr<platform::Table> tMachineContext::OpenTableUnder(const QString& prgId, const QString& className)
{
    try {
        const QString folder = dataPath(QStringLiteral("Polling"));
        const QString name = ::PrgTableName(prgId, className);
        if (!platform::tablefiles::exists(folder, name))
            return nullptr;
        auto table = std::make_unique<platform::Table>(folder, name);
        table->open();
        return table;
    } catch (const platform::TableError&) {
        return nullptr;
    }
}

tMachineContext SelectedMachineContext()
{
    if (!CurrentMachine || CurrentMachine->MachineId().isEmpty())
        throw std::runtime_error("No machine is selected");
    // A copy of the selection as it is now: selecting another machine later does not change it.
    // Its look-ups may add MachinePrgs rows, the default of Of.
    return tMachineContext::Of(CurrentMachine->MachineId());
}
