#pragma once
// The job-list builder's questions answered by the screens: the report options dialog and
// the terminal selection, each run through the dialog service.
#include "engine/pendingdialogs.h"

class ScreenPendingDialogs final : public IPendingDialogs {
public:
    bool ReportOptions(tEcrRpt& rpt) override;
    std::optional<TerminalChoice> Terminals(tMachine& machine, tEcrPrg& prg) override;
};
