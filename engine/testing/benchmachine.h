#pragma once
// The one machine a benchmark's programming files belong to: the Machine and MachinePrgs
// tables in `folder` (the data folder of "Polling") and a row for `machineId` with program
// id "1".
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"

inline void AddBenchMachine(const QString& folder, const QString& machineId)
{
    CreateOrRestructureTable(folder, tMachine::MachineFieldDefs(), tMachine::MachineIndexDefs(), "Machine");
    CreateOrRestructureTable(folder, tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "MachinePrgs");
    platform::Table machines(folder, "Machine");
    machines.open();
    machines.append();
    machines.setValue("MachineId", machineId);
    machines.setValue("ProgramId", "1");
    machines.post();
}
