/*
 * Two table-driven editing screens for one machine's settings: a department grid with a detail
 * area, and a set of tabs over a single row of options. Each constructor hands its control table
 * to BuildOptionControls and gets the widgets back in table order; later code finds widgets by
 * that position. On show, the table is pointed at its program file and, when empty, filled with
 * defaults. A post passes through tblToUseBeforePost, where the base class acts first and the row
 * is then checked against what the register can hold.
 */
#include "registers/tec1595/screens/tfrmdeptmisc.h"

#include "platform/desktop/dialogservice.h"
#include "registers/tec1595/screens/tecgridscreens.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/optioncontrols.h"
#include "shell/maint/programtable.h"

#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QToolButton>

// (named: the family's screens are compiled as one unit)
namespace tec1595deptmisc {

using Kind = maint::OptionKind;

// Up to four digits, then optionally a point and up to two decimals: 2.5 and 9999.99 fit, 10000
// does not.
constexpr const char* kMoney = "*4[#][.*2[#]]";
// A lock-out amount: the register keeps one digit followed by zeros (5.00, 30.00, 400.00); the
// box takes an amount as any other, and the file's rule refuses one of other digits in words.
constexpr const char* kLockOut = "*7[#][.*2[#]]";

// The columns are page, group, kind, caption, field, and a text that depends on the kind: an input
// picture for an edit; for a list, lines of shown text, a tab and the stored value. Price Status
// thus shows "Preset" and stores 80. The constructor takes rows 1 and 2 (counted from 0) as the
// linked-group boxes, so a row put before them would shift that lookup.
constexpr maint::OptionControl kDeptControls[] = {
    {"", "", Kind::Edit, "Department Number", "DeptNumber", "*2[#]"},
    {"", "", Kind::List, "Linked Major Group", "LinkedMajorGroup", "None\t0"},
    {"", "", Kind::List, "Linked Minor Group", "LinkedMinorGroup", "None\t0"},
    {"", "", Kind::Edit, "Description", "Description"},
    {"", "", Kind::Edit, "Preset Price", "PresetPrice", kMoney},
    {"", "", Kind::Edit, "HALO", "HALO", kLockOut},
    {"", "", Kind::Edit, "LALO", "LALO", kLockOut},
    {"", "", Kind::Edit, "Linked Department", "LinkedDept", "*2[#]"},
    {"", "", Kind::List, "Alcohol Age", "AlcoholAgeLimit", "Unnecessary\t0\nNecessary\t1", true},
    {"", "", Kind::List, "Cig. Age", "CigaretteAgeLimit", "Unnecessary\t0\nNecessary\t1"},
    {"", "", Kind::List, "Price Status", "PriceStatus", "Open\t0\nPreset\t80"},
    {"", "", Kind::List, "Hash", "Hash", "HASH\t1\nOrdinary\t0"},
    {"", "", Kind::List, "Sign", "Sign", "Positive (+)\t0\nNegative (-)\t1"},
    {"", "", Kind::List, "Scale Entry", "ScaleEntry", "Prohibited\t0\nOptional\t1"},
    {"", "", Kind::List, "Tare 3 Entry", "Tare3Entry", "Optional\t0\nCompulsory\t1"},
    {"", "", Kind::List, "Canada Non-tax Qty", "CanadaNonTaxQty", "Not Objective\t0\nObjective\t1"},
    {"", "Taxable By", Kind::Check, "Tax 1", "Tax1", "", true},
    {"", "Taxable By", Kind::Check, "Tax 2", "Tax2"},
    {"", "Taxable By", Kind::Check, "Tax 3", "Tax3"},
    {"", "Taxable By", Kind::Check, "Tax 4", "Tax4"},
    {"", "", Kind::Check, "Food Stamp Status", "FoodStamp"},
    {"", "", Kind::Check, "Dept for Gas Sales", "GasDept"},
    {"", "", Kind::Check, "Single Item Receipt", "SingleItem"},
    {"", "", Kind::Check, "Net to Sel Item 1", "SelItem1"},
    {"", "", Kind::Check, "Net to Sel Item 2", "SelItem2"},
    {"", "", Kind::Check, "Tax Symbol \"F\" Print", "PrintTaxSymbol"},
};

// Pairs a grid column with its input picture. The grid is masked separately from the detail boxes,
// so a limit meant for both has to stand here and in kDeptControls.
struct FieldMask {
    const char* field;
    const char* mask;
};

// The grid's masks. The price status stores 0 ("Open") and 80 ("Preset"), as its list does.
constexpr FieldMask kDeptGridMasks[] = {
    {"DeptNumber", "*2[#]"}, {"LinkedDept", "*2[#]"}, {"LinkedMajorGroup", "{10,*1[#]}"},
    {"LinkedMinorGroup", "{30,2[#],1[#],*1[#]}"}, {"PresetPrice", kMoney}, {"HALO", kLockOut},
    {"LALO", kLockOut}, {"Hash", "{0,1}"}, {"Sign", "{0,1}"}, {"ScaleEntry", "{0,1}"}, {"Tare3Entry", "{0,1}"},
    {"CanadaNonTaxQty", "{0,1}"}, {"AlcoholAgeLimit", "{0,1}"}, {"CigaretteAgeLimit", "{0,1}"},
    {"PriceStatus", "{0,80}"}};

constexpr const char* kAmount = "*6[#][.*2[#]]";

// One row per widget on the three tabs, with every field belonging to the same record. A spin's
// last text is its range, so "5-60" keeps MSRTimer from 5 to 60. A list may show words and store a
// code: "1/2LB/100 g" stores 10. The fields of sockets 2 to 4 repeat those of socket 1 with the
// number appended, PortNum and then PortNum2.
constexpr maint::OptionControl kMiscControls[] = {
    // "Miscellaneous 1"
    {"Miscellaneous 1", "Date/Time", Kind::List, "Weekday", "Weekday",
     "Sunday\t0\nMonday\t1\nTuesday\t2\nWednesday\t3\nThursday\t4\nFriday\t5\nSaturday\t6"},
    {"Miscellaneous 1", "Date/Time", Kind::Date, "Date", "Date"},
    {"Miscellaneous 1", "Date/Time", Kind::Time, "Time", "Time"},
    {"Miscellaneous 1", "Date/Time", Kind::Check, "Use Sys Date for Send", "UseSysDate"},
    {"Miscellaneous 1", "Canadian Exempt Tax", Kind::Edit, "Exempt Tax Amount", "ExAmt", "*2[#][.*2[#]]"},
    {"Miscellaneous 1", "Canadian Exempt Tax", Kind::Edit, "Exempt Tax Quantity", "ExQty", "*2[#]"},
    {"Miscellaneous 1", "Endorsement Message", Kind::Edit, "Line 1", "Line1"},
    {"Miscellaneous 1", "Endorsement Message", Kind::Edit, "Line 2", "Line2"},
    {"Miscellaneous 1", "Endorsement Message", Kind::Edit, "Line 3", "Line3"},
    {"Miscellaneous 1", "Endorsement Message", Kind::Spin, "Number of Line Feeding", "LineFeed", "0-16"},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "AT/TL", "MediaKey1", kAmount, true},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CHK", "MediaKey2", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CHG", "MediaKey3", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "MISC", "MediaKey4", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CPN", "MediaKey5", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CREDIT 1", "MediaKey6", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CREDIT 2", "MediaKey7", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CREDIT 3", "MediaKey8", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "CREDIT 4", "MediaKey9", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "FSTL/TEND", "MediaKey10", kAmount},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "Dept HALO", "DeptHalo", kLockOut},
    {"Miscellaneous 1", "Listing Capacity", Kind::Edit, "Dept LALO", "DeptLalo", kLockOut},
    // "Miscellaneous 2"
    {"Miscellaneous 2", "EFT Information", Kind::Spin, "MSR Timer", "MSRTimer", "5-60"},
    {"Miscellaneous 2", "EFT Information", Kind::Spin, "Approval Timer", "ApprovalTimer", "1-255"},
    {"Miscellaneous 2", "EFT Information", Kind::Spin, "PIN PAD Timer", "PinpadTimer", "1-255"},
    {"Miscellaneous 2", "EFT Information", Kind::Spin, "Debit Sales Timer", "DebitTimer", "1-255"},
    {"Miscellaneous 2", "EFT Information", Kind::List, "PIN PAD Selection", "PinpadSel", "0\n3\n4"},
    // (no picture: a key it would drop makes another number without a word; the file's own
    // rule refuses what the register does not dial, in words, as the box is left)
    {"Miscellaneous 2", "EFT Information", Kind::Secret, "Telephone Number", "PhoneNumber"},
    {"Miscellaneous 2", "EFT Information", Kind::Secret, "ID Number", "IDNumber", "*8[#]"},
    {"Miscellaneous 2", "EFT Information", Kind::Spin, "Dialing System", "DialingSystem", "0-1"},
    {"Miscellaneous 2", "EFT Information", Kind::Edit, "Pay Line 1", "PayLine1"},
    {"Miscellaneous 2", "EFT Information", Kind::Edit, "Pay Line 2", "PayLine2"},
    {"Miscellaneous 2", "EFT Information", Kind::Edit, "Pay Line 3", "PayLine3"},
    {"Miscellaneous 2", "EFT Information", Kind::Edit, "Pay Line 4", "PayLine4"},
    {"Miscellaneous 2", "EFT Information", Kind::Edit, "Receipt Title", "ReceiptTitle"},
    {"Miscellaneous 2", "Drawer Warning Time", Kind::Spin, "Warning Time (seconds)", "WarningTime", "1-99"},
    {"Miscellaneous 2", "Age Limit", Kind::Edit, "Tobacco Control Age", "TobaccoAge", "*2[#]"},
    {"Miscellaneous 2", "Age Limit", Kind::Edit, "Liquor Control Age", "LiqourAge", "*2[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 1", "Tare1", "*3[#]", true},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 2", "Tare2", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 3", "Tare3", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 4", "Tare4", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 5", "Tare5", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 6", "Tare6", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 7", "Tare7", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 8", "Tare8", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::Edit, "Tare 9", "Tare9", "*3[#]"},
    {"Miscellaneous 2", "Tare/General Unit Weight", Kind::List, "General Unit Weight", "WeightCode",
     "1LB/1 Metric\t1\n2LB/2 Metric\t2\n3LB/3 Metric\t3\n4LB/4 Metric\t4\n5LB/5 Metric\t5\n6LB/6 Metric\t6\n"
     "7LB/7 Metric\t7\n8LB/8 Metric\t8\n9LB/9 Metric\t9\n1/2LB/100 g\t10\n1/4LB/N/A\t11"},
    // "Miscellaneous 3"
    {"Miscellaneous 3", "In-Line/LAN Socket", Kind::Spin, "IRT Timer", "IRTTimer", "0-9999"},
    {"Miscellaneous 3", "In-Line/LAN Socket", Kind::Spin, "Batch Timer", "BatchTimer", "0-9999"},
    {"Miscellaneous 3", "In-Line/LAN Socket", Kind::Spin, "PC Timer", "PCTimer", "0-9999"},
    {"Miscellaneous 3", "In-Line/LAN Socket", Kind::Spin, "UDP Timer", "UDPTimer", "0-9999"},
    {"Miscellaneous 3", "In-Line/LAN Socket", Kind::Spin, "TCP/IP Timer", "TCPTimer", "0-9999"},
    {"Miscellaneous 3", "In-Line/LAN Socket", Kind::Spin, "Socket Ct", "SocketCount", "1-4"},
    {"Miscellaneous 3", "Socket 1", Kind::Edit, "Socket Num", "SocketNum", "{0,1,2,3}", true},
    {"Miscellaneous 3", "Socket 1", Kind::Spin, "Port Num", "PortNum", "1-65535"},
    {"Miscellaneous 3", "Socket 1", Kind::List, "Protocol", "ProtocolType", "UDP\t0\nTCP\t1"},
    {"Miscellaneous 3", "Socket 1", Kind::Spin, "Time-out Ct", "TimeOutCtr", "1-65535"},
    {"Miscellaneous 3", "Socket 2", Kind::Edit, "Socket Num2", "SocketNum2", "{0,1,2,3}"},
    {"Miscellaneous 3", "Socket 2", Kind::Spin, "Port Num2", "PortNum2", "1-65535"},
    {"Miscellaneous 3", "Socket 2", Kind::List, "Protocol2", "ProtocolType2", "UDP\t0\nTCP\t1"},
    {"Miscellaneous 3", "Socket 2", Kind::Spin, "Time-out Ct2", "TimeOutCtr2", "1-65535"},
    {"Miscellaneous 3", "Socket 3", Kind::Edit, "Socket Num3", "SocketNum3", "{0,1,2,3}", true},
    {"Miscellaneous 3", "Socket 3", Kind::Spin, "Port Num3", "PortNum3", "1-65535"},
    {"Miscellaneous 3", "Socket 3", Kind::List, "Protocol3", "ProtocolType3", "UDP\t0\nTCP\t1"},
    {"Miscellaneous 3", "Socket 3", Kind::Spin, "Time-out Ct3", "TimeOutCtr3", "1-65535"},
    {"Miscellaneous 3", "Socket 4", Kind::Edit, "Socket Num4", "SocketNum4", "{0,1,2,3}"},
    {"Miscellaneous 3", "Socket 4", Kind::Spin, "Port Num4", "PortNum4", "1-65535"},
    {"Miscellaneous 3", "Socket 4", Kind::List, "Protocol4", "ProtocolType4", "UDP\t0\nTCP\t1"},
    {"Miscellaneous 3", "Socket 4", Kind::Spin, "Time-out Ct4", "TimeOutCtr4", "1-65535"},
};

}  // namespace tec1595deptmisc

