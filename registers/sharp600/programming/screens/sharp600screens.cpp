// The Sharp 600 and 700 screens by programming class (one screen serves both models).
#include "registers/sharp600/programming/screens/tfrmcounters.h"
#include "registers/sharp600/programming/screens/tfrmfilealloc.h"
#include "registers/sharp600/programming/screens/tfrmserver.h"
#include "registers/sharp600/programming/screens/tfrmsrvparams.h"
#include "registers/sharp600/programming/screens/tfrmtaxtable.h"
#include "shell/polling/pollingscreens.h"

namespace {

// The screen `Screen` for the file `file` of both models ("tEcrPrgSharp600<file>" and 700).
template <class Screen>
void addForBothModels(const char* file)
{
    const auto make = [](QWidget* panel, tEcr&, int, tEcrPrg&) -> QWidget* {
        return new Screen(panel ? panel->window() : nullptr, panel);
    };
    for (const char* model : {"600", "700"})
        ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp%1%2").arg(QLatin1String(model), QLatin1String(file)), make);
}

} // namespace

void RegisterSharp600Screens()
{
    addForBothModels<TfrmEcrPrgSharp600FileAlloc>("FileAlloc");
    addForBothModels<TfrmSharp600SrvParameters>("SrvParameters");
    addForBothModels<TfrmEcrPrgSharp600Server>("Server");
    addForBothModels<TfrmEcrPrgSharp600DateTime>("DateTime");
    addForBothModels<TfrmEcrPrgSharp600TaxTable>("TaxTable");
    addForBothModels<TfrmEcrPrgSharp600CurrentGT>("CurrentGT");
    addForBothModels<TfrmEcrPrgSharp600ConsolidatedGT>("ConsolidatedGT");
    addForBothModels<TfrmEcrPrgSharp600CurrentZ>("CurrentZ");
}
