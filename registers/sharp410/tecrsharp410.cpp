/*
 * Describes the Sharp 410 to the engine: the program files and reports it offers on each of two
 * ROMs, and the classes behind them. Two constant tables hold a row for each file or report, with
 * the names for both ROMs. Tables() turns them into name lists by ROM, and program() picks a
 * program row by its index in such a list. Both routes filter the same rows by the same rule and
 * in the same order, which keeps an index on the same file in either. The function at the end
 * registers the model and its classes.
 */
#include "registers/sharp410/tecrsharp410.h"

#include "engine/ecrregistry.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/programming/counters.h"
#include "registers/sharp410/programming/devicetables.h"
#include "registers/sharp410/programming/graphiclogo.h"
#include "registers/sharp410/programming/mixmatch.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plusale.h"
#include "registers/sharp410/programming/plutemplate.h"
#include "registers/sharp410/programming/presetoptions.h"
#include "registers/sharp410/programming/scaletare.h"
#include "registers/sharp410/programming/setlinkplu.h"
#include "registers/sharp410/programming/stackreport.h"
#include "registers/sharp410/programming/srvparams.h"
#include "registers/sharp410/programming/texts.h"
#include "registers/sharp410/reports/daily.h"
#include "registers/sharp410/reports/registerreports.h"
#include "registers/sharp410/tecrsharp420.h"

// These declarations have to stay outside the unnamed namespace: inside it they would name other
// functions, private to this file, and the calls below would not link.
void RegisterSharp410StoreFiles();   // programming/storefiles.cpp
void RegisterSharp410KeyFiles();     // programming/keyfiles.cpp

#include <array>
#include <deque>
#include <vector>

