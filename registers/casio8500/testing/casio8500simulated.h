#pragma once
// REG1 of a test bed's machine table as a Casio 8500 (model 1, ROM1) on the pseudo-terminal
// of a simulated register serving `fixture`.
#include "engine/testing/ecrtestbed.h"
#include "registers/casio/casiofamily.h"
#include "tools/simulator/casio8500dialect.h"
#include "tools/simulator/simulatorcore.h"

#include <memory>

// The simulator (its dialect in `dialect` when asked for); REG1's port is its device.
inline std::unique_ptr<sim::SimulatorCore> ServeReg1AsCasio8500(const QString& dataFolder, const sim::Fixture& fixture,
                                                                sim::Casio8500Dialect** dialect = nullptr)
{
    auto made = std::make_unique<sim::Casio8500Dialect>();
    made->setReadyInterval(60);
    if (dialect)
        *dialect = made.get();
    auto core = std::make_unique<sim::SimulatorCore>(std::move(made), fixture);
    const QString device = core->openPty();
    platform::Table machines(dataFolder, "Machine");
    machines.open();
    EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
    machines.edit();
    machines.setValue("Mfg", kCasioMfg);
    machines.setValue("Model", 1);
    machines.setValue("ROM Version", 0);
    machines.setValue("CommPort", device);
    machines.post();
    return core;
}
