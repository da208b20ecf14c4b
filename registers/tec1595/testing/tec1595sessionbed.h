#pragma once
// Whole TEC 1595 sessions through the pending queue against the simulated register behind a
// localhost socket: the terminal selection as a user answers it with "Select All", and the
// queue of machine REG1 run to its end.
#include "engine/ecrfamily.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/realtimesessionbed.h"
#include "tools/simulator/simulatorcore.h"
#include "tools/simulator/tecdialect.h"

// Every terminal the machine's "Terminal Connection" table marks active; no choice (the
// send is dropped) when the table cannot be read.
class SelectAllActive : public IPendingDialogs {
public:
    bool ReportOptions(tEcrRpt&) override { return false; }
    std::optional<TerminalChoice> Terminals(tMachine& machine, tEcrPrg&) override
    {
        const tMachineContext context = tMachineContext::Of(machine.MachineId());
        const std::optional<TerminalTable> table = EcrFamilies().find(context.Mfg)->ReadTerminals(context);
        if (!table || !table->failure.isEmpty())
            return std::nullopt;
        return table->active;
    }
};

// A test's SetUp sets the dialogs (setPendingDialogs(&dialogs)) and starts `core` with the
// register's dialect in `tec`.
class Tec1595QueueBed : public RealTimeSessionBed {
protected:
    void TearDown() override
    {
        setPendingDialogs(nullptr);
        core.reset();
        RealTimeSessionBed::TearDown();
    }

    // Queues the jobs for REG1, runs the queue, and gives each job's status in order.
    QList<int> run(const QList<QueuedJob>& jobs)
    {
        QueueJobs(dataFolder(), "REG1", jobs);
        TdmPending pending;
        EXPECT_TRUE(pending.RunPending(0));
        const HistoryRun last = LastHistoryRun(dataFolder());
        sessionLog = last.commLog;
        return last.itemStatuses;
    }

    sim::TecRegister& reg() { return *tec->tecRegister(); }

    SelectAllActive dialogs;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::TecDialect* tec = nullptr;
};
