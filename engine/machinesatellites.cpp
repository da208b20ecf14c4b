/*
 * Updates the satellite count in a machine's row and skips the write when it already matches.
 */
#include "engine/machinesatellites.h"

#include "engine/folders.h"
#include "platform/table/table.h"

bool StoreNumberOfSatellites(const QString& machineId, int count)
{
    if (machineId.isEmpty())
        return false;
    platform::Table machines(dataPath(QStringLiteral("Polling")), QStringLiteral("Machine"));
    machines.open();
    if (!machines.locate({QStringLiteral("MachineId")}, {machineId}))
        return false;
    // An empty field also reads as 0, so without the null check a count of 0 would not be stored
    // in it.
    if (machines.value(QStringLiteral("NumberSatellites")).toInt() != count
        || machines.value(QStringLiteral("NumberSatellites")).isNull()) {
        machines.edit();
        machines.setValue(QStringLiteral("NumberSatellites"), count);
        machines.post();
    }
    return true;
}
