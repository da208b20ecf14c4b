// The Sharp 600's and 700's screens on the Maintain page: the model's table
// (tEcrSharp600::ProgramScreenName) names the screen of each file; the screens built so far
// are made here by that name; the Maintain page lists no other. One screen serves both models.
#include "registers/sharp600/screens/tfrmautokey.h"
#include "registers/sharp600/screens/tfrmcapturejob.h"
#include "registers/sharp600/screens/tfrmcombomeal.h"
#include "registers/sharp600/screens/tfrmcustomerpreset.h"
#include "registers/sharp600/screens/tfrmdept.h"
#include "registers/sharp600/screens/tfrmdirectkey.h"
#include "registers/sharp600/screens/tfrmfilealloc.h"
#include "registers/sharp600/screens/tfrmglu.h"
#include "registers/sharp600/screens/tfrminlinepreset.h"
#include "registers/sharp600/screens/tfrmkeyboard.h"
#include "registers/sharp600/screens/tfrmcounters.h"
#include "registers/sharp600/screens/tfrmserver.h"
#include "registers/sharp600/screens/tfrmsrvparams.h"
#include "registers/sharp600/screens/tfrmplu.h"
#include "registers/sharp600/screens/tfrmplumenu.h"
#include "registers/sharp600/screens/tfrmplusale.h"
#include "registers/sharp600/screens/tfrmplutemplate.h"
#include "registers/sharp600/screens/tfrmplutables.h"
#include "registers/sharp600/screens/tfrmtaretable.h"
#include "registers/sharp600/screens/tfrmtaxtable.h"
#include "registers/sharp600/screens/tfrmtexts.h"
#include "registers/sharp600/screens/sharp600graphs.h"
#include "registers/sharp600/tecrsharp600.h"
#include "shell/polling/pollingscreens.h"