namespace {

// The lists of both ROM versions in one table: the first ROM's leaves out the rows marked
// second-ROM only, which gives both sets of indices.
constexpr Sharp410Program kPrograms[] = {
    {"Auto Key", "tEcrPrgSharp410AutoKey", "tEcrPrgSharp410AutoKey", "TfrmEcrPrgSharp410AutoKey", "TfrmEcrPrgSharp410AutoKey"},
    {"Barcode Reader Table", nullptr, "tEcrPrgSharp410BarcodeTable", nullptr, "TfrmEcrPrgSharp410BarcodeTable", true},
    {"Cashier", "tEcrPrgSharp410Cashier", "tEcrPrgSharp410Cashier", "TfrmEcrPrgSharp410Cashier", "TfrmEcrPrgSharp410Cashier"},
    {"Currency Descriptor Text", nullptr, "tEcrPrgSharp410CurrencyText", nullptr, "TfrmEcrPrgSharp410CurrencyText", true},
    {"Current GT", "tEcrPrgSharp410CurrentGT", "tEcrPrgSharp410CurrentGT", "TfrmEcrPrgSharp410CurrentGT",
     "TfrmEcrPrgSharp410CurrentGT"},
    {"Current Z Counters", "tEcrPrgSharp410CurrentZ", "tEcrPrgSharp410CurrentZ", "TfrmEcrPrgSharp410CurrentZ",
     "TfrmEcrPrgSharp410CurrentZ"},
    {"Date / Time", "tEcrPrgSharp410DateTime", "tEcrPrgSharp410DateTime", "TfrmEcrPrgSharp410DateTime",
     "TfrmEcrPrgSharp410DateTime"},
    {"Department", "tEcrPrgSharp410Dept", "tEcrPrgSharp410Dept2A", "TfrmEcrPrgSharp410Dept", "TfrmEcrPrgSharp410Dept2A"},
    {"Direct Key", "tEcrPrgSharp410DirectKey", "tEcrPrgSharp410DirectKey2A", "TfrmEcrPrgSharp410DirectKey",
     "TfrmEcrPrgSharp410DirectKey"},
    {"File Allocations", "tEcrPrgSharp410FileAllocations", "tEcrPrgSharp410FileAllocations2A",
     "TfrmEcrPrgSharp410FileAllocations", "TfrmEcrPrgSharp410FileAllocations2A"},
    {"Function Keys", nullptr, nullptr, nullptr, nullptr},
    {"Free Key (Keyboard)", "tEcrPrgSharp410Keyboard", "tEcrPrgSharp410Keyboard2A", "TfrmEcrPrgSharp410Keyboard",
     "TfrmEcrPrgSharp410Keyboard"},
    {"Graphic Logo 1", "tEcrPrgSharp410GraphicLogo1", "tEcrPrgSharp410GraphicLogo1", "TfrmEcrPrgSharp410GraphicLogo",
     "TfrmEcrPrgSharp410GraphicLogo"},
    {"Graphic Logo 2", "tEcrPrgSharp410GraphicLogo2", "tEcrPrgSharp410GraphicLogo2", "TfrmEcrPrgSharp410GraphicLogo",
     "TfrmEcrPrgSharp410GraphicLogo"},
    {"Kitchen Printer Table", nullptr, "tEcrPrgSharp410KitchenPrinter", nullptr, "TfrmEcrPrgSharp410KitchenPrinter", true},
    {"Link PLU", "tEcrPrgSharp410LinkPlu", "tEcrPrgSharp410LinkPlu2A", "TfrmEcrPrgSharp410LinkPLU", "TfrmEcrPrgSharp410LinkPLU"},
    {"Message Text", "tEcrPrgSharp410MessageText", "tEcrPrgSharp410MessageText", "TfrmEcrPrgSharp410MessageText",
     "TfrmEcrPrgSharp410MessageText"},
    {"Mix And Match", "tEcrPrgSharp410MixMatch", "tEcrPrgSharp410MixMatch", "TfrmEcrSharp410MixMatch", "TfrmEcrSharp410MixMatch"},
    {"PBLU Code Format", "tEcrPrgSharp410PBLU", "tEcrPrgSharp410PBLU", "TfrmEcrPrgSharp410PBLU", "TfrmEcrPrgSharp410PBLU"},
    {"PGM 2 Secret Code", "tEnkWhqPokvn354HGT3Wzgb", "tEnkWhqPokvn354HGT3Wzgb", "TfrmEcrPrgSharp410SecretCode",
     "TfrmEcrPrgSharp410SecretCode"},
    {"PLU", "tEcrPrgSharp410PLU", "tEcrPrgSharp410PLU2A", "TfrmEcrPrgSharp410PLU", "TfrmEcrPrgSharp410PLU2A"},
    {"PLU Sale", "tEcrPrgSharp410PluSale", "tEcrPrgSharp410PluSale", "TfrmEcrPrgSharp410PluSale", "TfrmEcrPrgSharp410PluSale"},
    {"PLU Template", "tEcrPrgSharp410PLUTemplate", "tEcrPrgSharp410PLUTemplate2A", "TfrmEcrPrgSharp410PLUTemplate",
     "TfrmEcrPrgSharp410PLUTemplate2A"},
    {"Preset Options", "tEcrPrgSharp410PresetOptions", "tEcrPrgSharp410PresetOptions2A", "TfrmEcrPrgSharp410PresetOptions",
     "TfrmEcrPrgSharp410PresetOptions2A"},
    {"Scale Tare Preset", "tEcrPrgSharp410ScaleTare", "tEcrPrgSharp410ScaleTare", "TfrmEcrPrgSharp410TareTable",
     "TfrmEcrPrgSharp410TareTable"},
    {"Set PLU", "tEcrPrgSharp410SetPlu", "tEcrPrgSharp410SetPlu2A", "TfrmEcrPrgSharp410SetPLU", "TfrmEcrPrgSharp410SetPLU"},
    {"Slip Logo Text", "tEcrPrgSharp410SlipLogoText", "tEcrPrgSharp410SlipLogoText", "TfrmEcrPrgSharp410SlipLogoText",
     "TfrmEcrPrgSharp410SlipLogoText"},
    {"SRV Parameters", "tEcrPrgSharp410SrvParameters", "tEcrPrgSharp410SrvParameters2A", "TfrmEcrPrgSharp410SRVParameters",
     "TfrmEcrPrgSharp410SRVParameters2A"},
    {"Stack Report", "tEcrPrgSharp410StackReport", "tEcrPrgSharp410StackReport2A", "TfrmEcrPrgSharp410StackReport",
     "TfrmEcrPrgSharp410StackReport"},
    {"Tax Table", "tEcrPrgSharp410TaxTable", "tEcrPrgSharp410TaxTable", "TfrmEcrPrgSharp410TaxTable", "TfrmEcrPrgSharp410TaxTable"},
    {"Transaction Text", "tEcrPrgSharp410TransText", "tEcrPrgSharp410TransText", "TfrmEcrPrgSharp410TransText",
     "TfrmEcrPrgSharp410TransText"},
    {"PLU Changes Only", "tEcrPrgSharp410PLUChangesOnly", "tEcrPrgSharp410PLUChangesOnly2A", nullptr, nullptr},
    {"PLU Append", "tEcrPrgSharp410PLUAppend", "tEcrPrgSharp410PLUAppend2A", nullptr, nullptr},
    {"Department Append", "tEcrPrgSharp410DeptAppend", "tEcrPrgSharp410DeptAppend2A", nullptr, nullptr},
};

// Unlike the programs, no report is limited to the second ROM, so all 13 have the same index on
// both. Only the class may change, as for Hourly; Daily Net has one class for both.
constexpr Sharp410Report kReports[] = {
    {"Cashier", "tEcrRptSharp410Cashier", "tEcrRptSharp410Cashier"},
    {"Daily Net", "tEcrRptSharp410Daily", "tEcrRptSharp410Daily"},
    {"Department", "tEcrRptSharp410Dept", "tEcrRptSharp410Dept2A"},
    {"Department/Trans Z Out", "tEcrRptSharp410DeptTransZ", "tEcrRptSharp410DeptTransZ"},
    {"Dept Zero Sales", "tEcrRptSharp410DeptZero", "tEcrRptSharp410DeptZero"},
    {"Hourly", "tEcrRptSharp410Hourly", "tEcrRptSharp410Hourly2A"},
    {"PBLU", "tEcrRptSharp410PBLU", "tEcrRptSharp410PBLU2A"},
    {"PLU", "tEcrRptSharp410PLU", "tEcrRptSharp410PLU2A"},
    {"PLU By Dept", "tEcrRptSharp410PLUByDept", "tEcrRptSharp410PLUByDept2A"},
    {"PLU Price Category", "tEcrRptSharp410PLUPriceCat", "tEcrRptSharp410PLUPriceCat2A"},
    {"PLU Stock", "tEcrRptSharp410PLUStock", "tEcrRptSharp410PLUStock2A"},
    {"PLU Zero Sales", "tEcrRptSharp410PLUZero", "tEcrRptSharp410PLUZero2A"},
    {"Transaction", "tEcrRptSharp410Trans", "tEcrRptSharp410Trans"},
};

// A version other than kSecondRom counts as the first ROM, so an unknown number gets the shorter
// list and does not fail.
bool secondRom(int rom)
{
    return rom == tEcrSharp410::kSecondRom;
}

// The middle entry keeps RCC2A at index 2; without it the name would move to index 1.
constexpr const char* kRomVersions[] = {"RCC1A", "Skip", "RCC2A"};

}  // namespace