using namespace tec1595deptmisc;

// --- departments --------------------------------------------------------------------------------

TfrmEcrPrgTEC1595Department::TfrmEcrPrgTEC1595Department(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Department"));
    auto* page = new QWidget(detailArea());
    detailArea()->layout()->addWidget(page);
    // Department rows have no page name, so the callback ignores its argument and puts every
    // control on the one page. The returned list runs parallel to kDeptControls.
    detailControls = maint::BuildOptionControls(kDeptControls, &dsToUse, [page](const QString&) { return page; });
    cboMajorGroup = qobject_cast<kit::DbComboBox*>(detailControls[1]);
    cboGroupName = qobject_cast<kit::DbComboBox*>(detailControls[2]);
    // Both calls are made for each button: the first only takes it out of sight, the second tells
    // the navigator that the action is not allowed.
    for (kit::DbNavigator::Button b : {kit::DbNavigator::Insert, kit::DbNavigator::Delete}) {
        wwDBNavigator1->button(b)->hide();
        wwDBNavigator1->setAllowed(b, false);
    }
}

void TfrmEcrPrgTEC1595Department::fillGroupList(kit::DbComboBox* box, const QString& prgClass, const QString& failure)
{
    try {
        // The lookup is read before setItems is called, so when it throws the box keeps what it
        // had: "None" alone at the first show, the previous list later. The message is shown and
        // the screen still opens. "None" goes in front with the stored value 0, which marks a
        // department without a linked group.
        box->setItems(QStringList{QStringLiteral("None\t0")} + ReadProgramLookup(prgClass, QStringLiteral("Number")).items);
    } catch (const std::exception&) {
        platform::showMessage(failure);
    }
}

