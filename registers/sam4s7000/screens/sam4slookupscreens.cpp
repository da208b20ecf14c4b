/*
 * Builds four table-maintenance screens on shared grid forms: a two-page status group editor, two
 * plain grids, and a code editor that ties each row to a keyboard key. On show, each screen points
 * tblToUse at its program table, opens it and then runs the base FormShow; masks or default rows
 * follow. Three of them hand a row to a register check before it is posted. The last screen's code
 * box and radio buttons are not bound to the data source, so its table callbacks, focus handling
 * and Esc filter carry values between widgets, row and keyboard table.
 */
#include "registers/sam4s7000/screens/sam4slookupscreens.h"

#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/programming/lookupfiles.h"
#include "registers/sam4s7000/programming/plustatusgroup.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/numberreader.h"
#include "shell/maint/optioncontrols.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/programstate.h"
#include "shell/kit/refusal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <utility>

namespace sam4slookupscreens {

using maint::OptionControl;
using Kind = maint::OptionKind;

// The two page names serve both as tab captions and as the keys by which the constructor sorts the
// controls onto pages, so each is spelled once here.
constexpr const char* kStatusPage1 = "Page 1";
constexpr const char* kStatusPage2 = "Page 2";
// A list entry is the text shown, a tab and the value stored; entries are separated by line feeds.
constexpr const char* kStatusOptional = "Optional\t0\nCompulsory\t1";

// The status group's controls, page by page, in the order a user reads them.
constexpr OptionControl kStatusGroupControls[] = {
    {kStatusPage1, "", Kind::Edit, "Status Group Number", "DeptNumber", "*4[#]"},
    {kStatusPage1, "", Kind::Edit, "Description", "Description"},
    {kStatusPage1, " Taxable by ", Kind::Check, "Rate 1", "Taxable1"},
    {kStatusPage1, " Taxable by ", Kind::Check, "Rate 2", "Taxable2"},
    {kStatusPage1, " Taxable by ", Kind::Check, "Rate 3", "Taxable3"},
    {kStatusPage1, " Taxable by ", Kind::Check, "Rate 4", "Taxable4"},
    {kStatusPage1, " Taxable by ", Kind::Check, "Rate 5", "Taxable5"},
    {kStatusPage1, " Taxable by ", Kind::Check, "Rate 6", "Taxable6"},
    {kStatusPage1, "", Kind::List, "PLUs in this Group", "PluStatus", "Active\t0\nInactive\t1", true},
    {kStatusPage1, "", Kind::List, "Sign", "Sign", "Positive (+)\t0\nNegative (-)\t1"},
    {kStatusPage1, "", Kind::List, "Condiment Entry", "CompCondiment", kStatusOptional},
    {kStatusPage1, "", Kind::List, "Validation", "Validation", kStatusOptional},
    {kStatusPage1, "", Kind::List, "Non Add#", "NonAdd", kStatusOptional},
    {kStatusPage1, "  ", Kind::Check, "Single Item", "SingleItem", "", true},
    {kStatusPage1, "  ", Kind::Check, "Condiment", "Condiment"},
    {kStatusPage1, "  ", Kind::Check, "Hash", "Hash"},
    {kStatusPage1, "  ", Kind::Check, "Gallon", "Gallon"},
    {kStatusPage1, "  ", Kind::Check, "Food Stamp", "FoodStamp"},
    {kStatusPage1, "  ", Kind::Check, "Scaleable", "Scaleable"},
    {kStatusPage1, "  ", Kind::Check, "Auto Scale", "AutoScale"},
    {kStatusPage1, "  ", Kind::Check, "Memo", "Memo"},
    {kStatusPage1, "  ", Kind::Check, "Stock", "Stock"},
    {kStatusPage1, "  ", Kind::Check, "Negative Inventory", "NegInventory"},
    {kStatusPage1, " Allow ", Kind::Check, "Promo", "Promo", "", true},
    {kStatusPage1, " Allow ", Kind::Check, "Waste", "Waste"},
    {kStatusPage1, " Allow ", Kind::Check, "Discount", "Discount"},
    {kStatusPage1, " Allow ", Kind::Check, "Surcharge", "Surcharge"},
    {kStatusPage2, "", Kind::List, "Auto Tare", "TareTable", "N/A\t0"},
    {kStatusPage2, "", Kind::List, "Mix && Match", "MixMatchLink", "N/A\t0"},
    {kStatusPage2, "", Kind::Edit, "Display Color on KV", "DisplayColor", "{1[#],2[#],3[{0,1}],4,5,6,7,8,9,0}"},
    {kStatusPage2, "", Kind::Edit, "Auto Grill KP Group", "AutoGrillKPGroup", "*1[#]"},
    {kStatusPage2, "", Kind::Edit, "Group Link 2", "LinkGroup2", "*2[#]"},
    {kStatusPage2, "", Kind::Edit, "Group Link 3", "LinkGroup3", "*2[#]"},
    {kStatusPage2, "", Kind::Edit, "Linked PLU #", "LinkedPLU", "*14[#]"},
    {kStatusPage2, "", Kind::Edit, "Kitchen Video Group", "KVGroup", "*2[#]"},
    {kStatusPage2, "", Kind::Edit, "PMix Group 1", "PMixGroup1", "*2[#]"},
    {kStatusPage2, "", Kind::Edit, "PMix Group 2", "PMixGroup2", "*2[#]"},
    {kStatusPage2, "", Kind::Edit, "Canada Donut Law", "CanadianDonutTax", "*2[#]"},
    {kStatusPage2, "", Kind::Edit, "Age Verification", "AgeLimit", "{0,1,2,3,4,5}"},
    {kStatusPage2, " Print On ", Kind::Check, "KV", "PrintKV", "", true},
    {kStatusPage2, " Print On ", Kind::Check, "KP", "PrtKP"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 1", "PrintKP1"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 2", "PrintKP2"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 3", "PrintKP3"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 4", "PrintKP4"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 5", "PrintKP5"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 6", "PrintKP6"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 7", "PrintKP7"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 8", "PrintKP8"},
    {kStatusPage2, " Print On ", Kind::Check, "KP 9", "PrintKP9"},
    {kStatusPage2, " Print On ", Kind::Check, "Receipt", "PrtOnRecpt"},
    {kStatusPage2, " Print On ", Kind::Check, "Journal", "PrtOnJournal"},
    {kStatusPage2, " Print On ", Kind::Check, "Guest Check", "PrtOnGuestCheck"},
    {kStatusPage2, "  ", Kind::Check, "Print Red On KP", "PrtRedOnKP", "", true},
    {kStatusPage2, "  ", Kind::Check, "Display On Screen", "DisplayOnScreen"},
    {kStatusPage2, "  ", Kind::Check, "Print Price On Check", "PrtPriceOnCheck"},
    {kStatusPage2, "  ", Kind::Check, "Auto Grill", "AutoGrill"},
    {kStatusPage2, "  ", Kind::Check, "Print Price On Receipt Detail", "RecptDetail"},
    {kStatusPage2, "  ", Kind::Check, "Print Red On Receipt", "PrtRecptRed"},
};

// The grid's masks, as the detail boxes have them.
const char* const kStatusGroupGridMasks[][2] = {
    {"LinkGroup2", "*2[#]"},  {"LinkGroup3", "*2[#]"},       {"PMixGroup1", "*2[#]"},
    {"PMixGroup2", "*2[#]"},  {"KVGroup", "*2[#]"},          {"CanadianDonutTax", "*2[#]"},
    {"LinkedPLU", "*14[#]"},  {"AutoGrillKPGroup", "*1[#]"}, {"AgeLimit", "{0,1,2,3,4,5}"},
    {"DisplayColor", "{1[#],2[#],3[{0,1}],4,5,6,7,8,9,0}"},
};

// The status group's columns in the file's order, the key titled "Status Group"; LinkGroup1,
// which the PC keeps for itself, left out.
QList<kit::GridColumn> statusGroupColumns()
{
    // The columns come from the file's own field layout, so a column field added there appears in
    // the grid without a change here. The layout is reached through the local object, which stays
    // alive for the whole loop.
    QList<kit::GridColumn> columns;
    tEcrPrgSam4s7000PLUStatusGroup groups;
    for (const FieldSpec& f : groups.Spec()->layout.fields) {
        // Fields not marked as columns are passed over too, not just the one named here.
        if (!f.column || f.name() == QLatin1String("LinkGroup1"))
            continue;
        // The key field alone gets a title of its own; the others pass an empty one.
        kit::GridColumn c = kit::GridColumn::text(f.name(),
                                                  f.name() == QLatin1String("DeptNumber") ? QStringLiteral("Status Group")
                                                                                          : QString());
        if (f.type == FieldType::Boolean)
            c.kind = kit::GridColumn::Kind::CheckBox;
        columns << c;
    }
    return columns;
}

}  // namespace sam4slookupscreens