// An index is good only for the ROM it was taken from. The first ROM's list lacks three rows,
// Barcode Reader Table, Currency Descriptor Text and Kitchen Printer Table, so it has 31 entries
// against 34; Department is index 5 there and 7 on the second ROM, PLU 17 and 20.
std::span<const Sharp410Program* const> Sharp410Programs(int rom)
{
    // Built once, on the first call, and not changed afterwards, so the returned span stays valid.
    // The vectors hold pointers into kPrograms, not copies, so a file shared by both ROMs has the
    // same address in both lists.
    static const auto lists = [] {
        std::array<std::vector<const Sharp410Program*>, 2> l;
        for (const Sharp410Program& p : kPrograms) {
            if (!p.secondRomOnly)
                l[0].push_back(&p);
            l[1].push_back(&p);
        }
        return l;
    }();
    const auto& list = lists[secondRom(rom) ? 1 : 0];
    return {list.data(), list.size()};
}

// Inside this function the parameter secondRom hides the helper of the same name. Each call adds
// two vectors to kept that are not removed, so a caller should hold on to the result, as Tables()
// does.
EcrModelTables Sharp410RomTables(std::span<const Sharp410Program> programs, std::span<const Sharp410Report> reports,
                                 bool secondRom)
{
    // the tables point into these rows, kept for the program's life
    static std::deque<std::vector<EcrEntry>> kept;
    // A deque keeps references to its elements valid when emplace_back() adds another, so files
    // still stands after list is made below. In a vector the second call could move the first
    // element.
    std::vector<EcrEntry>& files = kept.emplace_back();
    // The filter has to match the one in Sharp410Programs(), or program() would return another row
    // than the name list shows. Function Keys has no class on either ROM but stays in with null
    // pointers, which holds its place in the index.
    for (const Sharp410Program& p : programs)
        if (secondRom || !p.secondRomOnly)
            files.push_back({p.name, secondRom ? p.class2A : p.class1A, secondRom ? p.screen2A : p.screen1A});
    std::vector<EcrEntry>& list = kept.emplace_back();
    for (const Sharp410Report& r : reports)
        list.push_back({r.name, secondRom ? r.class2A : r.class1A});
    // The result is made last, when both vectors are full: a later push_back() could move the rows
    // the tables point into.
    return {{files}, {list}, kRomVersions};
}

