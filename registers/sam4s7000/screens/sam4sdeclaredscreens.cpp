/*
 * Builds the register's plain option and list screens from constant tables instead of one class
 * per screen. makeScreens joins a screen's name, title, controls and columns into one line, and
 * FindDeclaredScreen picks the line by the screen's full name. The one-row form or the grid form
 * then lays it out in its constructor. FormShow opens the program table before it supplies default
 * rows in the way the line's `opening` asks. A post passes the range check, then the file's own
 * check. Names and captions are bare pointers, so their text must live as long as the program.
 */
#include "registers/sam4s7000/screens/sam4sdeclaredscreens.h"

#include "engine/ecrprg.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/tabcontrol.h"
#include "shell/maint/programtable.h"
#include "shell/programstate.h"

#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

namespace sam4sdeclared {

namespace {

using Kind = maint::OptionKind;
using maint::OptionControl;

// A list's choices are one string: a line per choice, the caption before the tab and the stored
// value after it. Choosing "Item Pop Up" stores 2. The captions can be reworded freely, but a
// changed value would give rows already stored another meaning.
constexpr const char* kPopUp = "Stay Down\t0\nTicket Pop Up\t1\nItem Pop Up\t2";
// Center is 0 here, not Left, so the values do not follow the order on the page from left to
// right.
constexpr const char* kJustify = "Center\t0\nLeft\t1\nRight\t2";

// --- option screens -----------------------------------------------------------------------------

constexpr OptionControl kCashDrawer[] = {
    {"", "", Kind::Check, "Open Drawer During X-Report", "XRpt"},
    {"", "", Kind::Check, "Open Drawer During Z-Report", "ZRpt"},
    {"", "", Kind::Check, "Allow Sales with Drawer Open", "DrawerOpen"},
    {"", "", Kind::Check, "Activate Open Drawer Alarm", "Alarm"},
    {"", "", Kind::Spin, "Cash in Drawer Limit (0 - 99999.99)", "CashLimit", "0-99999.99"},
    {"", "", Kind::Spin, "Open Drawer Alarm Time (0-999)", "AlarmTime", "0-999"},
};

// The row order is page, group, kind, caption, field, then the choices or range, then whether a
// new column starts. Captions repeat between groups: "Reports" is ReportsEJ under one and
// ReportsDet under the other. The field is therefore what ties a box to its data, and the group is
// what tells the user which one is meant.
constexpr OptionControl kEJOptions[] = {
    {"", " EJ Options ", Kind::Check, "Activate", "Activate"},
    {"", " EJ Options ", Kind::Check, "Display Buffer Full Warning", "DisplayWarn"},
    {"", " EJ Options ", Kind::Check, "Buffer Override when Buffer Full", "Override"},
    {"", " Send to EJ ", Kind::Check, "Cash Transactions", "CashTrans", "", true},
    {"", " Send to EJ ", Kind::Check, "Check Transactions", "CheckTrans"},
    {"", " Send to EJ ", Kind::Check, "Tender Transactions", "TenderTrans"},
    {"", " Send to EJ ", Kind::Check, "Return Transactions", "ReturnTrans"},
    {"", " Send to EJ ", Kind::Check, "Cancel Transactions", "CancelTrans"},
    {"", " Send to EJ ", Kind::Check, "Transactions with Negative Items", "NegItemsEJ"},
    {"", " Send to EJ ", Kind::Check, "Transactions with %", "PercTrans"},
    {"", " Send to EJ ", Kind::Check, "Program Scans", "PrgScansEJ"},
    {"", " Send to EJ ", Kind::Check, "R/A and P/O", "RAPO"},
    {"", " Send to EJ ", Kind::Check, "No Sales", "NoSales"},
    {"", " Send to EJ ", Kind::Check, "Reports", "ReportsEJ"},
    {"", " Send to EJ ", Kind::Check, "Check Tracking", "ChkTracking"},
    {"", " Send to EJ ", Kind::Check, "Transactions with EC/Void", "VoidTrans"},
    {"", " Send to Detail ", Kind::Check, "Transactions with Negative Items", "NegItemsDet", "", true},
    {"", " Send to Detail ", Kind::Check, "Reports", "ReportsDet"},
    {"", " Send to Detail ", Kind::Check, "Program Scans", "PrgScansDet"},
    {"", "", Kind::Check, "Condensed Print on Detail", "CondDetailPrint"},
    {"", "", Kind::Check, "Print Negative Lines in Bold on Detail", "NegBold"},
    {"", "", Kind::Check, "Disable Reg. Detail Printer", "DisRegDetail"},
};

// Start and Digit appear twice, told apart by their group on the screen and by their field in the
// table. The upper end of Card ID, 9999999999, is more than 32 bits can hold, so code reading this
// range needs a wider type.
constexpr OptionControl kEmployeeCard[] = {
    {"", "", Kind::Check, "Check Card Id", "CheckCardId"},
    {"", "", Kind::List, "Read", "ReadFrom", "Track 1\t0\nTrack 2\t1"},
    {"", "", Kind::Spin, "Card ID", "CardId", "0-9999999999"},
    {"", "Column of Card ID", Kind::Spin, "Start", "ColIdStart", "0-99"},
    {"", "Column of Card ID", Kind::Spin, "Digit", "ColIdDigit", "0-10"},
    {"", "Column of Number", Kind::Spin, "Start", "ColNumStart", "0-99"},
    {"", "Column of Number", Kind::Spin, "Digit", "ColNumDigit", "0-10"},
};

// The last two lists store the words False and True instead of numbers. A list is used where both
// answers need a name of their own; a check box could caption only one of them.
constexpr OptionControl kKPKVOption[] = {
    {"", " Print At Kitchen Printer ", Kind::Check, "Total Amount", "TotalAmt"},
    {"", " Print At Kitchen Printer ", Kind::Check, "Order #", "OrderNum"},
    {"", " Print At Kitchen Printer ", Kind::Check, "Seat #", "SeatNum"},
    {"", " Print At Kitchen Printer ", Kind::Check, "Transaction Void Items", "VoidItems"},
    {"", " Print At Kitchen Printer ", Kind::Check, "PLU Code", "PLUCode"},
    {"", " Print At Kitchen Printer ", Kind::Check, "PLU Price", "PLUPrice"},
    {"", " Print At Kitchen Printer ", Kind::Check, "Number of Items", "NumItems"},
    {"", " Print At Kitchen Printer ", Kind::Check, "Bitmap", "Bitmap"},
    {"", " Print At Kitchen Printer ", Kind::Check, "Logo Message", "Logo"},
    {"", " # of Lines Fed ", Kind::Spin, "At Beginning of KP Print", "StartFeed", "0-99"},
    {"", " # of Lines Fed ", Kind::Spin, "At End of KP Print", "FinishFeed", "0-99"},
    {"", " Send Order to KP ", Kind::Check, "At Subtotal", "SendSubtl", "", true},
    {"", " Display KP ", Kind::Check, "Time Period", "TimePeriod"},
    {"", " Display KP ", Kind::Check, "Order #", "DispOrder"},
    {"", " Seperate KP ", Kind::Check, "by KP Group #", "Group"},
    {"", " Seperate KP ", Kind::Check, "by KP Item", "Item"},
    {"", "", Kind::Check, "Sort KP by Kitchen Print Group #", "Sort", "", true},
    {"", "", Kind::Check, "Combine Like Items on KP or KVS", "Combine"},
    {"", "", Kind::Check, "Print Voided Orders at KP or KVS", "VoidOrder"},
    {"", "", Kind::Check, "KP is Real Time / Batch", "KPRealTime"},
    {"", "", Kind::Check, "KVS is Real Time / Batch", "KVSRealTime"},
    {"", "", Kind::Check, "Send Order to KVS on Subtotal", "SendKVS"},
    {"", "", Kind::Check, "Sort KP by Seat", "SortSeat"},
    {"", "", Kind::List, "KP Order #", "OrderOpt", "Combination of Reg# & Cons#\tFalse\nGlobal Order #\tTrue"},
    {"", "", Kind::List, "Use KP Router", "Router", "The Same for All Regs\tFalse\nRegister Separately\tTrue"},
};

// The two default levels start at 1, so 0 is outside their range, unlike the spin boxes that begin
// at 0. The three lists share kPopUp, and an edit to that string changes them together.
constexpr OptionControl kLevelModOpt[] = {
    {"", "", Kind::Check, "Apply Modifier to Code Entry PLUs", "CodeEntry"},
    {"", "", Kind::Check, "Modifier Overwrites Previous Modifier", "Overwrite"},
    {"", "", Kind::List, "Keyboard Level", "Keyboard", kPopUp},
    {"", "", Kind::List, "Price Level", "Price", kPopUp},
    {"", "", Kind::List, "PLU Modifier Keys", "Popup", kPopUp},
    {"", "", Kind::Spin, "Default Keyboard Level", "DefKeyboard", "1-5"},
    {"", "", Kind::Spin, "Default Price Level", "DefPrice", "1-20"},
};

// Page names are constants because the text itself identifies the page: a row with a slightly
// different spelling would name another page.
constexpr const char* kPrint1 = "Print Options 1";
constexpr const char* kPrint2 = "Print Options 2";
// On the second page the group named with one space is a different name from the empty one, though
// neither shows words. Mind the values of the True and False lists: SlipPrinter stores False for
// Enabled, and Journal lists its True choice first. The stored word is the text after the tab,
// whatever the order of the choices, so sorting them for looks is harmless but swapping the words
// is not.
constexpr OptionControl kPrintOption[] = {
    {kPrint1, " Print On Receipt ", Kind::Check, "Employee Name", "Employee"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Consecutive #", "ConsecNum"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Items by Group", "ItemsGrp"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Date", "Date"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Time", "Time"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Preamble/Postamble", "Ambles"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Order #", "OrderNum"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Tender", "Tender"},
    {kPrint1, " Print On Receipt ", Kind::Check, "Seat #", "SeatNum"},
    {kPrint1, " Currency Symbols ", Kind::Edit, "Home Currency", "HomeSym", "", true},
    {kPrint1, " Currency Symbols ", Kind::Edit, "Conversion 1 Currency", "CurrSymbol1"},
    {kPrint1, " Currency Symbols ", Kind::Edit, "Conversion 2 Currency", "CurrSymbol2"},
    {kPrint1, " Currency Symbols ", Kind::Edit, "Conversion 3 Currency", "CurrSymbol3"},
    {kPrint1, " Currency Symbols ", Kind::Edit, "Conversion 4 Currency", "CurrSymbol4"},
    {kPrint1, " Currency Symbols ", Kind::Edit, "Conversion 5 Currency", "CurrSymbol5"},
    {kPrint1, " Print Receipt ", Kind::Check, "When Signing On/Off", "SignOn", "", true},
    {kPrint1, " Print Receipt ", Kind::Check, "When Clocking In/Out", "ClockIn"},
    {kPrint1, " Print Receipt ", Kind::Check, "After Time Clock Edit", "TimeClock"},
    {kPrint1, " Print Receipt ", Kind::Check, "Automatically", "Auto"},
    {kPrint1, " Print in Double ", Kind::Check, "Total", "BoldTotal"},
    {kPrint1, " Print in Double ", Kind::Check, "Tender", "BoldTender"},
    {kPrint1, " Print in Double ", Kind::Check, "Change", "BoldChange"},
    {kPrint1, " Print in Double ", Kind::Check, "Order #", "BoldOrder"},
    {kPrint2, "", Kind::Check, "Print PLU Code with Descriptor", "PLUCode"},
    {kPrint2, "", Kind::Check, "Condense Tray Subtotal Receipts", "Condense"},
    {kPrint2, "", Kind::Check, "Transaction # is Random", "Random"},
    {kPrint2, "", Kind::Check, "Print Count on Guest Check", "Count"},
    {kPrint2, "", Kind::Check, "Print Group Name when Printing Items by Group", "GrpName"},
    {kPrint2, "", Kind::Check, "Print Automatically in Void Mode", "RcptAuto"},
    {kPrint2, "", Kind::Check, "Print Number of Items", "NumItems"},
    {kPrint2, "", Kind::Check, "Allow Multiple Receipts", "MultiRcpts"},
    {kPrint2, "", Kind::Check, "Items on Receipt is # of Items Only", "ItemsPrntdOnly"},
    {kPrint2, "", Kind::Check, "Print Tip on EFT Receipt", "TipOnRcpt"},
    {kPrint2, "", Kind::Check, "Turn Off Auto Cutter", "AutoCutterOff"},
    {kPrint2, " ", Kind::List, "Buffered Receipt", "Buffered", "Stub\tFalse\nFull\tTrue", true},
    {kPrint2, " ", Kind::List, "Journal", "Journal", "Real Time\tTrue\nBatch\tFalse"},
    {kPrint2, " ", Kind::List, "Line Find On Slip Printer", "SlipPrinter", "Enabled\tFalse\nDisabled\tTrue"},
    {kPrint2, " ", Kind::List, "Guest Chk Pre/Postamble", "GuestChk", "None\t0\nGuest Check Message\t1\nLogo\t2"},
    {kPrint2, " ", Kind::Spin, "Lines After Preamble", "AfterPreamble", "0-99"},
    {kPrint2, " ", Kind::Spin, "Lines Before Postamble", "BeforePostamble", "0-99"},
    {kPrint2, " ", Kind::Spin, "Rcpt Feed Lines After Print", "Feed", "0-99"},
    {kPrint2, " ", Kind::Edit, "Copy of Lantran Receipt", "LantranRcpt"},
    {kPrint2, " ", Kind::Spin, "Pre Logo Image on Receipt", "PreLogoOnRcpt", "0-8"},
    {kPrint2, " ", Kind::Spin, "Post Logo Image on Receipt", "PostLogoOnRcpt", "0-8"},
    {kPrint2, " ", Kind::Spin, "Pre Logo Image on Guest Check", "PreLogoOnChk", "0-8"},
    {kPrint2, " ", Kind::Spin, "Post Logo Image on Guest Check", "PostLogoOnChk", "0-8"},
    {kPrint2, " ", Kind::List, "Date Format", "DateFormat", "MMDDYY\t0\nDDMMYY\t1\nYYMMDD\t2"},
};

// Field names are looked up in the screen's own program table, so they need to be unique within
// one array but not across them. SignOn and ConsecNum also occur in kPrintOption, with other
// captions and other meanings.
constexpr OptionControl kReportOption[] = {
    {"", "", Kind::Check, "Only Total Product Mix Group Report", "ProdMix"},
    {"", "", Kind::Check, "Only Items with Actual Inventory Entry", "Items"},
    {"", "", Kind::Check, "Cash Declarations Compulsory", "CashDec"},
    {"", "", Kind::Check, "Sign On Cashier Before Reports", "SignOn"},
    {"", "", Kind::Check, "Enforce Actual Inventory Entries Before Z1", "BeforeZ"},
    {"", "", Kind::Check, "Retain Actual Inventory Entries in X1", "EntryX"},
    {"", "", Kind::Check, "Reset Item/PLU Report at Inventory Z1", "ResetItem"},
    {"", "", Kind::Check, "Reset Inventory Report at Item/PLU Z1", "ResetInv"},
    {"", "", Kind::Check, "Omit Tax Totals from Net Sales GT", "OmitTax"},
    {"", "", Kind::Check, "Allow Z of Open Check Reports", "OpenChk"},
    {"", "", Kind::Check, "Confirm before Totals Reset on Z", "Confirm"},
    {"", "", Kind::Check, "Void Mode Totals add to Grand Totals", "VoidMode"},
    {"", "", Kind::Check, "Allow Z with Open Orders", "OpenOrders"},
    {"", "", Kind::Check, "Allow Z Stock Report", "ZStockRpt"},
    {"", "", Kind::Check, "Allow Z1 Time Keeping when Clocked In", "Z1TimeKeep"},
    {"", "", Kind::Check, "Allow Display of Z Reports", "ZDisplay"},
    {"", " Reset After Financial Z Report ", Kind::Check, "Gross Sales GT", "Gross", "", true},
    {"", " Reset After Financial Z Report ", Kind::Check, "Net Sales GT", "Net"},
    {"", " Reset After Financial Z Report ", Kind::Check, "Negative Sales GT", "Negative"},
    {"", " Reset After Financial Z Report ", Kind::Check, "Z Counter", "ZCounter"},
    {"", " Reset After Financial Z Report ", Kind::Check, "Consecutive #", "ConsecNum"},
};

// The four boxes between the two named groups carry an empty group. The first row of " Print "
// asks for a new column, so a row added above it in that group would have to take over that flag.
constexpr OptionControl kReportPrintOption[] = {
    {"", " Zero Skip ", Kind::Check, "Financial Report", "Financial"},
    {"", " Zero Skip ", Kind::Check, "PLU Report", "PLU"},
    {"", " Zero Skip ", Kind::Check, "Employee Report", "Employee"},
    {"", " Zero Skip ", Kind::Check, "Group Report", "Group"},
    {"", " Zero Skip ", Kind::Check, "Time Period Report", "TimePeriod"},
    {"", " Zero Skip ", Kind::Check, "All Other Reports", "AllOther"},
    {"", "", Kind::Check, "Promo", "Promo"},
    {"", "", Kind::Check, "Count on Time RPTS is CUST/Guest", "Count"},
    {"", "", Kind::Check, "INDIV Item Usage QTY on PLU RPT", "IndieItem"},
    {"", "", Kind::Check, "Use Programmed Func Key Descriptor", "FnctKey"},
    {"", " Print ", Kind::Check, "% of Sales on PLU Rpt", "Sales", "", true},
    {"", " Print ", Kind::Check, "Linked Groups on PLU Rpt", "LnkGrp"},
    {"", " Print ", Kind::Check, "Min.Stock Rpt After Financial", "MinStock"},
    {"", " Print ", Kind::Check, "Grand Total on Financial", "GrandTtl"},
    {"", " Print ", Kind::Check, "Groups by EMP.Rpt After EMP.Rpt", "GroupsPrnt"},
};

// FoodStamp is worded in the negative: ticked, it means the indicator is not shown. Code reading
// the field must not take true for "shown". The rounding values 0, 1 and 2 have the same meanings
// as in kRounding, with captions of their own.
constexpr OptionControl kTaxOption[] = {
    {"", "", Kind::Check, "VAT Sub From INDIV PLU TTLS", "Vat"},
    {"", "", Kind::Check, "Print Taxable Amounts on R/J", "TaxableRJ"},
    {"", "", Kind::Check, "Display Tax Stat", "DispTaxStat"},
    {"", "", Kind::Check, "Print Tax Stat", "PrintTaxStat"},
    {"", "", Kind::Check, "Tax Amt at Tender", "TaxAmtTender"},
    {"", "", Kind::Check, "Tax Amt Seperate", "TaxAmtSeperate"},
    {"", "", Kind::Check, "Print Tax Exempt ", "TaxExempt"},
    {"", "", Kind::Check, "Don't Show Food Stamp Indicator", "FoodStamp"},
    {"", "", Kind::Check, "Print Subtotal Without Tax", "SubTtl"},
    {"", "", Kind::Check, "Tax Print Combined", "TaxCombine"},
    {"", "", Kind::List, "Rounding", "Rounding", "up at .5\t0\nalways up\t1\nalways down\t2"},
    {"", "", Kind::Spin, "EXEM. Qty", "ExemptQty", "0-99"},
};

// The tip percentage and the overtime factor are free text without a range in this table, while
// the hours carry 0-999. What the two texts may hold is therefore settled by the file's check at
// the post.
constexpr OptionControl kTKOption[] = {
    {"", "", Kind::Check, "Enforce out for break", "Out"},
    {"", "", Kind::Check, "Automatic clock out after: X Open Check Report ", "XOpen"},
    {"", "", Kind::Check, "Automatic clock out after: Z Open Check Report", "ZOpen"},
    {"", "", Kind::Check, "Cleark time in/out by secret code", "ClerkTime"},
    {"", "", Kind::Check, "Overtime start hour is used for week", "OverTime"},
    {"", "", Kind::Spin, "Hours per overtime starts", "Hours", "0-999"},
    {"", "", Kind::Edit, "Tip reporting % of sales", "Tip"},
    {"", "", Kind::Edit, "Overtime factor", "OTFactor"},
};

// The group names of one space and of two spaces are different strings, which separates the reset
// lists from the number boxes without showing a caption. Trimming them would make both equal to
// the empty group of the check boxes. The bounds of ten and twelve digits are beyond 32 bits.
constexpr OptionControl kTracking[] = {
    {"", "", Kind::Check, "Print Guest Check at Tender", "GuestChk"},
    {"", "", Kind::Check, "Select Held Items on Recall", "Recall"},
    {"", "", Kind::Check, "Warn If Held Items at Finalize", "Warn"},
    {"", "", Kind::Check, "Track2 Holds Closed Chks from Track1", "Track2"},
    {"", "", Kind::Check, "Track4 Holds Closed Chks from Track3", "Track4"},
    {"", "", Kind::Check, "Automatic Transfer check", "Automatic"},
    {"", "", Kind::Check, "Checks Paid Slip is Stub", "Stub"},
    {"", " ", Kind::List, "Reset check#1", "ResetChk1", "Z1 financial\t0\nZ1 open check\t1\nNever\t2", true},
    {"", " ", Kind::List, "Reset Check#2", "ResetChk2", "Z1 financial\t0\nZ1 open check\t1\nNever\t2"},
    {"", " ", Kind::List, "Reset Check#3", "ResetChk3", "Z1 financial\t0\nZ1 open check\t1\nnever\t2"},
    {"", " ", Kind::List, "Reset Check#4", "ResetChk4", "Z1 financial \t0\nZ1 open\t1\nnever\t2"},
    {"", "  ", Kind::Spin, "Starting Check# of Check#1", "StartChk1", "0-9999999999", true},
    {"", "  ", Kind::Spin, "Starting Check# of Check#2", "StartChk2", "0-9999999999"},
    {"", "  ", Kind::Spin, "Starting Check# of Check#3", "StartChk3", "0-9999999999"},
    // the register's own form sets this one no upper bound: the file refuses what it cannot hold
    {"", "  ", Kind::Spin, "Starting Check# of Check#4", "StartChk4", "0-999999999999"},
    {"", "  ", Kind::Spin, "Check# Limit of Check#1", "Limit1", "0-9999999999"},
    {"", "  ", Kind::Spin, "Check# Limit of Check#2", "Limit2", "0-9999999999"},
    {"", "  ", Kind::Spin, "Check# Limit of Check#3", "Limit3", "0-9999999999"},
    {"", "  ", Kind::Spin, "Check# Limit of Check#4", "Limit4", "0-9999999999"},
};

// The password's range includes 0, which stands for no password; the screen's line in makeScreens
// carries a note that tells the user so.
constexpr OptionControl kTraining[] = {
    {"", "", Kind::Check, "Open draw", "OpenDrawer"},
    {"", "", Kind::Check, "Rear DSP", "RearDisp"},
    {"", "", Kind::Check, "Send Orders to KP/V", "SendOrders"},
    {"", "", Kind::Check, "Print Journals", "TrainJrnl"},
    {"", "", Kind::Check, "Print Receipt", "Receipt"},
    {"", "", Kind::Check, "Print Training", "Training"},
    {"", "", Kind::Spin, "Training Mode Password", "Password", "0-9999"},
    {"", "", Kind::Spin, "Training Employee File Number", "FileNum", "0-99"},
};

constexpr OptionControl kValid[] = {
    {"", "", Kind::Check, "Valid amount", "ValidAmt"},
    {"", "", Kind::Check, "Check valid Amount", "ChkValidAmt"},
    {"", "", Kind::Check, "Sensor", "Sensor"},
    {"", "", Kind::Check, "Multiple validations", "MultiValid"},
    {"", "", Kind::Check, "Subtotal", "Subtotal"},
    {"", "", Kind::Check, "Message", "Message"},
    {"", "", Kind::Check, "Running subtotal", "RunningTtl"},
    {"", "", Kind::Edit, "Port", "Port"},
};

// --- messages and texts -------------------------------------------------------------------------

constexpr OptionControl kCheckEndMsg[] = {
    {"", "", Kind::List, "Message Justification", "Justification", kJustify},
    {"", "", Kind::Edit, "Line 1", "Line1"}, {"", "", Kind::Edit, "Line 2", "Line2"},
    {"", "", Kind::Edit, "Line 3", "Line3"}, {"", "", Kind::Edit, "Line 4", "Line4"},
    {"", "", Kind::Edit, "Line 5", "Line5"}, {"", "", Kind::Edit, "Line 6", "Line6"},
    {"", "", Kind::Edit, "Line 7", "Line7"}, {"", "", Kind::Edit, "Line 8", "Line8"},
    {"", "", Kind::Edit, "Line 9", "Line9"}, {"", "", Kind::Edit, "Line 10", "Line10"},
};

// The guest check and logo messages show the same controls, each on its own file.
constexpr OptionControl kGuestChkMsg[] = {
    {"", " Preamble Message ", Kind::Edit, "Line 1", "Preamble1"},
    {"", " Preamble Message ", Kind::Edit, "Line 2", "Preamble2"},
    {"", " Preamble Message ", Kind::Edit, "Line 3", "Preamble3"},
    {"", " Preamble Message ", Kind::Edit, "Line 4", "Preamble4"},
    {"", " Preamble Message ", Kind::Edit, "Line 5", "Preamble5"},
    {"", " Postamble Message ", Kind::Edit, "Line 1", "Postamble1"},
    {"", " Postamble Message ", Kind::Edit, "Line 2", "Postamble2"},
    {"", " Postamble Message ", Kind::Edit, "Line 3", "Postamble3"},
    {"", " Postamble Message ", Kind::Edit, "Line 4", "Postamble4"},
    {"", " Postamble Message ", Kind::Edit, "Line 5", "Postamble5"},
    {"", "", Kind::List, "Justification", "Justification", kJustify},
};

// Stores the same 0, 1 and 2 as kJustify, written out again for its lower-case captions. A change
// to the values has to be made in both places.
constexpr OptionControl kValidationMsg[] = {
    {"", "", Kind::Edit, "Line 1", "Line1"},
    {"", "", Kind::Edit, "Line 2", "Line2"},
    {"", "", Kind::Edit, "Line 3", "Line3"},
    {"", "", Kind::List, "Justify", "Justification", "center\t0\nleft\t1\nright\t2"},
};

// One box serves the detail panel, because Number is left to the grid, where
// kSysDescriptionColumns makes it read-only.
constexpr OptionControl kDescription[] = {{"", "", Kind::Edit, "Description", "Description"}};
// The `true` makes the column read-only in the grid: the numbers identify the register's fixed
// rows, and the descriptions are what the user may change.
constexpr Column kSysDescriptionColumns[] = {{"Number", true}, {"Description"}};
// This screen declares no controls, so its detail panel is hidden and messages are edited in the
// grid itself.
constexpr Column kErrorMsgColumns[] = {{"Number", true}, {"Message"}};
// Used by the journal screen, which has neither a detail panel nor a way to start a row.
constexpr Column kEJColumns[] = {{"Number"}, {"Description"}, {"EJKind"}};

// --- routing, printers and periods --------------------------------------------------------------

constexpr OptionControl kPrinterRouting[] = {
    {"", "", Kind::Edit, "Number", "Number", "", false, true},
    {"", "", Kind::Spin, "Printer 1 (0-40)", "Printer1", "0-40"},
    {"", "", Kind::Spin, "Printer 2 (0-40)", "Printer2", "0-40"},
    {"", "", Kind::Spin, "Printer 3 (0-40)", "Printer3", "0-40"},
    {"", "", Kind::Spin, "Printer 5 (0-40)", "Printer5", "0-40"},
    {"", "", Kind::Spin, "Printer 4 (0-40)", "Printer4", "0-40"},
};
// The grid runs from Printer1 to Printer5, while the panel places printer 5 before printer 4. Both
// find their data by field name, so the two orders may differ.
constexpr Column kPrinterRoutingColumns[] = {{"Number", true}, {"Printer1"}, {"Printer2"}, {"Printer3"},
                                             {"Printer4"},     {"Printer5"}};

// The two kitchen printer groups look alike, but the second name ends in two spaces. That makes
// them separate groups, KP 1 to 5 and KP 6 to 9, each starting a column. Tidying the extra space
// away would give both halves the same name. Register, period and route are shown as the row's
// identity, which is also read-only in the grid.
constexpr OptionControl kKPRouting[] = {
    {"", "", Kind::Edit, "Register Number", "RegisterNumber", "", false, true},
    {"", "", Kind::Edit, "Period Number", "PeriodNumber", "", false, true},
    {"", "", Kind::Edit, "Route", "Route", "", false, true},
    {"", " Kitchen Printers ", Kind::Spin, "KP 1 (0-9)", "KP1", "0-9", true},
    {"", " Kitchen Printers ", Kind::Spin, "KP 2 (0-9)", "KP2", "0-9"},
    {"", " Kitchen Printers ", Kind::Spin, "KP 3 (0-9)", "KP3", "0-9"},
    {"", " Kitchen Printers ", Kind::Spin, "KP 4 (0-9)", "KP4", "0-9"},
    {"", " Kitchen Printers ", Kind::Spin, "KP 5 (0-9)", "KP5", "0-9"},
    {"", " Kitchen Printers  ", Kind::Spin, "KP 6 (0-9)", "KP6", "0-9", true},
    {"", " Kitchen Printers  ", Kind::Spin, "KP 7 (0-9)", "KP7", "0-9"},
    {"", " Kitchen Printers  ", Kind::Spin, "KP 8 (0-9)", "KP8", "0-9"},
    {"", " Kitchen Printers  ", Kind::Spin, "KP 9 (0-9)", "KP9", "0-9"},
    {"", "", Kind::Spin, "System Printer (0-40)", "SysPrinter", "0-40", true},
};
// Three columns together tell one route from another, so the three are read-only; the printer
// numbers after them can be edited.
constexpr Column kKPRoutingColumns[] = {{"RegisterNumber", true}, {"PeriodNumber", true}, {"Route", true},
                                        {"SysPrinter"}, {"KP1"}, {"KP2"}, {"KP3"}, {"KP4"}, {"KP5"}, {"KP6"},
                                        {"KP7"}, {"KP8"}, {"KP9"}};

constexpr OptionControl kKVRouting[] = {
    {"", "", Kind::Edit, "Description", "Description"},
    {"", "", Kind::Spin, "Main Register #", "MainRegNum", "0-32"},
    {"", "", Kind::Spin, "Backup Printer #", "BackUpRegNum", "0-40"},
    {"", "", Kind::Spin, "Main Port #", "MainPort", "0-7"},
};

// Start and End use the time kind, which takes no choices or range in the sixth place.
constexpr OptionControl kKPTime[] = {
    {"", "", Kind::Check, "Enabled", "Enabled"},
    {"", "", Kind::Time, "Start", "Start"},
    {"", "", Kind::Time, "End", "End"},
    {"", "", Kind::Edit, "Period", "Period"},
};
constexpr Column kKPTimeColumns[] = {{"Period"}, {"Enabled"}, {"Start"}, {"End"}};

constexpr OptionControl kSysPrinterConfig[] = {
    {"", "", Kind::Edit, "Description", "Description"},
    {"", "", Kind::Spin, "Main REG Num", "MainREGNum", "0-32"},
    {"", "", Kind::Spin, "Backup REG Num", "BackupREGNum", "0-32"},
    {"", "", Kind::Spin, "Main Port", "MainPort", "0-7"},
    {"", "", Kind::Spin, "Backup Port", "BackupPort", "0-7"},
};
// Number is shown here but has no box in the panel. BackupPort stands before MainPort, the reverse
// of the panel, so read the headings and not the position.
constexpr Column kSysPrinterConfigColumns[] = {{"Number"},       {"Description"}, {"MainREGNum"},
                                               {"BackupREGNum"}, {"BackupPort"},  {"MainPort"}};

constexpr OptionControl kProductMixGroup[] = {
    {"", "", Kind::Edit, "Descriptor", "Description"},
    {"", "", Kind::Edit, "Unit desriptor", "UnitDesc"},
    {"", "", Kind::Spin, "PCS/unit", "Unit", "0-999"},
};
// Number has no box in the panel and is not read-only here. That matters because this screen,
// unlike the fixed-row ones, lets the user add rows, and the grid is where a new row's number is
// typed.
constexpr Column kProductMixGroupColumns[] = {{"Number"}, {"Description"}, {"Unit"}, {"UnitDesc"}};

constexpr OptionControl kShiftTime[] = {
    {"", "", Kind::Check, "Enable", "Enable"},
    {"", "", Kind::Edit, "Descriptor", "Description"},
    {"", "", Kind::Time, "Start time", "Start"},
    {"", "", Kind::Time, "End time", "End"},
};
constexpr Column kShiftTimeColumns[] = {{"Number"}, {"Description"}, {"Start"}, {"End"}, {"Enable"}};

constexpr OptionControl kProductMixTP[] = {
    {"", "", Kind::Time, "Start", "Start"},
    {"", "", Kind::Time, "End", "End"},
};
// Activate has no control in kProductMixTP, so the grid is the one place on the screen where it is
// shown.
constexpr Column kProductMixTPColumns[] = {{"Number"}, {"Start"}, {"End"}, {"Activate"}};
// The time period screen declares no controls, so these five columns are the whole of it, the
// message included.
constexpr Column kTPColumns[] = {{"Number"}, {"Start"}, {"End"}, {"Activate"}, {"Message"}};

// --- non-PLU, super macro and the timed actions ---------------------------------------------------

constexpr OptionControl kNonPLU[] = {
    {"", "Non PLU Number", Kind::Edit, "Number", "Number", "", false, true},
    {"", "Non PLU Number", Kind::Edit, "Description", "Description", "", false, true},
    {"", "", Kind::Check, "Use Price Check Digit", "PriceChk"},
    {"", "", Kind::Edit, "Length of Field 1", "LengthF1"},
    {"", "", Kind::Edit, "Length of Field 2", "LengthF2"},
    {"", "", Kind::List, "Content of Field 2", "ContentF2", "Price\t0\nWeight\t1\nQuantity\t2"},
    // the register's own default is 9 (see the file): a box of 0 to 3 would refuse the rows it ships with
    {"", "", Kind::Spin, "Tab/Decimal Pt of Field 2", "TabF2", "0-9"},
};
// Number and Description are read-only in the grid as they are in the panel. A row the user adds
// gets its number from tblToUseNewRecord instead of from typing.
constexpr Column kNonPLUColumns[] = {{"Number", true}, {"Description", true}, {"LengthF1"}, {"LengthF2"},
                                     {"ContentF2"},    {"PriceChk"},          {"TabF2"}};

constexpr OptionControl kSuperMacro[] = {{"", "", Kind::Spin, "KeyCode", "KeyCode", "0-9999"}};
constexpr Column kSuperMacroColumns[] = {{"Number"}, {"KeyCode"}};

// Expands to one check box row without a trailing comma, so the place that uses it supplies the
// separator. It also serves Enable and IRC, which are not days. A macro can be spliced into a
// constexpr array's braces, where a function could not add several elements.
#define NORVA_SAM4S_DAY(caption, field) {"", "", Kind::Check, caption, field}
// Same seven fields as the Sunday-first list; only the order of the boxes differs. Note "Thur",
// with four letters where the other names have three: a "Thu" would name a field none of these
// tables uses.
#define NORVA_SAM4S_MONDAY_FIRST                                                                                   \
    NORVA_SAM4S_DAY("Monday", "Mon"), NORVA_SAM4S_DAY("Tuesday", "Tue"), NORVA_SAM4S_DAY("Wednesday", "Wed"),      \
        NORVA_SAM4S_DAY("Thursday", "Thur"), NORVA_SAM4S_DAY("Friday", "Fri"),                                      \
        NORVA_SAM4S_DAY("Saturday", "Sat"), NORVA_SAM4S_DAY("Sunday", "Sun")
#define NORVA_SAM4S_SUNDAY_FIRST                                                                                   \
    NORVA_SAM4S_DAY("Sunday", "Sun"), NORVA_SAM4S_DAY("Monday", "Mon"), NORVA_SAM4S_DAY("Tuesday", "Tue"),         \
        NORVA_SAM4S_DAY("Wednesday", "Wed"), NORVA_SAM4S_DAY("Thursday", "Thur"),                                   \
        NORVA_SAM4S_DAY("Friday", "Fri"), NORVA_SAM4S_DAY("Saturday", "Sat")

constexpr OptionControl kTAKeyboardLevel[] = {
    {"", "", Kind::Time, "Time", "Time"}, NORVA_SAM4S_SUNDAY_FIRST, NORVA_SAM4S_DAY("Enable", "Enable")};
// The Monday-first order affects the panel alone. The matching grid columns come from the shared
// week list, which begins with Sunday.
constexpr OptionControl kTAMacro[] = {{"", "", Kind::Time, "Time", "Time"},
                                      {"", "", Kind::Spin, "Repeat ", "RepeatEvery", "0-999"},
                                      NORVA_SAM4S_MONDAY_FIRST,
                                      NORVA_SAM4S_DAY("Enable", "Enable")};
constexpr OptionControl kTAPriceLevel[] = {
    {"", "", Kind::Time, "Time", "Time"}, NORVA_SAM4S_MONDAY_FIRST, NORVA_SAM4S_DAY("Enable", "Enable")};
// Repeat opens a second column, so the time, the days and Enable stay together in the first and
// the report's settings stand beside them.
constexpr OptionControl kTAStringReport[] = {{"", "", Kind::Time, "Time", "Time"},
                                             NORVA_SAM4S_SUNDAY_FIRST,
                                             NORVA_SAM4S_DAY("Enable", "Enable"),
                                             {"", "", Kind::Spin, "Repeat", "RepeatEvery", "0-999", true},
                                             {"", "", Kind::Spin, "Register", "Register", "0-99"},
                                             NORVA_SAM4S_DAY("IRC", "IRC")};
#undef NORVA_SAM4S_SUNDAY_FIRST
#undef NORVA_SAM4S_MONDAY_FIRST
#undef NORVA_SAM4S_DAY

// Eight columns, not seven: Enable follows Saturday, so a list that uses this must not add Enable
// again. Unlike the panels, the grids built from it run from Sunday.
#define NORVA_SAM4S_WEEK {"Sun"}, {"Mon"}, {"Tue"}, {"Wed"}, {"Thur"}, {"Fri"}, {"Sat"}, {"Enable"}
// Serves the keyboard level and the price level screens, whose panels use the same fields. A
// column added for one would be offered to the other too; FormShow leaves it out where the table
// has no such field.
constexpr Column kTAKeyboardLevelColumns[] = {{"Number"}, {"Time"}, NORVA_SAM4S_WEEK};
constexpr Column kTAMacroColumns[] = {{"Number"}, {"Time"}, {"RepeatEvery"}, NORVA_SAM4S_WEEK};
constexpr Column kTAStringReportColumns[] = {{"Number"}, {"Time"}, {"RepeatEvery"}, {"Register"}, NORVA_SAM4S_WEEK,
                                             {"IRC"}};
#undef NORVA_SAM4S_WEEK

// --- report flags, ingredients and the general functions ----------------------------------------

constexpr Column kReportFlagColumns[] = {{"Number", true}, {"Description", true}, {"Print"}, {"Red"}};

// The sixth value depends on the kind. On a List it holds choices and on a Spin a range, but on
// these Edit rows it has another form and must not be rewritten as either.
constexpr OptionControl kIngredientControls[] = {
    {"", "", Kind::Edit, "Ingredient Number", "Number", "{*3[#]}", false, true},
    {"", "", Kind::Edit, "Description", "Description"},
    {"", "", Kind::Edit, "Cost", "Cost", "*3[#][.*3[#]]"},
};
constexpr Column kIngredientColumns[] = {{"Number", true}, {"Description"}, {"Cost"}};

constexpr const char* kOptions1 = "Options 1";
constexpr const char* kOptions2 = "Options 2";
// Not used in the fixed table below: generalFunction appends this page's controls after the
// others, so the page comes last.
constexpr const char* kOptions3 = "Options 3";
// The stored values are the words True and False. "Enable" comes first in the list but its value
// is True, so the position must not be taken for the number.
constexpr const char* kEnable = "Enable\tTrue\nDisable\tFalse";
constexpr const char* kRounding = "Up at 0.5\t0\nAlways up\t1\nAlways down\t2";
// The bounds in captions such as "(0-7)" and "(1-5)" are words for the user: these rows are plain
// edits and carry no range as a Spin would. The array covers the first two pages and is copied by
// generalFunction, so a control for the third belongs there. Groups of one and of two spaces part
// the check boxes of the first page into two columns.
constexpr OptionControl kGeneralFunction[] = {
    {kOptions1, "", Kind::Edit, "Global Entry Limit (0-7)", "EntryLimit"},
    {kOptions1, "", Kind::Edit, "Qty Limit for X/Time", "QtyLimit"},
    {kOptions1, "", Kind::Edit, "Guest Chk Balance HALO", "GuestChkHALO"},
    {kOptions1, "", Kind::Edit, "Screen Saver (Minutes)", "ScreenSaver"},
    {kOptions1, "", Kind::List, "Default Destination", "DefDestination",
     "None\t0\nEat-In\t1\nTake-Out\t2\nDrive-Thru\t3"},
    {kOptions1, "", Kind::List, "PLU Preset/HALO Ovr", "PLUPreset", kEnable},
    {kOptions1, "", Kind::List, "Alpha Code/A/N Overlay", "AlphaCode", "Alpha Code\tTrue\nA/N Overlay\tFalse"},
    {kOptions1, "", Kind::List, "Time/Date Programming", "TimeDate", kEnable},
    {kOptions1, "", Kind::List, "Employee :", "Employee1", "Stay Down\tFalse\nPop Up\tTrue"},
    {kOptions1, "", Kind::List, "Employee Sign-On :", "Employee2", "Push Button\t0\nOperating Code\t1\nEmployee#\t2"},
    {kOptions1, " ", Kind::Check, "Silent Key Depression", "SilentKey", "", true},
    {kOptions1, " ", Kind::Check, "Deactivate Void Mode", "VoidMode"},
    {kOptions1, " ", Kind::Check, "Consolidate Like Items", "LikeItems"},
    {kOptions1, " ", Kind::Check, "Receipt Status on Operator Display", "ReceiptStatus"},
    {kOptions1, " ", Kind::Check, "Card Reader Enable", "CardReader"},
    {kOptions1, " ", Kind::Check, "Allow Sales for 0 Stock Items", "StockItems"},
    {kOptions1, " ", Kind::Check, "Date of Birth Entry Compulsory", "DOBCompulsor"},
    {kOptions1, "  ", Kind::Check, "Enter Time for Transaction Void", "TransactionVoid", "", true},
    {kOptions1, "  ", Kind::Check, "Auto Clear Error Condition", "ErrorCondition"},
    {kOptions1, "  ", Kind::Check, "Set Default Seat # to 1", "SeatNumbers"},
    {kOptions1, "  ", Kind::Check, "Continue Macro id Macro is Loop", "Macro"},
    {kOptions1, "  ", Kind::Check, "Start at Price1 in PLU PGM", "Cursor"},
    {kOptions1, "  ", Kind::Check, "Menu Select without Enter", "MenuSelection"},
    {kOptions1, "  ", Kind::Check, "Check digit of NonPLU Code", "CheckDigit"},
    {kOptions2, "Enforce Eat-In/Take-Out/Drive Thru", Kind::Check, "At Beginning of Sale", "EatInSale"},
    {kOptions2, "Enforce Eat-In/Take-Out/Drive Thru", Kind::Check, "Before Tender", "EatInTender"},
    {kOptions2, "Direct Multiplication:", Kind::Check, "Enable", "DirectMulti"},
    {kOptions2, "Direct Multiplication:", Kind::Edit, "Maximum Digit (1-5)", "DirectMultiMax"},
    {kOptions2, " ", Kind::Check, "Post Tendering", "PostTender"},
    {kOptions2, " ", Kind::Check, "PLU Copy by Range", "PLUCopy"},
    {kOptions2, " ", Kind::Check, "Open Entry for Scale PLUs", "OpenEntry"},
    {kOptions2, "Hash Update", Kind::Check, "Sale(Receipt) Total", "HashSale", "", true},
    {kOptions2, "Hash Update", Kind::Check, "Hash Ttl Fin/Shift", "HashFinancial"},
    {kOptions2, "Hash Update", Kind::Check, "Time Period Report", "HashTime"},
    {kOptions2, "Hash Update", Kind::Check, "Employee Report", "HashEmployee"},
    {kOptions2, "Hash Update", Kind::Check, "Group Report", "HashGroup"},
    {kOptions2, "Hash Update", Kind::Check, "Drawer Totals Report", "HashDrawer"},
    {kOptions2, "Hash Update", Kind::Check, "Daily Sales Reports", "HashDaily"},
    {kOptions2, "Hash Update", Kind::Check, "Individual PLU Totals", "HashIndiePLU"},
    {kOptions2, "Hash Adds To", Kind::Check, "Gross Sale Total", "HashGross"},
    {kOptions2, "Hash Adds To", Kind::Check, "Net Sale Total", "HashNet"},
    {kOptions2, "Hash Adds To", Kind::Check, "Overall PLU Totals", "HashAllPLU"},
    {kOptions2, "Allow", Kind::Check, "Negative Sales", "NegativeSales", "", true},
    {kOptions2, "Allow", Kind::Check, "Negative Tender", "NegativeTender"},
    {kOptions2, "Allow", Kind::Check, "Zero Sales", "ZeroSales"},
    {kOptions2, "Rounding", Kind::List, "Rounding on % :", "PercentRounding", kRounding},
    {kOptions2, "Rounding", Kind::List, "Rouding on Split/Mult", "SplitRounding", kRounding},
    {kOptions2, "Rounding", Kind::Check, "Activate Rounding On Cash", "CashRound"},
    {kOptions2, "Rounding", Kind::Check, "Activate Rounding On Subtotal", "SubTotalRound"},
};

// --- screens built from lists -------------------------------------------------------------------

// Names and captions the generated lines point at live as long as the program.
struct Generated {
    // The controls and columns hold pointers into these strings. Growing the vector would move the
    // strings, and a short one keeps its characters inside itself, so its pointer would dangle. A
    // builder must therefore reserve room for its texts before the first keep().
    std::vector<std::string> texts;
    // May grow freely: nothing points at the elements while they are added, and copying an element
    // copies its pointers, not the text.
    std::vector<OptionControl> controls;
    std::vector<Column> columns;

    // Stores the text and returns a pointer to the stored copy, good until `texts` grows past its
    // reserved room. Literals need no keeping, as they last for the whole program.
    const char* keep(std::string text)
    {
        texts.push_back(std::move(text));
        return texts.back().c_str();
    }
};

// The string report's 24 items on three pages of eight, two items a column.
const Generated& stringReport()
{
    // Built once, at the first call, and then shared. Returning the local hands over the vectors'
    // storage without moving the strings in it, so the pointers taken while building stay good.
    static const Generated s = [] {
        Generated g;
        // Four texts are kept for an item, 96 in all, and there is room for 144. Going beyond six
        // per item would need a larger reserve.
        g.texts.reserve(24 * 6);
        g.columns.push_back({"Number"});
        g.columns.push_back({"Description"});
        // The page name must match the first entry of `pages` letter for letter, so that the
        // description stands on the same page as items 1 to 8.
        g.controls.push_back({"Items 1 - 8", "", Kind::Edit, "Description", "Description"});
        static const char* const pages[] = {"Items 1 - 8", "Items 9 - 16", "Items 17 - 24"};
        for (int n = 1; n <= 24; ++n) {
            // Field names carry two digits: item 7 gives '0' and '7', hence "Mode07", and item 24
            // gives "Mode24". The closing 0 ends the string. This works up to 99; the group
            // caption keeps the plain number, "Item #7".
            char nn[3] = {char('0' + n / 10), char('0' + n % 10), 0};
            // Whole-number division puts items 1 to 8 at index 0, 9 to 16 at 1 and 17 to 24 at 2.
            // Without the - 1, item 8 would land on the second page and item 24 would read past
            // the array.
            const char* page = pages[(n - 1) / 8];
            const char* group = g.keep("Item #" + std::to_string(n));
            const char* mode = g.keep(std::string("Mode") + nn);
            const char* type = g.keep(std::string("RptType") + nn);
            const char* number = g.keep(std::string("RptNum") + nn);
            // True for the odd items, so items 1 and 2 share a column, then 3 and 4, and so on. It
            // is given to the item's first control alone, since a flag on the others would split
            // the item.
            const bool column = (n - 1) % 2 == 0;
            g.controls.push_back({page, group, Kind::List, "Mode", mode, "X\t0\nZ\t1\nCurrent mode\t2", column});
            g.controls.push_back({page, group, Kind::List, "Level", type,
                                  "Level #1\t1\nLevel #2\t2\nLevel #3\t3\nLevel #4\t4\nLevel #5\t5"});
            // items 9 to 24 have no upper bound on the register's form: the file refuses past 99
            g.controls.push_back({page, group, Kind::Spin, "Report #", number, n <= 8 ? "0-50" : "0-999"});
            // Columns reuse the very pointers the controls hold, so grid and panel cannot disagree
            // on a field's name. With Number and Description in front, the 24 items make 74
            // columns.
            g.columns.push_back({mode});
            g.columns.push_back({type});
            g.columns.push_back({number});
        }
        return g;
    }();
    return s;
}

// The printer driver's eleven functions, each a group of four, on two pages.
const Generated& printerTable()
{
    static const Generated s = [] {
        Generated g;
        // Exactly the number kept below: Start, Cancel, NumStart and NumCancel for eleven
        // functions, 44 texts. A twelfth function or a fifth field needs this raised with it.
        g.texts.reserve(11 * 4);
        // The grid lists a printer by number and description; the 44 function fields are left to
        // the panel.
        g.columns.push_back({"Number"});
        g.columns.push_back({"Description"});
        struct Function {
            const char* page;
            const char* caption;
            // The number that ends the field names, not the place on the page. "Expanded" stands
            // second but is 4, so its boxes are bound to Start4, Cancel4, NumStart4 and
            // NumCancel4. Reordering the table moves the groups and leaves their data alone, as
            // long as this number goes along with its caption.
            int f;
        };
        static const Function functions[] = {
            {" Printer Driver Page 1 ", " Initialize ", 1}, {" Printer Driver Page 1 ", " Expanded ", 4},
            {" Printer Driver Page 1 ", " Compressed ", 2}, {" Printer Driver Page 1 ", " Bold ", 5},
            {" Printer Driver Page 1 ", " Red/Rev ", 3},    {" Printer Driver Page 1 ", " Underline ", 6},
            {" Printer Driver Page 2 ", " Long Feed ", 7},  {" Printer Driver Page 2 ", " Full Cut ", 8},
            {" Printer Driver Page 2 ", " Partial Cut ", 9}, {" Printer Driver Page 2 ", " Standard ", 10},
            {" Printer Driver Page 2 ", " Logo Print ", 11},
        };
        for (int i = 0; i < int(std::size(functions)); ++i) {
            const Function& fn = functions[i];
            const std::string f = std::to_string(fn.f);
            // True at i = 0, 2, 4, 6, 8 and 10, so two functions share a column. Page 2 begins at
            // i = 6 and thus opens with a column of its own.
            const bool column = i == 0 || i == 6 || (i % 6) % 2 == 0;
            g.controls.push_back({fn.page, fn.caption, Kind::Edit, "Start", g.keep("Start" + f), "", column});
            g.controls.push_back({fn.page, fn.caption, Kind::Edit, "Cancel", g.keep("Cancel" + f)});
            // The count boxes accept 0 to 3, while Start and Cancel above are free text with no
            // range.
            g.controls.push_back({fn.page, fn.caption, Kind::Spin, "# of Start", g.keep("NumStart" + f), "0-3"});
            g.controls.push_back({fn.page, fn.caption, Kind::Spin, "# of Cancel", g.keep("NumCancel" + f), "0-3"});
        }
        return g;
    }();
    return s;
}

// The authority levels' 43 switches on two pages, every one a column of the grid too.
const Generated& authorityLevels()
{
    static const Generated s = [] {
        Generated g;
        constexpr const char* p1 = "Authority Level Page 1";
        constexpr const char* p2 = "Authority Level Page 2";
        // Field comes before caption here, the reverse of OptionControl; the loop below puts them
        // in that type's order. Both are strings, so a swapped pair would still compile and bind a
        // box to a field named like its caption.
        struct Box {
            const char* page;
            const char* group;
            const char* field;
            const char* caption;
            // Set on the first box of a group that should start a new column. If another box is
            // put in front of it, the flag has to move to that one.
            bool column = false;
        };
        static const Box boxes[] = {
            {p1, " Time In/Out ", "ClockInEntry", "Clock-In/Out Entry Only"},
            {p1, " Time In/Out ", "ClockInBefore", "Must Clock-In Before Sales"},
            {p1, " Time In/Out ", "ClockOut", "Can Clock-Out If Open Check"},
            {p1, " Time In/Out ", "MgrClockIn", "Mgr Required For Clock-In"},
            {p1, " Time In/Out ", "MCR", "Clock-In/Out Using MCR"},
            {p1, " Time In/Out ", "SignIn", "Sign In/Out using MCR"},
            {p1, " Job Code ", "JobCodeEntry", "Job Code Entry Required"},
            {p1, " Job Code ", "JobCode", "Allow Edit Job Code"},
            {p1, " Job Code ", "JobCodeChange", "Job Code Change"},
            {p1, "", "CashDeclare", "Cash Declaration", true},
            {p1, "", "ResetEJ", "Print and Reset of EJ"},
            {p1, "", "Training", "Training Mode"},
            {p1, "", "Destination", "Destination on Change"},
            {p1, "", "SetDate", "Set Date"},
            {p1, "", "Keyboard", "Keyboard/Price Level"},
            {p1, " ", "PLUPrice", "PLU Price Change Only", true},
            {p1, " ", "NoSale", "Allow No Sale"},
            {p1, " ", "Interrupt", "Allow Interrupt Feature"},
            {p1, " ", "CCBatch", "Allow Clear CC Batch"},
            {p1, " ", "CCEntry", "Allow Manual CC Entry"},
            {p1, " ", "PLUStockInX", "Allow Stock Edit in X Mode"},
            {p2, " Checks ", "PaymentOwn", "Payment of Own Guest Check"},
            {p2, " Checks ", "PaymentAll", "Payment of Any Guest Check"},
            {p2, " Checks ", "Transfer", "Transfer of Guest Check"},
            {p2, " Checks ", "GuestChk", "Guest Check Entries Only"},
            {p2, " Checks ", "GuestNum", "Guest# Entry on New Checks"},
            {p2, " Checks ", "CombineAll", "Can Combine Any Soft Checks"},
            {p2, " Checks ", "CombineOwn", "Can Combine Own Soft Checks"},
            {p2, " Allow Edits ", "Authority", "Authority Levels", true},
            {p2, " Allow Edits ", "InventoryX", "Inventory in X Mode"},
            {p2, " Allow Edits ", "InventoryP", "Inventory in P Mode"},
            {p2, " Allow Edits ", "PayRate", "Pay Rate"},
            {p2, " Allow Edits ", "EmployeeFile", "Employee File"},
            {p2, " Allow Edits ", "TimeClock", "Time Clock"},
            {p2, " Allow Edits ", "WLU", "WLU File"},
            {p2, " Allow Edits ", "EditSoftCheck", "Any Soft Checks"},
            {p2, "", "SeatNum", "Seat# Required", true},
            {p2, "", "Tip", "Tip Entry Required"},
            {p2, "", "Voiding", "Voiding of Serviced Items"},
            {p2, "", "TableNum", "Table# Transfer in R Mode"},
            {p2, "", "Breaks", "Paid Breaks"},
            {p2, "", "Cancel", "Cancel After Recall"},
            {p2, "", "PLUOverride", "PLU Price/HALO Override"},
        };
        // Number is read-only in the grid and has the matching flag in the panel, because a new
        // level gets its number from tblToUseNewRecord.
        g.columns.push_back({"Number", true});
        g.columns.push_back({"Description"});
        g.controls.push_back({p1, "", Kind::Edit, "Number", "Number", "", false, true});
        g.controls.push_back({p1, "", Kind::Edit, "Description", "Description"});
        for (const Box& box : boxes) {
            // The pointers are copied straight from the table without keep(), since they point at
            // literals. One entry yields both a check box and a column, so a switch added to
            // `boxes` appears in both. With Number and Description that makes 45 of each.
            g.controls.push_back({box.page, box.group, Kind::Check, box.caption, box.field, "", box.column});
            g.columns.push_back({box.field});
        }
        return g;
    }();
    return s;
}

// The general functions: the fixed pages, then "Options 3", the employee keys and the five
// rounding ranges.
const Generated& generalFunction()
{
    static const Generated s = [] {
        Generated g;
        // Two texts for each of ten keys and four for each of five ranges, 40 in all, with none to
        // spare. Another kept text in either loop must be counted here.
        g.texts.reserve(10 * 2 + 5 * 4);
        // Copies the fixed pages first, so that they come before the generated page in the order
        // the controls are laid out.
        g.controls.assign(std::begin(kGeneralFunction), std::end(kGeneralFunction));
        constexpr const char* keys = "Employee # Linked to Employee Key";
        for (int k = 1; k <= 10; ++k)
            g.controls.push_back({kOptions3, keys, Kind::Edit, g.keep("Employee " + std::to_string(k) + " Key"),
                                  g.keep("EmployeeKey" + std::to_string(k))});
        for (int r = 1; r <= 5; ++r) {
            // Kept once and shared by the range's three controls, which form one group because
            // they name the same text. The field names have no padding: range 2 gives StartRange2,
            // EndRange2 and ValueRange2.
            const char* range = g.keep("Rounding System Options 1-5: Range " + std::to_string(r));
            const std::string n = std::to_string(r);
            // The first range starts a column beside the employee keys; the other four follow
            // without asking for one.
            g.controls.push_back({kOptions3, range, Kind::Edit, "Start", g.keep("StartRange" + n), "", r == 1});
            g.controls.push_back({kOptions3, range, Kind::Edit, "End", g.keep("EndRange" + n)});
            g.controls.push_back({kOptions3, range, Kind::Edit, "Value", g.keep("ValueRange" + n)});
        }
        return g;
    }();
    return s;
}

// One entry per screen, and the place to add a new one. The designated fields must follow the
// order in which DeclaredScreen declares them, and a field left out takes that type's default. An
// entry names the part of the screen's name after the common prefix, so "TaxOption" answers to
// TfrmEcrPrgSam4s7000TaxOption. Some lists are shared on purpose: LogoMsg shows kGuestChkMsg, and
// the two report screens show kReportFlagColumns.
std::vector<DeclaredScreen> makeScreens()
{
    // Taken by reference to the functions' static objects. A local copy would be gone after the
    // return, while the entries built below still refer to its strings.
    const Generated& strings = stringReport();
    const Generated& printers = printerTable();
    const Generated& authority = authorityLevels();
    const Generated& general = generalFunction();
    constexpr Base R = Base::Record;
    constexpr Base G = Base::Grid;
    return {
        // option screens
        {.screen = "CashDrawerOption", .title = "Cash Drawer Option", .base = R, .opening = Opening::Stamped,
         .controls = kCashDrawer},
        {.screen = "EJOptions", .title = "EJrnl/Detail Print Option", .base = R, .controls = kEJOptions},
        {.screen = "EmployeeCard", .title = "Employee Card Read Format", .base = R, .hideCount = true,
         .controls = kEmployeeCard},
        {.screen = "KPKVOption", .title = "KP/KV Option", .base = R, .opening = Opening::SingleRow, .hideCount = true,
         .controls = kKPKVOption},
        {.screen = "LevelModOpt", .title = "Level/Modifier Option", .base = R, .opening = Opening::SingleRow,
         .hideCount = true, .controls = kLevelModOpt},
        {.screen = "PrintOption", .title = "Print Option", .base = R, .hideCount = true, .controls = kPrintOption},
        {.screen = "ReportOption", .title = "Report Option", .base = R, .opening = Opening::Stamped,
         .hideCount = true, .controls = kReportOption},
        {.screen = "ReportPrintOption", .title = "Report Print Option", .base = R, .hideCount = true,
         .controls = kReportPrintOption},
        {.screen = "TaxOption", .title = "Tax Option", .base = R, .controls = kTaxOption},
        {.screen = "TKOption", .title = "Time Keeping Option", .base = R, .controls = kTKOption},
        {.screen = "TrackingFileOption", .title = "Tracking File Option", .base = R, .controls = kTracking},
        {.screen = "TrainingOptions", .title = "Training Mode Option", .base = R, .controls = kTraining,
         .note = "A training password of 0 is none: the register then asks for no password in training mode."},
        {.screen = "ValidOptions", .title = "Valid/Subttl Print Option", .base = R, .controls = kValid},
        // report flags, ingredients and the general functions
        {.screen = "EmployeeReport", .title = "Employee Report", .base = G, .fixedRows = true,
         .columns = kReportFlagColumns},
        {.screen = "FinancialReport", .title = "Financial Report", .base = G, .fixedRows = true,
         .columns = kReportFlagColumns},
        {.screen = "Ingredient", .title = "Ingredient", .base = G, .fixedRows = true, .columns = kIngredientColumns,
         .controls = kIngredientControls},
        {.screen = "GeneralFunction", .title = "General Function Option", .base = R, .controls = general.controls},
        // messages, texts and string reports
        {.screen = "CheckEndMsg", .title = "Check Endorsement Message", .base = R, .controls = kCheckEndMsg},
        {.screen = "GuestChkMsg", .title = "Guest Check Message", .base = R, .hideCount = true,
         .controls = kGuestChkMsg},
        {.screen = "LogoMsg", .title = "Logo Message", .base = R, .hideCount = true, .controls = kGuestChkMsg},
        {.screen = "ValidationMsg", .title = "Validation Message", .base = R, .controls = kValidationMsg},
        {.screen = "SysDescription", .title = "System Descriptor", .base = G, .fixedRows = true,
         .columns = kSysDescriptionColumns, .controls = kDescription},
        {.screen = "ErrorMsg", .title = "Error Message", .base = G, .opening = Opening::Below, .threshold = 200,
         .fixedRows = true, .columns = kErrorMsgColumns},
        {.screen = "EJournal", .title = "Electronic Journal", .base = G, .opening = Opening::NoRows,
         .columns = kEJColumns},
        {.screen = "StringReport", .title = "String Report", .base = G, .fixedRows = true, .columns = strings.columns,
         .controls = strings.controls},
        // routing, printers and periods
        {.screen = "PrinterRouting", .title = "Printer Routing", .base = G, .fixedRows = true,
         .columns = kPrinterRoutingColumns, .controls = kPrinterRouting},
        {.screen = "KPRouting", .title = "KP Routing", .base = G, .fixedRows = true, .columns = kKPRoutingColumns,
         .controls = kKPRouting},
        {.screen = "KVRouting", .title = "KV Routing", .base = R, .opening = Opening::SingleRow, .hideCount = true,
         .controls = kKVRouting},
        {.screen = "KPTime", .title = "KP Time Period", .base = G, .fixedRows = true, .columns = kKPTimeColumns,
         .controls = kKPTime},
        {.screen = "SysPrinterConfig", .title = "System Printer Configuration", .base = G, .fixedRows = true,
         .columns = kSysPrinterConfigColumns, .controls = kSysPrinterConfig},
        {.screen = "ProductMixGroup", .title = "Product Mix Group", .base = G, .opening = Opening::PerRow,
         .columns = kProductMixGroupColumns, .controls = kProductMixGroup},
        {.screen = "ShiftTime", .title = "Shift Time", .base = G, .fixedRows = true, .columns = kShiftTimeColumns,
         .controls = kShiftTime},
        {.screen = "PrinterTable", .title = "Printer Driver Table", .base = G, .fixedRows = true,
         .columns = printers.columns, .controls = printers.controls},
        {.screen = "ProductMixTP", .title = "Product Mix Time Period", .base = G, .fixedRows = true,
         .columns = kProductMixTPColumns, .controls = kProductMixTP},
        {.screen = "TP", .title = "Time Period", .base = G, .fixedRows = true, .columns = kTPColumns},
        // authority levels, non-PLU formats and the timed actions
        {.screen = "AuthorityLevels", .title = "Authority Levels", .base = G, .opening = Opening::Limited,
         .threshold = 9, .limit = 8, .fixedRows = true, .columns = authority.columns, .controls = authority.controls},
        {.screen = "NonPLU", .title = "Non PLU", .base = G, .opening = Opening::Limited, .threshold = 11, .limit = 10,
         .fixedRows = true, .columns = kNonPLUColumns, .controls = kNonPLU},
        {.screen = "SuperMacro", .title = "Super Macro", .base = G, .fixedRows = true, .columns = kSuperMacroColumns,
         .controls = kSuperMacro},
        {.screen = "TAKeyboardLevel", .title = "TA Keyboard Level", .base = G, .fixedRows = true,
         .columns = kTAKeyboardLevelColumns, .controls = kTAKeyboardLevel},
        {.screen = "TAMacro", .title = "TA Macro", .base = G, .fixedRows = true, .columns = kTAMacroColumns,
         .controls = kTAMacro},
        {.screen = "TAPriceLevel", .title = "TA Price Level", .base = G, .fixedRows = true,
         .columns = kTAKeyboardLevelColumns, .controls = kTAPriceLevel},
        {.screen = "TAStringReport", .title = "TA String Report", .base = G, .fixedRows = true,
         .columns = kTAStringReportColumns, .controls = kTAStringReport},
    };
}

// One named page is enough to put the whole screen on tabs, so a paged list should name a page on
// each of its rows. "No page" is written as an empty string; a null pointer would be read through
// here.
bool hasPages(std::span<const OptionControl> controls)
{
    for (const OptionControl& c : controls)
        if (*c.page)
            return true;
    return false;
}

// The line's controls laid into `area` (on pages when they name some); the page control made.
QList<QWidget*> buildControls(const DeclaredScreen& screen, kit::DataSource* source, QWidget* area,
                              QTabWidget*& pages)
{
    // Leaves `pages` untouched, as the path without tabs does too. The forms test their page
    // control for null before using it, so it has to be null before this call.
    if (screen.controls.empty())
        return {};
    // With tabs, the callback makes a new widget for the page it is asked for and hands it to the
    // tab widget, which becomes its owner. The tab widget is stored in `pages` first, because the
    // callback captures that pointer by value.
    if (hasPages(screen.controls)) {
        pages = new QTabWidget(area);
        kit::turnNoPageOnRefusal(pages->tabBar());
        area->layout()->addWidget(pages);
        return maint::BuildOptionControls(screen.controls, source, [pages](const QString& page) {
            auto* widget = new QWidget;
            pages->addTab(widget, page);
            return widget;
        });
    }
    // Without tabs the controls go onto one widget, and the callback returns it whatever page name
    // it is given.
    auto* body = new QWidget(area);
    area->layout()->addWidget(body);
    return maint::BuildOptionControls(screen.controls, source, [body](const QString&) { return body; });
}

// The opening every plain screen shares once the base screen has shown: the default rows
// the line's way, and the first row current.
void supplyDefaults(const DeclaredScreen& screen, kit::DataTable& table)
{
    // Fixed and Stamped fill an empty table alike here. They part in the one-row form's FormShow,
    // which takes away the new-row hook for Fixed alone.
    switch (screen.opening) {
    case Opening::Fixed:
    case Opening::Stamped:
        InsertDefaultsWhenEmpty(table);
        break;
    case Opening::SingleRow:
        // the file's defaults fill a row started here; stored at once, so that closing the
        // screen right away keeps it as the register's form did on its close
        if (!table.isEmpty())
            break;
        // The order matters when defaults belong to a record: append starts the row,
        // InsertDefaults fills it, and post stores it. Filling first would find no new row to
        // fill.
        if (CurrentEcrPrg->DefaultsPerRecord()) {
            table.append();
            CurrentEcrPrg->InsertDefaults(table.table());
            table.post();
        } else {
            InsertDefaultsWhenEmpty(table);   // the file makes its row itself
        }
        break;
    case Opening::Below:
    // Fills only while the count is under the threshold: the error messages' 200 means that 199
    // rows are completed and 200 are left alone. A table with enough rows is not searched for gaps
    // in its numbers.
    case Opening::Limited:
        // the rows the table lacks, told by their numbers; the rows it holds stay as they are
        if (table.recordCount() < screen.threshold)
            InsertMissingDefaults(table);
        break;
    // Nothing is added on opening. These screens show what the table holds, even when that is no
    // row at all.
    case Opening::PerRow:
    case Opening::NoRows:
        table.first();
        break;
    }
}

// Whether a row the user starts is kept (and how it is filled is the caller's).
bool admitsNewRow(const DeclaredScreen& screen, kit::DataTable& table)
{
    // Asked when a row has just been started, before it is filled, so a refusal costs no more than
    // cancelling it.
    switch (screen.opening) {
    case Opening::NoRows: return false;
    // With the authority levels' limit of 8, a count of 8 still admits a row and 9 does not. The
    // line's threshold is one higher, 9, so opening the screen tops the table up while it has
    // fewer than nine rows.
    case Opening::Limited: return table.recordCount() <= screen.limit;
    // Screens with fixed rows come here as well; what keeps their rows fixed is the navigator's
    // keepRows, set in the constructor.
    default: return true;
    }
}

// The refusals every post makes: a number past its box's range, then what the file cannot hold.
void refuse(const DeclaredScreen& screen, kit::DataTable& table)
{
    // The range comes first because its message speaks of the box the user typed into. A fault
    // throws, which leaves the function before the file's check and tells the caller to abandon
    // the post. An empty text means that the ranges hold.
    if (const QString fault = maint::SpinRangeFault(screen.controls, table); !fault.isEmpty())
        throw platform::TableError(platform::TableError::BadValue, fault);
    RefuseRowTheRegisterCannotHold(table);
}

}  // namespace

// The list is made at the first call and not changed afterwards, so the pointers that
// FindDeclaredScreen returns into it stay good while the program runs.
std::span<const DeclaredScreen> DeclaredScreens()
{
    static const std::vector<DeclaredScreen> screens = makeScreens();
    return screens;
}

// Strips the common prefix and compares the rest exactly, letter case included:
// "TfrmEcrPrgSam4s7000TKOption" leaves "TKOption". Null means that the name is not one of these
// screens, and a caller must test for it. The first match wins, so two entries must not share a
// name.
const DeclaredScreen* FindDeclaredScreen(const QString& name)
{
    const QString prefix = QStringLiteral("TfrmEcrPrgSam4s7000");
    if (!name.startsWith(prefix))
        return nullptr;
    for (const DeclaredScreen& screen : DeclaredScreens())
        if (QStringView(name).mid(prefix.size()) == QLatin1String(screen.screen))
            return &screen;
    return nullptr;
}

}  // namespace sam4sdeclared

using namespace sam4sdeclared;

// --- one row ------------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000Record::TfrmEcrPrgSam4s7000Record(QWidget* Owner, QWidget* HostPanel, const DeclaredScreen& screen)
    : TfrmBaseMaint(Owner, HostPanel), m_screen(screen)
{
    setWindowTitle(QLatin1String(screen.title));
    // The object name is rebuilt from prefix and entry, giving the same name that
    // FindDeclaredScreen takes, so the two must change together.
    setObjectName(QStringLiteral("TfrmEcrPrgSam4s7000") + QLatin1String(screen.screen));
    auto* area = new QWidget(pnlBase);
    // Created with `area` as its parent, the layout becomes the area's own. buildControls adds its
    // widgets through area->layout(), so this has to come first.
    new QVBoxLayout(area);
    pnlBase->layout()->addWidget(area);
    controls = buildControls(screen, &dsToUse, area, PageControl1);
    if (screen.note)
        area->layout()->addWidget(new QLabel(QLatin1String(screen.note), area));
    // The stretch comes last and takes up the spare height, which keeps the controls and the note
    // at the top. The cast holds because the layout was made as a QVBoxLayout above; the QLayout
    // type has no addStretch.
    static_cast<QVBoxLayout*>(area->layout())->addStretch();
    if (screen.hideCount)
        lblRecordCount->hide();
}

void TfrmEcrPrgSam4s7000Record::FormShow()
{
    // The table is pointed at the current program and opened before the base class shows the form.
    // Defaults come after that, since they depend on how many rows the open table holds.
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaint::FormShow();
    if (m_screen.opening == Opening::Fixed)
        tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    supplyDefaults(m_screen, tblToUse);
    // Supplying defaults can leave another row current, so the first is chosen afterwards.
    tblToUse.first();
    // Null on a screen whose controls name no page.
    if (PageControl1)
        PageControl1->setCurrentIndex(0);
}

void TfrmEcrPrgSam4s7000Record::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base class has its turn first, so the checks see the row as it left it.
    TfrmBaseMaint::tblToUseBeforePost(DataSet);
    refuse(m_screen, DataSet);
}

