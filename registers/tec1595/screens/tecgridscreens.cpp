/*
 * Holds one table of lines describing the TEC 1595's simple maintenance screens, and two form
 * classes that turn a line into a working screen. A screen is looked up by name in that table, and
 * its line drives the constructor (controls, note, buttons), then FormShow (table, default rows,
 * columns, masks). Grid screens then apply the line's row limit to each new row, and both forms
 * check a row before it is posted. The table shown is the file of CurrentEcrPrg, so that has to be
 * set before a form is shown.
 */
#include "registers/tec1595/screens/tecgridscreens.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/programstate.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

// (named: the family's screens are compiled as one unit)
namespace tec1595screens {

namespace {

using Kind = maint::OptionKind;

// --- masks and columns of the lines -------------------------------------------------------------

constexpr Mask kGroupMasks[] = {{"Number", "{*2[#]}"}};
// Takes 10 or at most one digit, in step with the limit of 10 major groups.
constexpr Mask kMajorGroupMasks[] = {{"Number", "{10,*1[#]}"}};
constexpr Column kMajorGroupColumns[] = {{"Number"}, {"Description"}};
constexpr Mask kLinkPluMasks[] = {{"Number", "*2[#]"}, {"PLUCode", kPluCodeMask}};
// The values run field, title, read-only, check box, choice list, width; the null choice list is
// spelled out only to reach the width of 14.
constexpr Column kLinkPluColumns[] = {{"Number"}, {"PLUCode", "PLUCode", false, false, nullptr, 14}};
constexpr Mask kDiscMarkupMasks[] = {{"Number", "*2[#]"}, {"PriceChange", "*4[#][.*2[#]]"}};
constexpr Mask kSalespersonMasks[] = {{"SalesPersonCode", "#[#]"}};
constexpr Mask kStoreMsgMasks[] = {{"Number", "{*2[#]}"}};
constexpr Column kFinancialColumns[] = {
    {"Number", "Number", true}, {"DefDescription", "Default Description", true}, {"Description", "Description"}};
// Print has to be marked as a check box here: columns named by a line do not look at the field's
// type, as AllColumns does.
constexpr Column kReportItemColumns[] = {{"Number"}, {"Description"}, {"Print", "Print", false, true}};

// The sixth value of a control depends on its kind: a mask for an Edit, a range such as "0-9" for
// a Spin, and the text and value lines for a List.
constexpr maint::OptionControl kMediaDetail[] = {
    {"", "", Kind::Edit, "Media Number", "MediaNumber", "*2[#]"},
    {"", "", Kind::Edit, "Description", "Description"},
    {"", "", Kind::Edit, "Amount", "Amount", "*6[#][.*2[#]]"},
};

// Any number of rows, each with the file's own defaults.
constexpr maint::OptionControl kCheckTrackDetail[] = {
    {"", "", Kind::Edit, "Field Code", "FieldCode", "*6[#]"},
    {"", "", Kind::Edit, "Name", "Name"},
    {"", "", Kind::Edit, "Amount", "Amount", "[-]*4[#][.*2[#]]"},
};
constexpr maint::OptionControl kCardNegDetail[] = {
    {"", "", Kind::Edit, "Credit Card Number", "CardNumber", "*20[#]"},
    // the table's default status is 0: the spin takes it
    {"", "", Kind::Spin, "Error Status", "ErrorStatus", "0-9"},
};

constexpr maint::OptionControl kNegAmtControls[] = {
    {"", "", Kind::Edit, "Vendor Coupon Key", "VCPNAmt", "*4[#][.*2[#]]"},
    {"", "", Kind::Edit, "Store Coupon Key", "SCPNAmt", "*4[#][.*2[#]]"},
    {"", "", Kind::Edit, "Bottle Return Key", "BRTNAmt", "*4[#][.*2[#]]"},
    {"", "", Kind::Edit, "Dollar Discount Key", "DISCAmt", "*4[#][.*2[#]]"},
};

// "N/A" = `unset`, then every value 0 to `highest`, one "text<TAB>value" a line.
std::string roundingChoices(int unset, int highest)
{
    // The unset value must lie above the highest one, or two texts would share a value. With 255
    // and 9 the list has 11 lines: N/A for 255, then 0 to 9.
    std::string lines = "N/A\t" + std::to_string(unset);
    for (int value = 0; value <= highest; ++value)
        lines += "\n" + std::to_string(value) + "\t" + std::to_string(value);
    return lines;
}

// The strings the rounding and barcode lines point at live as long as the program.
struct RoundingScreen {
    // The controls and columns below hold bare pointers into this string and into names. A copy of
    // the struct would still point into the strings of the one it was copied from, so it is handed
    // out by reference only.
    std::string choices;
    std::vector<std::string> names;          // "AmountSubj1" ... and the captions "1" ... "10"
    std::vector<maint::OptionControl> detail;
    std::vector<Column> columns;
};

// Field names and captions alternate in names: entry 2n is a field, entry 2n+1 its caption. All
// the strings are stored before the first pointer is taken, since a vector that grows moves its
// strings and would leave earlier pointers dangling.
RoundingScreen makeRounding(int unset, int highest)
{
    RoundingScreen s;
    s.choices = roundingChoices(unset, highest);
    s.names.reserve(60);
    for (const char* prefix : {"AmountSubj", "AmountRound"})
        for (int k = 1; k <= 10; ++k) {
            s.names.push_back(prefix + std::to_string(k));
            s.names.push_back(std::to_string(k));
        }
    s.detail.push_back({"", "", Kind::Edit, "Currency Number", "CurNumber", "", false, true});
    // Pairs 0 to 9 are the amounts subject to rounding, 10 to 19 the rounded ones. Pair 12, for
    // example, takes entries 24 and 25, which are AmountRound3 and its caption "3".
    for (int pair = 0; pair < 20; ++pair) {
        const bool round = pair >= 10;
        s.detail.push_back({"", round ? "Rounded Amount" : "Amount Subject To Rounding", Kind::List,
                            s.names[size_t(2 * pair + 1)].c_str(), s.names[size_t(2 * pair)].c_str(),
                            s.choices.c_str(), pair == 0 || pair == 10});
    }
    s.columns.push_back({"CurNumber", "Currency Number", true});
    // The grid sets each subject amount beside its rounded one, unlike the detail panel, which
    // lists ten of one and then ten of the other. For k = 3 and round = 1 the index is 2 * (10 +
    // 2) = 24, again AmountRound3.
    for (int k = 1; k <= 10; ++k)
        for (int round = 0; round < 2; ++round)
            s.columns.push_back({s.names[size_t(2 * (round * 10 + k - 1))].c_str(), "", false, false, s.choices.c_str()});
    return s;
}

// Built on the first call and kept until the program ends, which the screen lines rely on because
// they point into it.
const RoundingScreen& rounding1()
{
    static const RoundingScreen s = makeRounding(255, 9);
    return s;
}

const RoundingScreen& rounding2()
{
    // Same layout as the first rounding screen, but N/A is stored as 165 and the amounts run from
    // 0 to 99, so each list has 101 lines.
    static const RoundingScreen s = makeRounding(165, 99);
    return s;
}

// Flag 2 offers 1 to 3 beside "Not Used"; flags 4 and 11 to 29 offer 1, 2, 3 and 5; the
// others "Not Used" only.
struct BarcodeScreen {
    // Laid out as in RoundingScreen: the field name of flag n is entry 2n and its caption entry
    // 2n+1. The controls point into these strings, so they must not change once the controls are
    // built.
    std::vector<std::string> names;
    std::vector<maint::OptionControl> controls;
};

const BarcodeScreen& barcode()
{
    static const BarcodeScreen s = [] {
        BarcodeScreen b;
        b.names.reserve(60);
        for (int flag = 0; flag < 30; ++flag) {
            b.names.push_back("FlagValue" + std::to_string(flag));
            b.names.push_back("Flag " + std::to_string(flag));
        }
        for (int flag = 0; flag < 30; ++flag) {
            // Flags 0, 1, 3 and 5 to 10 fall through to the last case. The choice texts are
            // literals, so unlike the names they need no storage of their own.
            const char* choices = flag == 2                              ? "Not Used\t0\n1\t1\n2\t2\n3\t3"
                                  : flag == 4 || (flag >= 11 && flag <= 29) ? "Not Used\t0\n1\t1\n2\t2\n3\t3\n5\t5"
                                                                             : "Not Used\t0";
            b.controls.push_back({"", "", Kind::List, b.names[size_t(2 * flag + 1)].c_str(),
                                  b.names[size_t(2 * flag)].c_str(), choices, flag % 10 == 0});
        }
        return b;
    }();
    return s;
}

// The rounding and barcode data are taken by reference from their statics, never as local copies,
// because the lines returned here go on pointing into them.
std::vector<GridScreen> makeScreens()
{
    const RoundingScreen& r1 = rounding1();
    const RoundingScreen& r2 = rounding2();
    const BarcodeScreen& flags = barcode();
    // fillBelow and limit serve different steps: the first says when missing default rows are
    // added on opening, the second when a new row is turned away. The discount markups, for
    // example, are completed when fewer than 30 rows exist but may grow to 99. The screen name is
    // both the key for FindGridScreen and the window title.
    return {
        {.screen = "TfrmEcrPrgTEC1595FinancialMsg", .fillBelow = 96, .guard = Guard::Refuse, .limit = 120,
         .fixedRows = true, .columns = kFinancialColumns},
        // each name list refuses a row past its default size: 30 groups (a department links
        // groups 1 to 30), 10 major groups, 99 markups and PLU groups
        {.screen = "TfrmEcrPrgTEC1595GroupName", .fillBelow = 30, .guard = Guard::Refuse, .limit = 30,
         .numberColumn = "Number", .masks = kGroupMasks},
        {.screen = "TfrmEcrPrgTEC1595MajorGroupName", .fillBelow = 10, .guard = Guard::Refuse, .limit = 10,
         .numberColumn = "Number", .masks = kMajorGroupMasks, .columns = kMajorGroupColumns},
        {.screen = "TfrmEcrPrgTEC1595LinkPLU", .fillBelow = 99, .guard = Guard::Cancel, .limit = 99,
         .fixedRows = true, .firstRow = true, .masks = kLinkPluMasks, .columns = kLinkPluColumns},
        {.screen = "TfrmEcrPrgTEC1595PLUDiscMarkup", .fillBelow = 30, .guard = Guard::Refuse, .limit = 99,
         .numberColumn = "Number", .masks = kDiscMarkupMasks},
        {.screen = "TfrmEcrPrgTEC1595PLUGroupName", .fillBelow = 99, .guard = Guard::Refuse, .limit = 99,
         .fixedRows = true},
        {.screen = "TfrmEcrPrgTEC1595Salesperson", .base = Base::GridDetail, .fillBelow = 99, .guard = Guard::Refuse,
         .limit = 99, .fixedRows = true, .masks = kSalespersonMasks, .note = "*code must be the same as number"},
        {.screen = "TfrmEcrPrgTEC1595StoreMsg", .fillBelow = 7, .guard = Guard::Refuse, .limit = 7, .fixedRows = true,
         .masks = kStoreMsgMasks},
        {.screen = "TfrmEcrPrgTEC1595HourlyRange", .fillBelow = 24, .guard = Guard::Cancel, .limit = 24,
         .fixedRows = true, .firstRow = true},
        {.screen = "TfrmEcrPrgTEC1595PrintItem", .fillBelow = 100, .guard = Guard::Cancel, .limit = 100,
         .fixedRows = true, .firstRow = true},
        {.screen = "TfrmEcrPrgTEC1595DisplayName", .fillBelow = 41, .guard = Guard::Refuse, .limit = 41,
         .fixedRows = true},
        {.screen = "TfrmEcrPrgTEC1595CreditCardName", .fillBelow = 12, .guard = Guard::Refuse, .limit = 12,
         .fixedRows = true},
        {.screen = "TfrmEcrPrgTEC1595ReportItemPrint", .fillBelow = 120, .guard = Guard::Cancel, .limit = 120,
         .fixedRows = true, .firstRow = true, .columns = kReportItemColumns},
        {.screen = "TfrmEcrPrgTEC1595CommentMsg", .fillBelow = 10, .guard = Guard::Refuse, .limit = 10,
         .fixedRows = true},
        {.screen = "TfrmEcrPrgTEC1595DisplayMsg", .fillBelow = 4, .guard = Guard::Refuse, .limit = 4,
         .fixedRows = true},
        {.screen = "TfrmEcrPrgTEC1595ErrorMsg", .fillBelow = 64, .guard = Guard::Refuse, .limit = 64,
         .fixedRows = true},
        {.screen = "TfrmEcrPrgTEC1595MediaPickUp", .base = Base::GridDetail, .fillBelow = 10, .guard = Guard::Refuse,
         .limit = 10, .fixedRows = true, .detail = kMediaDetail},
        {.screen = "TfrmEcrPrgTEC1595ReportName", .fillBelow = 63, .guard = Guard::Cancel, .limit = 63,
         .fixedRows = true, .firstRow = true},
        {.screen = "TfrmEcrPrgTEC1595FCRounding1", .base = Base::GridDetail, .fillBelow = 5, .guard = Guard::Refuse,
         .limit = 5, .fixedRows = true, .firstRow = true, .columns = r1.columns, .detail = r1.detail},
        {.screen = "TfrmEcrPrgTEC1595FCRounding2", .base = Base::GridDetail, .fillBelow = 5, .guard = Guard::Refuse,
         .limit = 5, .fixedRows = true, .firstRow = true, .columns = r2.columns, .detail = r2.detail},
        {.screen = "TfrmEcrPrgTEC1595CheckTrack", .base = Base::GridDetail, .detail = kCheckTrackDetail},
        {.screen = "TfrmEcrPrgTEC1595CreditCardNeg", .base = Base::GridDetail, .detail = kCardNegDetail},
        {.screen = "TfrmEcrPrgTEC1595NegAmtLimit", .base = Base::Record, .fillBelow = 1, .detail = kNegAmtControls},
        {.screen = "TfrmEcrPrgTEC1595BarcodeFlag", .base = Base::Record, .fillBelow = 1, .detail = flags.controls},
    };
}

// The line's columns the table has (every field when the line names none); a Boolean field
// shows as a check box.
QList<kit::GridColumn> columnsOf(const GridScreen& screen, const kit::DataTable& table)
{
    // Only this path makes the stamp fields read-only and finds Boolean fields by type. Columns
    // named by a line get just what the line says.
    if (screen.columns.empty())
        return AllColumns(table);
    QList<kit::GridColumn> columns;
    for (const Column& line : screen.columns) {
        const QString field = QLatin1String(line.field);
        // A named field the table lacks is left out, so the grid never gets a column without a
        // field.
        if (!table.hasField(field))
            continue;
        kit::GridColumn c = kit::GridColumn::text(field, QLatin1String(line.title), line.width, line.readOnly);
        if (line.check)
            c.kind = kit::GridColumn::Kind::CheckBox;
        // Comes after the check box test, so a choice list wins when a line has both. Each item is
        // one "text<TAB>value" line.
        if (line.items) {
            c.kind = kit::GridColumn::Kind::Mapped;
            c.items = QString::fromLatin1(line.items).split(QLatin1Char('\n'));
        }
        columns << c;
    }
    return columns;
}

// The table prepared as every TEC screen prepares it: pointed at CurrentEcrPrg's file, open,
// and completed with the file's default rows when it holds fewer than the line's threshold.
void prepareTable(const GridScreen& screen, kit::DataTable& table)
{
    if (!table.isOpen())
        table.open();
    // A threshold of 0 means the file is never completed. With the group names' 30, a file of 12
    // rows gets its missing defaults and one of 30 is left alone. The table must be open by now
    // for the count to be read.
    if (screen.fillBelow > 0 && table.recordCount() < screen.fillBelow)
        InsertMissingDefaults(table);
    // Done last, as filling in rows can move the current row.
    if (screen.firstRow)
        table.first();
}

void addNote(const GridScreen& screen, QWidget* area)
{
    if (screen.note)
        area->layout()->addWidget(new QLabel(QLatin1String(screen.note), area));
}

QList<QWidget*> buildControls(const GridScreen& screen, kit::DataSource* source, QWidget* area)
{
    // Without controls no page is made, so the area stays empty and the grid form can hide it.
    if (screen.detail.empty())
        return {};
    auto* page = new QWidget(area);
    area->layout()->addWidget(page);
    // Every control goes on the one page, whichever parent name is asked for.
    return maint::BuildOptionControls(screen.detail, source, [page](const QString&) { return page; });
}

}  // namespace

QList<kit::GridColumn> AllColumns(const kit::DataTable& table)
{
    QList<kit::GridColumn> columns;
    for (const platform::FieldDef& f : table.schema().fields) {
        kit::GridColumn c = kit::GridColumn::text(f.name);
        if (f.type == FieldType::Boolean)
            c.kind = kit::GridColumn::Kind::CheckBox;
        columns << c;
    }
    return WithStampsReadOnly(columns);
}

// Names are compared without regard to case. Other columns keep their own setting; a column is
// never made writable here.
QList<kit::GridColumn> WithStampsReadOnly(QList<kit::GridColumn> columns)
{
    for (kit::GridColumn& c : columns)
        for (const char* stamp : {"DtAdded", "DtModified", "DtDeleted"})
            if (c.field.compare(QLatin1String(stamp), Qt::CaseInsensitive) == 0)
                c.readOnly = true;
    return columns;
}

// The list is built once and not changed afterwards, so pointers returned by FindGridScreen stay
// valid for the rest of the program.
std::span<const GridScreen> GridScreens()
{
    static const std::vector<GridScreen> screens = makeScreens();
    return screens;
}

// The match is exact, including case, and an unknown name gives null, which the caller has to
// check.
const GridScreen* FindGridScreen(const QString& name)
{
    for (const GridScreen& screen : GridScreens())
        if (name == QLatin1String(screen.screen))
            return &screen;
    return nullptr;
}

// Refuse admits any count under the limit: with 30, counts 0 to 29 pass. Cancel turns away only
// the exact count: with 24, both 23 and 25 pass.
bool GuardAdmits(const GridScreen& screen, int rows)
{
    switch (screen.guard) {
    case Guard::Refuse: return rows < screen.limit;
    case Guard::Cancel: return rows != screen.limit;
    case Guard::None: break;
    }
    return true;
}

}  // namespace tec1595screens

