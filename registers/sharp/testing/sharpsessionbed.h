#pragma once
// A Sharp machine (REG1) talking to a simulated Sharp register in real time with scaled
// ticks: the simulator started and REG1's machine row set.
#include "engine/testing/realtimesessionbed.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

class SharpSessionBed : public RealTimeSessionBed {
protected:
    // A simulated register of `model` (and ROM `rom`) holding `fixture`, not yet on a line.
    void startSimulator(const QString& model, const QString& rom, sim::Fixture fixture)
    {
        auto sharpRegister = std::make_unique<sim::SharpDialect>();
        EXPECT_EQ(sharpRegister->setModel(model, rom), QString());
        dialect = sharpRegister.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(sharpRegister), std::move(fixture));
    }

    // REG1's machine row given `values`; false when there is no such row.
    bool setRegisterRow(const QList<QPair<QString, QVariant>>& values)
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        if (!machines.locate({"MachineId"}, {"REG1"}))
            return false;
        machines.edit();
        for (const auto& [field, value] : values)
            machines.setValue(field, value);
        machines.post();
        return true;
    }

    std::unique_ptr<sim::SimulatorCore> core;
    sim::SharpDialect* dialect = nullptr;
};
