// The Sharp 410's screens on the Maintain page: the model's screen table (by ROM version and
// file, tEcrSharp410::ProgramScreenName) names the screen; the screens built so far are made
// here; the Maintain page lists no other.
#include "registers/sharp410/screens/tfrmautokey.h"
#include "registers/sharp410/screens/tfrmdirectkey.h"
#include "registers/sharp410/screens/tfrmgraphiclogo.h"
#include "registers/sharp410/screens/tfrmkeyboard.h"
#include "registers/sharp410/screens/tfrmmixmatch.h"
#include "registers/sharp410/screens/tfrmplusale.h"
#include "registers/sharp410/screens/tfrmplu.h"
#include "registers/sharp410/screens/tfrmplutemplate.h"
#include "registers/sharp410/screens/tfrmsetlinkplu.h"
#include "registers/sharp410/screens/tfrmstackreport.h"
#include "registers/sharp410/screens/tfrmcounters.h"
#include "registers/sharp410/screens/tfrmdailygraph.h"
#include "registers/sharp410/screens/tfrmhourly.h"
#include "registers/sharp410/screens/tfrmtrans.h"
#include "registers/sharp410/screens/tfrmpresetoptions.h"
#include "registers/sharp410/screens/tfrmsrvparams.h"
#include "registers/sharp410/screens/tfrmtaretable.h"
#include "registers/sharp410/screens/storescreens.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/polling/pollingscreens.h"
#include "shell/report/pollreportwindows.h"