using namespace tec1595screens;

// --- a grid -------------------------------------------------------------------------------------

TfrmEcrPrgTEC1595Grid::TfrmEcrPrgTEC1595Grid(QWidget* Owner, QWidget* HostPanel, const GridScreen& screen)
    : TfrmBaseMaintGridDetail(Owner, HostPanel), m_screen(screen)
{
    setWindowTitle(QLatin1String(screen.screen));
    detailControls = buildControls(screen, &dsToUse, detailArea());
    addNote(screen, detailArea());
    // The panel is hidden only when it has neither controls nor a note; the salesperson screen has
    // no controls but keeps it for its note.
    if (screen.detail.empty() && !screen.note)
        detailArea()->hide();
    // Copying adds a row, so the button stays only on screens with a detail panel and a free
    // number of rows, such as the check tracking one.
    if (screen.detail.empty() || screen.fixedRows)
        btnCopy->hide();
    if (screen.fixedRows)
        wwDBNavigator1->keepRows();
    // "+" on a full table is refused before the row being edited is posted: it stays open as
    // typed, for the user to keep or drop
    tblToUse.refuseInsert = [this](kit::DataTable& DataSet) {
        // Throwing stops the insert and gives the user the limit. Lines with fixed rows or another
        // guard pass through here and meet their limit in tblToUseNewRecord, where the row is
        // dropped without a message.
        if (m_screen.guard == Guard::Refuse && !m_screen.fixedRows && !GuardAdmits(m_screen, DataSet.recordCountWithNew()))
            throw platform::TableError(platform::TableError::BadValue,
                                       QStringLiteral("Table Only allows %1 Records").arg(m_screen.limit));
    };
}

