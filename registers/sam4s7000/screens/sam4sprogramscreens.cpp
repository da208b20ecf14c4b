/*
 * Turns a file index and a ROM version into the screen that edits that file, and holds the code of
 * the Group, report message and Memory and Version screens. The index gives a class name, the name
 * gives a maker (hand-built screens first, then the declared ones), and the maker makes the
 * widget. RegisterSam4s7000Screens hands this chain to ProgramScreenModels in two forms: a factory
 * that opens a screen, and a test of whether the file is offered at all. The screens defined here
 * open in one order: point tblToUse at its table, open it, run the base FormShow, then change the
 * new-record hook and, where there are defaults, insert them.
 */
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"

#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "registers/sam4s7000/screens/sam4scustomreportscreen.h"
#include "registers/sam4s7000/screens/sam4sdeclaredscreens.h"
#include "registers/sam4s7000/screens/sam4smacroscreen.h"
#include "registers/sam4s7000/screens/sam4skeyboardscreens.h"
#include "registers/sam4s7000/screens/sam4sfunctionkeyscreen.h"
#include "registers/sam4s7000/screens/sam4snetworkscreens.h"
#include "registers/sam4s7000/screens/sam4srecipescreen.h"
#include "registers/sam4s7000/screens/sam4slookupscreens.h"
#include "registers/sam4s7000/screens/sam4sreportforms.h"
#include "registers/sam4s7000/screens/sam4staxtablescreen.h"
#include "registers/sam4s7000/screens/staffscreens.h"
#include "registers/sam4s7000/screens/tfrmplu.h"
#include "registers/sam4s7000/screens/tfrmplusale.h"
#include "registers/sam4s7000/screens/tfrmplutemplate.h"
#include "registers/sam4s7000/screens/tfrmwlu.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/optioncontrols.h"
#include "shell/maint/programtable.h"
#include "shell/polling/pollingscreens.h"

#include <QHash>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <iterator>

