// The Sharp 600's and 700's screens on the Maintain page: the model's table
// (tEcrSharp600::ProgramScreenName) names the screen of each file; the screens built so far
// are made here by that name, any other leaves the panel empty. One screen serves both models.
#include "registers/sharp600/programming/screens/tfrmfilealloc.h"
#include "registers/sharp600/programming/screens/tfrmtaretable.h"
#include "registers/sharp600/reports/screens/sharp600graphs.h"
#include "registers/sharp600/tecrsharp600.h"
#include "shell/polling/pollingscreens.h"

#include <QHash>
#include <functional>

namespace {

using ScreenMaker = std::function<QWidget*(QWidget* owner, QWidget* panel)>;

template <class Screen>
ScreenMaker maker()
{
    return [](QWidget* owner, QWidget* panel) { return new Screen(owner, panel); };
}

// By the screen names of the model's table; a new screen adds its line here.
const QHash<QString, ScreenMaker>& screens()
{
    static const QHash<QString, ScreenMaker> makers{
        {QStringLiteral("TfrmEcrPrgSharp600FileAlloc"), maker<TfrmEcrPrgSharp600FileAlloc>()},
        {QStringLiteral("TfrmEcrPrgSharp600TareTable"), maker<TfrmEcrPrgSharp600TareTable>()},
    };
    return makers;
}

QWidget* openScreen(QWidget* panel, tEcr& ecr, int index, tEcrPrg&)
{
    const auto* model = dynamic_cast<const tEcrSharp600*>(&ecr);
    const ScreenMaker make = model ? screens().value(model->ProgramScreenName(index)) : ScreenMaker();
    return make ? make(panel ? panel->window() : nullptr, panel) : nullptr;
}

}  // namespace

void RegisterSharp600Screens()
{
    ProgramScreenModels().add(QStringLiteral("tEcrMaintSharp600"), openScreen);
    ProgramScreenModels().add(QStringLiteral("tEcrMaintSharp700"), openScreen);
    RegisterSharp600ReportScreens();
}