// The order matters: the table is pointed at its file before anything opens it, and the columns
// and masks come after it is open because they ask which fields it has.
void TfrmEcrPrgTEC1595Grid::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaintGridDetail::FormShow();
    prepareTable(m_screen, tblToUse);
    grdData->setColumns(columnsOf(m_screen, tblToUse));
    for (const Mask& mask : m_screen.masks) {
        const QString field = QLatin1String(mask.field);
        if (tblToUse.hasField(field))
            SetFieldMask(field, QLatin1String(mask.mask), true, true, grdData);
    }
    fitDetailPanel();
}

// The guard first: a row the register has no room for is dropped before anything is set. A
// screen that offers "+" has refused it already, naming the limit; this catches a move past
// the last row of the register's fixed list, which needs no word.
void TfrmEcrPrgTEC1595Grid::tblToUseNewRecord(kit::DataTable& DataSet)
{
    if (!GuardAdmits(m_screen, DataSet.recordCount())) {
        DataSet.cancel();
        // Leaves before the base class and the numbering run, as there is no longer a new row to
        // set values on.
        return;
    }
    TfrmBaseMaintGridDetail::tblToUseNewRecord(DataSet);
    if (m_screen.numberColumn && DataSet.hasField(QLatin1String(m_screen.numberColumn))) {
        const QString number = QLatin1String(m_screen.numberColumn);
        // One past the highest number in the file, not the first gap: with 1, 2 and 5 present the
        // new row gets 6. It follows the base handler so that this number is the one that stands.
        DataSet.setValue(number, DataSet.table().maxOf(number).toInt() + 1);
    }
}