namespace sam4sprogramscreens {

// By file index (the model's list); "" where the file has no screen. A name without "Tfrm"
// follows "TfrmEcrPrgSam4s7000".
constexpr const char* kScreens[] = {
    "AuthorityLevels", "CashDrawerOption", "CheckEndMsg", "CustomReport", "PrinterRouting", "EJOptions",
    "EJournal", "Employee", "EmployeeCard", "EmployeeGroup", "EmployeeReport", "EmplRptMsg", "ErrorMsg",
    "FinancialReport", "FinRptMsg", "FunctionKeys", "GeneralFunction", "Group", "GuestChkMsg", "Ingredient",
    "JobCode", "Keyboard", "KPRouting", "KPTime", "KPKVOption", "KVRouting", "LevelModOpt", "LogoMsg", "Macro",
    "MemAlloc", "MixMatch", "NLU", "NonPLU", "PayRate", "PLU", "", "PluSale", "PLUStatusGroup", "", "",
    "PLUTemplate", "PrintOption", "PrinterTable", "ProductMixGroup", "ProductMixTP", "PrinterRouting", "Recipe",
    "ReportOption", "ReportPrintOption", "SModeOption", "SerialPort", "ShiftTime", "StringReport", "SuperMacro",
    "SysDescription", "SysPrinterConfig", "TAKeyboardLevel", "TAMacro", "TAPriceLevel", "TAStringReport",
    "TareTable", "TaxOption", "TaxTable", "TfrmEcrPrgSam4S7000TermConnectTbl", "TKOption", "TP",
    "TrackingFileOption", "TrainingOptions", "ValidOptions", "ValidationMsg", "Wlu",
};
// The table is read by position, so a name left out would give every later file its neighbour's
// screen. This stops a missing or extra entry at compile time, but not two entries that changed
// places. The blank entries count too and have to stay.
static_assert(std::size(kScreens) == tEcrSam4s7000::kPrograms);
// Position of "Keyboard" in kScreens, counted from 0: the first three rows hold 6, 7 and 7 names,
// so JobCode is 20 and Keyboard 21. The assert above does not check this number; an entry put in
// before "Keyboard" means changing it as well.
constexpr int kKeyboard = 21;

using ScreenMaker = std::function<QWidget*(QWidget* owner, QWidget* panel)>;

// Gives screen classes of different types one common signature, so they fit in one table. Screen
// has to derive from QWidget and be constructible from (owner, panel); each call makes a new
// widget and keeps no hold on it.
template <class Screen>
ScreenMaker maker()
{
    return [](QWidget* owner, QWidget* panel) { return new Screen(owner, panel); };
}

// The keys must equal what Sam4s7000ScreenName returns, letter case included: the terminal
// connection screen is spelled with a capital S in "Sam4S7000". A key that does not match raises
// no error. The lookup just finds nothing, and unless a declared screen has that name, the file
// drops off the Maintain page.
const QHash<QString, ScreenMaker>& built()
{
    // Filled once, on the first call, and handed out by reference afterwards. As a local static it
    // does not depend on the order in which other source files set up their globals.
    static const QHash<QString, ScreenMaker> makers{
        {QStringLiteral("TfrmEcrPrgSam4s7000Group"), maker<TfrmEcrPrgSam4s7000Group>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000MemAlloc"), maker<TfrmEcrPrgSam4s7000MemAlloc>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000EmplRptMsg"), maker<TfrmEcrPrgSam4s7000EmplRptMsg>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000FinRptMsg"), maker<TfrmEcrPrgSam4s7000FinRptMsg>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000Employee"), maker<TfrmEcrPrgSam4s7000Employee>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000EmployeeGroup"), maker<TfrmEcrPrgSam4s7000EmployeeGroup>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000JobCode"), maker<TfrmEcrPrgSam4s7000JobCode>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000PayRate"), maker<TfrmEcrPrgSam4s7000PayRate>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000Wlu"), maker<TfrmEcrPrgSam4s7000Wlu>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000PluSale"), maker<TfrmEcrPrgSam4s7000PluSale>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000PLUTemplate"), maker<TfrmEcrPrgSam4s7000PLUTemplate>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000PLU"), maker<TfrmEcrPrgSam4s7000PLU>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000TaxTable"), maker<TfrmEcrPrgSam4s7000TaxTable>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000PLUStatusGroup"), maker<TfrmEcrPrgSam4s7000PLUStatusGroup>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000MixMatch"), maker<TfrmEcrPrgSam4s7000MixMatch>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000TareTable"), maker<TfrmEcrPrgSam4s7000TareTable>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000NLU"), maker<TfrmEcrPrgSam4s7000NLU>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000CustomReport"), maker<TfrmEcrPrgSam4s7000CustomReport>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000Macro"), maker<TfrmEcrPrgSam4s7000Macro>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000Keyboard"), maker<TfrmEcrPrgSam4s7000Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSam4s7040Keyboard"), maker<TfrmEcrPrgSam4s7040Keyboard>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000SModeOption"), maker<TfrmEcrPrgSam4s7000SModeOption>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000SerialPort"), maker<TfrmEcrPrgSam4s7000SerialPort>()},
        {QStringLiteral("TfrmEcrPrgSam4S7000TermConnectTbl"), maker<TfrmEcrPrgSam4S7000TermConnectTbl>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000Recipe"), maker<TfrmEcrPrgSam4s7000Recipe>()},
        {QStringLiteral("TfrmEcrPrgSam4s7000FunctionKeys"), maker<TfrmEcrPrgSam4s7000FunctionKeys>()},
    };
    return makers;
}

QString screenOf(const tEcr& ecr, int index)
{
    // Takes nothing but the ROM version from the register, and works the name out on each call, so
    // the same index can give another name on another register.
    return Sam4s7000ScreenName(ecr.RomVersion, index);
}

// The screen of one of the plain lines (sam4sdeclaredscreens.h) of that name; nothing for others.
ScreenMaker declared(const QString& name)
{
    const sam4sdeclared::DeclaredScreen* line = sam4sdeclared::FindDeclaredScreen(name);
    // An empty ScreenMaker tests as false, which is how the callers of makerOf learn that a file
    // has no screen. It has to be tested before use: calling an empty std::function throws.
    if (!line)
        return {};
    // Both makers capture the pointer and not a copy of the line, and read it when the screen is
    // made, so the declared lines have to outlive them. Any base other than Record gets the table
    // screen.
    if (line->base == sam4sdeclared::Base::Record)
        return [line](QWidget* owner, QWidget* panel) { return new TfrmEcrPrgSam4s7000Record(owner, panel, *line); };
    return [line](QWidget* owner, QWidget* panel) { return new TfrmEcrPrgSam4s7000Table(owner, panel, *line); };
}

ScreenMaker makerOf(const QString& name)
{
    // QHash::value returns an empty function for a name that is not there and adds nothing to the
    // map. A hand-built screen therefore wins over a declared line of the same name.
    const ScreenMaker make = built().value(name);
    return make ? make : declared(name);
}

