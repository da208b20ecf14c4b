/*
 * Shows a register's system options on a tabbed screen, driven by one table of entries instead of
 * code for each control. The constructor turns the entries into controls tied to the form's data
 * source and supplies a tab for a page title. When the form is shown, the program table is opened,
 * a default row is put in if it is empty, and the first tab comes up. A row on its way to the file
 * is checked against the register after the base class has had its turn. The ROM is chosen once,
 * in the constructor, and decides only which entries become controls.
 */
#include "registers/sharp410/screens/tfrmsrvparams.h"

#include "registers/sharp410/screens/optionentries.h"
#include "shell/maint/programtable.h"
#include "engine/ecrprg.h"

#include <QTabWidget>

// (named: the family's screens are compiled as one unit)
namespace srvscreen {

using namespace sharpoptionscreen;

// The page titles do two jobs: an entry names its page by one of them, and the same text becomes
// the caption of the tab. Changing a title here therefore changes both together.
constexpr const char* kPage1 = "901-908";
constexpr const char* kPage2 = "909-916";
// The range is only a caption. Nothing here compares an entry's job number with it, so a new entry
// has to be given the right page by hand.
constexpr const char* kPage3 = "917-980";

// An entry gives page, job number, caption and table field; a list adds its choices as text, tab
// and stored value, parted by newlines. The stored value is the number, not the position: "Not
// Used" comes first under IR Baud Rate but stores -4, while 9600 stores 0. Choices may be
// reordered, but a changed number alters what rows already on file mean. Field names are matched
// to table columns, so odd ones such as PrintPB/NBALOnSlip must stay as spelt. A doubled ampersand
// is Qt's way to show one in a caption. column() stands only on the first entry of a job.
constexpr Entry kEntries[] = {
    list(kPage1, "901", "Tax System", "TaxSystem",
         "Auto Tax 1-4 & Manual Tax\t0\nCanadian Tax (Type 1 to Type 10)\t1\nCanadian Tax (Type II: VAT on VAT)\t2"),
    list(kPage1, "901", "Rounding", "RoundingSystem", "Normal\t0\nSingapore\t1"),
    list(kPage1, "901", "Tab Setting", "TabSetting", "0\t0\n0.0\t1\n0.00\t2\n0.000\t3"),
    list(kPage1, "903", "IR Baud Rate", "IRBaudRate", "Not Used\t-4\n9600\t0\n19200\t1"),
    list(kPage1, "903", "Scale Symbol", "ScaleSymbol", "LB\t0\nKG\t1"),
    list(kPage1, "903", "Tare Entry", "TareEntry", "Disallowed\t0\nAllowed\t1"),
    list(kPage1, "903", "Unit of Wt.", "ScaleWeightUnit",
         "2ID (3ID) + 2DD\t0\n1ID(2ID) + 3DD\t1\n2ID(3ID) + 2DD\t2\n1ID(2ID) + 3DD\t3"),
    list(kPage1, "903", "Food Stamp", "FoodStampSystem",
         "No FoodStamps\t0\nTax Not Payable\t1\nTax Payable\t2\nTax Forgiveness\t3"),
    check(kPage1, "904", "Print Date", "PrintingOfDate"),
    check(kPage1, "904", "Print Consecutive No.", "PrintingOfConsecNum"),
    column(check(kPage1, "905", "Print Tax 4 Sbtl On XZ", "Tax4SubttlPrintOnXZ")),
    check(kPage1, "905", "Print Gross Tax 4 On XZ", "GrossRefundTax4PrintXZ"),
    check(kPage1, "905", "Print Net Tax 4 On XZ", "NetTax4PrintOnXZ"),
    check(kPage1, "905", "Print Tax If 0 Taxable", "TaxPrintWhen0Taxable"),
    check(kPage1, "905", "Print Tax If GST Is VAT", "TaxPrintWhenGSTIsVAT"),
    check(kPage1, "905", "Print Tax If Tax Is 0", "TaxPrintWhenTaxIs0"),
    check(kPage1, "905", "Print  GST EXPT On XZ", "GSTExemptOnXZ"),
    list(kPage1, "905", "Tax 1 && 2", "Tax12Method", "Tax On Tax\t0\nTax On Base\t1"),
    list(kPage1, "905", "Tax 3 Method", "Tax3Method", "VAT\t0\nTax On Tax (PST)\t1\nTax On Base (PST)\t2\nAdd On Tax\t3"),
    list(kPage1, "905", "Tax 4 Method", "Tax4Method", "VAT\t0\nAdd On Tax\t1"),
    check(kPage1, "906", "Print PLU Code", "PrintPLUCode"),
    check(kPage1, "906", "Bottle Return", "BottleReturn"),
    check(kPage1, "906", "Hash Dept Setting", "HashDeptSetting"),
    list(kPage1, "906", "Negative PLU", "NegativeStockPLU",
         "Allowed unconditionally\t0\nOperation allowed despite error\t1\nInhibited\t2"),
    list(kPage1, "906", "Split Price", "SplitPricing", "Quantity\t0\nPackage\t1"),
    list(kPage1, "906", "Multiplication", "MultiplicationEntry", "Multiplication\t0\nSuccessive\t1\nSplit Pricing\t2"),
    check(kPage1, "906", "Presetting Consec No.", "PresettingConsecNum"),
    check(kPage1, "906", "Fractional Quantity", "FractionalQuantity"),
    column(check(kPage1, "907", "X Rpt Before CCD entry", "XRptBeforeCCD")),
    check(kPage1, "907", "Minus Dept PLU", "MinusDeptPLU"),
    list(kPage1, "907", "CCD Comp", "CCDCompulsory", "Non Compulsory\t0\nFor Individual Cashier\t1\nFor All Cashiers\t2"),
    secondRom(check(kPage1, "907", "UPC Code on Journal", "UPCCodeOnJournal")),
    secondRom(check(kPage1, "907", "UPC Code on Receipt", "UPCCodeOnReceipt")),
    check(kPage1, "908", "GT1 On Z", "GT1OnZ"),
    check(kPage1, "908", "GT2 On Z", "GT2OnZ"),
    check(kPage1, "908", "GT3 On Z", "GT3OnZ"),
    check(kPage1, "908", "GT1 On X", "GT1OnX"),
    check(kPage1, "908", "GT2 On X", "GT2OnX"),
    check(kPage1, "908", "GT3 On X", "GT3OnX"),
    check(kPage1, "908", "Void Mode Trns To Hrly", "VoidModeTrnsToHourly"),
    check(kPage1, "908", "X1/Z1 In X2/Z2 Mode", "Area1InArea2"),
    check(kPage1, "908", "Reset Cons No. In Z1", "ResetConsecNumInZ1"),
    list(kPage1, "908", "Print XZ Rpt", "PrintingOfXZReport", "Rcpt & Journal\t0\nJournal Only\t1"),
    check(kPage1, "908", "Z1 Reset GT", "Z1ResetsGT"),

    check(kPage2, "909", "Print Train GT On X", "PrintTrainGTOnX"),
    check(kPage2, "909", "Print Train GT On Z", "PrintTrainGTOnZ"),
    check(kPage2, "909", "Print Data On PLU Z", "PrintDataOnPLUReset"),
    check(kPage2, "909", "Print Void Ttls On Z1", "PrintVoidTtlsOnZ1"),
    check(kPage2, "909", "Print Void Ttls On Z2", "PrintVoidTtlsOnZ2"),
    check(kPage2, "910", "Cashier Code Display", "CashierCodeDisplay"),
    list(kPage2, "910", "Server Auto Sign Off", "AutoSignOff", "No (After Z1 only)\t0\nYes (Everytime)\t1"),
    secondRom(check(kPage2, "910", "Overlapped Cashier", "OverlappedCashier")),
    list(kPage2, "911", "Fractions", "FractionalTreatment", "Round Off\t0\nRound Up\t1\nDisregarding\t2"),
    secondRom(check(kPage2, "911", "C/D check of UPC", "UPC_CD_Check")),
    list(kPage2, "912", "Date Format", "DatePrintFormat", "Month/Day/Year\t0\nDay/Month/Year\t1\nYear/Month/Day\t2"),
    list(kPage2, "912", "Time Format", "TimeSystem", "12 Hour\t0\n24 Hour\t1"),
    list(kPage2, "912", "Rcpt Afr Trans", "AfterTransactionReceipt", "Total Only\t0\nDetail\t1"),
    check(kPage2, "912", "Copy Receipt Function", "CopyReceiptFunction"),
    list(kPage2, "912", "Footer Print", "FooterPrintControl", "All Receipts\t0\nOn Select Key\t1"),
    list(kPage2, "912", "Logo", "StampLogoMsgControl",
         "3 Line Hdr\t0\nGraphic Only\t1\nGraphic & 3 Line Ftr\t2\n6 Line Hdr\t3\nGraphic &3 Line Hdr\t4\n"
         "3 Line Hdr & Ftr\t5"),
    column(list(kPage2, "913", "Total VP", "ContentOfTotalVP", "Total Amt\t0\nTendered Amt\t1")),
    check(kPage2, "913", "Print Subtotal", "PrintingOfSubtotal"),
    check(kPage2, "913", "Print MDSE Sbtl", "PrintingOfMDSESubtotal"),
    check(kPage2, "913", "Esc Compuls Bill", "EscapeCompulsBillOper"),
    list(kPage2, "913", "Error Buzzer", "LockErrorBuzzer", "For 2 Seconds\t0\nConstant\t1"),
    check(kPage2, "913", "Buffered Keyboard", "BufferedKeyboard"),
    check(kPage2, "913", "Compuls Drwr Close", "DrawerCloseCompulsory"),
    list(kPage2, "913", "Error System", "ErrorSystem", "All Lock Error\t0\nMisoperation\t1"),
    check(kPage2, "913", "Key Touch Sound", "KeyTouchSound"),
    check(kPage2, "914", "Receipt At No Sale", "ReceiptAtNoSale"),
    check(kPage2, "914", "Separate No Sale Key", "NoSaleKeySeparation"),
    check(kPage2, "914", "Tax Delete", "TaxDelete"),
    check(kPage2, "914", "No Sale After Non Add", "NoSaleAfterNonAdd"),
    check(kPage2, "914", "Void Mode", "VoidMode"),
    check(kPage2, "914", "Compuls Non Add", "NonAddCodeCompulsory"),
    check(kPage2, "914", "Manual Tax", "ManualTax"),
    check(kPage2, "914", "Check Cashing", "CheckCashing"),
    check(kPage2, "914", "Non Add Code Entry", "NonAddCodeEntry"),
    column(list(kPage2, "915", "ST(-)ST(%)", "STRepeat", "Unlimited\t0\nOnce Only\t1")),
    check(kPage2, "916", "Finalize By Charge", "FinalizeByCharge"),
    check(kPage2, "916", "Comp FS Sbtl Before Tend", "FSSbtlBeforeTend"),
    check(kPage2, "916", "Neg MDSE Sbtl", "NegMerchandiseSbtl"),
    check(kPage2, "916", "Comp Sbtl Before Tend", "CompulsSbtlBeforeTend"),
    check(kPage2, "916", "Comp Sbtl Before Non Tend", "CompulsSbtlBeforeNonTend"),
    check(kPage2, "916", "Print Coupon PLU On XZ", "PrintCouponPLUOnXZ"),
    check(kPage2, "916", "Print Net Sales Sbtl XZ", "PrintNetSalesSbtlXZ"),
    check(kPage2, "916", "Print Check Change On XZ", "PrintCheckChangeOnXZ"),
    list(kPage2, "916", "If Text Overlap", "ActionOnTextOverlap", "Truncate Text\t0\n2-Line Print\t1"),

    check(kPage3, "917", "Print Tax 1 Sbtl XZ", "PrintTax1SbtlXZ"),
    check(kPage3, "917", "Print Tax 1 Gross XZ", "PrintTax1GrossXZ"),
    check(kPage3, "917", "Print Tax 1 Net XZ", "PrintTax1NetXZ"),
    check(kPage3, "917", "Print Tax 2 Sbtl XZ", "PrintTax2SbtlXZ"),
    check(kPage3, "917", "Print Tax 2 Gross XZ", "PrintTax2GrossXZ"),
    check(kPage3, "917", "Print Tax 2 Net XZ", "PrintTax2NetXZ"),
    check(kPage3, "917", "Print Tax 3 Sbtl XZ", "PrintTax3SbtlXZ"),
    check(kPage3, "917", "Print Tax 3 Gross XZ", "PrintTax3GrossXZ"),
    check(kPage3, "917", "Print Tax 3 Net XZ", "PrintTax3NetXZ"),
    check(kPage3, "917", "Print Total Tax On XZ", "PrintTotalTaxOnXZ"),
    check(kPage3, "917", "Print Gross Manual Tax XZ", "PrintGrossManTaxXZ"),
    check(kPage3, "917", "Print Net Manual Tax XZ", "PrintNetManTaxXZ"),
    check(kPage3, "918", "Print Tied PLU", "PrintTiedPLU"),
    check(kPage3, "918", "Direct Non Tend Finalize", "DirectNonTendFinalize"),
    check(kPage3, "918", "Frac No Sale PLU/UPC", "FractForNonScalePLU"),
    secondRom(check(kPage3, "918", "Output of Set PLU to KP", "SetPLUToKP")),
    secondRom(check(kPage3, "918", "Red On KP when UPC is 0", "UPCRedKP")),
    secondRom(check(kPage3, "918", "KP Recapitulation", "KPRecap")),
    // the register's bold PLU print on the kitchen printer is this option
    secondRom(check(kPage3, "918", "UPC/PLU Bold KP", "BoldPLUOnKP")),
    column(check(kPage3, "919", "Check Srvr Num On GC", "CheckSrvrNumOnGC")),
    list(kPage3, "919", "PBLU Code", "PBLUNumSystem", "Auto Generation\t0\nManual\t1"),
    check(kPage3, "919", "PB Entry Compulsory", "PBEntryCompulsory"),
    check(kPage3, "919", "Print Amt If 0 PLU Price", "PrintAmtIf0PLUPrice"),
    check(kPage3, "919", "Conversion Printing Sbtl", "ConversionPrintingSbtl"),
    list(kPage3, "919", "Foreign Curr", "ForeignCurrFormat", "Not\t0\nOmit Dig < Tab\t1"),
    secondRom(check(kPage3, "921", "Convert UPC-E to UPC-A", "UPCEtoA")),
    check(kPage3, "922 && 926", "Dispense Dollar Coins", "DispenseDollarCoins"),
    check(kPage3, "922 && 926", "Prg Reset In PGM2", "PGMResetInPGM2"),
    secondRom(check(kPage3, "922 && 926", "Sending \"Last Void Data\" to KP", "LastVoidOnKP")),
    secondRom(check(kPage3, "922 && 926", "Sending \"Past Void Data\" to KP", "PastVoidOnKP")),
    secondRom(check(kPage3, "922 && 926", "Sending \"Refund Data\" on KP", "RefundOnKP")),
    column(check(kPage3, "928", "Print Slip Logo Text", "PrintSlipLogoText")),
    list(kPage3, "928", "VP Message", "VPMessageOnSlip", "Check Only\t0\nCheck & Charge\t1"),
    check(kPage3, "928", "Print Header On Slip", "HeaderOnSlip"),
    check(kPage3, "928", "Print PLU On Bill If 0", "PrintPLUOnBillIf0"),
    check(kPage3, "928", "Print Tied PLU On Slip", "PrintTiedPLUOnSlip"),
    check(kPage3, "928", "Print PB/NBAL On Slip", "PrintPB/NBALOnSlip"),
    list(kPage3, "928", "Compuls Slip Print", "CompulsSlipPrintSystem",
         "According To Media Preset\t0\nCompulsory for Every Entry\t1\nCompulsory for PB Entry\t2"),
    list(kPage3, "929", "Taxable Status PLU", "TaxStatusIfNewPLU", "Acording to Assc Dpt\t0\nNon-taxable\t1"),
    secondRom(check(kPage3, "929", "Detailed KP when Final", "KPFinal")),
    check(kPage3, "980", "Stock Function Enabled", "StockFunctionEnabled"),
    check(kPage3, "980", "Hash Effects Hourly Sales", "HashEffHourlySalesTTl"),
    check(kPage3, "980", "RCPT Sep From RCPT/PO", "RCPTSepFromRCPT_POKey"),
    check(kPage3, "980", "PLU Price 2 Enabled", "PLUPrice2Enabled"),
};

} // namespace srvscreen

