/*
 * Builds a tabbed option screen from one constant table and keeps three linked tax lists
 * consistent with each other. Controls() turns the table's rows into control descriptions, and the
 * constructor has them built against dsToUse, then uses the same row numbers to set the keyboard
 * order and to find the tax lists. Signals from dsToUse drive the rest: a new record or view only
 * narrows the lists, while a change of Tax 4's or Tax 3's method first corrects the row and then
 * narrows them. FormShow must choose the program table before opening it, and it puts in the
 * default row last. Each post ends with a check against what the register can hold.
 */
#include "registers/sharp600/screens/tfrmsrvparams.h"

#include "registers/sharp600/programming/srvparams.h"
#include "shell/kit/dbcombobox.h"
#include "shell/maint/programtable.h"

#include <QMap>
#include <algorithm>
#include <QTabWidget>

// (named: the family's screens are compiled as one unit)
namespace sharp600srvscreen {

using Kind = maint::OptionKind;

// One row describes one control. The strings are plain literals, so the table can be constexpr;
// they are compared by text through QLatin1StringView, never by address.
struct Option {
    // Both the tab's text and the key that groups rows. Rows of one page must stand together,
    // because Controls() notices a new page only by comparing a row with the one before it.
    const char* page;
    const char* digit;   // the register's option and digit, the group's heading
    // Decides where the choices come from: a List asks the option catalogue by field, a Spin gets
    // kTLogRange, and a Check has none.
    Kind kind;
    const char* caption;
    // The column the control edits, and also the key for ChoicesOf and for finding the three tax
    // lists. A misspelt name still compiles, so it must match the program table's field exactly.
    const char* field;
    // Must be unique within its page: the constructor uses it as a map key, and a second row with
    // the same number would replace the first and drop that control from the keyboard chain.
    int tab;             // the keyboard's order within the page
    // Keep a page's right-hand rows together after its left-hand ones. Going back to false and
    // then to true again within a page would make Controls() mark a second column start.
    bool right;          // in the page's right column
};

// Row order is the build order, and the row number is the link between an option and its widget,
// so nothing may be filtered or sorted between this table and the constructor's loops. Rows that
// share a digit, such as the two under "903-C", stand next to each other. A new List row also
// needs its choices in the catalogue; without them it is passed on with an empty choice text.
constexpr Option kOptions[] = {
    // "901B-905A"
    {"901B-905A", "901-B", Kind::List, "Tax System", "TaxSystem", 0, false},
    {"901B-905A", "901-C", Kind::List, "Rounding", "RoundingSystem", 1, false},
    {"901B-905A", "901-D", Kind::List, "Tab Setting", "TabSetting", 2, false},
    {"901B-905A", "902-A", Kind::Check, "Inline System", "InLineSystem", 3, false},
    {"901B-905A", "902-C", Kind::List, "Display Format", "LCDFormat", 4, false},
    {"901B-905A", "903-A", Kind::List, "IR Baud Rate", "IRBaudRate", 5, false},
    {"901B-905A", "903-B", Kind::List, "Scale Symbol", "ScaleEntrySymbol", 6, false},
    {"901B-905A", "903-C", Kind::Check, "Tare Allowed", "TareEntry", 7, false},
    {"901B-905A", "903-C", Kind::List, "Scale Weight", "UnitWeight", 8, false},
    {"901B-905A", "903-D", Kind::List, "Food Stamp", "FoodStamp", 9, false},
    {"901B-905A", "904-A", Kind::Check, "Print Date", "PrintingOfDate", 10, true},
    {"901B-905A", "904-A", Kind::List, "Gas Frac Rnd", "FractionalQtyGas", 11, true},
    {"901B-905A", "904-B", Kind::Check, "Print Consecutive #s", "PrtConsecNum", 12, true},
    {"901B-905A", "904-B", Kind::List, "Gas Dec Pos", "DecimalPosGas", 13, true},
    {"901B-905A", "904-C", Kind::List, "Gas Disc Rnd", "FractionalQtyGasDisc", 14, true},
    {"901B-905A", "904-D", Kind::List, "Gas TAB", "TabGasPrice", 15, true},
    {"901B-905A", "904-D", Kind::Check, "Gas Function", "GasFunction", 16, true},
    {"901B-905A", "905-A", Kind::Check, "Tax 4 Sbtl On XZ", "PrtTax4SubttlOnXZ", 17, true},
    {"901B-905A", "905-A", Kind::Check, "Gross Tax 4 On XZ", "PrtGrossRefundTax4XZ", 18, true},
    {"901B-905A", "905-A", Kind::Check, "Net Tax 4 On XZ", "PrtNetTax4OnXZ", 19, true},
    // "905B-907B"
    {"905B-907B", "905-B", Kind::Check, "Print if Taxable is 0", "PrtTaxWhenZeroTaxable", 0, false},
    {"905B-907B", "905-B", Kind::Check, "Print if GST is VAT", "PrtTaxWhenGSTIsVAT", 1, false},
    {"905B-907B", "905-B", Kind::Check, "Print if Tax is 0", "PrtTaxWhenTaxIsZero", 2, false},
    {"905B-907B", "905-C", Kind::Check, "GST Expt on XZ", "GSTExptOnXZ", 3, false},
    {"905B-907B", "905-D", Kind::List, "Tax 4 Method", "Tax4Method", 4, false},
    {"905B-907B", "905-D", Kind::List, "Tax Method 3", "Tax3Method", 5, false},
    {"905B-907B", "905-D", Kind::List, "Tax 1 and 2", "Tax1_2Method", 6, false},
    {"905B-907B", "906-A", Kind::Check, "Print Dept and PLU ", "PrtDeptAndPLUCode", 7, false},
    {"905B-907B", "906-A", Kind::List, "PLU Stock Neg", "EntryMakesPLUStkNeg", 8, false},
    {"905B-907B", "906-B", Kind::Check, "Bottle Return", "BottleReturn", 9, true},
    {"905B-907B", "906-B", Kind::Check, "Hash Dept", "HashDeptSetting", 10, true},
    {"905B-907B", "906-C", Kind::List, "Split Pricing", "SplitPricing", 11, true},
    {"905B-907B", "906-C", Kind::List, "Multiplication", "MultiplicationEntry", 12, true},
    {"905B-907B", "906-D", Kind::Check, "UPC/PLU Price lookup ", "PriceLookup", 13, true},
    {"905B-907B", "906-D", Kind::Check, "Preset Consec Num", "PresettingConsecNum", 14, true},
    {"905B-907B", "906-D", Kind::Check, "Fractional Qty", "FractionalQuantity", 15, true},
    {"905B-907B", "907-B", Kind::Check, "UPC Journal", "UPCJournal", 16, true},
    {"905B-907B", "907-B", Kind::Check, "UPC Receipt", "UPCReceipt", 17, true},
    // "907C-910C"
    {"907C-910C", "907-C", Kind::Check, "Minus Dept/PLU/UPC", "MinusDeptPLU", 0, false},
    {"907C-910C", "908-A", Kind::Check, "GT1 On Z", "GT1OnZ", 1, false},
    {"907C-910C", "908-A", Kind::Check, "GT2 On Z", "GT2OnZ", 2, false},
    {"907C-910C", "908-A", Kind::Check, "GT3 On Z", "GT3OnZ", 3, false},
    {"907C-910C", "908-B", Kind::Check, "GT1 On X", "GT1OnX", 4, false},
    {"907C-910C", "908-B", Kind::Check, "GT2 On X", "GT2OnX", 5, false},
    {"907C-910C", "908-B", Kind::Check, "GT3 On X", "GT3OnX", 6, false},
    {"907C-910C", "908-C", Kind::Check, "Prt Void To Hourly ", "VoidModeTrnsToHourly", 7, false},
    {"907C-910C", "908-C", Kind::Check, "Rst Consec Num", "ResetConsecNumInZ1", 8, false},
    {"907C-910C", "908-D", Kind::List, "Printing of X/Z", "PrintingXZReport", 9, true},
    {"907C-910C", "908-D", Kind::Check, "Z1 that resets GT", "Z1ResetsGT", 10, true},
    {"907C-910C", "909-A", Kind::Check, "Training GT on X ", "PrtTrainGTOnX", 11, true},
    {"907C-910C", "909-A", Kind::Check, "Training GT on  Z ", "PrtTrainGTOnZ", 12, true},
    {"907C-910C", "909-B", Kind::Check, "Data on PLU Rpt", "PrtDataOnPLUReset", 13, true},
    {"907C-910C", "909-C", Kind::Check, "Void Ttls on Z2", "PrtVoidTtlsOnZ2", 14, true},
    {"907C-910C", "909-C", Kind::Check, "Void Ttls on Z1", "PrtVoidTtlsOnZ1", 15, true},
    {"907C-910C", "910-A", Kind::Check, "Drwr Open ", "DrawerOpenSrvrOnOff", 16, true},
    {"907C-910C", "910-C", Kind::List, "Server Entry", "ServerEntrySystem", 17, true},
    // "911A-913D"
    {"911A-913D", "911-A", Kind::List, "Fraction", "FractionTreatment", 0, false},
    {"911A-913D", "911-B", Kind::Check, "C/D Check", "CDCheck", 1, false},
    {"911A-913D", "911-D", Kind::List, "Rcpt Header Fmt", "ReceiptSlipHeaderFmt", 2, false},
    {"911A-913D", "912-A", Kind::List, "Date Format", "DataPrintFormat", 3, false},
    {"911A-913D", "912-B", Kind::List, "Time System", "TimeSystem", 4, false},
    {"911A-913D", "912-C", Kind::List, "After Tran Rcpt", "AfterTransactionReceipt", 5, false},
    {"911A-913D", "912-C", Kind::Check, "Copy Receipt", "CopyReceiptFunction", 6, false},
    {"911A-913D", "912-C", Kind::List, "Footer Print", "FooterPrintControl", 7, false},
    {"911A-913D", "912-D", Kind::List, "Stamp Logo", "StampLogoMsgControl", 8, false},
    {"911A-913D", "913-A", Kind::List, "VP Amount", "TotalVpAmount", 9, true},
    {"911A-913D", "913-B", Kind::Check, "Print Subtotal", "PrintingOfSubtotal", 10, true},
    {"911A-913D", "913-B", Kind::Check, "Print MDSE SBTL", "PrintingOfMDSESubtotal", 11, true},
    {"911A-913D", "913-B", Kind::Check, "Esc Compulsory Bill", "EscapeCompulsBillOper", 12, true},
    {"911A-913D", "913-C", Kind::List, "Error Buzzer", "LockErrorBuzzer", 13, true},
    {"911A-913D", "913-C", Kind::Check, "Buff Keybord", "BufferedKeyboard", 14, true},
    {"911A-913D", "913-D", Kind::Check, "Drawer Comp", "DrawerCloseCompulsory", 15, true},
    {"911A-913D", "913-D", Kind::List, "Error System", "ErrorSystem", 16, true},
    {"911A-913D", "913-D", Kind::Check, "Key Sound", "KeyTouchSound", 17, true},
    // "914A-916B"
    {"914A-916B", "914-A", Kind::Check, "Rcpt at No Sale", "ReceiptAtNoSale", 0, false},
    {"914A-916B", "914-A", Kind::Check, "No Sale Key", "NoSaleKeySeparation", 1, false},
    {"914A-916B", "914-A", Kind::Check, "Tax delete", "TaxDelete", 2, false},
    {"914A-916B", "914-B", Kind::Check, "No-sale Aft Non-add", "NoSaleAfterNonAdd", 3, false},
    {"914A-916B", "914-C", Kind::List, "Action at Locked", "ActionWhenLocked", 4, false},
    {"914A-916B", "914-C", Kind::Check, "Void Mode", "VoidMode", 5, false},
    {"914A-916B", "914-C", Kind::Check, "Non Add Code Entry", "NonAddCodeCompulsory", 6, false},
    {"914A-916B", "914-D", Kind::Check, "Manual Tax", "ManualTax", 7, false},
    {"914A-916B", "914-D", Kind::Check, "Check Cashing", "CheckCashing", 8, false},
    {"914A-916B", "914-D", Kind::Check, "Non-add code entry", "NonAddCodeEntry", 9, false},
    {"914A-916B", "915-A", Kind::List, "Amount Symbol", "AmountSymbol", 10, true},
    {"914A-916B", "915-B", Kind::List, "PO System", "POSystem", 11, true},
    {"914A-916B", "915-C", Kind::List, "RA System", "RASystem", 12, true},
    {"914A-916B", "915-C", Kind::Check, "Paper Near End", "PaperNearEndCheck", 13, true},
    {"914A-916B", "915-C", Kind::List, "Sbt Per Trans", "NumOfSbtlDiscPerTrns", 14, true},
    {"914A-916B", "916-A", Kind::List, "Over Lap Action", "ActionOnTextOverlap", 15, true},
    {"914A-916B", "916-B", Kind::Check, "Finalize by Charge", "FinalizeByCharge", 16, true},
    {"914A-916B", "916-B", Kind::Check, "Food Stmp Sbtl", "FoodstampSubtotal", 17, true},
    // "916C-917D"
    {"916C-917D", "916-C", Kind::Check, "Neg Mrch Sbtl", "NegMerchandiseSbtl", 0, false},
    {"916C-917D", "916-C", Kind::Check, "Sbtl before Tend", "CompulsSbtlBeforeTend", 1, false},
    {"916C-917D", "916-C", Kind::Check, "Sbtl before Non Tend", "CompulsSbtlBfrNonTend", 2, false},
    {"916C-917D", "916-D", Kind::Check, "Coupon PLU on XZ", "PrtCouponPLUOnXZ", 3, false},
    {"916C-917D", "916-D", Kind::Check, "Net Sales on XZ", "PrtNetSalesSbtlXZ", 4, false},
    {"916C-917D", "916-D", Kind::Check, "Check Change on XZ", "PrtCheckChangeOnXZ", 5, false},
    {"916C-917D", "917-A", Kind::Check, "Tax1 Sbtl on XZ", "PrtTax1SbtlXZ", 6, false},
    {"916C-917D", "917-A", Kind::Check, "Tax1 Gross on  XZ", "PrtTax1GrossXZ", 7, false},
    {"916C-917D", "917-A", Kind::Check, "Tax1 Net on XZ", "PrtTax1NetXZ", 8, false},
    {"916C-917D", "917-B", Kind::Check, "Tax2 Net on XZ", "PrtTax2NetXZ", 9, true},
    {"916C-917D", "917-B", Kind::Check, "Tax2 Sbtl on XZ", "PrtTax2SbtlXZ", 10, true},
    {"916C-917D", "917-B", Kind::Check, "Tax2 Gross on XZ", "PrtTax2GrossXZ", 11, true},
    {"916C-917D", "917-C", Kind::Check, "Tax3 Sbtl on XZ", "PrtTax3SbtlXZ", 12, true},
    {"916C-917D", "917-C", Kind::Check, "Tax3 Gross on XZ", "PrtTax3GrossXZ", 13, true},
    {"916C-917D", "917-C", Kind::Check, "Tax3 Net on XZ", "PrtTax3NetXZ", 14, true},
    {"916C-917D", "917-D", Kind::Check, "Total Tax on XZ", "PrtTotalTaxOnXZ", 15, true},
    {"916C-917D", "917-D", Kind::Check, "Gross Manual Tax on XZ", "PrtGrossManTaxXZ", 16, true},
    {"916C-917D", "917-D", Kind::Check, "Net Manual Tax on XZ", "PrtNetManTaxXZ", 17, true},
    // "918A-919D"
    {"918A-919D", "918-A", Kind::Check, "Prt Associated PLU", "PrtTextForAssocPLU", 0, false},
    {"918A-919D", "918-A", Kind::Check, "Direct Non Tend", "DirectNonTendFinalize", 1, false},
    {"918A-919D", "918-A", Kind::List, "Combo Output", "OutputComboMealToKP", 2, false},
    {"918A-919D", "918-B", Kind::Check, "Red Zero PLU Price", "PrtRedZeroPLUPrice", 3, false},
    {"918A-919D", "918-B", Kind::Check, "Fract Non Scale PLU", "FractForNonScalePLU", 4, false},
    {"918A-919D", "918-C", Kind::Check, "KP Recap", "KPRecap", 5, false},
    {"918A-919D", "918-C", Kind::Check, "PLU on KP in Dbl", "PrtPLUOnKPInDbl", 6, false},
    {"918A-919D", "918-D", Kind::Check, "Tip Paid Incl Cash Tip", "TipPaidInclCashTip", 7, false},
    {"918A-919D", "918-D", Kind::Check, "Clear Tip On Servr Z1", "ClearTipTtlOnServrZ1", 8, false},
    {"918A-919D", "918-D", Kind::Check, "Print Tip Ttl On Srvr Rpt", "PrtTipTtlOnSrvrRpt", 9, false},
    {"918A-919D", "919-A", Kind::List, "GLU / PBLU", "GLU_PBLUSystem", 10, true},
    {"918A-919D", "919-A", Kind::Check, "GLU Code Compuls", "GLU_PBLUCodeEntryCompu", 11, true},
    {"918A-919D", "919-B", Kind::Check, "Chk Srvr Num On GC", "CheckSrvrNumOnGC", 12, true},
    {"918A-919D", "919-B", Kind::List, "GC Num Sys", "GCNumSystem", 13, true},
    {"918A-919D", "919-C", Kind::Check, "PB entry Comp", "PBEntryCompulsory", 14, true},
    {"918A-919D", "919-C", Kind::Check, "Amount when Plu = 0", "PrtAmtIfZeroPLUPrice", 15, true},
    {"918A-919D", "919-D", Kind::Check, "Conver Printing Sbtl", "ConversionPrintingSbtl", 16, true},
    {"918A-919D", "919-D", Kind::List, "Foreign Curr", "ForeignCurrFormat", 17, true},
    // "920A-924D"
    {"920A-924D", "920-A", Kind::Check, "Back Up Master Exists", "BackupMasterExists", 0, false},
    {"920A-924D", "920-B", Kind::Check, "Sys Rpt Enb BackUp Master", "SystemReportInBackup", 1, false},
    {"920A-924D", "920-C", Kind::Check, "Automatic Download", "AutomaticDownload", 2, false},
    {"920A-924D", "920-C", Kind::Check, "Program At Satelite", "ProgramAtSatelite", 3, false},
    {"920A-924D", "920-D", Kind::List, "Register Is", "RegisterIs", 4, false},
    {"920A-924D", "921-A", Kind::Check, "UPCE to UPCA", "UPCEToUPCA", 5, false},
    {"920A-924D", "921-B", Kind::List, "GLU System", "GLUSystem", 6, false},
    {"920A-924D", "921-C", Kind::Check, "Bill Printing", "BillPrinting", 7, true},
    {"920A-924D", "921-D", Kind::Check, "Tip Paid Is Auto", "TipPaidIsAuto", 8, true},
    {"920A-924D", "922-B", Kind::Check, "Dollar Coins", "DollarCoins", 9, true},
    {"920A-924D", "923-A,B", Kind::Spin, "Num TLOG", "RecordNumTLog", 14, true},
    {"920A-924D", "923-C", Kind::Check, "TLog Enable", "TLogEnabled", 10, true},
    {"920A-924D", "923-D", Kind::List, "Polling Cycle", "PollingCycle", 11, true},
    {"920A-924D", "924-D", Kind::Check, "Lock After Daily NetZ", "LockAfterDailyNetZ", 12, true},
    {"920A-924D", "924-D", Kind::Check, "Lock Afer Trans Z", "LockAfterTransZ", 13, true},
    // "925B-928C"
    {"925B-928C", "925-B", Kind::Check, "Indiv Reset", "VariousIndivReset", 0, false},
    {"925B-928C", "925-C", Kind::List, "Rpt If Consol Dly", "RptPrtWhenConsolDly", 16, false},
    {"925B-928C", "925-D", Kind::Check, "Reset if Signed On", "ResetIfServerSignedOn", 1, false},
    {"925B-928C", "925-D", Kind::Check, "Reset Open Store", "ResetInOpenStore", 2, false},
    {"925B-928C", "926-A", Kind::List, "Last Void On KP", "PrtLastVoidOnKP", 3, false},
    {"925B-928C", "926-A", Kind::List, "Past Void On KP", "PrtPastVoidOnKP", 4, false},
    {"925B-928C", "926-B", Kind::Check, "Program Reset", "ProgramReset", 5, false},
    {"925B-928C", "926-B", Kind::Check, "Refund Data to KP", "SendRefundDataToKP", 6, false},
    {"925B-928C", "926-C", Kind::Check, "Open/Close Store", "OpenCloseStoreStndAlon", 7, true},
    {"925B-928C", "926-C", Kind::Check, "AT with Open Store", "SendATWithOpenStore", 8, true},
    {"925B-928C", "926-C", Kind::Check, "AT with Closed Store", "SendATWithCloseStore", 9, true},
    {"925B-928C", "926-D", Kind::Check, "Reverse Online", "ReverseOnline", 10, true},
    {"925B-928C", "928-A", Kind::Check, "Prt Slip Logo", "PrtSlipLogo", 11, true},
    {"925B-928C", "928-B", Kind::Check, "VP on Slip", "VPOnSlip", 12, true},
    {"925B-928C", "928-B", Kind::Check, "Header Prt on Record", "HeaderPrtOnReorder", 13, true},
    {"925B-928C", "928-C", Kind::Check, "Prt PLU Bill if Zero", "PrtPLUOnBillIfZero", 14, true},
    {"925B-928C", "928-C", Kind::Check, "Prt Assoc PLU on Bill", "PrtAssocPLUOnBill", 15, true},
    // "928D-980B"
    {"928D-980B", "928-D", Kind::Check, "PB\\SERVICE on Slip", "PrtPBServiceOnSlip", 0, false},
    {"928D-980B", "928-D", Kind::List, "Comp bill Sys", "CompulsBillPrtSystem", 1, false},
    {"928D-980B", "929-A", Kind::List, "KP Prt Format Final", "KPPrtFormatFinal", 2, false},
    {"928D-980B", "929-B", Kind::Check, "Tran with Open GLU", "TransWithOpenGLU", 3, false},
    {"928D-980B", "929-C", Kind::List, "When Closed File Full", "WhenClosedFileFull", 4, false},
    {"928D-980B", "929-D", Kind::List, "Method of Pressenting Tax", "MethodOfPresentingTax", 5, false},
    {"928D-980B", "929-D", Kind::List, "Tax Status of PLU/UPC", "TaxStatusOfPLU_UPC", 6, false},
    {"928D-980B", "980-B", Kind::Check, "Hash Dept Effect ", "HashDeptEffectHrlySls", 7, false},
};

// Lowest and highest value, passed in place of a choice list: 150 typed into "Num TLOG" is held at
// 99. Every Spin row gets this same range whatever its field, so a second Spin option with other
// limits needs its own way to state them.
constexpr const char* kTLogRange = "0-99";
// These three names must equal the field texts in kOptions. If one did not, its list pointer would
// stay null and offerKeptTaxMethods() would return without narrowing any list. The dependency runs
// one way: Tax 4's method limits Tax 3's, and both together limit tax 1 and 2's.
constexpr QLatin1StringView kTax4("Tax4Method");
constexpr QLatin1StringView kTax3("Tax3Method");
constexpr QLatin1StringView kTax12("Tax1_2Method");

} // namespace sharp600srvscreen