// A file is listed when its screen is built and its programming class is there to open it.
bool listed(const tEcr& ecr, int index)
{
    // The first half is the same lookup the factory in RegisterSam4s7000Screens makes, so a file
    // that passes here also finds its maker there.
    return makerOf(screenOf(ecr, index)) && EcrPrgClasses().contains(ecr.ProgramClassName(index));
}

}  // namespace sam4sprogramscreens

QString Sam4s7000ScreenName(int romVersion, int index)
{
    using namespace sam4sprogramscreens;
    // The range is tested before the array is read. The table has 71 entries, so -1 and 71 give an
    // empty name, and so does 35, the blank between PLU and PluSale.
    if (index < 0 || index >= int(std::size(kScreens)) || !*kScreens[index])
        return {};
    // The table has room for one name per index, so the second keyboard is chosen here, before the
    // table is used. Index 21 gives the 7040 class on ROM version 4 and
    // TfrmEcrPrgSam4s7000Keyboard on version 3.
    if (index == kKeyboard && (romVersion == 2 || romVersion == 4))
        return QStringLiteral("TfrmEcrPrgSam4s7040Keyboard");
    // A short name gets the common prefix: "Group" becomes TfrmEcrPrgSam4s7000Group. The terminal
    // connection entry is written out in full because the prefix has a small s where that class
    // has a capital one.
    const QLatin1String name(kScreens[index]);
    return name.startsWith(QLatin1String("Tfrm")) ? QString(name) : QStringLiteral("TfrmEcrPrgSam4s7000") + name;
}

// --- Group -----------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000Group::TfrmEcrPrgSam4s7000Group(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Group"));
    kit::GridColumn addToTotal = kit::GridColumn::text(QStringLiteral("AddToTotal"), QStringLiteral("AddToTotal"), 12);
    addToTotal.kind = kit::GridColumn::Kind::CheckBox;
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 16),
                         addToTotal});
    // the 99 groups are the register's: none added or deleted here
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    // Hiding the button only takes it off the bar; this turns off the navigator's Delete itself,
    // so the rule does not rest on the button alone.
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
}

void TfrmEcrPrgSam4s7000Group::FormShow()
{
    // Sets the database and table name that open() works with, so it has to come first.
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    // Cleared before the defaults go in, so that no new-record handler touches the rows being
    // added. It is not put back, unlike in the report message screen.
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    SetFieldMask(QStringLiteral("Number"), QStringLiteral("*2[#]"), false, false, grdData);
}

void TfrmEcrPrgSam4s7000Group::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base class goes first, so the register's check sees the row as the base left it. That
    // check throws to refuse the row, which stops the post.
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Report messages -------------------------------------------------------------------------

TfrmEcrPrgSam4s7000EmplRptMsg::TfrmEcrPrgSam4s7000EmplRptMsg(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    // The trailing true makes Number and DefDescription read-only, which leaves Description as the
    // one column to type in. The financial message screen inherits this constructor, so a change
    // to the columns shows there too.
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8, true),
                         kit::GridColumn::text(QStringLiteral("DefDescription"), QStringLiteral("Default Description"),
                                               20, true),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 20)});
    wwDBNavigator1->button(kit::DbNavigator::Insert)->hide();
    wwDBNavigator1->button(kit::DbNavigator::Delete)->hide();
    wwDBNavigator1->setAllowed(kit::DbNavigator::Delete, false);
}

void TfrmEcrPrgSam4s7000EmplRptMsg::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are whole lines, not a new row's
    // The count decides: with 117 lines the missing defaults are added, with 118 the table is left
    // as it is. The financial message screen inherits this call together with its threshold.
    InsertDefaultsBelow(tblToUse, kThreshold);
    // Hooked up only after the defaults are in. tblToUseNewRecord cancels whatever row it is
    // given, so with the hook in place earlier the default lines would be cancelled as they were
    // added.
    tblToUse.onNewRecord = [this](kit::DataTable& t) { tblToUseNewRecord(t); };
}

void TfrmEcrPrgSam4s7000EmplRptMsg::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // The base version is not called: the row is dropped at once and needs no starting values.
    DataSet.cancel();
}

void TfrmEcrPrgSam4s7000EmplRptMsg::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Memory and Version ----------------------------------------------------------------------