// --- a grid -------------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000Table::TfrmEcrPrgSam4s7000Table(QWidget* Owner, QWidget* HostPanel, const DeclaredScreen& screen)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), m_screen(screen)
{
    setWindowTitle(QLatin1String(screen.title));
    setObjectName(QStringLiteral("TfrmEcrPrgSam4s7000") + QLatin1String(screen.screen));
    // The panel comes from the base form here, so no area or layout of its own is made as in the
    // one-row form.
    controls = buildControls(screen, &dsToUse, detailArea(), PageControl1);
    // Without controls the panel would be an empty strip; hiding it leaves the grid as the sole
    // editor.
    if (screen.controls.empty())
        detailArea()->hide();
    btnCopy->hide();   // a copy would repeat the key of the row it copies
    if (screen.fixedRows)
        wwDBNavigator1->keepRows();
    // Rows only the register makes (the journal it keeps): a + would begin a row that is
    // never kept, so none is offered.
    if (screen.opening == Opening::NoRows) {
        // The button is hidden and the action is also barred in the navigator, so the rule does
        // not rest on the button being out of sight.
        wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
        wwDBNavigator1->setAllowed(kit::DbNavigator::Insert, false);
    }
    if (screen.hideCount)
        lblRecordCount->hide();
}

void TfrmEcrPrgSam4s7000Table::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    // The columns are built here and not in the constructor, because the open table has to say
    // which fields exist and which are Boolean.
    QList<kit::GridColumn> columns;
    for (const Column& line : m_screen.columns) {
        const QString field = QLatin1String(line.field);
        // A declared column the table does not have is left out without a message. This lets
        // screens share a column list, but a misspelt field name shows up just as a missing
        // column.
        if (!tblToUse.hasField(field))
            continue;
        kit::GridColumn c = kit::GridColumn::text(field, {}, 0, line.readOnly);
        // The kind follows the table's own type, so a declared column need not say that it is a
        // switch. A Boolean Enable becomes a check box, while a Number stays text.
        if (tblToUse.schema().field(field)->type == FieldType::Boolean)
            c.kind = kit::GridColumn::Kind::CheckBox;
        columns << c;
    }
    grdData->setColumns(columns);
    // the defaults go in whole, never through a new row's hook; a row the user starts has it back
    const kit::DataTable::Hook started = std::exchange(tblToUse.onNewRecord, nullptr);
    supplyDefaults(m_screen, tblToUse);
    tblToUse.onNewRecord = started;
    // Done after the hook is back and the defaults are in, so the user starts on the first row and
    // not on the last one inserted.
    tblToUse.first();
    if (PageControl1)
        PageControl1->setCurrentIndex(0);
    // Comes last, once the columns are set and the first page is chosen.
    fitDetailPanel();
}