namespace {

using ScreenMaker = NamedScreenMaker;

template <class Screen>
ScreenMaker maker()
{
    return screenMaker<Screen>();
}

QHash<QString, ScreenMaker> screens()
{
    return {
        {QStringLiteral("TfrmEcrPrgSharp410TareTable"), maker<TfrmEcrPrgSharp410TareTable>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLU"), maker<TfrmEcrPrgSharp410PLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLU2A"), maker<TfrmEcrPrgSharp410PLU2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLUTemplate"), maker<TfrmEcrPrgSharp410PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLUTemplate2A"), maker<TfrmEcrPrgSharp410PLUTemplate2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410PluSale"), maker<TfrmEcrPrgSharp410PluSale>()},
        {QStringLiteral("TfrmEcrSharp410MixMatch"), maker<TfrmEcrSharp410MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSharp410PBLU"), maker<TfrmEcrPrgSharp410PBLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410SetPLU"), maker<TfrmEcrPrgSharp410SetPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp420SetPLU"), maker<TfrmEcrPrgSharp420SetPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410LinkPLU"), maker<TfrmEcrPrgSharp410LinkPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410StackReport"), maker<TfrmEcrPrgSharp410StackReport>()},
        {QStringLiteral("TfrmEcrPrgSharp420StackReport"), maker<TfrmEcrPrgSharp420StackReport>()},
        {QStringLiteral("TfrmEcrPrgSharp410GraphicLogo"), maker<TfrmEcrPrgSharp410GraphicLogo>()},
        {QStringLiteral("TfrmEcrPrgSharp420GraphicLogo"), maker<TfrmEcrPrgSharp420GraphicLogo>()},
        {QStringLiteral("TfrmEcrPrgSharp420LinkPLU"), maker<TfrmEcrPrgSharp420LinkPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410CurrentZ"), maker<TfrmEcrPrgSharp410CurrentZ>()},
        {QStringLiteral("TfrmEcrPrgSharp410CurrentGT"), maker<TfrmEcrPrgSharp410CurrentGT>()},
        {QStringLiteral("TfrmEcrPrgSharp410DateTime"), maker<TfrmEcrPrgSharp410DateTime>()},
        {QStringLiteral("TfrmEcrPrgSharp410SRVParameters"), maker<TfrmEcrPrgSharp410SRVParameters>()},
        {QStringLiteral("TfrmEcrPrgSharp410SRVParameters2A"), maker<TfrmEcrPrgSharp410SRVParameters2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410PresetOptions"), maker<TfrmEcrPrgSharp410PresetOptions>()},
        {QStringLiteral("TfrmEcrPrgSharp410PresetOptions2A"), maker<TfrmEcrPrgSharp410PresetOptions2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410Dept"), maker<TfrmEcrPrgSharp410Dept>()},
        {QStringLiteral("TfrmEcrPrgSharp410Dept2A"), maker<TfrmEcrPrgSharp410Dept2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420Dept"), maker<TfrmEcrPrgSharp420Dept>()},
        {QStringLiteral("TfrmEcrPrgSharp420Dept2A"), maker<TfrmEcrPrgSharp420Dept2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410Cashier"), maker<TfrmEcrPrgSharp410Cashier>()},
        {QStringLiteral("TfrmEcrPrgSharp420Cashier"), maker<TfrmEcrPrgSharp420Cashier>()},
        {QStringLiteral("TfrmEcrPrgSharp410TransText"), maker<TfrmEcrPrgSharp410TransText>()},
        {QStringLiteral("TfrmEcrPrgSharp420TransText"), maker<TfrmEcrPrgSharp420TransText>()},
        {QStringLiteral("TfrmEcrPrgSharp410TaxTable"), maker<TfrmEcrPrgSharp410TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSharp420TaxTable"), maker<TfrmEcrPrgSharp420TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSharp410FileAllocations"), maker<TfrmEcrPrgSharp410FileAllocations>()},
        {QStringLiteral("TfrmEcrPrgSharp410FileAllocations2A"), maker<TfrmEcrPrgSharp410FileAllocations2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420FileAllocations"), maker<TfrmEcrPrgSharp420FileAllocations>()},
        {QStringLiteral("TfrmEcrPrgSharp420FileAllocations2A"), maker<TfrmEcrPrgSharp420FileAllocations2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410SecretCode"), maker<TfrmEcrPrgSharp410SecretCode>()},
        {QStringLiteral("TfrmEcrPrgSharp420SecretCode"), maker<TfrmEcrPrgSharp420SecretCode>()},
        {QStringLiteral("TfrmEcrPrgSharp410Keyboard"), maker<TfrmEcrPrgSharp410Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSharp420Keyboard"), maker<TfrmEcrPrgSharp420Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSharp410DirectKey"), maker<TfrmEcrPrgSharp410DirectKey>()},
        {QStringLiteral("TfrmEcrPrgSharp420DirectKey"), maker<TfrmEcrPrgSharp420DirectKey>()},
        {QStringLiteral("TfrmEcrPrgSharp410AutoKey"), maker<TfrmEcrPrgSharp410AutoKey>()},
        {QStringLiteral("TfrmEcrPrgSharp420AutoKey"), maker<TfrmEcrPrgSharp420AutoKey>()},
    };
}

} // namespace

void RegisterSharp410Screens()
{
    PollReportWindows::addGraphWindow(QStringLiteral("tEcrRptSharp410Daily"),
                                      [] { return new TfrmEcrRptSharp410DailyGraph; });
    for (const char* hourly : {"tEcrRptSharp410Hourly", "tEcrRptSharp410Hourly2A"}) {
        PollReportWindows::addPrintWindow(QLatin1String(hourly), [] { return new TfrmEcrRptSharp410Hourly; });
        PollReportWindows::addGraphWindow(QLatin1String(hourly), [] { return new TfrmEcrRptSharp410HourlyGraph; });
    }
    PollReportWindows::addPrintWindow(QStringLiteral("tEcrRptSharp410Trans"), [] { return new TfrmEcrRptSharp410Trans; });
    // files whose screen is not built yet are not listed on the Maintain page
    AddScreensByName(
        QStringLiteral("tEcrMaintSharp410"),
        [](const tEcr& ecr, int index) {
            const auto* model = dynamic_cast<const tEcrSharp410*>(&ecr);
            return model ? model->ProgramScreenName(index) : QString();
        },
        screens());
}