// Static, so the options of either ROM can be had without building a screen. With false, the
// entries wrapped in secondRom() are left out: "UPC Code on Journal" under job 907 belongs to the
// second ROM's list, while "Minus Dept PLU" just above it is in both.
std::vector<maint::OptionControl> TfrmEcrPrgSharp410SRVParameters::Controls(bool secondRom)
{
    // The whole array is handed over with no count beside it, so an entry added to the table needs
    // no other change here.
    return sharpoptionscreen::ControlsOf(srvscreen::kEntries, secondRom);
}

// The public constructor always means the first ROM. The one with the flag is protected, so
// outside code chooses a ROM by choosing a class and cannot pass the flag itself. Classes that
// inherit this constructor get the first ROM's options too.
TfrmEcrPrgSharp410SRVParameters::TfrmEcrPrgSharp410SRVParameters(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410SRVParameters(Owner, HostPanel, false)
{
}

// Does the building for both ROMs. The flag is used here and not kept, so nothing later in the
// form can ask which ROM it was made for; behaviour that differs by ROM after this point would
// need a member of its own.
TfrmEcrPrgSharp410SRVParameters::TfrmEcrPrgSharp410SRVParameters(QWidget* Owner, QWidget* HostPanel, bool secondRom)
    : TfrmBaseMaintTab(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("SRV Parameters"));
    // The controls are tied to the data source now, although the table is opened only in FormShow,
    // so nothing in the constructor may count on a row being there. The data source is passed by
    // address and belongs to the form, which keeps it in place while the controls use it.
    maint::BuildOptionControls(Controls(secondRom), &dsToUse, [this](const QString& page) {
        // Made without a parent because addTab takes the page over: the tab widget then owns it
        // and deletes it with the form.
        auto* widget = new QWidget;
        // Tabs are appended as pages are asked for, so their order comes from the calls and not
        // from the titles.
        PageControl1->addTab(widget, page);
        return widget;
    });
}