using namespace sam4slookupscreens;

// --- PLU Status Group --------------------------------------------------------------------------

TfrmEcrPrgSam4s7000PLUStatusGroup::TfrmEcrPrgSam4s7000PLUStatusGroup(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetailTC(Owner, HostPanel)
{
    // Both pages sit in the same client area and take turns being visible. The tabs are added and
    // page 2 hidden before the tab signal is connected, so tcPagesChange does not run while the
    // page controls are still being made.
    setWindowTitle(QStringLiteral("PLU Status Group"));
    pnlPage1 = new QWidget(tcPages->clientArea());
    pnlPage2 = new QWidget(tcPages->clientArea());
    for (QWidget* page : {pnlPage1, pnlPage2})
        tcPages->clientArea()->layout()->addWidget(page);
    // The order of the tabs matters: tcPagesChange takes index 0 to be page 1 and anything else to
    // be page 2.
    tcPages->addTab(QString::fromLatin1(kStatusPage1));
    tcPages->addTab(QString::fromLatin1(kStatusPage2));
    // The callback gives the parent for a page name. Any name other than the first page's lands on
    // page 2, so a third page would need a change here as well as a new tab.
    const QList<QWidget*> made = maint::BuildOptionControls(kStatusGroupControls, &dsToUse, [this](const QString& page) {
        return page == QLatin1String(kStatusPage1) ? pnlPage1 : pnlPage2;
    });
    // Finds a control by its field name, relying on the returned list running parallel to
    // kStatusGroupControls: made[i] belongs to entry i. A field not in the table gives null.
    const auto controlOf = [&](const char* field) {
        for (qsizetype i = 0; i < made.size(); ++i)
            if (QLatin1String(kStatusGroupControls[i].field) == QLatin1String(field))
                return made[i];
        return static_cast<QWidget*>(nullptr);
    };
    // The casts give null if the entry is missing or is made as another kind of control. FormShow
    // uses both combo boxes without a test, so TareTable and MixMatchLink must stay in the table
    // as lists.
    cboTare = qobject_cast<kit::DbComboBox*>(controlOf("TareTable"));
    cboMixMatch = qobject_cast<kit::DbComboBox*>(controlOf("MixMatchLink"));
    edtColorKV = qobject_cast<kit::DbEdit*>(controlOf("DisplayColor"));
    pnlPage2->hide();
    connect(tcPages, &kit::TabControl::currentChanged, this, [this] { tcPagesChange(); });
    grdData->setColumns(statusGroupColumns());
}

// The "N/A" entry is put in first and the rows are appended once the whole read has succeeded. A
// failed read therefore leaves a usable list of one entry, and the screen still opens after the
// message.
QStringList TfrmEcrPrgSam4s7000PLUStatusGroup::lookupItems(const char* className, const char* keyField,
                                                           const char* shownField, const QString& failure)
{
    QStringList items{QStringLiteral("N/A\t0")};
    try {
        items += ReadProgramLookup(QLatin1String(className), QLatin1String(keyField), QLatin1String(shownField)).items;
    } catch (const std::exception&) {
        platform::showMessage(failure);
    }
    return items;
}

void TfrmEcrPrgSam4s7000PLUStatusGroup::FormShow()
{
    // The lists are read afresh at each show, so tares and offers changed on their own screens are
    // picked up, and they are filled before the table opens and a row is displayed.
    cboTare->setItems(lookupItems("tEcrPrgSam4s7000TareTable", "TareNumber", "Tare",
                                  QStringLiteral("Error Opening the Tare table")));
    cboMixMatch->setItems(lookupItems("tEcrPrgSam4s7000MixMatch", "Number", "Description",
                                      QStringLiteral("Error Opening the Mix and Match table")));
    tcPages->setCurrentIndex(0);
    // Called directly as well, so that the pages and the panel's size are right even when the
    // index was already 0 and no change is signalled.
    tcPagesChange();
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGridDetailTC::FormShow();
    // These masks repeat those of the detail boxes in kStatusGroupControls. A limit changed in one
    // table has to be changed in the other, or the grid and the box will accept different values
    // for one field.
    for (const auto& [field, mask] : kStatusGroupGridMasks)
        SetFieldMask(QLatin1String(field), QLatin1String(mask), false, false, grdData);
}

// Exactly one page is visible after this. The panel is fitted last because its size depends on
// which page shows.
void TfrmEcrPrgSam4s7000PLUStatusGroup::tcPagesChange()
{
    const bool first = tcPages->currentIndex() == 0;
    pnlPage1->setVisible(first);
    pnlPage2->setVisible(!first);
    fitDetailPanel();
}

// At the limit the new row is cancelled before the base handler sees it: with 9,999 records
// counted, 9999 >= 9999 holds and nothing is filled in. With 9,998 the row goes on to the base as
// usual.
void TfrmEcrPrgSam4s7000PLUStatusGroup::tblToUseNewRecord(kit::DataTable& DataSet)
{
    if (DataSet.recordCount() >= kMaxGroups) {
        DataSet.cancel();
        return;
    }
    TfrmBaseMaintGridDetailTC::tblToUseNewRecord(DataSet);
}

// The base handler goes first; if it throws, the register check is not reached and the row is not
// posted.
void TfrmEcrPrgSam4s7000PLUStatusGroup::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetailTC::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Tare Table --------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000TareTable::TfrmEcrPrgSam4s7000TareTable(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Tare Table"));
    // the register's tares are numbered by their place: a row added or deleted would move the
    // tares after it to other numbers than the status groups name
    wwDBNavigator1->keepRows();
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("TareNumber"), QStringLiteral("Tare Number"), 12, true),
                         kit::GridColumn::text(QStringLiteral("Tare"), QStringLiteral("Tare"), 10)});
}

