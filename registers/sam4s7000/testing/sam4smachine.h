#pragma once
// Makes a machine of the test sandbox a Sam4s 7000 of ROM version `rom` in store `store`.
#include "platform/table/table.h"
#include "registers/sam4s/sam4sfamily.h"

#include <gtest/gtest.h>

inline void MakeSam4sMachine(const QString& dataFolder, const QString& machineId, int rom, int store)
{
    platform::Table machines(dataFolder, "Machine");
    machines.open();
    ASSERT_TRUE(machines.locate({"MachineId"}, {machineId}));
    machines.edit();
    machines.setValue("Mfg", kSam4sMfg);
    machines.setValue("Model", 0);
    machines.setValue("ROM Version", rom);
    machines.setValue("StoreNumber", store);
    machines.post();
}
