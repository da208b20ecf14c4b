/*
 * Supplies the Sharp 420 with its own rows of files and reports and enters it as a model of the
 * Sharp maker. The rows are plain class and screen names; Sharp410RomTables turns them into one
 * set of tables per ROM version, and Tables() hands the matching set to the code inherited from
 * the Sharp 410. A file's number is its place among the rows its ROM version offers, so adding,
 * removing or moving a row renumbers the files after it. "Scale Tare Preset" is 24 on the second
 * ROM, but 21 on the first, where three earlier rows are left out.
 */
#include "registers/sharp410/tecrsharp420.h"

#include "engine/ecrregistry.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/reports/sharp420.h"

#include <array>

namespace {

// The Sharp 410's lists, row for row, with the Sharp 420's classes and screens (spelled
// out: a few are not the 410's names with "420" in them).
constexpr Sharp410Program kSharp420Programs[] = {
    {"Auto Key", "tEcrPrgSharp420AutoKey", "tEcrPrgSharp420AutoKey", "TfrmEcrPrgSharp420AutoKey", "TfrmEcrPrgSharp420AutoKey"},
    {"Barcode Reader Table", nullptr, "tEcrPrgSharp420BarcodeTable", nullptr, "TfrmEcrPrgSharp420BarcodeTable", true},
    {"Cashier", "tEcrPrgSharp420Cashier", "tEcrPrgSharp420Cashier", "TfrmEcrPrgSharp420Cashier", "TfrmEcrPrgSharp420Cashier"},
    {"Currency Descriptor Text", nullptr, "tEcrPrgSharp420CurrencyText", nullptr, "TfrmEcrPrgSharp420CurrencyText", true},
    {"Current GT", "tEcrPrgSharp420CurrentGT", "tEcrPrgSharp420CurrentGT", "TfrmEcrPrgSharp420CurrentGT",
     "TfrmEcrPrgSharp420CurrentGT"},
    {"Current Z Counters", "tEcrPrgSharp420CurrentZ", "tEcrPrgSharp420CurrentZ", "TfrmEcrPrgSharp420CurrentZ",
     "TfrmEcrPrgSharp420CurrentZ"},
    {"Date / Time", "tEcrPrgSharp420DateTime", "tEcrPrgSharp420DateTime", "TfrmEcrPrgSharp420DateTime",
     "TfrmEcrPrgSharp420DateTime"},
    {"Department", "tEcrPrgSharp420Dept", "tEcrPrgSharp420Dept2A", "TfrmEcrPrgSharp420Dept", "TfrmEcrPrgSharp420Dept2A"},
    {"Direct Key", "tEcrPrgSharp420DirectKey", "tEcrPrgSharp420DirectKey2A", "TfrmEcrPrgSharp420DirectKey",
     "TfrmEcrPrgSharp420DirectKey"},
    {"File Allocations", "tEcrPrgSharp420FileAllocations", "tEcrPrgSharp420FileAllocations2A",
     "TfrmEcrPrgSharp420FileAllocations", "TfrmEcrPrgSharp420FileAllocations2A"},
    {"Function Keys", nullptr, nullptr, nullptr, nullptr},
    {"Free Key (Keyboard)", "tEcrPrgSharp420Keyboard", "tEcrPrgSharp420Keyboard2A", "TfrmEcrPrgSharp420Keyboard",
     "TfrmEcrPrgSharp420Keyboard"},
    {"Graphic Logo 1", "tEcrPrgSharp420GraphicLogo1", "tEcrPrgSharp420GraphicLogo1", "TfrmEcrPrgSharp420GraphicLogo",
     "TfrmEcrPrgSharp420GraphicLogo"},
    {"Graphic Logo 2", "tEcrPrgSharp420GraphicLogo2", "tEcrPrgSharp420GraphicLogo2", "TfrmEcrPrgSharp420GraphicLogo",
     "TfrmEcrPrgSharp420GraphicLogo"},
    {"Kitchen Printer Table", nullptr, "tEcrPrgSharp420KitchenPrinter", nullptr, "TfrmEcrPrgSharp420KitchenPrinter", true},
    {"Link PLU", "tEcrPrgSharp420LinkPLU", "tEcrPrgSharp420LinkPLU2A", "TfrmEcrPrgSharp420LinkPLU", "TfrmEcrPrgSharp420LinkPLU"},
    {"Message Text", "tEcrPrgSharp420MessageText", "tEcrPrgSharp420MessageText", "TfrmEcrPrgSharp420MessageText",
     "TfrmEcrPrgSharp420MessageText"},
    {"Mix And Match", "tEcrPrgSharp420MixMatch", "tEcrPrgSharp420MixMatch", "TfrmEcrPrgSharp420MixMatch",
     "TfrmEcrPrgSharp420MixMatch"},
    {"PBLU Code Format", "tEcrPrgSharp420PBLU", "tEcrPrgSharp420PBLU", "TfrmEcrPrgSharp420PBLU", "TfrmEcrPrgSharp420PBLU"},
    {"PGM 2 Secret Code", "tEbqYbqLbtqs500XUX6Kdcq", "tEbqYbqLbtqs500XUX6Kdcq", "TfrmEcrPrgSharp420SecretCode",
     "TfrmEcrPrgSharp420SecretCode"},
    {"PLU", "tEcrPrgSharp420PLU", "tEcrPrgSharp420PLU2A", "TfrmEcrPrgSharp420PLU", "TfrmEcrPrgSharp420PLU2A"},
    {"PLU Sale", "tEcrPrgSharp420PluSale", "tEcrPrgSharp420PluSale", "TfrmEcrPrgSharp420PluSale", "TfrmEcrPrgSharp420PluSale"},
    {"PLU Template", "tEcrPrgSharp420PLUTemplate", "tEcrPrgSharp420PLUTemplate2A", "TfrmEcrPrgSharp420PLUTemplate",
     "TfrmEcrPrgSharp420PLUTemplate2A"},
    {"Preset Options", "tEcrPrgSharp420PresetOptions", "tEcrPrgSharp420PresetOptions2A", "TfrmEcrPrgSharp420PresetOptions",
     "TfrmEcrPrgSharp420PresetOptions2A"},
    {"Scale Tare Preset", "tEcrPrgSharp420ScaleTare", "tEcrPrgSharp420ScaleTare", "TfrmEcrPrgSharp420TareTable",
     "TfrmEcrPrgSharp420TareTable"},
    {"Set PLU", "tEcrPrgSharp420SetPLU", "tEcrPrgSharp420SetPLU2A", "TfrmEcrPrgSharp420SetPLU", "TfrmEcrPrgSharp420SetPLU"},
    {"Slip Logo Text", "tEcrPrgSharp420SlipLogoText", "tEcrPrgSharp420SlipLogoText", "TfrmEcrPrgSharp420SlipLogoText",
     "TfrmEcrPrgSharp420SlipLogoText"},
    {"SRV Parameters", "tEcrPrgSharp420SrvParameters", "tEcrPrgSharp420SrvParameters2A", "TfrmEcrPrgSharp420SRVParameters",
     "TfrmEcrPrgSharp420SRVParameters2A"},
    {"Stack Report", "tEcrPrgSharp420StackReport", "tEcrPrgSharp420StackReport2A", "TfrmEcrPrgSharp420StackReport",
     "TfrmEcrPrgSharp420StackReport"},
    {"Tax Table", "tEcrPrgSharp420TaxTable", "tEcrPrgSharp420TaxTable", "TfrmEcrPrgSharp420TaxTable", "TfrmEcrPrgSharp420TaxTable"},
    {"Transaction Text", "tEcrPrgSharp420TransText", "tEcrPrgSharp420TransText", "TfrmEcrPrgSharp420TransText",
     "TfrmEcrPrgSharp420TransText"},
    {"PLU Changes Only", "tEcrPrgSharp420PLUChangesOnly", "tEcrPrgSharp420PLUChangesOnly2A", nullptr, nullptr},
    {"PLU Append", "tEcrPrgSharp420PLUAppend", "tEcrPrgSharp420PLUAppend2A", nullptr, nullptr},
    {"Department Append", "tEcrPrgSharp420DeptAppend", "tEcrPrgSharp420DeptAppend2A", nullptr, nullptr},
};

// These rows have no second-ROM-only mark, so both ROM versions list the same 13 reports under the
// same numbers, 0 to 12. Only the class may differ: report 2, "Department", is tEcrRptSharp420Dept
// on the first ROM and tEcrRptSharp420Dept2A on the second, while "Dept Zero Sales" names one
// class for both.
constexpr Sharp410Report kSharp420Reports[] = {
    {"Cashier", "tEcrRptSharp420Cashier", "tEcrRptSharp420Cashier"},
    {"Daily Net", "tEcrRptSharp420Daily", "tEcrRptSharp420Daily"},
    {"Department", "tEcrRptSharp420Dept", "tEcrRptSharp420Dept2A"},
    {"Department/Trans Z Out", "tEcrRptSharp420DeptTransZ", "tEcrRptSharp420DeptTransZ"},
    {"Dept Zero Sales", "tEcrRptSharp420DeptZero", "tEcrRptSharp420DeptZero"},
    {"Hourly", "tEcrRptSharp420Hourly", "tEcrRptSharp420Hourly2A"},
    {"PBLU", "tEcrRptSharp420PBLU", "tEcrRptSharp420PBLU2A"},
    {"PLU", "tEcrRptSharp420PLU", "tEcrRptSharp420PLU2A"},
    {"PLU By Dept", "tEcrRptSharp420PLUByDept", "tEcrRptSharp420PLUByDept2A"},
    {"PLU Price Category", "tEcrRptSharp420PLUPriceCat", "tEcrRptSharp420PLUPriceCat2A"},
    {"PLU Stock", "tEcrRptSharp420PLUStock", "tEcrRptSharp420PLUStock2A"},
    {"PLU Zero Sales", "tEcrRptSharp420PLUZero", "tEcrRptSharp420PLUZero2A"},
    {"Transaction", "tEcrRptSharp420Trans", "tEcrRptSharp420Trans"},
};

} // namespace