// The order counts: the new-row handler is cleared after the base FormShow and before the default
// rows go in, so that it does not run for each of them.
void TfrmEcrPrgSam4s7000TareTable::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the 20 tares, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    SetFieldMask(QStringLiteral("TareNumber"), QStringLiteral("*2[#]"), false, false, grdData);
    // Up to two digits, then optionally a point and up to two more, so 12.5 and 99.99 fit and 100
    // does not.
    SetFieldMask(QStringLiteral("Tare"), QStringLiteral("*2[#][.*2[#]]"), false, false, grdData);
}

void TfrmEcrPrgSam4s7000TareTable::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- Mix and Match -----------------------------------------------------------------------------

TfrmEcrPrgSam4s7000MixMatch::TfrmEcrPrgSam4s7000MixMatch(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGrid(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Mix and Match"));
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8),
                         kit::GridColumn::text(QStringLiteral("Description"), QStringLiteral("Description"), 14),
                         kit::GridColumn::text(QStringLiteral("TripLevel"), QStringLiteral("Trip Level"), 10),
                         kit::GridColumn::text(QStringLiteral("Price"), QStringLiteral("Price"), 12)});
}

void TfrmEcrPrgSam4s7000MixMatch::FormShow()
{
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGrid::FormShow();
    // The alternatives together stop at kMaxOffers: 250 itself, 20 to 24 with an optional third
    // digit, 1 with up to two more digits, or any one or two digits. So 249 and 199 fit, while 251
    // and 300 match none. Raising the limit means rewriting this mask too.
    SetFieldMask(QStringLiteral("Number"), QStringLiteral("{250,24[#],23[#],22[#],21[#],20[#],1*2[#],*2[#]}"), false,
                 false, grdData);
    SetFieldMask(QStringLiteral("TripLevel"), QStringLiteral("{*2[#]}"), false, false, grdData);
    SetFieldMask(QStringLiteral("Price"), QStringLiteral("*6[#][.*2[#]]"), false, false, grdData);
}

