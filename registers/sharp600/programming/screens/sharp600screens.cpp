// The Sharp 600 and 700 screens by programming class (one screen serves both models).
#include "registers/sharp600/programming/screens/tfrmfilealloc.h"
#include "registers/sharp600/programming/screens/tfrmplu.h"
#include "registers/sharp600/programming/screens/tfrmplutables.h"
#include "shell/polling/pollingscreens.h"

namespace {

// `Screen` for the Sharp 600 class of `file` and its Sharp 700 twin.
template <class Screen>
void registerBothModels(const QString& file)
{
    const auto make = [](QWidget* panel, tEcr&, int, tEcrPrg&) -> QWidget* {
        return new Screen(panel ? panel->window() : nullptr, panel);
    };
    ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp600") + file, make);
    ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp700") + file, make);
}

} // namespace

void RegisterSharp600Screens()
{
    const auto fileAlloc = [](QWidget* panel, tEcr&, int, tEcrPrg&) -> QWidget* {
        return new TfrmEcrPrgSharp600FileAlloc(panel ? panel->window() : nullptr, panel);
    };
    ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp600FileAlloc"), fileAlloc);
    ProgramScreenClasses().add(QStringLiteral("tEcrPrgSharp700FileAlloc"), fileAlloc);
    registerBothModels<TfrmEcrPrgSharp600CondTbl>(QStringLiteral("CondTbl"));
    registerBothModels<TfrmEcrPrgSharp600LinkPLU>(QStringLiteral("LinkPlu"));
    registerBothModels<TfrmEcrPrgSharp600MixMatch>(QStringLiteral("MixMatch"));
    registerBothModels<TfrmEcrPrgSharp600PLU>(QStringLiteral("PLU"));
    registerBothModels<TfrmEcrPrgSharp600PLU>(QStringLiteral("DynUPC"));
}