// Walks the table once, remembering the previous row's page and column, and returns exactly one
// entry for each row in the same order. It needs no screen instance, only the table and the
// catalogue.
std::vector<maint::OptionControl> TfrmSharp600SrvParameters::Controls()
{
    using namespace sharp600srvscreen;
    std::vector<maint::OptionControl> controls;
    const char* page = "";
    bool right = false;
    for (const Option& o : kOptions) {
        // Each page starts again in the left column. Without the reset, a page whose first row is
        // a right-hand one would get no column start if the page before it ended on the right.
        if (QLatin1StringView(o.page) != QLatin1StringView(page))
            right = false;
        // The field decides the choices only for a List; the other kinds never reach the
        // catalogue.
        const char* choices = o.kind == Kind::List ? tEcrPrgSharp600SrvParameters::ChoicesOf(QLatin1StringView(o.field))
                              : o.kind == Kind::Spin ? kTLogRange
                                                     : "";
        // A null from the catalogue becomes an empty text, so the description never carries a null
        // pointer. The last value is true only where the right column begins: on "901B-905A",
        // "Print Date" (tab 10) follows a left-hand row and gets true, while "Gas Frac Rnd" (tab
        // 11) follows a right-hand row and gets false.
        controls.push_back({o.page, o.digit, o.kind, o.caption, o.field, choices ? choices : "", o.right && !right});
        page = o.page;
        right = o.right;
    }
    // The size equals the number of rows in kOptions, which the constructor counts on when it
    // indexes that table with the positions of the built widgets.
    return controls;
}