void TfrmEcrPrgSam4s7000MixMatch::tblToUseNewRecord(kit::DataTable& DataSet)
{
    // The same silent limit as for the status groups, here at 250 offers; the return keeps the
    // defaults below from being written into a cancelled row.
    if (DataSet.recordCount() >= kMaxOffers) {
        DataSet.cancel();
        return;
    }
    // The flag is read before the base handler runs, so the decision below rests on its value when
    // the row was begun. A copied row keeps the values copied into it, where the defaults would
    // overwrite them.
    const bool copying = CopyingRecord;
    TfrmBaseMaintGrid::tblToUseNewRecord(DataSet);
    // the file's defaults serve the grid's new rows, though an import takes none of them
    if (!copying && CurrentEcrPrg)
        CurrentEcrPrg->InsertDefaults(DataSet.table());
}

void TfrmEcrPrgSam4s7000MixMatch::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGrid::tblToUseBeforePost(DataSet);
    RefuseRowTheRegisterCannotHold(DataSet);
}

// --- NLU ---------------------------------------------------------------------------------------

TfrmEcrPrgSam4s7000NLU::TfrmEcrPrgSam4s7000NLU(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaintGridDetail(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("NLU"));
    wwDBNavigator1->keepRows();
    grdData->setColumns({kit::GridColumn::text(QStringLiteral("Number"), QStringLiteral("Number"), 8, true),
                         kit::GridColumn::text(QStringLiteral("PLUorWLU"), QStringLiteral("PLUorWLU"), 16, true)});
    QFormLayout* form = formIn(detailArea());
    edtNumber = addLabelledEdit(form, QStringLiteral("Number"), &dsToUse, QStringLiteral("Number"), true);
    lblPLUWLU = new QLabel(QStringLiteral("PLU or WLU Code"), detailArea());
    // A plain line edit, not tied to dsToUse like the number box: what it shows can differ from
    // what the row stores. showCode fills it and edtCodeExit writes it back, with the box's
    // modified mark telling whether typed text is still waiting.
    edtCode = new QLineEdit(detailArea());
    form->addRow(lblPLUWLU, edtCode);
    auto* choices = new QWidget(detailArea());
    auto* row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    btnPLU = new QRadioButton(QStringLiteral("PLU"), choices);
    btnWLU = new QRadioButton(QStringLiteral("WLU"), choices);
    btnNA = new QRadioButton(QStringLiteral("N/A"), choices);
    for (QRadioButton* b : {btnPLU, btnWLU, btnNA})
        row->addWidget(b);
    row->addStretch();
    form->addRow(QString(), choices);
    // Checked before the handlers below are connected, so this first choice starts no edit.
    btnNA->setChecked(true);

    // A switch between buttons toggles two of them, one off and one on; acting on the "on" alone
    // runs the handler once. m_scrolling shuts out changes made by the screen itself. "N/A" has no
    // handler, so choosing it leaves the stored code alone.
    for (QRadioButton* b : {btnPLU, btnWLU})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_scrolling)
                kit::runGuarded([this] { btnPLUClick(); });
        });
    connect(edtCode, &QLineEdit::editingFinished, this, [this] {
        if (kit::finishedInItsWindow(edtCode))
            kit::runGuarded([this] { edtCodeExit(); });
    });
    // a code typed is the record's change: leaving the record by any way takes it or refuses it
    connect(edtCode, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from the user's typing and not from setText, so showCode does not set
        // this off.
        if (!tblToUse.isOpen() || tblToUse.recordCount() == 0)
            return;
        // Kept at the first key only: later keys must not replace the value that Esc gives back.
        if (!m_codeBeforeTyping)
            m_codeBeforeTyping = tblToUse.value(QStringLiteral("PLUorWLU"));
        // Opening the edit at the first key is what brings the typed text to tblToUseBeforePost
        // when the row is left, even if the box itself has not been left.
        if (tblToUse.state() == kit::DataTable::State::Browse)
            kit::runGuarded([this] { tblToUse.edit(); });
    });
    // The filter sees Esc in the code box and in the three buttons before they do; eventFilter
    // tells the box from the buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{edtCode, btnPLU, btnWLU, btnNA})
        w->installEventFilter(this);
    tblToUse.afterScroll = [this](kit::DataTable&) { tblToUseAfterScroll(); };
    tblToUse.afterPost = [this](kit::DataTable&) { tblToUseAfterPost(); };
    // a dropped edit drops the choice made in it: the buttons show the row's key again
    tblToUse.afterCancel = [this](kit::DataTable&) {
        // The buttons are put back first because tblToUseAfterScroll sets them only when the row
        // has a key in the keyboard, and then records whatever they show as the new starting
        // choice.
        showChoice(m_shownChoice);
        tblToUseAfterScroll();
    };
}