// This override is what makes the inherited list code speak of Sharp 420 classes.
// tEcrMaintSharp420 derives from this class and so reads the same tables.
const EcrModelTables& tEcrSharp420::Tables() const
{
    // Built on the first call and then shared by every object of the model, so the returned
    // reference stays good until the program ends. The row arrays are constants that live as long,
    // which keeps the spans passed here valid. The order matters: the first ROM's tables must be
    // element 0 and the second's element 1, to fit the index below.
    static const std::array<EcrModelTables, 2> tables{Sharp410RomTables(kSharp420Programs, kSharp420Reports, false),
                                                      Sharp410RomTables(kSharp420Programs, kSharp420Reports, true)};
    // The comparison yields 0 or 1, so the index cannot leave the array whatever RomVersion holds.
    // ROM version 2 gives tables[1]; versions 0 and 1 both give tables[0], which is why the
    // version that is not offered still has the first ROM's lists.
    return tables[RomVersion == kSecondRom];
}

void RegisterSharp420Model()
{
    // The two classes go in as a pair, the plain model and the one for the Maintain page. The last
    // two arguments are the lowest and highest ROM version, 0 and 2, so version 1 falls within the
    // range even though it is only a placeholder.
    EcrModels().addModel<tEcrSharp420, tEcrMaintSharp420>(kSharpMfg, tEcrSharp420::kModel, 0, tEcrSharp410::kSecondRom);
    // The report rows hold class names as text, so the classes behind them have to be registered
    // before a row can be turned into an object.
    RegisterSharp420ReportClasses();
}