// Builds the controls and wires them up but does not open the table; FormShow() does that. The
// signal handlers can therefore meet a closed table, which offerKeptTaxMethods() checks for.
TfrmSharp600SrvParameters::TfrmSharp600SrvParameters(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintTab(Owner, HostPanel)
{
    using namespace sharp600srvscreen;
    setWindowTitle(QStringLiteral("Sharp 600 SRV Parameters"));
    // The callback makes the tab for a page name, and the tabs stand in the order in which it is
    // called. addTab gives the page widget to the tab control, so the bare new needs no matching
    // delete. The returned list is read below as parallel to kOptions: made[i] is the control of
    // row i.
    const QList<QWidget*> made = maint::BuildOptionControls(Controls(), &dsToUse, [this](const QString& page) {
        auto* widget = new QWidget;
        PageControl1->addTab(widget, page);
        return widget;
    });
    // the keyboard moves through a page in the register's order, not the columns'
    QMap<QString, QMap<int, QWidget*>> byPage;
    // The inner map sorts by tab number, so the table's order and the keyboard's may differ. "Num
    // TLOG" stands right after "Dollar Coins" (9) in the table but has number 14, so it comes
    // after "TLog Enable" (10) to "Lock Afer Trans Z" (13).
    for (int i = 0; i < made.size(); ++i)
        byPage[QLatin1String(kOptions[i].page)][kOptions[i].tab] = made[i];
    // Chains each page's controls pairwise, in ascending tab number. The chain starts afresh on
    // each page, so no link is made from the last control of one page to the first of the next.
    for (const QMap<int, QWidget*>& page : byPage) {
        QWidget* previous = nullptr;
        for (QWidget* control : page) {
            if (previous)
                QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    // Finds the tax lists by field rather than by position, so rows can be added or moved in
    // kOptions without touching this loop.
    for (int i = 0; i < made.size(); ++i) {
        const QLatin1StringView field(kOptions[i].field);
        // Null for check boxes and the spin box, which does no harm because the pointer is kept
        // only for the three tax fields. Should one of those rows stop being a List, its member
        // would be null and the narrowing would be skipped.
        auto* list = qobject_cast<kit::DbComboBox*>(made[i]);
        if (field == kTax4)
            m_tax4 = list;
        else if (field == kTax3)
            m_tax3 = list;
        else if (field == kTax12)
            m_tax12 = list;
    }
    // Moving to a record only refreshes what the lists offer. The row is not corrected here, so
    // merely showing it changes no stored value.
    connect(&dsToUse, &kit::DataSource::recordChanged, this, [this] { offerKeptTaxMethods(); });
    // A reset view may show other stored methods, so the lists are narrowed again from the row as
    // it now stands.
    connect(&dsToUse, &kit::DataSource::viewReset, this, [this] { offerKeptTaxMethods(); });
    // Only Tax 4 and Tax 3 are watched. Tax 1 and 2's method is the end of the chain and limits
    // neither of the others, so a change of it needs no follow-up.
    connect(&dsToUse, &kit::DataSource::fieldChanged, this, [this](const QString& field) {
        if (field == kTax4 || field == kTax3) {
            // The row is corrected before the lists are narrowed, because offerKeptTaxMethods()
            // reads the stored values. The other way round, tax 1 and 2's list would be worked out
            // from a Tax 3 method about to be replaced.
            kit::runGuarded([this] { keepTaxMethods(); });
            offerKeptTaxMethods();
        }
    });
}

namespace sharp600srvscreen {

// The lines of `column`'s choices whose value is one of `values`.
QStringList choicesAmong(const QLatin1StringView column, const QList<int>& values)
{
    // The result follows the catalogue's order, not that of `values`, and keeps whole lines, so
    // the combo box still gets text and value together.
    QStringList offered;
    // A line is the text, a tab and the value: "Tax on Base\t1" gives 1. The value is read with
    // toInt, which turns anything that is not a number into 0, so this suits only columns whose
    // choices are whole numbers.
    for (const QString& line : QString::fromUtf8(tEcrPrgSharp600SrvParameters::ChoicesOf(column)).split(QLatin1Char('\n')))
        if (values.contains(line.section(QLatin1Char('\t'), 1).toInt()))
            offered << line;
    return offered;
}

} // namespace sharp600srvscreen

// Narrows the lists of Tax 3 and of tax 1 and 2 to what can be kept with the row's present
// methods, writing nothing to the row. Tax 4's own list is never narrowed, so each of its methods
// can be chosen at any time. With the default row, Tax 4 as add-on and Tax 3 on base, tax 1 and 2
// are left with "Tax on Base" alone.
void TfrmSharp600SrvParameters::offerKeptTaxMethods()
{
    using namespace sharp600srvscreen;
    // All three lists must have been found and there must be a row to read. Without one, the lists
    // stay as they are until the next signal.
    if (!m_tax4 || !m_tax3 || !m_tax12 || !tblToUse.isOpen() || tblToUse.isEmpty())
        return;
    const int t4 = tblToUse.value(QLatin1String(kTax4)).toInt();
    const int t3 = tblToUse.value(QLatin1String(kTax3)).toInt();
    m_tax3->setItems(choicesAmong(kTax3, tEcrPrgSharp600SrvParameters::Tax3MethodsKept(t4)));
    // Takes both stored methods, since the same Tax 3 method may leave tax 1 and 2 a different
    // choice under another Tax 4 method.
    m_tax12->setItems(choicesAmong(kTax12, tEcrPrgSharp600SrvParameters::Tax12MethodsKept(t4, t3)));
}

// Tax 3's method the code cannot carry with Tax 4's becomes the nearest below it that it can
// (VAT's "Add on Tax" comes back as "Tax on Base"); tax 1 and 2's then the one the code keeps.
void TfrmSharp600SrvParameters::keepTaxMethods()
{
    using namespace sharp600srvscreen;
    // Writes only into a row already being edited or inserted. A change reported while browsing
    // must not alter the stored record.
    if (tblToUse.state() == kit::DataTable::State::Browse)
        return;
    const int t4 = tblToUse.value(QLatin1String(kTax4)).toInt();
    int t3 = tblToUse.value(QLatin1String(kTax3)).toInt();
    // The methods of Tax 3 that can go with this Tax 4 method. The search below relies on them
    // being in ascending order.
    const QList<int> t3s = tEcrPrgSharp600SrvParameters::Tax3MethodsKept(t4);
    if (t3s.isEmpty())
        return;   // a Tax 4 method without a code: the post says so
    // A method that can be kept is left alone, so the user's choice is replaced only when it has
    // to be. It also lets the correction settle: if setting Tax 3 reports a change again, that
    // second pass finds a kept value here.
    if (!t3s.contains(t3)) {
        // Searches from the high end, so the first value below t3 is the nearest one. With kept
        // methods 0, 1 and 2 and a stored 3, it stops at 2.
        const auto below = std::find_if(t3s.rbegin(), t3s.rend(), [t3](int kept) { return kept < t3; });
        // If nothing lies below, the lowest kept method is taken: a stored -1 against 0, 1 and 2
        // becomes 0. The local t3 is updated as well, because tax 1 and 2's methods are worked out
        // from it next.
        t3 = below != t3s.rend() ? *below : t3s.first();
        tblToUse.setValue(QLatin1String(kTax3), t3);
    }
    // Uses the corrected t3, so one pass settles the whole chain from Tax 4 down to tax 1 and 2.
    const QList<int> t12s = tEcrPrgSharp600SrvParameters::Tax12MethodsKept(t4, t3);
    // An empty list leaves the stored method as it is, and first() is never called on it.
    // Otherwise a method that cannot be kept gives way to the first that can: when Tax 3 goes to
    // "Tax on Base (PST)", tax 1 and 2 move from "Tax on Tax" to 1, "Tax on Base".
    if (!t12s.isEmpty() && !t12s.contains(tblToUse.value(QLatin1String(kTax12)).toInt()))
        tblToUse.setValue(QLatin1String(kTax12), t12s.first());
}

// The steps depend on their order: choose the table, open it, let the base class show the form,
// and only then see to the default row.
void TfrmSharp600SrvParameters::FormShow()
{
    // Must come before open(): the same screen serves both models, and the current program decides
    // which table is opened.
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintTab::FormShow();
    // Shows "901B-905A" first each time, whichever page was left open before.
    PageControl1->setCurrentIndex(0);
    // Cleared after the base class's FormShow, so a handler set there does not survive, and before
    // the default row goes in, so none runs for that row.
    tblToUse.onNewRecord = nullptr;   // the one row is the file's: none is added here
    // Needs the open table. A table that already holds its row keeps it, so opening the screen
    // again does not bring the defaults back.
    InsertDefaultsWhenEmpty(tblToUse);
}

// Runs for every post of this table, including one where no tax method was touched. A combination
// that the lists would not offer but that is already stored is therefore still checked here.
void TfrmSharp600SrvParameters::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintTab::tblToUseBeforePost(DataSet);
    // Comes last so that the row is judged as the base class leaves it. The lists alone are not
    // enough: a received row can hold a value that no choice stands for.
    RefuseRowTheRegisterCannotHold(DataSet);
}