// Defined here, where the keyboard and table classes are complete; the header only declares them,
// and the unique_ptr members need the full types to delete what they own.
TfrmEcrPrgSam4s7000NLU::~TfrmEcrPrgSam4s7000NLU() = default;

void TfrmEcrPrgSam4s7000NLU::FormShow()
{
    // the keyboard of the machine's own model (the 7040 keeps its keys in its own table)
    m_keyboard.reset();
    // A null cast, when the current register is of another class, falls back to the 7000 keyboard.
    const auto* sam = dynamic_cast<const tEcrSam4s7000*>(CurrentEcr.get());
    const QString keyboardClass = sam && sam->Is7040() ? QStringLiteral("tEcrPrgSam4s7040Keyboard")
                                                       : QStringLiteral("tEcrPrgSam4s7000Keyboard");
    std::unique_ptr<tEcrPrg> file = EcrPrgClasses().create(keyboardClass);
    // Ownership moves in two steps. If the cast succeeds, m_keyboardFile takes the object and file
    // must let go of it, or it would be deleted twice. If it fails, m_keyboardFile is empty and
    // file deletes the object itself.
    m_keyboardFile.reset(dynamic_cast<tEcrPrgSam4s7000Keyboard*>(file.get()));
    if (m_keyboardFile)
        file.release();
    try {
        // The member is assigned before open() is tried, so a failed open leaves a table object
        // behind that the handler has to drop; findKey takes a non-null m_keyboard to be open.
        m_keyboard = std::make_unique<platform::Table>(PollingDataPath, PrepareProgramTable(keyboardClass));
        m_keyboard->open();
    } catch (const std::exception&) {
        m_keyboard.reset();   // no keyboard: every NLU shows "N/A" and no key is marked
    }
    PointAtProgramTable(tblToUse);
    tblToUse.open();
    TfrmBaseMaintGridDetail::FormShow();
    tblToUse.onNewRecord = nullptr;   // the defaults are the whole table, not a row's
    InsertDefaultsWhenEmpty(tblToUse);
    // Run once more by hand, after any default rows are in, so that the box and buttons match the
    // row now current.
    tblToUseAfterScroll();
}

