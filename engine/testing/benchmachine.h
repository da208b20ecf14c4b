#pragma once
// The one machine a benchmark's programming files belong to: the Machine and MachinePrgs
// tables in `folder` (the data folder of "Polling") and a row for `machineId` with program
// id "1" and `values` (a model, say).
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/testing/scopedenv.h"

#include <QTemporaryDir>

inline void AddBenchMachine(const QString& folder, const QString& machineId, const QVariantMap& values = {})
{
    CreateOrRestructureTable(folder, tMachine::MachineFieldDefs(), tMachine::MachineIndexDefs(), "Machine");
    CreateOrRestructureTable(folder, tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(), "MachinePrgs");
    platform::Table machines(folder, "Machine");
    machines.open();
    machines.append();
    machines.setValue("MachineId", machineId);
    machines.setValue("ProgramId", "1");
    for (auto value = values.begin(); value != values.end(); ++value)
        machines.setValue(value.key(), value.value());
    machines.post();
}

// A benchmark's NORVAPOLL_HOME in a temporary folder of its own (made after the application),
// its data folder of "Polling" and machine `machineId` there (its row given `values`).
struct BenchHome {
    explicit BenchHome(const QString& machineId, const QVariantMap& values = {}) : machineId(machineId)
    {
        AddBenchMachine(folder, machineId, values);
    }

    QTemporaryDir dir;
    platform::ScopedEnv env{"NORVAPOLL_HOME", dir.path()};
    const QString folder = dataPath(QStringLiteral("Polling"));
    const QString machineId;
};
