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
#include "registers/sharp410/screens/tfrmtexts.h"
#include "registers/sharp410/tecrsharp420.h"
#include "shell/polling/pollingscreens.h"
#include "shell/report/pollreportwindows.h"

#include <QHash>
#include <functional>

namespace {

using ScreenMaker = std::function<QWidget*(QWidget* owner, QWidget* panel)>;

template <class Screen>
ScreenMaker maker()
{
    return [](QWidget* owner, QWidget* panel) { return new Screen(owner, panel); };
}

const QHash<QString, ScreenMaker>& screens()
{
    static const QHash<QString, ScreenMaker> makers{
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
        {QStringLiteral("TfrmEcrPrgSharp410MessageText"), maker<TfrmEcrPrgSharp410MessageText>()},
        {QStringLiteral("TfrmEcrPrgSharp420MessageText"), maker<TfrmEcrPrgSharp420MessageText>()},
        {QStringLiteral("TfrmEcrPrgSharp410CurrencyText"), maker<TfrmEcrPrgSharp410CurrencyText>()},
        {QStringLiteral("TfrmEcrPrgSharp420CurrencyText"), maker<TfrmEcrPrgSharp420CurrencyText>()},
        {QStringLiteral("TfrmEcrPrgSharp410SlipLogoText"), maker<TfrmEcrPrgSharp410SlipLogoText>()},
        {QStringLiteral("TfrmEcrPrgSharp420SlipLogoText"), maker<TfrmEcrPrgSharp420SlipLogoText>()},
        {QStringLiteral("TfrmEcrPrgSharp410BarcodeTable"), maker<TfrmEcrPrgSharp410BarcodeTable>()},
        {QStringLiteral("TfrmEcrPrgSharp420BarcodeTable"), maker<TfrmEcrPrgSharp420BarcodeTable>()},
        {QStringLiteral("TfrmEcrPrgSharp410KitchenPrinter"), maker<TfrmEcrPrgSharp410KitchenPrinter>()},
        {QStringLiteral("TfrmEcrPrgSharp420KitchenPrinter"), maker<TfrmEcrPrgSharp420KitchenPrinter>()},
        {QStringLiteral("TfrmEcrPrgSharp420TareTable"), maker<TfrmEcrPrgSharp420TareTable>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLU"), maker<TfrmEcrPrgSharp420PLU>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLU2A"), maker<TfrmEcrPrgSharp420PLU2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLUTemplate"), maker<TfrmEcrPrgSharp420PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLUTemplate2A"), maker<TfrmEcrPrgSharp420PLUTemplate2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420PluSale"), maker<TfrmEcrPrgSharp420PluSale>()},
        {QStringLiteral("TfrmEcrPrgSharp420MixMatch"), maker<TfrmEcrPrgSharp420MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSharp420PBLU"), maker<TfrmEcrPrgSharp420PBLU>()},
        {QStringLiteral("TfrmEcrPrgSharp420CurrentZ"), maker<TfrmEcrPrgSharp420CurrentZ>()},
        {QStringLiteral("TfrmEcrPrgSharp420CurrentGT"), maker<TfrmEcrPrgSharp420CurrentGT>()},
        {QStringLiteral("TfrmEcrPrgSharp420DateTime"), maker<TfrmEcrPrgSharp420DateTime>()},
        {QStringLiteral("TfrmEcrPrgSharp420SRVParameters"), maker<TfrmEcrPrgSharp420SRVParameters>()},
        {QStringLiteral("TfrmEcrPrgSharp420SRVParameters2A"), maker<TfrmEcrPrgSharp420SRVParameters2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420PresetOptions"), maker<TfrmEcrPrgSharp420PresetOptions>()},
        {QStringLiteral("TfrmEcrPrgSharp420PresetOptions2A"), maker<TfrmEcrPrgSharp420PresetOptions2A>()},
    };
    return makers;
}

} // namespace

void RegisterSharp410Screens()
{
    // the Sharp 420's reports print and graph as the Sharp 410's
    for (const char* daily : {"tEcrRptSharp410Daily", "tEcrRptSharp420Daily"})
        PollReportWindows::addGraphWindow(QLatin1String(daily), [] { return new TfrmEcrRptSharp410DailyGraph; });
    for (const char* hourly : {"tEcrRptSharp410Hourly", "tEcrRptSharp410Hourly2A", "tEcrRptSharp420Hourly", "tEcrRptSharp420Hourly2A"}) {
        PollReportWindows::addPrintWindow(QLatin1String(hourly), [] { return new TfrmEcrRptSharp410Hourly; });
        PollReportWindows::addGraphWindow(QLatin1String(hourly), [] { return new TfrmEcrRptSharp410HourlyGraph; });
    }
    for (const char* trans : {"tEcrRptSharp410Trans", "tEcrRptSharp420Trans"})
        PollReportWindows::addPrintWindow(QLatin1String(trans), [] { return new TfrmEcrRptSharp410Trans; });
    // the Sharp 420's screens are its own classes, each made from the Sharp 410's
    for (const char* model : {"tEcrMaintSharp410", "tEcrMaintSharp420"})
        ProgramScreenModels().add(
            QLatin1String(model),
            [](QWidget* panel, tEcr& ecr, int index, tEcrPrg&) -> QWidget* {
                const auto* sharp = dynamic_cast<const tEcrSharp410*>(&ecr);
                const ScreenMaker make = sharp ? screens().value(sharp->ProgramScreenName(index)) : ScreenMaker();
                return make ? make(panel ? panel->window() : nullptr, panel) : nullptr;
            },
            // files whose screen is not built yet are not listed on the Maintain page
            [](const tEcr& ecr, int index) {
                const auto* sharp = dynamic_cast<const tEcrSharp410*>(&ecr);
                return sharp && screens().contains(sharp->ProgramScreenName(index));
            });
}