// The base may refuse the close by setting caNone. The screen then stays in use and still needs
// its keyboard table, so the table is released only on a real close.
void TfrmEcrPrgSam4s7000NLU::FormClose(TCloseAction& Action)
{
    TfrmBaseMaintGridDetail::FormClose(Action);
    if (Action != TCloseAction::caNone)
        m_keyboard.reset();
}

// Besides answering, this moves m_keyboard to the key's row: the callers read or edit that row
// straight afterwards. A key number of 0 or less counts as no key.
bool TfrmEcrPrgSam4s7000NLU::findKey()
{
    if (!m_keyboard || !m_keyboardFile || !tblToUse.isOpen() || tblToUse.recordCount() == 0)
        return false;
    const int key = tEcrPrgSam4s7000NLU::KeyNumber(tblToUse.value(QStringLiteral("Number")).toInt(), *m_keyboardFile);
    return key > 0 && m_keyboard->locate({QStringLiteral("KeyNumber")}, {key});
}

TfrmEcrPrgSam4s7000NLU::Choice TfrmEcrPrgSam4s7000NLU::choice() const
{
    return btnPLU->isChecked() ? Choice::Plu : btnWLU->isChecked() ? Choice::Wlu : Choice::NA;
}

// The old flag is restored, not simply cleared, because tblToUseAfterScroll calls this with the
// flag already set and needs it to stay set until it has finished.
void TfrmEcrPrgSam4s7000NLU::showChoice(Choice c)
{
    const bool scrolling = std::exchange(m_scrolling, true);
    (c == Choice::Plu ? btnPLU : c == Choice::Wlu ? btnWLU : btnNA)->setChecked(true);
    m_scrolling = scrolling;
}

void TfrmEcrPrgSam4s7000NLU::showLabel()
{
    // "N/A" shares the "WLU #" caption. The caption also names the box in the refusal messages, so
    // it must be brought up to date before a code is checked.
    lblPLUWLU->setText(btnPLU->isChecked() ? QStringLiteral("PLU #") : QStringLiteral("WLU #"));
    edtCode->setAccessibleName(lblPLUWLU->text());   // the box is known by what its label says
}

// The box shows a PLU code or a WLU number; a code stored for a key of neither kind is shown
// whole, as it is kept. The digits a code may have follow the choice (typedCode): a longer
// code typed stays in the box and is refused in words, never cut by a limit on the box.
void TfrmEcrPrgSam4s7000NLU::showCode()
{
    // Whichever text is set below, setText also clears the box's modified mark, so after this call
    // nothing counts as typed. Call it only when waiting text may be dropped.
    const QVariant value = tblToUse.isOpen() ? tblToUse.value(QStringLiteral("PLUorWLU")) : QVariant();
    // Codes are held as doubles, which are exact for whole numbers of 14 digits; rounding gives
    // the integer back. With WLU chosen, 120000000007 is shown as 12, since the division drops the
    // NLU's number 7.
    const qint64 whole = value.isNull() ? 0 : qint64(std::llround(value.toDouble()));
    if (value.isNull())
        edtCode->setText(QString());
    else
        edtCode->setText(QString::number(btnWLU->isChecked() ? whole / kWluFactor : whole));
}

