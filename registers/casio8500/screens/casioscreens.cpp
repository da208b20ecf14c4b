// The Casio 8500's screens on the Maintain page: the model's catalogue names each file's
// screen (tEcrCasio8500::ProgramScreenName); its screens are made here, and the Maintain page
// lists no other.
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio8500/screens/tfrmdept.h"
#include "registers/casio8500/screens/tfrmecrrptcasio8500plu.h"
#include "registers/casio8500/screens/tfrmnamelists.h"
#include "registers/casio8500/screens/tfrmplu.h"
#include "registers/casio8500/screens/tfrmplusale.h"
#include "registers/casio8500/screens/tfrmplutemplate.h"
#include "registers/casio8500/screens/tfrmpulldown.h"
#include "registers/casio8500/screens/tfrmtaxgeneral.h"
#include "registers/casio8500/screens/tfrmtimekeeping.h"
#include "shell/polling/pollingscreens.h"

namespace {

// Each key repeats the name of the class its maker builds, and the compiler does not compare the
// two. A misspelt key still compiles, but the name the model gives for that file then finds no
// maker. A new screen needs its header included above and a row here.
const ProgramScreensByName& casio8500Screens()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and no other file's static objects have to exist first.
    static const ProgramScreensByName makers{
        {QStringLiteral("TfrmEcrPrgCasio8500Allocations"), MakeProgramScreen<TfrmEcrPrgCasio8500Allocations>()},
        {QStringLiteral("TfrmEcrPrgCasio8500ArrangeTable"), MakeProgramScreen<TfrmEcrPrgCasio8500ArrangeTable>()},
        {QStringLiteral("TfrmEcrPrgCasio8500FixedTotalizer"), MakeProgramScreen<TfrmEcrPrgCasio8500FixedTotalizer>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Dept"), MakeProgramScreen<TfrmEcrPrgCasio8500Dept>()},
        {QStringLiteral("TfrmEcrPrgCasio8500SubDept"), MakeProgramScreen<TfrmEcrPrgCasio8500SubDept>()},
        {QStringLiteral("TfrmEcrPrgCasio8500JobCode"), MakeProgramScreen<TfrmEcrPrgCasio8500JobCode>()},
        {QStringLiteral("TfrmEcrPrgCasio8500GeneralProgram"), MakeProgramScreen<TfrmEcrPrgCasio8500GeneralProgram>()},
        {QStringLiteral("TfrmEcrPrgCasio8500TaxTable"), MakeProgramScreen<TfrmEcrPrgCasio8500TaxTable>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Group"), MakeProgramScreen<TfrmEcrPrgCasio8500Group>()},
        {QStringLiteral("TfrmEcrPrgCasio8500OrderChar"), MakeProgramScreen<TfrmEcrPrgCasio8500OrderChar>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Plu"), MakeProgramScreen<TfrmEcrPrgCasio8500Plu>()},
        {QStringLiteral("TfrmEcrPrgCasio8500PLUTemplate"), MakeProgramScreen<TfrmEcrPrgCasio8500PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgCasio8500PluSale"), MakeProgramScreen<TfrmEcrPrgCasio8500PluSale>()},
        {QStringLiteral("TfrmEcrPrgCasio8500PulldownGroup"), MakeProgramScreen<TfrmEcrPrgCasio8500PulldownGroup>()},
        {QStringLiteral("TfrmEcrPrgCasio8500SetMenu"), MakeProgramScreen<TfrmEcrPrgCasio8500SetMenu>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Employee"), MakeProgramScreen<TfrmEcrPrgCasio8500Employee>()},
        {QStringLiteral("TfrmEcrPrgCasio8500Schedule"), MakeProgramScreen<TfrmEcrPrgCasio8500Schedule>()},
    };
    return makers;
}

}  // namespace

// The tests clear ProgramScreenModels after each run and call this again in the next SetUp, so it
// has to put everything back by itself.
void RegisterCasioScreens()
{
    RegisterCasio8500ReportWindows();
    // The text is the key under which ProgramScreenModels finds this whole set of screens. The
    // maker found there takes a file index, and the model's screen name for that file then picks
    // the row of the map.
    AddProgramScreensByName<tEcrCasio8500>(QStringLiteral("tEcrMaintCasio8500"), casio8500Screens());
}
