// The TEC 1595's screens on the Maintain page: the dispatch table names the screen of each of
// the model's 53 files by its index; the screens built so far are made here by that name (the
// plain table screens from their lines in the table of screens); the Maintain page lists no
// other. The nine one-record option files all open the miscellaneous screen, on the
// miscellaneous object the model gives them (tEcrMaintTEC1595::CreateScreenProgram).
#include "registers/tec1595/screens/tec1595screens.h"

#include "registers/tec1595/screens/tecgridscreens.h"
#include "registers/tec1595/screens/tfrmcashier.h"
#include "registers/tec1595/screens/tfrmdeptmisc.h"
#include "registers/tec1595/screens/tfrmplu.h"
#include "registers/tec1595/tecrtec1595.h"
#include "shell/polling/pollingscreens.h"

#include <iterator>

namespace {

// By file index, as the Maintain page lists the files; empty: the file opens no screen.
constexpr const char* kScreens[] = {
    "TfrmEcrPrgTEC1595Misc",             // 0 Age Limit
    "TfrmEcrPrgTEC1595BarcodeFlag",      // 1
    "TfrmEcrPrgTEC1595Misc",             // 2 Canadian Exempt Tax
    "TfrmEcrPrgTEC1595Cashier",          // 3
    "TfrmEcrPrgTEC1595CheckTrack",       // 4
    "",                                  // 5 Combination Report
    "TfrmEcrPrgTEC1595CommentMsg",       // 6
    "",                                  // 7 Commercial Message
    "TfrmEcrPrgTEC1595CreditCardName",   // 8
    "TfrmEcrPrgTEC1595CreditCardNeg",    // 9
    "TfrmEcrPrgTEC1595Misc",             // 10 Date/Time
    "TfrmEcrPrgTEC1595Department",       // 11
    "TfrmEcrPrgTEC1595DeptPriceChange",  // 12
    "TfrmEcrPrgTEC1595DisplayName",      // 13
    "TfrmEcrPrgTEC1595DisplayMsg",       // 14
    "TfrmEcrPrgTEC1595Misc",             // 15 Drawer Warning Time
    "TfrmEcrPrgTEC1595EFTKeyStatus",     // 16
    "TfrmEcrPrgTEC1595Misc",             // 17 EFT Information 1
    "TfrmEcrPrgTEC1595Misc",             // 18 Endorsement Message
    "TfrmEcrPrgTEC1595ErrorMsg",         // 19
    "TfrmEcrPrgTEC1595FinancialMsg",     // 20
    "TfrmEcrPrgTEC1595FCRounding1",      // 21
    "TfrmEcrPrgTEC1595FCRounding2",      // 22
    "TfrmEcrPrgTEC1595FunctionKeys",     // 23
    "TfrmEcrPrgTEC1595GroupName",        // 24
    "TfrmEcrPrgTEC1595HourlyRange",      // 25
    "TfrmEcrPrgTEC1595Misc",             // 26 In-Line/LAN Socket
    "TfrmEcrPrgTec1595KeyStatus",        // 27
    "TfrmEcrPrgTEC1595LinkPLU",          // 28
    "TfrmEcrPrgTEC1595Misc",             // 29 Listing Capacity
    "TfrmEcrPrgTEC1595MajorGroupName",   // 30
    "TfrmEcrPrgTEC1595MediaPickUp",      // 31
    "TfrmEcrPrgTEC1595NegAmtLimit",      // 32
    "TfrmEcrPrgTec1595PercentRate",      // 33
    "TfrmEcrPrgTEC1595PLU",              // 34
    "",                                  // 35 PLU Changes Only
    "TfrmEcrPrgTEC1595PLUGroupName",     // 36
    "TfrmEcrPrgTEC1595PLUPreset",        // 37
    "TfrmEcrPrgTEC1595PLUPriceChange",   // 38
    "TfrmEcrPrgTEC1595PLUDiscMarkup",    // 39
    "TfrmEcrPrgTEC1595PluSale",          // 40
    "TfrmEcrPrgTEC1595PLUTemplate",      // 41
    "",                                  // 42 Printer Logo
    "TfrmEcrPrgTEC1595PrintItem",        // 43
    "TfrmEcrPrgTec1595RamAllocations",   // 44
    "TfrmEcrPrgTEC1595ReportName",       // 45
    "TfrmEcrPrgTEC1595ReportItemPrint",  // 46
    "TfrmEcrPrgTEC1595Salesperson",      // 47
    "TfrmEcrPrgTec1595SFKC",             // 48
    "TfrmEcrPrgTEC1595StoreMsg",         // 49
    "TfrmEcrPrgTECSystemOptions",        // 50
    "TfrmEcrPrgTec1595TermConnectTbl",   // 51
    "TfrmEcrPrgTEC1595Misc",             // 52 Tare/Gen. Unit Wt
};
static_assert(std::size(kScreens) == tEcrTEC1595::kPrograms);

// The screens with logic of their own; a new one adds its line here.
QHash<QString, NamedScreenMaker> screens()
{
    QHash<QString, NamedScreenMaker> makers{
        {QStringLiteral("TfrmEcrPrgTEC1595Cashier"), screenMaker<TfrmEcrPrgTEC1595Cashier>()},
        {QStringLiteral("TfrmEcrPrgTEC1595Department"), screenMaker<TfrmEcrPrgTEC1595Department>()},
        {QStringLiteral("TfrmEcrPrgTEC1595Misc"), screenMaker<TfrmEcrPrgTEC1595Misc>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PLU"), screenMaker<TfrmEcrPrgTEC1595PLU>()},
        {QStringLiteral("TfrmEcrPrgTEC1595PLUTemplate"), screenMaker<TfrmEcrPrgTEC1595PLUTemplate>()},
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

QString Tec1595ScreenName(int index)
{
    return index >= 0 && index < int(std::size(kScreens)) ? QLatin1String(kScreens[index]) : QString();
}

void RegisterTec1595Screens()
{
    AddScreensByName(
        QStringLiteral("tEcrMaintTEC1595"),
        [](const tEcr& ecr, int index) {
            return dynamic_cast<const tEcrTEC1595*>(&ecr) ? Tec1595ScreenName(index) : QString();
        },
        screens());
}