void TfrmEcrPrgSam4s7000NLU::tblToUseAfterScroll()
{
    // Held for the whole refresh, so that setting the buttons does not run btnPLUClick and put a
    // row that was merely visited into edit.
    m_scrolling = true;
    if (findKey()) {
        const int code = m_keyboard->value(QStringLiteral("KeyCode")).toInt();
        showChoice(code == tEcrPrgSam4s7000Keyboard::kNlu   ? Choice::Plu
                   : code == tEcrPrgSam4s7000Keyboard::kWlu ? Choice::Wlu
                                                            : Choice::NA);
    }
    // Taken after the buttons are set: this is the choice that Esc and a cancel return to. The
    // kept codes belong to the row before and are dropped with it.
    m_shownChoice = choice();
    m_codeBeforeChoice.reset();
    m_codeBeforeTyping.reset();
    showLabel();
    showCode();
    m_scrolling = false;
}

// Serves both buttons. The caption follows the choice even when there is no row; the code is
// changed only when there is one.
void TfrmEcrPrgSam4s7000NLU::btnPLUClick()
{
    showLabel();
    if (!tblToUse.isOpen() || tblToUse.recordCount() == 0)
        return;
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    // Kept at the first click only, so that going from PLU to WLU and back several times still
    // leaves the original code to return to.
    if (!m_codeBeforeChoice)
        m_codeBeforeChoice = tblToUse.value(QStringLiteral("PLUorWLU"));
    // An empty code reads as 0 here.
    const qint64 value = std::llround(tblToUse.value(QStringLiteral("PLUorWLU")).toDouble());
    const qint64 number = tblToUse.value(QStringLiteral("Number")).toLongLong();
    // For NLU 7, choosing WLU turns 12 into 12 x 10^10 + 7 = 120000000007, and choosing PLU turns
    // that back into 12. The PLU code 12345678901234 leaves the remainder 5678901234, not 7, and
    // is kept. For WLU, values of 1000 and up do not fit the three digits and are left as they
    // are.
    if (btnPLU->isChecked()) {
        // only a code the WLU choice made is taken back: a PLU code of its own stays whole
        if (value >= kWluFactor && value % kWluFactor == number)
            tblToUse.setValue(QStringLiteral("PLUorWLU"), double(value / kWluFactor));
    } else if (btnWLU->isChecked() && value >= 0 && value < 1000) {
        // a code already in WLU form is not coded again
        tblToUse.setValue(QStringLiteral("PLUorWLU"), double(value * kWluFactor + number));
    }
    showCode();
}

// Reads and checks the box without changing row or box, so it can be called again just to get the
// refusal's wording. An empty refusal means the value is good.
TfrmEcrPrgSam4s7000NLU::Typed TfrmEcrPrgSam4s7000NLU::typedCode() const
{
    const bool wlu = btnWLU->isChecked();
    // whole digits, as many as the register's code holds: "1.5" is no code, and none is rounded
    const auto [least, most] = DigitsRange(wlu ? kWluDigits : kCodeDigits, false);
    const kit::TypedNumber read =
        kit::readNumber(edtCode->text(), kit::numberRule(0, least, most), kit::boxName(lblPLUWLU->text()));
    if (!read.read())
        return {{}, read.refusal};
    // With WLU chosen on NLU 7, a typed 12 becomes 120000000007, the same form that btnPLUClick
    // makes.
    const qint64 typed = *read.units;
    // a WLU is coded with the NLU's number; a PLU code, or a code for a key of neither kind
    // (shown whole), is kept as typed
    return {wlu ? double(typed * kWluFactor + tblToUse.value(QStringLiteral("Number")).toLongLong()) : double(typed),
            QString()};
}