void TfrmEcrPrgTEC1595Department::FormShow()
{
    // Both lists are read before the rows are shown, so that a stored group number has a name to
    // be displayed by.
    fillGroupList(cboGroupName, QStringLiteral("tEcrPrgTEC1595Group"), QStringLiteral("Error Opening the Group Name table"));
    fillGroupList(cboMajorGroup, QStringLiteral("tEcrPrgTEC1595MajorGroupName"),
                  QStringLiteral("Error Opening the Major Group Name table"));
    PointAtProgramTable(tblToUse);
    // The base show comes before onNewRecord is cleared, so a handler installed there does not
    // survive.
    TfrmBaseMaintGridDetail::FormShow();
    // the departments are the register's whole list: a new row takes no defaults and no stamps
    tblToUse.onNewRecord = nullptr;
    // The new-record handler is already gone here, so it adds nothing to the default rows. A table
    // that has rows is left alone.
    InsertDefaultsWhenEmpty(tblToUse);
    grdData->setColumns(tec1595screens::AllColumns(tblToUse));
    // Braces list alternatives. A major group is 10 or a single digit, so 0 to 10. A minor group
    // is 30, a 2 or a 1 with an optional second digit, or a single digit, so 17 and 30 fit and 31
    // does not. Two-way fields take only their stored codes, such as 0 or 80 for PriceStatus.
    for (const FieldMask& m : kDeptGridMasks)
        SetFieldMask(QLatin1String(m.field), QLatin1String(m.mask), true, true, grdData);
    fitDetailPanel();
}

