// The Sharp 600's and 700's screens on the Maintain page: the model's table
// (tEcrSharp600::ProgramScreenName) names the screen of each file; the screens built so far
// are made here by that name; the Maintain page lists no other. One screen serves both models.
#include "registers/sharp600/programming/screens/tfrmautokey.h"
#include "registers/sharp600/programming/screens/tfrmcapturejob.h"
#include "registers/sharp600/programming/screens/tfrmcombomeal.h"
#include "registers/sharp600/programming/screens/tfrmcustomerpreset.h"
#include "registers/sharp600/programming/screens/tfrmdept.h"
#include "registers/sharp600/programming/screens/tfrmdirectkey.h"
#include "registers/sharp600/programming/screens/tfrmfilealloc.h"
#include "registers/sharp600/programming/screens/tfrmglu.h"
#include "registers/sharp600/programming/screens/tfrminlinepreset.h"
#include "registers/sharp600/programming/screens/tfrmkeyboard.h"
#include "registers/sharp600/programming/screens/tfrmcounters.h"
#include "registers/sharp600/programming/screens/tfrmserver.h"
#include "registers/sharp600/programming/screens/tfrmsrvparams.h"
#include "registers/sharp600/programming/screens/tfrmplu.h"
#include "registers/sharp600/programming/screens/tfrmplumenu.h"
#include "registers/sharp600/programming/screens/tfrmplusale.h"
#include "registers/sharp600/programming/screens/tfrmplutemplate.h"
#include "registers/sharp600/programming/screens/tfrmplutables.h"
#include "registers/sharp600/programming/screens/tfrmtaretable.h"
#include "registers/sharp600/programming/screens/tfrmtaxtable.h"
#include "registers/sharp600/programming/screens/tfrmtexts.h"
#include "registers/sharp600/reports/screens/sharp600graphs.h"
#include "registers/sharp600/tecrsharp600.h"
#include "shell/polling/pollingscreens.h"

