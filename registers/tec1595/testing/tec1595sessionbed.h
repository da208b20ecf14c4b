#pragma once
// Whole TEC 1595 sessions through the pending queue: the terminal selection as a user answers
// it with "Select All".
#include "engine/ecrfamily.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "engine/pendingdialogs.h"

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
