#pragma once
// The questions the job-list builder may have to ask while it turns queued rows into jobs:
// the options of a poll and the terminals a TEC 1595 file goes to. The screens answer them;
// without screens (tests, unattended runs) nobody is installed and the builder logs the
// question and drops the job instead of waiting for someone who is not there.
#include <array>
#include <optional>

class tEcrPrg;
class tEcrRpt;
class tMachine;

using TerminalChoice = std::array<bool, 16>;   // [0] is terminal 1

class IPendingDialogs {
public:
    virtual ~IPendingDialogs() = default;
    // The report options dialog on `rpt`; true after OK (the options are in `rpt`).
    virtual bool ReportOptions(tEcrRpt& rpt) = 0;
    // The terminal selection for `prg` of `machine`; nothing after Cancel.
    virtual std::optional<TerminalChoice> Terminals(tMachine& machine, tEcrPrg& prg) = 0;
};

// The installed answerer, or nullptr.
IPendingDialogs* pendingDialogs();
void setPendingDialogs(IPendingDialogs* dialogs);