namespace {

// By the screen names of the model's table; a new screen adds its line here.
const ProgramScreensByName& screens()
{
    // A function-local static, so the map is built on the first call and kept for the rest of the
    // run. The key is the screen name as the model's table spells it, and a key that differs by
    // one letter still compiles but is not found under the name the model asks for. The class need
    // not carry the model's number: the Sharp 700's scale table opens on
    // TfrmEcrPrgSharp600TareTable, which then works on the tEcrPrgSharp700ScaleTare table, because
    // the data comes from the current program file and not from the screen's class.
    static const ProgramScreensByName makers{
        {QStringLiteral("TfrmEcrPrgSharp600Dept"), MakeProgramScreen<TfrmEcrPrgSharp600Dept>()},
        {QStringLiteral("TfrmEcrPrgSharp600DeptGroup"), MakeProgramScreen<TfrmEcrPrgSharp600DeptGroup>()},
        {QStringLiteral("TfrmEcrPrgSharp600FileAlloc"), MakeProgramScreen<TfrmEcrPrgSharp600FileAlloc>()},
        {QStringLiteral("TfrmEcrPrgSharp600TareTable"), MakeProgramScreen<TfrmEcrPrgSharp600TareTable>()},
        // the keyboard: each model its own layout
        {QStringLiteral("TfrmEcrPrgSharp600Keyboard"), MakeProgramScreen<TfrmEcrPrgSharp600Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSharp700Keyboard"), MakeProgramScreen<TfrmEcrPrgSharp700Keyboard>()},
        {QStringLiteral("TfrmSharp600SrvParameters"), MakeProgramScreen<TfrmSharp600SrvParameters>()},
        {QStringLiteral("TfrmEcrPrgSharp600Server"), MakeProgramScreen<TfrmEcrPrgSharp600Server>()},
        {QStringLiteral("TfrmEcrPrgSharp600DateTime"), MakeProgramScreen<TfrmEcrPrgSharp600DateTime>()},
        {QStringLiteral("TfrmEcrPrgSharp600TaxTable"), MakeProgramScreen<TfrmEcrPrgSharp600TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSharp600CurrentGT"), MakeProgramScreen<TfrmEcrPrgSharp600CurrentGT>()},
        {QStringLiteral("TfrmEcrPrgSharp600ConsolidatedGT"), MakeProgramScreen<TfrmEcrPrgSharp600ConsolidatedGT>()},
        {QStringLiteral("TfrmEcrPrgSharp600CurrentZ"), MakeProgramScreen<TfrmEcrPrgSharp600CurrentZ>()},
        {QStringLiteral("TfrmEcrPrgSharp600CondTbl"), MakeProgramScreen<TfrmEcrPrgSharp600CondTbl>()},
        {QStringLiteral("TfrmEcrPrgSharp600LinkPLU"), MakeProgramScreen<TfrmEcrPrgSharp600LinkPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp600MixMatch"), MakeProgramScreen<TfrmEcrPrgSharp600MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSharp600PLU"), MakeProgramScreen<TfrmEcrPrgSharp600PLU>()},
        {QStringLiteral("TfrmEcrPrgSharp600FunctionText"), MakeProgramScreen<TfrmEcrPrgSharp600FunctionText>()},
        {QStringLiteral("TfrmEcrPrgSharp600LogoText"), MakeProgramScreen<TfrmEcrPrgSharp600LogoText>()},
        {QStringLiteral("TfrmEcrPrgSharp600VPText"), MakeProgramScreen<TfrmEcrPrgSharp600VPText>()},
        {QStringLiteral("TfrmEcrPrgSharp600ComboMeal"), MakeProgramScreen<TfrmEcrPrgSharp600ComboMeal>()},
        {QStringLiteral("TfrmEcrPrgSharp600DirectKey"), MakeProgramScreen<TfrmEcrPrgSharp600DirectKey>()},
        {QStringLiteral("TfrmEcrPrgSharp600AutoKey"), MakeProgramScreen<TfrmEcrPrgSharp600AutoKey>()},
        {QStringLiteral("TfrmEcrPrgSharp600CaptureJob"), MakeProgramScreen<TfrmEcrPrgSharp600CaptureJob>()},
        {QStringLiteral("TfrmEcrPrgSharp600CustomerPreset"), MakeProgramScreen<TfrmEcrPrgSharp600CustomerPreset>()},
        {QStringLiteral("TfrmEcrPrgSharp600GLU"), MakeProgramScreen<TfrmEcrPrgSharp600GLU>()},
        {QStringLiteral("TfrmEcrPrgSharp600InlinePreset"), MakeProgramScreen<TfrmEcrPrgSharp600InlinePreset>()},
        {QStringLiteral("TfrmEcrPrgSharp600PLUMenu"), MakeProgramScreen<TfrmEcrPrgSharp600PLUMenu>()},
        {QStringLiteral("TfrmEcrPrgSharp600PluSale"), MakeProgramScreen<TfrmEcrPrgSharp600PluSale>()},
        {QStringLiteral("TfrmEcrPrgSharp600PLUTemplate"), MakeProgramScreen<TfrmEcrPrgSharp600PLUTemplate>()},
    };
    // The reference stays valid after the call because the map is static, so both registrations
    // below read the same one.
    return makers;
}

}  // namespace

// Must run before a Maintain page of either model is opened, as that page finds its screens
// through what is registered here. The tests call it after RegisterSharpFamily and
// RegisterSharp600Family and clear ProgramScreenModels() after each case, so it may run more than
// once in a process; the map is then handed over again unchanged.
void RegisterSharp600Screens()
{
    AddProgramScreensByName<tEcrSharp600>(QStringLiteral("tEcrMaintSharp600"), screens());
    // The program class and the map are the same as for the 600; just the maintenance name
    // differs. That is why the map holds both keyboards: the name in the model's own table decides
    // which one a page uses, and a screen for one model alone can join the shared map in the same
    // way.
    AddProgramScreensByName<tEcrSharp600>(QStringLiteral("tEcrMaintSharp700"), screens());
    // Takes neither the map nor a model name: these screens are registered apart from the by-name
    // table, so an entry added there does not reach them. It is also distinct from
    // RegisterSharp600ReportForms, which registers the windows that print stored polls.
    RegisterSharp600ReportScreens();
}