namespace {

using ScreenMaker = NamedScreenMaker;

// Shortens the entries below to one type argument each. The screen class has to be complete here,
// which is why every screen's header is included above.
template <class Screen>
ScreenMaker maker()
{
    return screenMaker<Screen>();
}

// By the screen names of the model's table; a new screen adds its line here.
QHash<QString, ScreenMaker> screens()
{
    // The keys are plain strings and must match what ProgramScreenName returns letter for letter.
    // The compiler cannot check this: a misspelt key still builds, but its screen is not found
    // under the expected name. A key entered twice would keep only one of its makers, since a
    // QHash holds one value per key.
    return {
        {QStringLiteral("TfrmEcrPrgSharp600Dept"), maker<TfrmEcrPrgSharp600Dept>()},
        {QStringLiteral("TfrmEcrPrgSharp600DeptGroup"), maker<TfrmEcrPrgSharp600DeptGroup>()},
        {QStringLiteral("TfrmEcrPrgSharp600FileAlloc"), maker<TfrmEcrPrgSharp600FileAlloc>()},
        {QStringLiteral("TfrmEcrPrgSharp600TareTable"), maker<TfrmEcrPrgSharp600TareTable>()},
        // the keyboard: each model its own layout
        {QStringLiteral("TfrmEcrPrgSharp600Keyboard"), maker<TfrmEcrPrgSharp600Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSharp700Keyboard"), maker<TfrmEcrPrgSharp700Keyboard>()},
        {QStringLiteral("TfrmSharp600SrvParameters"), maker<TfrmSharp600SrvParameters>()},
        {QStringLiteral("TfrmEcrPrgSharp600Server"), maker<TfrmEcrPrgSharp600Server>()},
        {QStringLiteral("TfrmEcrPrgSharp600DateTime"), maker<TfrmEcrPrgSharp600DateTime>()},
        {QStringLiteral("TfrmEcrPrgSharp600TaxTable"), maker<TfrmEcrPrgSharp600TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSharp600CurrentGT"), maker<TfrmEcrPrgSharp600CurrentGT>()},
        {QStringLiteral("TfrmEcrPrgSharp600ConsolidatedGT"), maker<TfrmEcrPrgSharp600ConsolidatedGT>()},
        {QStringLiteral("TfrmEcrPrgSharp600CurrentZ"), maker<TfrmEcrPrgSharp600CurrentZ>()},
        {QStringLiteral("TfrmEcrPrgSharp600CondTbl"), maker<TfrmEcrPrgSharp600CondTbl>()},
        {QStringLiteral("TfrmEcrPrgSharp600LinkPLU"), maker<TfrmEcrPrgSharp600LinkPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp600MixMatch"), maker<TfrmEcrPrgSharp600MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSharp600PLU"), maker<TfrmEcrPrgSharp600PLU>()},
        {QStringLiteral("TfrmEcrPrgSharp600FunctionText"), maker<TfrmEcrPrgSharp600FunctionText>()},
        {QStringLiteral("TfrmEcrPrgSharp600LogoText"), maker<TfrmEcrPrgSharp600LogoText>()},
        {QStringLiteral("TfrmEcrPrgSharp600VPText"), maker<TfrmEcrPrgSharp600VPText>()},
        {QStringLiteral("TfrmEcrPrgSharp600ComboMeal"), maker<TfrmEcrPrgSharp600ComboMeal>()},
        {QStringLiteral("TfrmEcrPrgSharp600DirectKey"), maker<TfrmEcrPrgSharp600DirectKey>()},
        {QStringLiteral("TfrmEcrPrgSharp600AutoKey"), maker<TfrmEcrPrgSharp600AutoKey>()},
        {QStringLiteral("TfrmEcrPrgSharp600CaptureJob"), maker<TfrmEcrPrgSharp600CaptureJob>()},
        {QStringLiteral("TfrmEcrPrgSharp600CustomerPreset"), maker<TfrmEcrPrgSharp600CustomerPreset>()},
        {QStringLiteral("TfrmEcrPrgSharp600GLU"), maker<TfrmEcrPrgSharp600GLU>()},
        {QStringLiteral("TfrmEcrPrgSharp600InlinePreset"), maker<TfrmEcrPrgSharp600InlinePreset>()},
        {QStringLiteral("TfrmEcrPrgSharp600PLUMenu"), maker<TfrmEcrPrgSharp600PLUMenu>()},
        {QStringLiteral("TfrmEcrPrgSharp600PluSale"), maker<TfrmEcrPrgSharp600PluSale>()},
        {QStringLiteral("TfrmEcrPrgSharp600PLUTemplate"), maker<TfrmEcrPrgSharp600PLUTemplate>()},
    };
}

// Handed to AddScreensByName as the way from a Maintain item to a screen name. The index is passed
// on unchanged, so it counts in the order of the model's own table.
QString screenName(const tEcr& ecr, int index)
{
    // The pointer form of the cast yields null for a register of another family, where a cast to a
    // reference would throw. Classes derived from tEcrSharp600 pass as well, and the virtual or
    // inherited table they bring is the one asked.
    const auto* model = dynamic_cast<const tEcrSharp600*>(&ecr);
    // An empty name stands for no screen, and no key in the table above is empty.
    return model ? model->ProgramScreenName(index) : QString();
}

}  // namespace

// Has to run before a Maintain page is expected to show these screens. The offscreen tests call it
// in their SetUp, ahead of creating the main window.
void RegisterSharp600Screens()
{
    // Both models get the same lookup and an equal table, built afresh by each call of screens().
    // What differs is the name the model returns: the table holds two keyboard entries, and the
    // model's own list decides which of them is used.
    AddScreensByName(QStringLiteral("tEcrMaintSharp600"), screenName, screens());
    // The maintenance class of the 700 is registered under its own name, so a screen added to the
    // table reaches both models without a second entry.
    AddScreensByName(QStringLiteral("tEcrMaintSharp700"), screenName, screens());
    // The report screens are registered along with these, so callers need just this one call for
    // the family.
    RegisterSharp600ReportScreens();
}
