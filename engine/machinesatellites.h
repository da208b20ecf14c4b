#pragma once
// The number of satellites a machine row keeps ("NumberSatellites"), which the families
// whose registers report their network (a Sharp 600's in-line table, a TEC 1595's terminal
// connection table) keep in step with what the register last told.
#include <QString>

// Writes `count` as the number of satellites of machine `machineId` when it differs; false
// when the machine has no row.
bool StoreNumberOfSatellites(const QString& machineId, int count);
