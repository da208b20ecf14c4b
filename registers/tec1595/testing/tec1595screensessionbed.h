#pragma once
// Tests of what the TEC 1595's screens edit against the simulated register behind a localhost
// socket: REG1 a TEC 1595 on it holding the shop's files (store, options, install), jobs run
// through the pending queue (run), and a screen shown on a fresh object as the Maintain page
// shows it.
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "registers/tec1595/testing/tec1595sessionbed.h"
#include "shell/maint/testing/maintsandbox.h"
#include "tools/simulator/tecregister.h"

class Tec1595ScreenSessionBed : public Tec1595QueueBed {
protected:
    void SetUp() override
    {
        Tec1595QueueBed::SetUp();
        RegisterTecFamily();
        RegisterTec1595Family();
        setPendingDialogs(&dialogs);
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-store.txt"));
        fixture.add(sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-options.txt")));
        fixture.add(sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-install.txt")));
        auto dialect = std::make_unique<sim::TecDialect>();
        tec = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), fixture, sim::FaultPlan{});
        SetTecTcpMachine(dataFolder(), "REG1", core->listenTcp(0), 1);
    }

    // A screen on a fresh object of `prg`'s class for REG1, as the Maintain page shows it.
    template <class Screen>
    std::unique_ptr<Screen> show(std::unique_ptr<tEcrPrg> prg)
    {
        return ShowOnReg1<Screen>(std::move(prg));
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};
