// The Sharp 600 and 700 screens by programming class (one screen serves both models).
#include "registers/sharp600/programming/screens/tfrmfilealloc.h"
#include "shell/polling/pollingscreens.h"

void RegisterSharp600Screens()
{
    const auto fileAlloc = [](QWidget* panel, tEcr&, int, tEcrPrg&) -> QWidget* {
        return new TfrmEcrPrgSharp600FileAlloc(panel ? panel->window() : nullptr, panel);
    };
    ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp600FileAlloc"), fileAlloc);
    ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp700FileAlloc"), fileAlloc);
}
