/*
 * Puts two questions to the user in dialogs: the report options come back as a plain yes or no,
 * the terminals as a choice that is empty unless the dialog was accepted.
 */
#include "shell/queue/screenpendingdialogs.h"

#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"
#include "engine/machine.h"
#include "platform/desktop/dialogservice.h"
#include "shell/polling/tfrmecrrptopt.h"
#include "shell/queue/tfrmterminalselection.h"

bool ScreenPendingDialogs::ReportOptions(tEcrRpt& rpt)
{
    return TfrmEcrRptOpt::Execute(nullptr, 0, rpt).has_value();
}

std::optional<TerminalChoice> ScreenPendingDialogs::Terminals(tMachine& machine, tEcrPrg& prg)
{
    TfrmTerminalSelection form(nullptr, machine, prg);
    form.setFileNameVisible(false);
    if (platform::dialogService().execDialog(form) != QDialog::Accepted)
        return std::nullopt;
    return form.Selected();
}