void TfrmEcrPrgTEC1595Department::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The register's limits are tested last, so that they are applied to the row as the base
    // handler leaves it.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- the option files ---------------------------------------------------------------------------

TfrmEcrPrgTEC1595Misc::TfrmEcrPrgTEC1595Misc(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintTab(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Miscellaneous"));
    // Every call makes a new tab, so the builder has to ask once per page name, and the tabs stand
    // in the order of asking. addTab takes ownership of the parentless widget.
    controls = maint::BuildOptionControls(kMiscControls, &dsToUse, [this](const QString& page) {
        auto* widget = new QWidget;
        PageControl1->addTab(widget, page);
        return widget;
    });
    // The control is found by field name, so rows may move within kMiscControls. One index serves
    // both because controls runs parallel to the table. Free text lets the box hold a value other
    // than the listed 0, 3 and 4.
    for (int i = 0; i < int(std::size(kMiscControls)); ++i)
        if (QLatin1StringView(kMiscControls[i].field) == QLatin1StringView("PinpadSel"))
            qobject_cast<kit::DbComboBox*>(controls[i])->setFreeText(true);
    btnExport->hide();
    btnImport->hide();
    lblRecordCount->hide();
}

void TfrmEcrPrgTEC1595Misc::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintTab::FormShow();
    // The constructor hid these already, but the base show runs later and could bring them back.
    btnExport->hide();
    btnImport->hide();
    // The table may be open already after the base show. The next steps need it open, first to see
    // whether it is empty, then to move to its row.
    if (!tblToUse.isOpen())
        tblToUse.open();
    InsertDefaultsWhenEmpty(tblToUse);
    tblToUse.first();
    PageControl1->setCurrentIndex(0);
}

void TfrmEcrPrgTEC1595Misc::FormClose(TCloseAction& Action)
{
    // The base class decides first and may set Action to caNone, meaning that the close is
    // refused. The table is then kept open, because the screen stays up and its controls still
    // edit the row.
    TfrmBaseMaintTab::FormClose(Action);
    if (Action != TCloseAction::caNone)
        tblToUse.close();
}

void TfrmEcrPrgTEC1595Misc::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The nine option files share this row, so one value the register cannot hold stops the post
    // for all of them.
    TfrmBaseMaintTab::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