const EcrModelTables& tEcrSharp410::Tables() const
{
    // The order matters, false at index 0 and true at index 1, because the return below picks by
    // it. A change of RomVersion only selects the other set; references handed out earlier stay
    // valid.
    static const std::array<EcrModelTables, 2> tables{Sharp410RomTables(kPrograms, kReports, false),
                                                      Sharp410RomTables(kPrograms, kReports, true)};
    return tables[secondRom(RomVersion)];
}

const Sharp410Program* tEcrSharp410::program(int index) const
{
    const auto list = Sharp410Programs(RomVersion);
    // The sign is checked before the cast, since -1 as size_t would become a huge index. Index 33,
    // Department Append, is good on the second ROM but gives nullptr on the first, whose last
    // index is 30. A row that is found may still have null class names.
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

// The tables name their classes as strings, so the compiler does not notice a row whose class is
// not registered. A new row needs its class added here or in one of the functions called.
void RegisterSharp410Family()
{
    EcrModels().addModel<tEcrSharp410, tEcrMaintSharp410>(kSharpMfg, 0, 0, tEcrSharp410::kSecondRom);
    EcrPrgClasses().add<tEcrPrgSharp410ScaleTare>();
    EcrPrgClasses().add<tEcrPrgSharp420ScaleTare>();
    RegisterSharp410PluClasses();
    RegisterSharp410PluSaleClasses();
    RegisterSharp410PluTemplateClasses();
    RegisterSharp410MixMatchClasses();
    RegisterSharp410SetLinkPluClasses();
    RegisterSharp410StackReportClasses();
    RegisterSharp410GraphicLogoClasses();
    EcrPrgClasses().add<tEcrPrgSharp410CurrentZ>();
    EcrPrgClasses().add<tEcrPrgSharp420CurrentZ>();
    EcrPrgClasses().add<tEcrPrgSharp410CurrentGT>();
    EcrPrgClasses().add<tEcrPrgSharp420CurrentGT>();
    EcrPrgClasses().add<tEcrPrgSharp410DateTime>();
    EcrPrgClasses().add<tEcrPrgSharp420DateTime>();
    EcrRptClasses().add<tEcrRptSharp410Daily>();
    RegisterSharp410ReportClasses();
    // Where the ROMs use different classes both are added, as here; the scale tare above has one
    // class for both.
    EcrPrgClasses().add<tEcrPrgSharp410SrvParameters>();
    EcrPrgClasses().add<tEcrPrgSharp410SrvParameters2A>();
    EcrPrgClasses().add<tEcrPrgSharp420SrvParameters>();
    EcrPrgClasses().add<tEcrPrgSharp420SrvParameters2A>();
    EcrPrgClasses().add<tEcrPrgSharp410PresetOptions>();
    EcrPrgClasses().add<tEcrPrgSharp410PresetOptions2A>();
    EcrPrgClasses().add<tEcrPrgSharp420PresetOptions>();
    EcrPrgClasses().add<tEcrPrgSharp420PresetOptions2A>();
    RegisterSharp410StoreFiles();
    RegisterSharp410KeyFiles();
    RegisterSharp410TextClasses();
    RegisterSharp410DeviceTableClasses();
    RegisterSharp420Model();
}