// The modified mark is the outcome here: cleared once the row has the code, left set when the code
// is refused. tblToUseBeforePost depends on that.
void TfrmEcrPrgSam4s7000NLU::edtCodeExit()
{
    // entered and left without a key typed: the row keeps its code as it is
    if (!tblToUse.isOpen() || tblToUse.recordCount() == 0 || !edtCode->isModified())
        return;
    if (edtCode->text().trimmed().isEmpty()) {
        // an NLU always names a code: the box takes the NLU's own number (a PLU) or 1, and says so
        const QString given = btnPLU->isChecked() ? tblToUse.value(QStringLiteral("Number")).toString() : QStringLiteral("1");
        const QString told = QStringLiteral("%1 must have a value: the box is set to %2, %3")
                                 .arg(kit::boxName(lblPLUWLU->text()), given,
                                      btnPLU->isChecked() ? QStringLiteral("the NLU's own number") : QStringLiteral("the first"));
        kit::tellRefusal(edtCode, [&] { platform::showMessage(told); });
        edtCode->setText(given);
        // setText has just cleared the mark. It is set again so that the given number counts as
        // typed until the row has really taken it.
        edtCode->setModified(true);
    }
    // The text is checked before the row is put into edit, so a refused code does not change the
    // row.
    const Typed typed = typedCode();
    if (!typed.refusal.isEmpty()) {
        kit::tellRefusal(edtCode, [&] { platform::showMessage(typed.refusal); });
        return;
    }
    if (tblToUse.state() == kit::DataTable::State::Browse)
        tblToUse.edit();
    tblToUse.setValue(QStringLiteral("PLUorWLU"), typed.value);
    // Cleared last: if the edit or the write throws, the text still counts as waiting and is tried
    // again at the post.
    edtCode->setModified(false);
}

void TfrmEcrPrgSam4s7000NLU::tblToUseBeforePost(kit::DataTable& DataSet)
{
    TfrmBaseMaintGridDetail::tblToUseBeforePost(DataSet);
    // With nothing waiting in the box, the stored code is posted without being checked against the
    // digit limits.
    if (!edtCode->isModified())
        return;
    edtCodeExit();
    if (edtCode->isModified())   // refused: the record stays as it is, open
        throw kit::PostAborted(platform::TableError(platform::TableError::BadValue, typedCode().refusal));
}

bool TfrmEcrPrgSam4s7000NLU::giveBackChoice()
{
    // The second test catches "N/A", which changes the buttons without keeping a code. False tells
    // eventFilter that there was nothing to give back.
    if (!m_codeBeforeChoice && choice() == m_shownChoice)
        return false;
    // Written only while the row is being edited and only if the code differs, so Esc causes no
    // needless write.
    if (m_codeBeforeChoice && tblToUse.state() != kit::DataTable::State::Browse
        && tblToUse.value(QStringLiteral("PLUorWLU")) != *m_codeBeforeChoice)
        tblToUse.setValue(QStringLiteral("PLUorWLU"), *m_codeBeforeChoice);
    m_codeBeforeChoice.reset();
    // The buttons come first, since both the caption and the way the code is shown are read from
    // them.
    showChoice(m_shownChoice);
    showLabel();
    showCode();
    return true;
}

// The counterpart for the box; the buttons keep their choice. Forgetting the kept code lets the
// next key typed keep a new one, and showCode discards the waiting text, so a later post finds
// nothing to take.
bool TfrmEcrPrgSam4s7000NLU::giveBackCode()
{
    if (!m_codeBeforeTyping && !edtCode->isModified())
        return false;
    if (m_codeBeforeTyping && tblToUse.state() != kit::DataTable::State::Browse
        && tblToUse.value(QStringLiteral("PLUorWLU")) != *m_codeBeforeTyping)
        tblToUse.setValue(QStringLiteral("PLUorWLU"), *m_codeBeforeTyping);
    m_codeBeforeTyping.reset();
    showCode();
    return true;
}

bool TfrmEcrPrgSam4s7000NLU::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A plain Esc only; with a modifier held, the key goes on to the base.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && tblToUse.isOpen()) {
            bool given = false;
            kit::runGuarded([&] { given = watched == edtCode ? giveBackCode() : giveBackChoice(); }, edtCode, &tblToUse);
            // A press that gave something back ends here. If nothing was given back, or the
            // attempt failed, Esc goes on to the base class, so a second press gets its usual
            // meaning.
            if (given)
                return true;
        }
    }
    return TfrmBaseMaintGridDetail::eventFilter(watched, event);
}

void TfrmEcrPrgSam4s7000NLU::tblToUseAfterPost()
{
    // What was posted becomes the new starting point: Esc no longer goes back past the post.
    m_shownChoice = choice();
    m_codeBeforeChoice.reset();
    m_codeBeforeTyping.reset();
    if (btnNA->isChecked() || !findKey())
        return;
    // findKey has just placed m_keyboard on this NLU's key. "N/A" was turned away above, so a
    // button other than PLU means WLU here. The key is written after the NLU row is stored, so a
    // refused row does not change the keyboard.
    m_keyboard->edit();
    m_keyboard->setValue(QStringLiteral("KeyCode"), btnPLU->isChecked() ? tEcrPrgSam4s7000Keyboard::kNlu : tEcrPrgSam4s7000Keyboard::kWlu);
    m_keyboard->post();
}