void TfrmEcrPrgTEC1595Grid::tblToUseBeforePost(kit::DataTable& DataSet)
{
    // The base class goes first, so the register's check sees the row as it will be stored.
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- one row ------------------------------------------------------------------------------------

TfrmEcrPrgTEC1595Record::TfrmEcrPrgTEC1595Record(QWidget* Owner, QWidget* HostPanel, const GridScreen& screen)
    : TfrmBaseMaint(Owner, HostPanel), m_screen(screen)
{
    setWindowTitle(QLatin1String(screen.screen));
    auto* area = new QWidget(pnlBase);
    // The layout has to exist before buildControls and addNote run, since both add their widgets
    // through it.
    new QVBoxLayout(area);
    pnlBase->layout()->addWidget(area);
    detailControls = buildControls(screen, &dsToUse, area);
    addNote(screen, area);
    // Added last, so spare height gathers below the controls and the note instead of spreading
    // them apart.
    static_cast<QVBoxLayout*>(area->layout())->addStretch();
}

void TfrmEcrPrgTEC1595Record::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    prepareTable(m_screen, tblToUse);
    // These screens have no grid to choose a row in, so they edit the first one. Their fillBelow
    // of 1 has an empty file completed with its defaults before this point.
    tblToUse.first();
}

// What was typed is posted as the screen closes.
void TfrmEcrPrgTEC1595Record::FormClose(TCloseAction& Action)
{
    TfrmBaseMaint::FormClose(Action);
    // caNone means the close was called off, and the table must then stay open under the screen
    // that is still showing.
    if (Action != TCloseAction::caNone)
        tblToUse.close();
}

// Also covers the post made while the screen closes, so values typed last are checked like any
// others.
void TfrmEcrPrgTEC1595Record::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaint::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}