namespace sam4sprogramscreens {

using maint::OptionControl;
using Kind = maint::OptionKind;

// These strings are also the tab titles: the constructor's page callback receives them and adds a
// tab under that text.
constexpr const char* kPage1 = "Memory Allocations";
constexpr const char* kPage2 = "Memory Allocations 2";
constexpr const char* kPage3 = "Z Allocations";
// Field names, not captions, because the constructor compares them with each control's field:
// "RAMSize" is the field, "RAM Size" its caption.
constexpr const char* kShownOnly[] = {"Mode", "Version", "RAMSize"};

// Adds the seven check boxes of one Z group. The group has to be 1 to 5, as it indexes fields
// unchecked. Group 3 starts with "Group Time Period" on ZGrpTimePeriod3, and that first box opens
// a new column; group 1 opens none.
void addZGroup(std::vector<OptionControl>& controls, int group, const char* section)
{
    // Runs parallel to each row of fields: caption i belongs to field i, so a change of order has
    // to be made in both.
    static const char* const captions[] = {"Group Time Period", "Financial", "Employee", "PLU",
                                           "Group", "Time Period", "Time Keeping"};
    // The macro turns its argument into text and the compiler joins it to the name, so
    // NORVA_SAM4S_Z(2) yields "ZFinancial2" and the rest of that row. Being literals, the names
    // stay valid however long the controls are kept.
    static const char* const fields[5][7] = {
#define NORVA_SAM4S_Z(n)                                                                                            \
    {"ZGrpTimePeriod" #n, "ZFinancial" #n, "ZEmployee" #n, "ZPlu" #n, "ZGroup" #n, "ZTimePeriod" #n,               \
     "ZTimeKeeping" #n}
        NORVA_SAM4S_Z(1), NORVA_SAM4S_Z(2), NORVA_SAM4S_Z(3), NORVA_SAM4S_Z(4), NORVA_SAM4S_Z(5),
#undef NORVA_SAM4S_Z
    };
    // a column a group: five groups of seven stacked would not fit a laptop's screen
    for (int i = 0; i < 7; ++i)
        controls.push_back({kPage3, section, Kind::Check, captions[i], fields[group - 1][i], "", i == 0 && group > 1});
}

}  // namespace sam4sprogramscreens

std::vector<maint::OptionControl> TfrmEcrPrgSam4s7000MemAlloc::Controls()
{
    using namespace sam4sprogramscreens;
    // A line gives page, section, kind, caption and field, then an input mask or a choice list,
    // then whether the control starts a new column. In a choice list each line holds the shown
    // text, a tab and the stored value: "2 levels\t2" shows "2 levels" and stores 2.
    std::vector<OptionControl> c = {
        {kPage1, "Version", Kind::Edit, "Mode", "Mode"},
        {kPage1, "Version", Kind::Edit, "Version", "Version"},
        {kPage1, "Version", Kind::Edit, "RAM Size", "RAMSize"},
        {kPage1, "Allocations", Kind::Edit, "PLUs", "PLU", "*5[#]", true},
        {kPage1, "Allocations", Kind::Edit, "PLU Status Groups", "PLUStatGrps", "*4[#]"},
        {kPage1, "Allocations", Kind::Edit, "WLUs", "WLU", "*3[#]"},
        {kPage1, "Allocations", Kind::Edit, "Employees", "Employees", "*3[#]"},
        {kPage1, "Allocations", Kind::Edit, "Recipes", "Recipe", "*3[#]"},
        {kPage1, "Allocations", Kind::Edit, "Inventory Ingredients", "InvenIngred", "*3[#]"},
        {kPage1, "Allocations", Kind::Edit, "Paid Recall Transactions", "RecallTrans", "*2[#]"},
        {kPage1, "Allocations", Kind::Edit, "Keystrokes in Super Macro", "Keystrokes", "*4[#]"},
        {kPage1, "Allocations", Kind::Edit, "Time Entries per Employee", "TimeEntries", "*2[#]"},
        {kPage1, "Allocations", Kind::Edit, "Mix and Match", "MandM", "*3[#]"},
        {kPage1, "Allocations", Kind::List, "Time Periods", "TimePeriods", "48\t48\n24\t24\n96\t96"},
        {kPage1, "Allocations", Kind::List, "Price Levels per PLU (1-5)", "PriceLvls",
         "1 level\t1\n2 levels\t2\n3 levels\t3\n4 levels\t4\n5 levels\t5"},
        {kPage1, "Allocations", Kind::List, "Tracking Files (0-4)", "TrackFiles", "0\t0\n1\t1\n2\t2\n3\t3\n4\t4"},
        {kPage2, "Lines per", Kind::Edit, "WLU", "LinesWLU", "*2[#]"},
        {kPage2, "Lines per", Kind::Edit, "Soft Check", "LinesSoftChk", "*3[#]"},
        {kPage2, "Lines per", Kind::Edit, "Transaction", "LinesTrans", "*3[#]"},
        {kPage2, "Lines per", Kind::Edit, "Electronic Journal", "LinesEJ", "*5[#]"},
        {kPage2, "Time Period", Kind::Check, "Eat-In", "EatIn"},
        {kPage2, "Time Period", Kind::Check, "Take-Out", "TakeOut"},
        {kPage2, "Time Period", Kind::Check, "Drive-Thru", "DriveThru"},
        {kPage2, "Time Period", Kind::Check, "Track 1", "Track1"},
        {kPage2, "Time Period", Kind::Check, "Track 2", "Track2"},
        {kPage2, "Time Period", Kind::Check, "Track 3", "Track3"},
        {kPage2, "Time Period", Kind::Check, "Track 4", "Track4"},
        {kPage2, "Digits in", Kind::List, "Report Totals", "DigitRptTotals", "8\t8\n9\t9\n10\t10", true},
        {kPage2, "Digits in", Kind::List, "Report Counters", "DigitRptCtrs", "6\t6\n7\t7\n8\t8"},
        {kPage2, "Product Mix", Kind::List, "Time Periods", "PMixTimePeriods", "24\t24\n48\t48"},
        {kPage2, "Product Mix", Kind::Edit, "Groups", "PMixGroups", "*3[#]"},
        {kPage2, "Maximum Checks", Kind::Edit, "Track 1", "MaxChecks1", "*5[#]", true},
        {kPage2, "Maximum Checks", Kind::Edit, "Track 2", "MaxChecks2", "*5[#]"},
        {kPage2, "Maximum Checks", Kind::Edit, "Track 3", "MaxChecks3", "*5[#]"},
        {kPage2, "Maximum Checks", Kind::Edit, "Track 4", "MaxChecks4", "*5[#]"},
    };
    // Groups count from 1, as the field names do, while the arrays count from 0. The five rounds
    // add 35 check boxes.
    for (int group = 1; group <= 5; ++group) {
        static const char* const sections[] = {"Z1", "Z2", "Z3", "Z4", "Z5"};
        addZGroup(c, group, sections[group - 1]);
    }
    return c;
}

TfrmEcrPrgSam4s7000MemAlloc::TfrmEcrPrgSam4s7000MemAlloc(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintTab(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Memory and Version"));
    lblRecordCount->hide();   // one row
    const std::vector<maint::OptionControl> controls = Controls();
    // The widgets come back in the order of controls, so index i means the same control in both
    // lists; the loop below depends on that. The tab control takes ownership of each page made
    // here.
    const QList<QWidget*> made = maint::BuildOptionControls(controls, &dsToUse, [this](const QString& page) {
        auto* widget = new QWidget;
        PageControl1->addTab(widget, page);
        return widget;
    });
    // The names are wrapped in QLatin1String to compare their text; bare char pointers would
    // compare addresses. The cast passes over a control that is not a DbEdit.
    for (size_t i = 0; i < controls.size(); ++i)
        for (const char* shown : sam4sprogramscreens::kShownOnly)
            if (QLatin1String(controls[i].field) == QLatin1String(shown))
                if (auto* edit = qobject_cast<kit::DbEdit*>(made[qsizetype(i)]))
                    edit->setReadOnly(true);
}

void TfrmEcrPrgSam4s7000MemAlloc::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintTab::FormShow();
    PageControl1->setCurrentIndex(0);
    // No insertion of defaults follows, so an empty table is left empty by this screen.
    tblToUse.onNewRecord = nullptr;   // the row is the register's: none is added here
}

void TfrmEcrPrgSam4s7000MemAlloc::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintTab::tblToUseBeforePost(DataSet);
    // The masks on the edits limit what can be typed, one value at a time. Whether the register
    // can hold the row is decided here, when it is posted.
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- registration ----------------------------------------------------------------------------

void RegisterSam4s7000Screens()
{
    using namespace sam4sprogramscreens;
    RegisterSam4s7000ReportWindows();
    ProgramScreenModels().add(
        QStringLiteral("tEcrMaintSam4s7000"),
        [](QWidget* panel, tEcr& ecr, int index, tEcrPrg&) -> QWidget* {
            // Looked up at each opening, so the register's ROM version at that moment decides. The
            // tEcrPrg argument is unnamed because the screens work on CurrentEcrPrg instead.
            const ScreenMaker make = makerOf(screenOf(ecr, index));
            // The owner is the top-level window around the panel, or null when there is no panel.
            // A null result tells the caller that the file has no screen.
            return make ? make(panel ? panel->window() : nullptr, panel) : nullptr;
        },
        // files whose screen is not built yet are not listed on the Maintain page
        listed);
}
