// The TEC 1595's screens on the Maintain page: the model's table names the screen of each of
// its 53 files; the screens built so far are made here by that name (the
// plain table screens from their lines in the table of screens); the Maintain page lists no
// other. The nine one-record option files all open the miscellaneous screen, on the
// miscellaneous object the model gives them (tEcrMaintTEC1595::CreateScreenProgram).
#include "registers/tec1595/screens/tec1595screens.h"

#include "registers/tec1595/screens/tecgridscreens.h"
#include "registers/tec1595/screens/tfrmcashier.h"
#include "registers/tec1595/screens/tfrmcreditcardgraph.h"
#include "registers/tec1595/screens/tfrmecrrpttec1595sections.h"
#include "registers/tec1595/screens/tfrmdeptmisc.h"
#include "registers/tec1595/screens/tfrmplu.h"
#include "registers/tec1595/screens/tfrmoptionbits.h"
#include "registers/tec1595/screens/tfrmsfkc.h"
#include "registers/tec1595/screens/tfrmtermconnect.h"
#include "registers/tec1595/screens/tfrmplusale.h"
#include "registers/tec1595/screens/tfrmpricechange.h"
#include "registers/tec1595/screens/tfrmrates.h"
#include "registers/tec1595/tecrtec1595.h"
#include "shell/polling/pollingscreens.h"
#include "shell/report/pollreportwindows.h"

#include <iterator>

namespace {

// The screens with logic of their own; a new one adds its line here.
ProgramScreensByName makeScreens()
{
    ProgramScreensByName makers{
        {QStringLiteral("TfrmEcrPrgTEC1595Cashier"), MakeProgramScreen<TfrmEcrPrgTEC1595Cashier>()},
        {QStringLiteral("TfrmEcrPrgTEC1595Department"), MakeProgramScreen<TfrmEcrPrgTEC1595Department>()},
        {QStringLiteral("TfrmEcrPrgTEC1595Misc"), MakeProgramScreen<TfrmEcrPrgTEC1595Misc>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PLU"), MakeProgramScreen<TfrmEcrPrgTEC1595PLU>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PLUTemplate"), MakeProgramScreen<TfrmEcrPrgTEC1595PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgTECSystemOptions"), MakeProgramScreen<TfrmEcrPrgTECSystemOptions>()},
        {QStringLiteral("TfrmEcrPrgTec1595KeyStatus"), MakeProgramScreen<TfrmEcrPrgTec1595KeyStatus>()},
        {QStringLiteral("TfrmEcrPrgTEC1595EFTKeyStatus"), MakeProgramScreen<TfrmEcrPrgTEC1595EFTKeyStatus>()},
        {QStringLiteral("TfrmEcrPrgTec1595SFKC"), MakeProgramScreen<TfrmEcrPrgTec1595SFKC>()},
        {QStringLiteral("TfrmEcrPrgTEC1595FunctionKeys"), MakeProgramScreen<TfrmEcrPrgTEC1595FunctionKeys>()},
        {QStringLiteral("TfrmEcrPrgTec1595TermConnectTbl"), MakeProgramScreen<TfrmEcrPrgTec1595TermConnectTbl>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PluSale"), MakeProgramScreen<TfrmEcrPrgTEC1595PluSale>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PLUPriceChange"), MakeProgramScreen<TfrmEcrPrgTEC1595PLUPriceChange>()},
        {QStringLiteral("TfrmEcrPrgTEC1595DeptPriceChange"), MakeProgramScreen<TfrmEcrPrgTEC1595DeptPriceChange>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PLUPreset"), MakeProgramScreen<TfrmEcrPrgTEC1595PLUPreset>()},
        {QStringLiteral("TfrmEcrPrgTec1595PercentRate"), MakeProgramScreen<TfrmEcrPrgTec1595PercentRate>()},
        {QStringLiteral("TfrmEcrPrgTec1595RamAllocations"), MakeProgramScreen<TfrmEcrPrgTec1595RamAllocations>()},
    };
    for (const tec1595screens::GridScreen& line : tec1595screens::GridScreens()) {
        const tec1595screens::GridScreen* spec = &line;
        makers.insert(QLatin1String(line.screen), [spec](QWidget* owner, QWidget* panel) -> QWidget* {
            if (spec->base == tec1595screens::Base::Record)
                return new TfrmEcrPrgTEC1595Record(owner, panel, *spec);
            return new TfrmEcrPrgTEC1595Grid(owner, panel, *spec);
        });
    }
    return makers;
}

}  // namespace

void RegisterTec1595Screens()
{
    static const ProgramScreensByName screens = makeScreens();
    AddProgramScreensByName<tEcrTEC1595>(QStringLiteral("tEcrMaintTEC1595"), screens);
    PollReportWindows::addGraphWindow(QStringLiteral("tEcrRptTEC1595CreditCard"),
                                      [] { return new TfrmEcrRptTEC1595CreditCardGraph; });
    RegisterTec1595ReportWindows();
}