// A row the screen keeps gets the file's per-row defaults only where the line says so.
void TfrmEcrPrgSam4s7000Table::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // Cancelling drops the row just started, and the return keeps the code below from filling a
    // row that is gone. The journal is refused in every case, a limited table once it holds more
    // rows than its limit.
    if (!admitsNewRow(m_screen, DataSet)) {
        DataSet.cancel();
        return;
    }
    switch (m_screen.opening) {
    case Opening::PerRow:
        // The base class prepares the row first. The file's defaults are then added here if the
        // file does not count them as belonging to a record.
        TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
        // these files' defaults fill the row being started, though an import takes none of them
        if (!CurrentEcrPrg->DefaultsPerRecord())
            CurrentEcrPrg->InsertDefaults(DataSet.table());
        break;
    case Opening::Limited:
        // The number is set after the base class has run, so it replaces a number given there. It
        // is one above the highest, not the first one free: with 1, 2 and 5 present the new row
        // gets 6, and the gap stays.
        TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
        // the level or format after the last, so that the new row never repeats a number
        DataSet.setValue(QStringLiteral("Number"), DataSet.table().maxOf(QStringLiteral("Number")).toInt() + 1);
        break;
    default:
        // Goes past the grid form's version to the one of the class below it on purpose, so what
        // the grid form would add to a new row does not happen for these screens.
        TfrmBaseMaint::tblToUseNewRecord(DataSet);
        break;
    }
}

void TfrmEcrPrgSam4s7000Table::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // As in the one-row form, the base class comes first and the shared refusals after it. A fault
    // thrown by `refuse` leaves this method before the post can go on.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    refuse(m_screen, DataSet);
}
