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


namespace {

// One table serves both models. It is a local static, so it is built on the first call and not at
// program start, where its QString keys and makers would depend on the order in which other files'
// globals are set up. Later calls return the same table, and the language guarantees that it is
// built once even if two threads come first together.
const ProgramScreensByName& screens()
{
    // Each key is the text that a model's screen table must give, letter for letter and case for
    // case: "PLU" and "PluSale" are both spelled as the classes are. The compiler checks the class
    // in the maker but not the key, so a misspelled key builds without complaint and leaves its
    // screen unfound. The names follow no single pattern (TfrmEcrSharp410MixMatch lacks the "Prg"
    // its Sharp 420 counterpart has), so copy a key from the class and don't derive it. A plain
    // name and its "2A" form are separate entries, and many screens have no "2A" form at all.
    static const ProgramScreensByName makers{
        {QStringLiteral("TfrmEcrPrgSharp410TareTable"), MakeProgramScreen<TfrmEcrPrgSharp410TareTable>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLU"), MakeProgramScreen<TfrmEcrPrgSharp410PLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLU2A"), MakeProgramScreen<TfrmEcrPrgSharp410PLU2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLUTemplate"), MakeProgramScreen<TfrmEcrPrgSharp410PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgSharp410PLUTemplate2A"), MakeProgramScreen<TfrmEcrPrgSharp410PLUTemplate2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410PluSale"), MakeProgramScreen<TfrmEcrPrgSharp410PluSale>()},
        {QStringLiteral("TfrmEcrSharp410MixMatch"), MakeProgramScreen<TfrmEcrSharp410MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSharp410PBLU"), MakeProgramScreen<TfrmEcrPrgSharp410PBLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410SetPLU"), MakeProgramScreen<TfrmEcrPrgSharp410SetPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp420SetPLU"), MakeProgramScreen<TfrmEcrPrgSharp420SetPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410LinkPLU"), MakeProgramScreen<TfrmEcrPrgSharp410LinkPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410StackReport"), MakeProgramScreen<TfrmEcrPrgSharp410StackReport>()},
        {QStringLiteral("TfrmEcrPrgSharp420StackReport"), MakeProgramScreen<TfrmEcrPrgSharp420StackReport>()},
        {QStringLiteral("TfrmEcrPrgSharp410GraphicLogo"), MakeProgramScreen<TfrmEcrPrgSharp410GraphicLogo>()},
        {QStringLiteral("TfrmEcrPrgSharp420GraphicLogo"), MakeProgramScreen<TfrmEcrPrgSharp420GraphicLogo>()},
        {QStringLiteral("TfrmEcrPrgSharp420LinkPLU"), MakeProgramScreen<TfrmEcrPrgSharp420LinkPLU>()},
        {QStringLiteral("TfrmEcrPrgSharp410CurrentZ"), MakeProgramScreen<TfrmEcrPrgSharp410CurrentZ>()},
        {QStringLiteral("TfrmEcrPrgSharp410CurrentGT"), MakeProgramScreen<TfrmEcrPrgSharp410CurrentGT>()},
        {QStringLiteral("TfrmEcrPrgSharp410DateTime"), MakeProgramScreen<TfrmEcrPrgSharp410DateTime>()},
        {QStringLiteral("TfrmEcrPrgSharp410SRVParameters"), MakeProgramScreen<TfrmEcrPrgSharp410SRVParameters>()},
        {QStringLiteral("TfrmEcrPrgSharp410SRVParameters2A"), MakeProgramScreen<TfrmEcrPrgSharp410SRVParameters2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410PresetOptions"), MakeProgramScreen<TfrmEcrPrgSharp410PresetOptions>()},
        {QStringLiteral("TfrmEcrPrgSharp410PresetOptions2A"), MakeProgramScreen<TfrmEcrPrgSharp410PresetOptions2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410Dept"), MakeProgramScreen<TfrmEcrPrgSharp410Dept>()},
        {QStringLiteral("TfrmEcrPrgSharp410Dept2A"), MakeProgramScreen<TfrmEcrPrgSharp410Dept2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420Dept"), MakeProgramScreen<TfrmEcrPrgSharp420Dept>()},
        {QStringLiteral("TfrmEcrPrgSharp420Dept2A"), MakeProgramScreen<TfrmEcrPrgSharp420Dept2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410Cashier"), MakeProgramScreen<TfrmEcrPrgSharp410Cashier>()},
        {QStringLiteral("TfrmEcrPrgSharp420Cashier"), MakeProgramScreen<TfrmEcrPrgSharp420Cashier>()},
        {QStringLiteral("TfrmEcrPrgSharp410TransText"), MakeProgramScreen<TfrmEcrPrgSharp410TransText>()},
        {QStringLiteral("TfrmEcrPrgSharp420TransText"), MakeProgramScreen<TfrmEcrPrgSharp420TransText>()},
        {QStringLiteral("TfrmEcrPrgSharp410TaxTable"), MakeProgramScreen<TfrmEcrPrgSharp410TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSharp420TaxTable"), MakeProgramScreen<TfrmEcrPrgSharp420TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSharp410FileAllocations"), MakeProgramScreen<TfrmEcrPrgSharp410FileAllocations>()},
        {QStringLiteral("TfrmEcrPrgSharp410FileAllocations2A"), MakeProgramScreen<TfrmEcrPrgSharp410FileAllocations2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420FileAllocations"), MakeProgramScreen<TfrmEcrPrgSharp420FileAllocations>()},
        {QStringLiteral("TfrmEcrPrgSharp420FileAllocations2A"), MakeProgramScreen<TfrmEcrPrgSharp420FileAllocations2A>()},
        {QStringLiteral("TfrmEcrPrgSharp410SecretCode"), MakeProgramScreen<TfrmEcrPrgSharp410SecretCode>()},
        {QStringLiteral("TfrmEcrPrgSharp420SecretCode"), MakeProgramScreen<TfrmEcrPrgSharp420SecretCode>()},
        {QStringLiteral("TfrmEcrPrgSharp410Keyboard"), MakeProgramScreen<TfrmEcrPrgSharp410Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSharp420Keyboard"), MakeProgramScreen<TfrmEcrPrgSharp420Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSharp410DirectKey"), MakeProgramScreen<TfrmEcrPrgSharp410DirectKey>()},
        {QStringLiteral("TfrmEcrPrgSharp420DirectKey"), MakeProgramScreen<TfrmEcrPrgSharp420DirectKey>()},
        {QStringLiteral("TfrmEcrPrgSharp410AutoKey"), MakeProgramScreen<TfrmEcrPrgSharp410AutoKey>()},
        {QStringLiteral("TfrmEcrPrgSharp420AutoKey"), MakeProgramScreen<TfrmEcrPrgSharp420AutoKey>()},
        {QStringLiteral("TfrmEcrPrgSharp410MessageText"), MakeProgramScreen<TfrmEcrPrgSharp410MessageText>()},
        {QStringLiteral("TfrmEcrPrgSharp420MessageText"), MakeProgramScreen<TfrmEcrPrgSharp420MessageText>()},
        {QStringLiteral("TfrmEcrPrgSharp410CurrencyText"), MakeProgramScreen<TfrmEcrPrgSharp410CurrencyText>()},
        {QStringLiteral("TfrmEcrPrgSharp420CurrencyText"), MakeProgramScreen<TfrmEcrPrgSharp420CurrencyText>()},
        {QStringLiteral("TfrmEcrPrgSharp410SlipLogoText"), MakeProgramScreen<TfrmEcrPrgSharp410SlipLogoText>()},
        {QStringLiteral("TfrmEcrPrgSharp420SlipLogoText"), MakeProgramScreen<TfrmEcrPrgSharp420SlipLogoText>()},
        {QStringLiteral("TfrmEcrPrgSharp410BarcodeTable"), MakeProgramScreen<TfrmEcrPrgSharp410BarcodeTable>()},
        {QStringLiteral("TfrmEcrPrgSharp420BarcodeTable"), MakeProgramScreen<TfrmEcrPrgSharp420BarcodeTable>()},
        {QStringLiteral("TfrmEcrPrgSharp410KitchenPrinter"), MakeProgramScreen<TfrmEcrPrgSharp410KitchenPrinter>()},
        {QStringLiteral("TfrmEcrPrgSharp420KitchenPrinter"), MakeProgramScreen<TfrmEcrPrgSharp420KitchenPrinter>()},
        {QStringLiteral("TfrmEcrPrgSharp420TareTable"), MakeProgramScreen<TfrmEcrPrgSharp420TareTable>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLU"), MakeProgramScreen<TfrmEcrPrgSharp420PLU>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLU2A"), MakeProgramScreen<TfrmEcrPrgSharp420PLU2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLUTemplate"), MakeProgramScreen<TfrmEcrPrgSharp420PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgSharp420PLUTemplate2A"), MakeProgramScreen<TfrmEcrPrgSharp420PLUTemplate2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420PluSale"), MakeProgramScreen<TfrmEcrPrgSharp420PluSale>()},
        {QStringLiteral("TfrmEcrPrgSharp420MixMatch"), MakeProgramScreen<TfrmEcrPrgSharp420MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSharp420PBLU"), MakeProgramScreen<TfrmEcrPrgSharp420PBLU>()},
        {QStringLiteral("TfrmEcrPrgSharp420CurrentZ"), MakeProgramScreen<TfrmEcrPrgSharp420CurrentZ>()},
        {QStringLiteral("TfrmEcrPrgSharp420CurrentGT"), MakeProgramScreen<TfrmEcrPrgSharp420CurrentGT>()},
        {QStringLiteral("TfrmEcrPrgSharp420DateTime"), MakeProgramScreen<TfrmEcrPrgSharp420DateTime>()},
        {QStringLiteral("TfrmEcrPrgSharp420SRVParameters"), MakeProgramScreen<TfrmEcrPrgSharp420SRVParameters>()},
        {QStringLiteral("TfrmEcrPrgSharp420SRVParameters2A"), MakeProgramScreen<TfrmEcrPrgSharp420SRVParameters2A>()},
        {QStringLiteral("TfrmEcrPrgSharp420PresetOptions"), MakeProgramScreen<TfrmEcrPrgSharp420PresetOptions>()},
        {QStringLiteral("TfrmEcrPrgSharp420PresetOptions2A"), MakeProgramScreen<TfrmEcrPrgSharp420PresetOptions2A>()},
    };
    // The reference stays good until the program ends, as the table is static; it is const, so
    // neither registration can change what the other reads.
    return makers;
}

} // namespace

// Ties names to makers and builds no window itself: a window comes into being when its maker is
// called. The tests run this again before each test in the same process, so every step here has to
// bear being repeated. Report windows are found by the report's class name, written here as text;
// a report renamed elsewhere must be renamed here too, since no compiler error would point to it.
// The daily reports get a graph window only.
void RegisterSharp410Screens()
{
    // the Sharp 420's reports print and graph as the Sharp 410's
    for (const char* daily : {"tEcrRptSharp410Daily", "tEcrRptSharp420Daily"})
        PollReportWindows::addGraphWindow(QLatin1String(daily), [] { return new TfrmEcrRptSharp410DailyGraph; });
    // The hourly reports are the only ones here given both a print window and a graph window. All
    // four names lead to the same two classes, so a change to either window reaches both models
    // and the "2A" reports as well; a new hourly report needs its name in this list to get them.
    for (const char* hourly : {"tEcrRptSharp410Hourly", "tEcrRptSharp410Hourly2A", "tEcrRptSharp420Hourly", "tEcrRptSharp420Hourly2A"}) {
        // The lambda captures nothing, neither the loop's name nor any report, so the window
        // cannot tell from its making which of the four reports it is for. Each call makes a new
        // window and hands over a bare pointer, which whoever asked for it has to own.
        PollReportWindows::addPrintWindow(QLatin1String(hourly), [] { return new TfrmEcrRptSharp410Hourly; });
        // The graph is registered apart from the print window under the same name, so either can
        // be replaced without touching the other. The sales print test asks for the graph of
        // tEcrRptSharp410Hourly2A and expects exactly this class, so a change of class here must
        // be made there too.
        PollReportWindows::addGraphWindow(QLatin1String(hourly), [] { return new TfrmEcrRptSharp410HourlyGraph; });
    }
    // The transaction reports get a print window and no graph, the reverse of the daily ones.
    for (const char* trans : {"tEcrRptSharp410Trans", "tEcrRptSharp420Trans"})
        PollReportWindows::addPrintWindow(QLatin1String(trans), [] { return new TfrmEcrRptSharp410Trans; });
    // The type argument is the model whose screen table supplies the names, and the text names the
    // maintenance class it belongs to; the two have to be of the same model. The whole table is
    // passed, the Sharp 420's entries included, because the names the model asks for do the
    // choosing: the PLU sale is TfrmEcrPrgSharp410PluSale on one and TfrmEcrPrgSharp420PluSale on
    // the other. A new screen therefore needs only its entry in the table above and no further
    // call here.
    AddProgramScreensByName<tEcrSharp410>(QStringLiteral("tEcrMaintSharp410"), screens());
    // the Sharp 420's screens are its own classes, each made from the Sharp 410's
    AddProgramScreensByName<tEcrSharp420>(QStringLiteral("tEcrMaintSharp420"), screens());
}