// Differs from its base only in the flag it passes. Opening, default row and checks are shared, so
// a change to them reaches both ROMs' screens.
TfrmEcrPrgSharp410SRVParameters2A::TfrmEcrPrgSharp410SRVParameters2A(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgSharp410SRVParameters(Owner, HostPanel, true)
{
}

// The steps depend on their order: the table must be pointed at its file before it is opened, be
// open before its rows can be looked at, and have its new-record handler removed before a default
// row may be put in.
void TfrmEcrPrgSharp410SRVParameters::FormShow()
{
    // Nothing may be read before this: until then the table has not been pointed at the current
    // program's data.
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    // Runs with the table already open, and before the handler is cleared below, so a handler set
    // by the base would be dropped as well.
    TfrmBaseMaintTab::FormShow();
    tblToUse.onNewRecord = nullptr;   // the one row is the file's: none is added here
    // Works on the empty table only. With a row on file the stored options are left as they are;
    // without one the controls would have no record to show or change.
    InsertDefaultsWhenEmpty(tblToUse);
    // A form shown again starts on the first page, whichever tab was left open before.
    PageControl1->setCurrentIndex(0);
}

// Called with the row still unposted, which is the last moment at which it can be held back from
// the file.
void TfrmEcrPrgSharp410SRVParameters::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base goes first, so that anything it changes in the row is covered by the check that
    // follows.
    TfrmBaseMaintTab::tblToUseBeforePost(DataSet);
    // Looks at the row as a whole, so a value that did not come through one of the controls, such
    // as one from the default row, is checked as well.
    RefuseRowTheRegisterCannotHold(DataSet);
}
