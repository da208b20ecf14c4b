// The TEC 1595's Maintain page in the real main window offscreen: the dispatcher, the plain
// table screens from their lines, the department and option-file screens, and the PLU and
// PLU template screens with their data check and tools.
#include "registers/tec1595/screens/tec1595screens.h"

#include "platform/testing/userinput.h"
#include "registers/tec1595/screens/tecgridscreens.h"
#include "registers/tec1595/screens/tfrmcashier.h"
#include "registers/tec1595/screens/tfrmdeptmisc.h"
#include "registers/tec1595/screens/tfrmplu.h"
#include "registers/tec1595/testing/tec1595screenbed.h"

#include "engine/recentlist.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/ini/inifile.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/fcrounding.h"
#include "registers/tec1595/programming/misc.h"
#include "registers/tec1595/programming/names.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/plulinks.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/testing/tec1595filebed.h"
#include "registers/tec1595/tecrtec1595.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/kit/tabcontrol.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/transferroundtrip.h"
#include "shell/maint/testing/massdelete.h"
#include "shell/maint/testing/plupricerefusal.h"
#include "shell/maint/testing/plutypednumbers.h"
#include "shell/maint/testing/typedboxes.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/polling/pollingscreens.h"
#include "shell/screenhost.h"

#include <QAction>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QApplication>

namespace tec1595screenstest {

using tec1595screens::GridScreen;

class Tec1595ScreensTest : public Tec1595ScreenBed {
protected:
    // The PLUs of `codes` in `plu`'s file, and one template to make more from.
    void plusAndATemplate(tEcrPrgTEC1595PLU& plu, std::initializer_list<double> codes);
};

}  // namespace tec1595screenstest

using Tec1595ScreensTest = tec1595screenstest::Tec1595ScreensTest;

// Every file the Maintain page lists opens a screen that fits the main window maximized; the
// page lists the files whose screens are built and no other.
TEST_F(Tec1595ScreensTest, EveryMaintainScreenFitsTheMaximizedWindow)
{
    form->close();
    form.reset();   // one main window at a time
    form = maint::testing::MaximizedPollingMainWindowOnReg1();
    maint::testing::ExpectEveryMaintainScreenFits(*form);
    platform::NavBarModel& bar = form->navBarModel();
    const QList<platform::NavItem> items = bar.page(bar.indexOf("Maintain")).items;
    const auto listed = [&](int index) { return items[index].visible; };
    for (int index : {0, 1, 10, 11, 21, 24, 26, 28, 32, 34, 41, 47, 52})
        EXPECT_TRUE(listed(index)) << index;
    // PLU Changes Only opens nothing, nor do the three files listed without a class
    for (int index : {5, 35, 42})
        EXPECT_FALSE(listed(index)) << index;
}

// Every screen of the Maintain page exports its rows, a sale's items too, and imports that file
// back as the same rows.
TEST_F(Tec1595ScreensTest, EveryScreensOwnExportImportsBackAsTheSameRows)
{
    platform::testing::userActivate(form.get());
    maint::testing::StoreAPlu(dataFolder(), QStringLiteral("PLU"));
    maint::testing::StoreASaleOfOneItem(dataFolder());
    const maint::testing::MaintainRoundTrips trips = maint::testing::ExpectEveryMaintainScreensExportsImportBack(*form, box->dialogs);
    EXPECT_GE(trips.pairs, 10);
    EXPECT_EQ(trips.withLines, QStringList{"TfrmEcrPrgTEC1595PluSale"}) << "the sale's items exported and imported back";
    EXPECT_TRUE(trips.empty.isEmpty()) << trips.empty.join(", ").toStdString();
}

// The dispatcher: the option files share one screen on the miscellaneous object; a file
// without a screen clears the panel but still heads the recent list; a file opened again
// keeps one entry; the list holds five.
TEST_F(Tec1595ScreensTest, TheDispatcherOpensScreensAndKeepsTheRecentList)
{
    const auto& model = dynamic_cast<const tEcrTEC1595&>(*CurrentEcr);
    EXPECT_EQ(model.ProgramScreenName(26), "TfrmEcrPrgTEC1595Misc");
    EXPECT_EQ(model.ProgramScreenName(35), "");
    EXPECT_EQ(model.ProgramScreenName(53), "");

    ASSERT_NE(open<TfrmEcrPrgTEC1595Misc>(0), nullptr);
    EXPECT_EQ(CurrentEcrPrg->ClassName(), "tEcrPrgTEC1595Miscellaneous");
    ASSERT_NE(open<TfrmEcrPrgTEC1595Misc>(26), nullptr);
    EXPECT_EQ(CurrentEcrPrg->ClassName(), "tEcrPrgTEC1595Miscellaneous");
    EXPECT_EQ(recentItems(), QStringList({"In-Line/LAN Socket", "Age Limit"}));

    EXPECT_EQ(open(35), nullptr);
    EXPECT_EQ(CurrentEcrPrg, nullptr);
    EXPECT_EQ(recentItems(), QStringList({"PLU Changes Only", "In-Line/LAN Socket", "Age Limit"}));

    open(26);
    EXPECT_EQ(recentItems(), QStringList({"In-Line/LAN Socket", "PLU Changes Only", "Age Limit"}));
    for (int index : {11, 24, 34, 49})
        open(index);
    EXPECT_EQ(recentItems(),
              QStringList({"Store/Commercial Message", "PLU", "Group Name", "Department", "In-Line/LAN Socket"}));

    // an empty place, or a file past the model's list left by another model, gives no item
    CurrentEcr->Recent = {100, 60, 11, 100, 100};
    EXPECT_EQ(RecentListItems(*CurrentEcr).size(), 1);
}

// Each plain screen fills its table with the file's default rows once, refuses a row past
// the register's room, and posts what it shows.
TEST_F(Tec1595ScreensTest, GridScreensFillTheirTablesOnceAndGuardThem)
{
    const struct {
        int index;
        const char* screen;
        int rows;
    } cases[] = {
        {1, "TfrmEcrPrgTEC1595BarcodeFlag", 1},      {21, "TfrmEcrPrgTEC1595FCRounding1", 5},
        {22, "TfrmEcrPrgTEC1595FCRounding2", 5},     {24, "TfrmEcrPrgTEC1595GroupName", 30},
        {25, "TfrmEcrPrgTEC1595HourlyRange", 24},    {28, "TfrmEcrPrgTEC1595LinkPLU", 99},
        {30, "TfrmEcrPrgTEC1595MajorGroupName", 10}, {31, "TfrmEcrPrgTEC1595MediaPickUp", 10},
        {32, "TfrmEcrPrgTEC1595NegAmtLimit", 1},     {36, "TfrmEcrPrgTEC1595PLUGroupName", 99},
        {39, "TfrmEcrPrgTEC1595PLUDiscMarkup", 99},  {43, "TfrmEcrPrgTEC1595PrintItem", 100},
        {45, "TfrmEcrPrgTEC1595ReportName", 63},     {46, "TfrmEcrPrgTEC1595ReportItemPrint", 120},
        {47, "TfrmEcrPrgTEC1595Salesperson", 99},    {49, "TfrmEcrPrgTEC1595StoreMsg", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        QWidget* screen = open(c.index);
        ASSERT_NE(screen, nullptr);
        kit::DataTable* table = nullptr;
        if (auto* grid = dynamic_cast<TfrmEcrPrgTEC1595Grid*>(screen)) {
            EXPECT_EQ(QString::fromLatin1(grid->Spec().screen), c.screen);
            table = &grid->tblToUse;
        } else if (auto* record = dynamic_cast<TfrmEcrPrgTEC1595Record*>(screen)) {
            EXPECT_EQ(QString::fromLatin1(record->Spec().screen), c.screen);
            table = &record->tblToUse;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->recordCount(), c.rows);
        if (auto* grid = dynamic_cast<TfrmEcrPrgTEC1595Grid*>(screen)) {
            // full: a new row is dropped, named where the screen offers "+" (a move past the
            // last row of the register's fixed list is dropped without a word)
            const QStringList before = box->dialogs.messageTexts();
            kit::runGuarded([&] { table->append(); });
            EXPECT_EQ(table->state(), kit::DataTable::State::Browse);
            EXPECT_EQ(table->recordCount(), c.rows);
            QStringList said = box->dialogs.messageTexts().mid(before.size());
            if (grid->Spec().guard == tec1595screens::Guard::Refuse && !grid->Spec().fixedRows)
                EXPECT_EQ(said, QStringList{QStringLiteral("Table Only allows %1 Records").arg(grid->Spec().limit)});
            else
                EXPECT_TRUE(said.isEmpty());
            EXPECT_FALSE(tec1595screens::GuardAdmits(grid->Spec(), c.rows));
        }
        open(c.index);
        EXPECT_EQ(CurrentEcrPrg ? rowCount(dataFolder(), CurrentEcrPrg->GetTableName()) : -1, c.rows) << "filled once";
    }
}

// On the full group-name file "+" (the button or the shortcut) is refused before the row being
// edited is posted: after the box, Esc drops the edit (group 3 stays "BAKERY") and the check
// mark keeps it.
TEST_F(Tec1595ScreensTest, APlusRefusedOnTheFullGroupFileLeavesTheRowEditOpen)
{
    using Nav = kit::DbNavigator;
    for (const bool shortcut : {false, true})
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(shortcut ? "the shortcut" : "the button") + (kept ? ", then the check mark" : ", then Esc"));
            auto* screen = open<TfrmEcrPrgTEC1595Grid>(24);
            ASSERT_NE(screen, nullptr);
            kit::testing::boxesTakeTheFocus(box->dialogs);
            kit::DataTable& table = screen->tblToUse;
            ASSERT_EQ(table.recordCount(), 30);
            // stored before the user starts: group 3 is BAKERY on file
            table.setRecNo(3);
            table.edit();
            table.setValue("Description", "BAKERY");
            table.post();
            box->dialogs.messages.clear();
            platform::testing::userActivate(form.get());
            maint::testing::ClickGridCell(screen->grdData, 2, "Description");
            platform::testing::userKeyClicks(screen->grdData, "7");
            if (shortcut)
                platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
            else
                maint::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Insert));
            platform::testing::userWaitForFocusBack(form.get());
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"Table Only allows 30 Records"});
            EXPECT_EQ(table.recordCount(), 30);
            EXPECT_EQ(table.recNo(), 3);
            if (kept)
                maint::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Post));
            else
                platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            maint::testing::ClickGridCell(screen->grdData, 5, "Description");
            EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
            EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"Description"}).value(2), QVariantList{kept ? "7" : "BAKERY"});
            EXPECT_EQ(box->dialogs.messageTexts().size(), 1);
        }
}

// "Refuse" drops a new row once the table holds the limit, "cancel" only at exactly the limit.
TEST_F(Tec1595ScreensTest, TheGuardsRefuseFromTheLimitAndCancelOnlyAtIt)
{
    const tec1595screens::GridScreen* store = tec1595screens::FindGridScreen("TfrmEcrPrgTEC1595StoreMsg");
    const tec1595screens::GridScreen* hourly = tec1595screens::FindGridScreen("TfrmEcrPrgTEC1595HourlyRange");
    ASSERT_TRUE(store && hourly);
    const struct {
        const tec1595screens::GridScreen* screen;
        int rows;
        bool admitted;
    } cases[] = {{store, 6, true}, {store, 7, false}, {store, 8, false},
                 {hourly, 23, true}, {hourly, 24, false}, {hourly, 25, true}};
    for (const auto& c : cases)
        EXPECT_EQ(tec1595screens::GuardAdmits(*c.screen, c.rows), c.admitted) << c.screen->screen << " " << c.rows;
}

// A table holding some of the numbered rows gets only those it lacks; its own rows stay.
TEST_F(Tec1595ScreensTest, ThePartlyFilledLinkTableIsCompletedAroundItsRows)
{
    tEcrPrgTEC1595LinkPLU prg;
    prg.SetMachine(SelectedMachineContext());
    Rows held;
    for (int n = 1; n <= 30; ++n)
        held << QVariantList{n, double(n == 3 ? 1234 : 0)};
    tableOf(prg, {"Number", "PLUCode"}, held);
    auto* screen = open<TfrmEcrPrgTEC1595Grid>(28);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 99);
    const Rows rows = rowsOf(prg, {"Number", "PLUCode"});
    ASSERT_EQ(rows.size(), 99);
    EXPECT_EQ(rows[2], (QVariantList{3, 1234.0}));
    EXPECT_EQ(rows[98][0], 99);
    EXPECT_EQ(screen->tblToUse.recNo(), 1) << "the first row is current";
}

// Edits reach the table as shown; a value the register's record cannot hold is refused at the
// post with the file's own reason, and nothing stored changes.
TEST_F(Tec1595ScreensTest, GridScreensPostWhatTheyShowAndRefuseWhatTheFileRefuses)
{
    auto* groups = open<TfrmEcrPrgTEC1595Grid>(24);
    ASSERT_NE(groups, nullptr);
    kit::DataTable& table = groups->tblToUse;
    table.setRecNo(3);
    EXPECT_EQ(postValue(table, "Description", "DAIRY"), "");
    const int column = groups->grdData->tableModel()->columnOf("Description");
    EXPECT_EQ(groups->grdData->tableModel()->index(2, column).data().toString(), "DAIRY");
    open(24);
    tEcrPrgTEC1595Group prg;
    prg.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(prg, {"Number", "Description"})[2], (QVariantList{3, "DAIRY"}));

    auto* rounding = open<TfrmEcrPrgTEC1595Grid>(21);
    ASSERT_NE(rounding, nullptr);
    kit::DataTable& rows = rounding->tblToUse;
    rows.first();
    rows.edit();
    rows.setValue("AmountSubj1", 256);
    const QString fault = CurrentEcrPrg->CheckTableRow(rows.table());
    rows.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(rows, "AmountSubj1", 256), fault);
    EXPECT_EQ(rows.value("AmountSubj1").toInt(), 255);
}

// The rounding screens offer "N/A" and the values their files hold; the barcode flags offer
// what each flag takes; the detail controls carry the captions of the register's manual.
TEST_F(Tec1595ScreensTest, DetailControlsOfferTheFilesValues)
{
    const struct {
        int index;
        QString unset;
        int items;
    } rounding[] = {{21, "255", 11}, {22, "165", 101}};
    for (const auto& c : rounding) {
        auto* screen = open<TfrmEcrPrgTEC1595Grid>(c.index);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->detailControls.size(), 21);
        auto* first = qobject_cast<kit::DbComboBox*>(screen->detailControls[1]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->items().size(), c.items);
        EXPECT_EQ(first->items().first(), "N/A\t" + c.unset);
        EXPECT_EQ(first->currentText(), "N/A") << "the unset pair shows as unset";
        const QStringList groups = [&] {
            QStringList titles;
            for (const QGroupBox* box : screen->findChildren<QGroupBox*>())
                titles << box->title();
            return titles;
        }();
        EXPECT_TRUE(groups.contains("Amount Subject To Rounding"));
        EXPECT_TRUE(groups.contains("Rounded Amount"));
    }
    auto* flags = open<TfrmEcrPrgTEC1595Record>(1);
    ASSERT_NE(flags, nullptr);
    ASSERT_EQ(flags->detailControls.size(), 30);
    const auto itemsOf = [&](int flag) { return qobject_cast<kit::DbComboBox*>(flags->detailControls[flag])->items(); };
    EXPECT_EQ(itemsOf(0), QStringList({"Not Used\t0"}));
    EXPECT_EQ(itemsOf(2).size(), 4);
    EXPECT_EQ(itemsOf(4).size(), 5);
    EXPECT_EQ(itemsOf(29).last(), "5\t5");
    QStringList captions;
    for (const QLabel* label : flags->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("Flag 29"));

    auto* limits = open<TfrmEcrPrgTEC1595Record>(32);
    ASSERT_NE(limits, nullptr);
    captions.clear();
    for (const QLabel* label : limits->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Vendor Coupon Key", "Store Coupon Key", "Bottle Return Key", "Dollar Discount Key"})
        EXPECT_TRUE(captions.contains(caption)) << caption;
}

// Departments: the defaults on an empty table only; the groups by name with "None" for 0,
// read again at each show; a department number the record cannot hold refused with the
// file's reason.
TEST_F(Tec1595ScreensTest, TheDepartmentScreenNamesTheGroupsAndRefusesWhatTheFileRefuses)
{
    auto* depts = open<TfrmEcrPrgTEC1595Department>(11);
    ASSERT_NE(depts, nullptr);
    EXPECT_EQ(depts->tblToUse.recordCount(), 99);
    EXPECT_EQ(depts->cboGroupName->textOf(0), "None");
    EXPECT_EQ(depts->cboGroupName->items().size(), 1) << "no group names yet";

    auto* groups = open<TfrmEcrPrgTEC1595Grid>(24);
    ASSERT_NE(groups, nullptr);
    groups->tblToUse.setRecNo(3);
    postValue(groups->tblToUse, "Description", "PRODUCE");
    depts = open<TfrmEcrPrgTEC1595Department>(11);
    ASSERT_NE(depts, nullptr);
    EXPECT_EQ(depts->tblToUse.recordCount(), 99) << "a table with rows is not filled again";
    EXPECT_EQ(depts->cboGroupName->textOf(3), "PRODUCE");
    EXPECT_EQ(depts->cboMajorGroup->textOf(0), "None");

    kit::DataTable& table = depts->tblToUse;
    table.first();
    QStringList captions;
    for (const QLabel* label : depts->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Department Number", "Linked Major Group", "Linked Minor Group", "HALO", "LALO",
                                "Price Status", "Canada Non-tax Qty"})
        EXPECT_TRUE(captions.contains(caption)) << caption;
    table.edit();
    table.setValue("DeptNumber", 100);
    const QString fault = CurrentEcrPrg->CheckTableRow(table.table());
    table.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(table, "DeptNumber", 100), QString(fault).replace("DeptNumber", "\"Department Number\""));
    EXPECT_EQ(postValue(table, "Description", "MEAT"), "");
    EXPECT_EQ(table.value("Description").toString(), "MEAT");
}

// The option files: one row, always opening on "Miscellaneous 1"; a value no member file can
// hold refused with the file's reason.
TEST_F(Tec1595ScreensTest, TheMiscellaneousScreenKeepsOneRowAndOpensOnItsFirstPage)
{
    auto* misc = open<TfrmEcrPrgTEC1595Misc>(10);
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(misc->tblToUse.recordCount(), 1);
    EXPECT_EQ(misc->PageControl1->count(), 3);
    EXPECT_EQ(misc->PageControl1->tabText(0), "Miscellaneous 1");
    EXPECT_FALSE(misc->btnImport->isVisible());
    misc->PageControl1->setCurrentIndex(2);
    misc = open<TfrmEcrPrgTEC1595Misc>(52);
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(misc->tblToUse.recordCount(), 1);
    EXPECT_EQ(misc->PageControl1->currentIndex(), 0);

    kit::DataTable& table = misc->tblToUse;
    table.edit();
    table.setValue("TobaccoAge", 100);
    const QString fault = CurrentEcrPrg->CheckTableRow(table.table());
    table.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(table, "TobaccoAge", 100), QString(fault).replace("TobaccoAge", "\"Tobacco Control Age\""));
    EXPECT_EQ(postValue(table, "TobaccoAge", 19), "");
    open(11);
    tEcrPrgTEC1595Miscellaneous options;
    options.SetMachine(SelectedMachineContext());
    EXPECT_EQ(rowsOf(options, {"TobaccoAge"}), (Rows{{19}}));
}

namespace tec1595screenstest {

// A PLU row (or template) that passes every test of the data check.
QList<QPair<QString, QVariant>> goodPlu()
{
    QList<QPair<QString, QVariant>> v{{"Description", "ITEM"}, {"DeptNumber", 1}, {"Price1", 1.0}, {"UnitPrice", 0.0},
                                      {"Tare2Rate", 0.0}};
    for (const char* zero : {"WholeQty", "GroupNumber", "LinkPLU", "MixMatch", "TareTable", "WeightUnit", "DollarDisc"})
        v << qMakePair(QString::fromLatin1(zero), QVariant(0));
    for (const char* flag : {"QtyEntry", "NetToSI1", "NetToSI2", "FoodStamp", "ScaleEntry", "HiCone", "LockStatus",
                             "DeleteStatus", "PricePrint", "Tare3Entry", "PrintTaxSymbol", "CanadaNonTaxQty",
                             "AlcoholAgeLimit", "CigaretteAgeLimit", "PresetPrice", "Tax1", "Tax2", "Tax3", "Tax4"})
        v << qMakePair(QString::fromLatin1(flag), QVariant(false));
    return v;
}

// PLUs of `codes` that pass the data check, as the columns and rows of a PLU table.
std::pair<QStringList, Rows> goodPlus(std::initializer_list<double> codes)
{
    QStringList columns{"PLUCode"};
    for (const auto& [column, value] : goodPlu())
        columns << column;
    Rows rows;
    for (double code : codes) {
        QVariantList row{code};
        for (const auto& [column, value] : goodPlu())
            row << value;
        rows << row;
    }
    return {columns, rows};
}

}  // namespace tec1595screenstest

using tec1595screenstest::goodPlu;
using tec1595screenstest::goodPlus;

// The PLU screen: its pages and lists, the data check's first failing test in the grid with
// its message, the weight unit after an import, and Mass Create from a template.
TEST_F(Tec1595ScreensTest, ThePluScreenChecksItsRowsAndMakesPlusFromTemplates)
{
    open(11);   // the departments exist
    const auto fill = [this](tEcrPrg& prg, const QString& codeColumn, const QList<double>& codes,
                             const QList<QPair<QString, QVariant>>& changes) {
        prg.SetMachine(SelectedMachineContext());
        QStringList columns{codeColumn};
        for (const auto& [column, value] : goodPlu())
            columns << column;
        Rows rows;
        for (double code : codes) {
            QVariantList row{code};
            for (auto [column, value] : goodPlu()) {
                for (const auto& [changed, to] : changes)
                    if (changed == column)
                        value = to;
                row << value;
            }
            rows << row;
        }
        tableOf(prg, columns, rows);
    };
    tEcrPrgTEC1595PLU plu;
    const struct {
        const char* name;
        double code;
        QList<QPair<QString, QVariant>> changes;
        const char* said;   // "": the check passes
    } cases[] = {
        {"code 0", 0, {}, "\"0 to 99,999,999,999,999\" for field \"PLU Code\""},
        {"the register's 14 digits", 10000000000001.0, {}, ""},
        {"empty Tax3 before a bad unit price", 5, {{"Tax3", QVariant()}, {"UnitPrice", 10000.0}}, "for field \"Tax 3\""},
        {"price 9999.99", 5, {{"Price1", 9999.99}}, ""},
        {"price 10000.00", 5, {{"Price1", 10000.0}}, "\"0 to 9,999.99\" for field \"Price\""},
        {"weight unit 12", 5, {{"WeightUnit", 12}}, "\"0 to 11\" for field \"Unit Weight Table\""},
        {"tare 2 rate 100", 5, {{"Tare2Rate", 100.0}}, "\"0 to 99.99\" for field \"Tare 2 Rate\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(plu, "PLUCode", {c.code}, c.changes);
        auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
        ASSERT_NE(screen, nullptr);
        const int said = int(box->dialogs.messageTexts().size());
        const bool passed = screen->DataCheck();
        EXPECT_EQ(passed, QString::fromLatin1(c.said).isEmpty());
        if (!passed) {
            ASSERT_GT(box->dialogs.messageTexts().size(), said);
            EXPECT_TRUE(lastMessage().contains(QLatin1String(c.said))) << lastMessage().toStdString();
        }
    }

    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    QStringList tabs;
    for (int i = 0; i < screen->tcPages->tabs()->count(); ++i)
        tabs << screen->tcPages->tabs()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Polling", "Polling2", "General", "Current Status", "Reorder", "History"}));
    EXPECT_EQ(screen->cbLinkedDept->items().size(), 99);
    EXPECT_EQ(screen->cbLinkedDept->items().first(), "~D~P1\t1");
    EXPECT_EQ(screen->cbGroupNumber->items().first(), "None\t0");
    EXPECT_EQ(screen->cbWeightUnit->items().last(), "100 g\t10");

    // an import: units past "100 g" come down to it
    fill(plu, "PLUCode", {1, 2, 3}, {});
    screen = open<TfrmEcrPrgTEC1595PLU>(34);
    box->transfer.during = [&] {
        platform::Table table(dataFolder(), plu.GetTableName());
        table.open();
        for (const auto& [code, unit] : {std::pair{1, 11}, {2, 9}, {3, 10}}) {
            table.findKey({double(code)});
            table.edit();
            table.setValue("WeightUnit", unit);
            table.post();
        }
    };
    screen->btnImportClick();
    box->transfer.during = nullptr;
    EXPECT_EQ(rowsOf(plu, {"PLUCode", "WeightUnit"}), (Rows{{1.0, 10}, {2.0, 9}, {3.0, 10}}));

    // Mass Create from 100 for 5 items where 101 and 103 exist
    tEcrPrgTEC1595PLUTemplate templates;
    fill(templates, "TemplateCode", {1}, {{"Description", "SODA"}, {"Price1", 1.25}});
    fill(plu, "PLUCode", {101, 103}, {});
    screen = open<TfrmEcrPrgTEC1595PLU>(34);
    box->dialogs.answerDialog([](QDialog& dialog) {
        auto& mass = static_cast<TPLUMassCreate&>(dialog);
        mass.show();
        mass.cboTemplates->setCurrentIndex(0);
        mass.edtStart->setText("100");
        mass.edtCount->setText("5");
        mass.btnOK->click();
        return mass.isVisible() ? int(QDialog::Rejected) : mass.result();
    });
    screen->MassCreate1->trigger();
    EXPECT_EQ(lastMessage(), "Item(s) 101, 103, already exists, and were skipped.");
    EXPECT_EQ(rowsOf(plu, {"PLUCode", "Description", "Price1"}),
              (Rows{{100.0, "SODA", 1.25}, {101.0, "ITEM", 1.0}, {102.0, "SODA", 1.25}, {103.0, "ITEM", 1.0},
                    {104.0, "SODA", 1.25}}));
    // the browser of departments still names the department table after Mass Create
    EXPECT_EQ(screen->cbLinkedDept->items().size(), 99);
}

// An edit dropped with Esc, in a cell or in a box, is no change however the PLU is left: the
// screen closes without its check. The register's own 14-digit codes are shown whole, in the
// grid and in "PLU Code", and pass the check that a written change brings on the close.
TEST_F(Tec1595ScreensTest, ADroppedEditLeavesThePluScreenUnchangedAndFourteenDigitsPass)
{
    using Nav = kit::DbNavigator;
    using maint::testing::ClickAtItsPlace;
    using maint::testing::ClickGridCell;
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const auto [columns, rows] = goodPlus({5.0, 10000000000001.0, 99999999999999.0});
    tableOf(plu, columns, rows);
    const Rows stored = rowsOf(plu, {"PLUCode", "Description", "DtModified"});
    using Screen = TfrmEcrPrgTEC1595PLU;
    const struct {
        const char* way;
        std::function<void(Screen*)> leave;
    } ways[] = {
        {"a click on another row", [](Screen* s) { ClickGridCell(s->grdData, 2, "Description"); }},
        {"the check mark", [](Screen* s) { ClickAtItsPlace(s->wwDBNavigator1->button(Nav::Post)); }},
        {"the navigator", [](Screen* s) { ClickAtItsPlace(s->wwDBNavigator1->button(Nav::Next)); }},
        {"the shortcut", [](Screen* s) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
         }},
        {"closing the screen", [](Screen*) {}},
    };
    for (const bool inCell : {true, false})
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.way) + (inCell ? ", typed in the cell" : ", typed in the box"));
            auto* screen = open<Screen>(34);
            ASSERT_NE(screen, nullptr);
            box->dialogs.messages.clear();   // the main window's first words on its images
            QApplication::setActiveWindow(form.get());
            ClickGridCell(screen->grdData, 1, "Description");
            EXPECT_EQ(screen->edtPLUCode->text(), "10000000000001");
            QWidget* typedIn = screen->edtDescription;
            if (inCell) {
                QTest::keyClick(screen->grdData, Qt::Key_F2);
                typedIn = QApplication::focusWidget();
            } else {
                screen->edtDescription->setFocus();
            }
            QTest::keyClicks(typedIn, "X");
            QTest::keyClick(typedIn, Qt::Key_Escape);
            way.leave(screen);
            EXPECT_TRUE(screen->Unchanged) << "a post that wrote nothing";
            EXPECT_TRUE(form->screenHost().closeCurrent()) << "held on the screen";
            EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
            box->dialogs.messages.clear();
            EXPECT_EQ(rowsOf(plu, {"PLUCode", "Description", "DtModified"}), stored);
        }

    // codes shown whole; a change written brings the check on the close, which 14 digits pass
    auto* screen = open<Screen>(34);
    ASSERT_NE(screen, nullptr);
    const kit::DbTableModel* model = screen->grdData->tableModel();
    const int code = model->columnOf("PLUCode");
    EXPECT_EQ(model->index(2, code).data().toString(), "99999999999999");
    const int room = screen->grdData->columnWidth(code);
    EXPECT_GE(room, screen->grdData->fontMetrics().horizontalAdvance("99999999999999"));
    screen->tblToUse.last();
    EXPECT_EQ(screen->edtPLUCode->text(), "99999999999999");
    QApplication::setActiveWindow(form.get());
    screen->edtDescription->setFocus();
    screen->edtDescription->selectAll();
    QTest::keyClicks(screen->edtDescription, "GUM");
    ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Post));
    EXPECT_FALSE(screen->Unchanged);
    EXPECT_TRUE(form->screenHost().closeCurrent()) << lastMessage().toStdString();
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(rowsOf(plu, {"Description"}).value(2), QVariantList{"GUM"});
}

// A class chosen, then a price the register cannot read left by a click on another PLU's row:
// one box, the PLU stays open with what was typed; one Esc in the price and one in "Class 1"
// give back the price, the class and the class description the choice wrote.
TEST_F(Tec1595ScreensTest, APriceRefusedByAClickOnAnotherPluIsOneBoxAndOneEscGivesBackTheClassChosen)
{
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const auto [columns, rows] = goodPlus({5.0, 6.0, 7.0});
    tableOf(plu, columns, rows);
    maint::testing::StorePluClasses(dataFolder());
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectAPriceRefusedByAClickOnAnotherPluHoldsItAndOneEscGivesBackTheClass(
        *screen, box->dialogs, R"("Price": "12,50" is not an amount such as 12.50)",
        [&] { return rowsOf(plu, {"PLUCode", "Price1", "UserGroup1", "UserGroup1Desc", "DtModified"}); });
}

// A code and a price typed as a shop owner types them: the boxes take the register's form, so
// a code of 21 digits or with a fraction and a price finer than its cents are refused naming
// their boxes; a code of the register's 14 digits is kept and shown whole.
TEST_F(Tec1595ScreensTest, ANumberTypedIsKeptAsTypedOrRefusedNamingItsBox)
{
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const auto [columns, rows] = goodPlus({5.0, 6.0, 7.0});
    tableOf(plu, columns, rows);
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectTypedNumbersKeptAsTypedOrRefused(
        *screen, box->dialogs,
        {{screen->edtPLUCode, "PLUCode", "123456789012345678901",
          {R"("PLU Code": "123456789012345678901" is above 99999999999999, the most the register takes)"}},
         {screen->edtPLUCode, "PLUCode", "12.5", {R"("PLU Code": "12.5" is not a whole number)"}},
         {screen->edtPrice1, "Price1", "2.255", {R"("Price": "2.255" has more decimals than the register keeps (2))"}},
         {screen->edtPLUCode, "PLUCode", "12345678901234", {}}},
        [&] { return rowsOf(plu, {"PLUCode", "Price1"}); });
}

// PLUs chosen on the grid and deleted by Mass Delete go in one write, counted once for the
// next changes-only send; when another program's read keeps the write from ending, every PLU
// stays, one box says so and the next key reaches the grid.
TEST_F(Tec1595ScreensTest, PlusChosenOnTheGridGoInOneWriteOrNoneOfThem)
{
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const auto [columns, rows] = goodPlus({5.0, 6.0, 7.0, 8.0, 9.0, 10.0});
    tableOf(plu, columns, rows);
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    maint::testing::ExpectRowsChosenOnTheGridGoInOneWriteOrNoneOfThem(*screen, box->dialogs, "REG1", "PLUCode");
}

// Twenty PLUs; the user clicks the first (record 1 of 20), then the seventh, and uses each
// tool of the screen: Export, Import, Print and Tools' Verify. After each the screen stands on
// the PLU it stood on (its row marked, its code in the box, "Record 1 of 20"), so the next edit
// goes to that PLU and no other.
TEST_F(Tec1595ScreensTest, EveryToolLeavesThePluScreenOnTheRecordItStoodOn)
{
    using platform::testing::userClick;
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const auto [columns, rows] =
        goodPlus({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120});
    tableOf(plu, columns, rows);
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    platform::testing::userActivate(form.get());
    const struct {
        const char* tool;
        std::function<void()> use;
    } tools[] = {
        {"Export", [&] { userClick(screen->btnExport); }},
        {"Import", [&] { userClick(screen->btnImport); }},
        {"Print", [&] { userClick(screen->btnPrint); }},
        {"Tools, Verify", [&] { maint::testing::ChooseMenuItem(*form, screen->Verify1); }},
    };
    int typed = 0;
    for (const int row : {0, 6})
        for (const auto& t : tools) {
            SCOPED_TRACE(std::string(t.tool) + ", row " + std::to_string(row + 1));
            maint::testing::ClickGridCell(screen->grdData, row, "Description");
            const double code = table.value("PLUCode").toDouble();
            ASSERT_EQ(code, 101.0 + row);
            const int calls = int(box->transfer.calls.size());
            box->dialogs.messages.clear();
            t.use();
            QApplication::processEvents();
            EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
            if (QByteArray(t.tool) == "Export" || QByteArray(t.tool) == "Import")
                EXPECT_EQ(box->transfer.calls.size(), calls + 1) << "the dialog ran";
            EXPECT_EQ(table.value("PLUCode").toDouble(), code) << "the record stood on";
            EXPECT_EQ(screen->grdData->currentIndex().row(), row) << "its row marked";
            EXPECT_EQ(screen->edtPLUCode->text(), QString::number(code)) << "its code shown";
            EXPECT_EQ(screen->lblRecordCount->text(), QStringLiteral("Record  %1  of  20").arg(row + 1));

            const QString name = QStringLiteral("TOOL %1").arg(++typed);
            kit::testing::TypeOver(screen->edtDescription, name);
            userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
            EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
            const Rows stored = rowsOf(plu, {"PLUCode", "Description"});
            EXPECT_EQ(stored.value(row), (QVariantList{code, name})) << "the next edit went to the PLU stood on";
            for (int other = 0; other < stored.size(); ++other)
                if (other != 0 && other != 6)
                    EXPECT_EQ(stored.value(other).value(1), "ITEM") << "PLU " << other + 101 << " was left as it was";
        }
}

// A new PLU being typed ("+", its name and code typed) when the user clicks Export is stored
// and exported, the screen on it; one the table refuses (a code in use) is said so in one
// box, kept open as typed, and nothing is exported; the cross then drops it.
TEST_F(Tec1595ScreensTest, ExportPostsTheNewPluBeingTypedOrIsRefusedKeepingItOpen)
{
    using Nav = kit::DbNavigator;
    using maint::testing::ClickAtItsPlace;
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const auto [columns, rows] = goodPlus({101, 102, 103});
    tableOf(plu, columns, rows);
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    platform::testing::userActivate(form.get());
    const struct {
        const char* code;
        bool stored;
    } news[] = {{"104", true}, {"102", false}};
    for (const auto& n : news) {
        SCOPED_TRACE(n.code);
        box->dialogs.messages.clear();
        const qsizetype exports = box->transfer.calls.size();
        ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Insert));
        ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
        // (the code typed last: a code in use is refused as its box is left, the Export button
        // takes no focus, so it is the post the Export asks for that meets it)
        kit::testing::TypeOver(screen->edtDescription, "NEW");
        kit::testing::TypeOver(screen->edtPLUCode, QString::fromLatin1(n.code));
        ClickAtItsPlace(screen->btnExport);
        desktop.settle();
        if (n.stored) {
            EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
            EXPECT_EQ(box->transfer.calls.size(), exports + 1) << "exported";
            EXPECT_EQ(rowsOf(plu, {"PLUCode", "Description"}).value(3), (QVariantList{104.0, "NEW"})) << "stored first";
            EXPECT_EQ(table.value("PLUCode").toDouble(), 104.0) << "the screen on it";
            EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
            continue;
        }
        ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
        EXPECT_TRUE(box->dialogs.messageTexts()[0].startsWith("\"PLU Code\": another record holds \"102\" already"))
            << box->dialogs.messageTexts()[0].toStdString();
        EXPECT_EQ(box->transfer.calls.size(), exports) << "nothing exported";
        EXPECT_EQ(table.state(), kit::DataTable::State::Insert) << "the new PLU kept open";
        EXPECT_EQ(screen->edtPLUCode->text(), "102");
        EXPECT_EQ(screen->edtDescription->text(), "NEW");
        ClickAtItsPlace(screen->wwDBNavigator1->button(Nav::Cancel));
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    }
    EXPECT_EQ(rowsOf(plu, {"PLUCode"}), (Rows{{101.0}, {102.0}, {103.0}, {104.0}}));
}

// While another program reads the PLU file, so that no write of ours can end: Mass Update of
// the PLUs chosen and Mass Create from a template are refused, each in one box in the table
// layer's own words (never "the value entered was not correct"), no PLU changed or made, and
// the screen stays on the PLU the user stood on. A value the field cannot hold ("1.005" for a
// price kept in cents, "12,50") is refused in the dialog itself, naming "Value" and the rule,
// the dialog staying with the text typed.
TEST_F(Tec1595ScreensTest, MassUpdateAndMassCreateRefusedSayTheReasonAndLeaveThePluStoodOn)
{
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    plusAndATemplate(plu, {101, 102, 103, 104, 105, 106});
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    const Rows stored = rowsOf(plu, {"PLUCode", "Price1"});
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    platform::testing::userActivate(form.get());

    // values the field's box refuses (the register's decimals and range, the box's picture):
    // refused in the dialog, once, which keeps them, the rows still chosen
    const Rows tares = rowsOf(plu, {"PLUCode", "Tare2Rate"});
    for (const auto& [field, typed] : {std::pair{"Price1", "1.005"}, std::pair{"Price1", "12,50"},
                                       std::pair{"Price1", "-0.5"}, std::pair{"Price1", "10000"},
                                       std::pair{"Tare2Rate", "150"}}) {
        SCOPED_TRACE(std::string(field) + " " + typed);
        maint::testing::ClickGridRows(screen->grdData, {1, 3});
        box->dialogs.messages.clear();
        QString kept;
        bool stayed = false;
        box->dialogs.answerDialog([&](QDialog& dialog) {
            auto& update = static_cast<TfrmMassUpdate2&>(dialog);
            update.show();
            platform::testing::userActivate(&update);
            update.chooseField(QString::fromLatin1(field));
            kit::testing::TypeOver(update.edtValue, QString::fromLatin1(typed));
            platform::testing::userClick(update.btnOK);
            platform::testing::userWaitForFocusBack(&update);   // the refusal's box answered
            stayed = update.isVisible() && update.result() != QDialog::Accepted;
            kept = update.edtValue->currentText();
            platform::testing::userClick(update.btnCancel);
            return update.result();
        });
        maint::testing::ChooseMenuItem(*form, screen->MassUpdate1);
        desktop.settle();
        EXPECT_TRUE(stayed) << "the dialog stays";
        EXPECT_EQ(kept, QString::fromLatin1(typed)) << "with the text typed";
        ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
        const QString refusal = box->dialogs.messageTexts()[0];
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("\"Value\": \"%1\" ").arg(QString::fromLatin1(typed))))
            << refusal.toStdString();
        if (QByteArray(typed) == "1.005" || QByteArray(typed) == "12,50")
            EXPECT_TRUE(refusal.contains(QByteArray(typed) == "1.005" ? "more decimals than the register keeps (2)" : "is not"))
                << refusal.toStdString();
        EXPECT_EQ(rowsOf(plu, {"PLUCode", "Price1"}), stored);
        EXPECT_EQ(rowsOf(plu, {"PLUCode", "Tare2Rate"}), tares);
        EXPECT_EQ(screen->grdData->selectedBookmarks().size(), 2) << "the rows still chosen";
    }

    // one row chosen: that row
    maint::testing::ClickGridRows(screen->grdData, {2});
    box->dialogs.messages.clear();
    box->dialogs.answerDialog([](QDialog& dialog) {
        auto& update = static_cast<TfrmMassUpdate2&>(dialog);
        update.show();
        platform::testing::userActivate(&update);
        update.chooseField("Tare2Rate");
        kit::testing::TypeOver(update.edtValue, "12.5");
        platform::testing::userClick(update.btnOK);
        return update.result();
    });
    maint::testing::ChooseMenuItem(*form, screen->MassUpdate1);
    desktop.settle();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    Rows changed = tares;
    changed[2][1] = 12.5;
    EXPECT_EQ(rowsOf(plu, {"PLUCode", "Tare2Rate"}), changed);

    maint::testing::ClickGridRows(screen->grdData, {1, 3});
    const double stoodOn = table.value("PLUCode").toDouble();
    ASSERT_EQ(stoodOn, 104.0);
    const struct {
        const char* tool;
        std::function<void()> use;
        const char* said;
    } tools[] = {
        {"Mass Update",
         [&] {
             box->dialogs.answerDialog([](QDialog& dialog) {
                 auto& update = static_cast<TfrmMassUpdate2&>(dialog);
                 update.show();
                 platform::testing::userActivate(&update);
                 update.chooseField("Price1");
                 kit::testing::TypeOver(update.edtValue, "2.50");
                 platform::testing::userClick(update.btnOK);
                 return update.result();
             });
             maint::testing::ChooseMenuItem(*form, screen->MassUpdate1);
         },
         "The selected PLUs were left as they were: Cannot commit"},
        {"Mass Create",
         [&] {
             box->dialogs.answerDialog([](QDialog& dialog) {
                 auto& mass = static_cast<TPLUMassCreate&>(dialog);
                 mass.show();
                 platform::testing::userActivate(&mass);
                 mass.cboTemplates->setCurrentIndex(0);
                 kit::testing::TypeOver(mass.edtStart, "200");
                 kit::testing::TypeOver(mass.edtCount, "3");
                 platform::testing::userClick(mass.btnOK);
                 return mass.result();
             });
             maint::testing::ChooseMenuItem(*form, screen->MassCreate1);
         },
         "No PLU was created: Cannot commit"},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        box->dialogs.messages.clear();
        {
            const maint::testing::ReaderOfFile reader(table.table().filePath());
            table.session().exec(QStringLiteral("PRAGMA busy_timeout=100"));   // its wait, shortened
            t.use();
            desktop.settle();
            table.session().exec(QStringLiteral("PRAGMA busy_timeout=5000"));
        }
        ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
        EXPECT_TRUE(box->dialogs.messageTexts()[0].startsWith(QString::fromLatin1(t.said)))
            << box->dialogs.messageTexts()[0].toStdString();
        EXPECT_TRUE(box->dialogs.messageTexts()[0].contains("locked")) << "the table layer's words";
        EXPECT_EQ(rowsOf(plu, {"PLUCode", "Price1"}), stored) << "no PLU changed or made";
        EXPECT_EQ(table.value("PLUCode").toDouble(), stoodOn) << "the screen on the PLU stood on";
        EXPECT_EQ(screen->edtPLUCode->text(), "104");
        EXPECT_FALSE(table.session().inTransaction());
    }
}

void Tec1595ScreensTest::plusAndATemplate(tEcrPrgTEC1595PLU& plu, std::initializer_list<double> codes)
{
    const auto [columns, rows] = goodPlus(codes);
    tableOf(plu, columns, rows);
    tEcrPrgTEC1595PLUTemplate templates;
    templates.SetMachine(SelectedMachineContext());
    auto [templateColumns, templateRows] = goodPlus({1});
    templateColumns[0] = "TemplateCode";
    tableOf(templates, templateColumns, templateRows);
}

// Mass Create's "Start Code" and "Number of Items" take what is typed as it stands: a code the
// register's 14 digits hold, a count whose last code they hold too; anything else ("1e2",
// "1.5", "12,50") is refused as its box is left and again at OK, the dialog kept, and no PLU is
// made of another number. "+1" is 1.
TEST_F(Tec1595ScreensTest, MassCreateMakesThePlusTypedOrRefusesTheBoxNamingIt)
{
    using maint::testing::BoxCase;
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    plusAndATemplate(plu, {101});
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    const Rows stored = rowsOf(plu, {"PLUCode"});
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    box->dialogs.messages.clear();
    bool stayedAtOk = false;
    QStringList saidAtOk;
    box->dialogs.answerDialog([&](QDialog& dialog) {
        auto& mass = static_cast<TPLUMassCreate&>(dialog);
        mass.show();
        platform::testing::userActivate(&mass);
        auto& dialogs = box->dialogs;
        maint::testing::ExpectEachKeptOrRefused(
            dialogs, mass.edtStart, "Start Code",
            maint::testing::MistypedCases({"+1"}, {{"100000000000000", false}, {"0", true}, {"99999999999999", true}}));
        // the count ends where the codes do
        maint::testing::TypeAndTab(dialogs, mass.edtStart, "99999999999998");
        maint::testing::ExpectEachKeptOrRefused(
            dialogs, mass.edtCount, "Number of Items",
            maint::testing::MistypedCases({"+1"}, {{"3", false}, {"0", true}, {"2", true}}));
        // OK on a count refused: told again, once, the dialog kept
        EXPECT_EQ(maint::testing::TypeAndTab(dialogs, mass.edtCount, "3").size(), 1);
        const qsizetype before = dialogs.messages.size();
        platform::testing::userClick(mass.btnOK);
        platform::testing::userWaitForFocusBack(&mass);
        saidAtOk = dialogs.messageTexts().mid(before);
        stayedAtOk = mass.isVisible() && mass.result() != QDialog::Accepted;
        for (const auto& [edit, text] : {std::pair{mass.edtCount, "2"}, {mass.edtStart, "200"}, {mass.edtCount, "+3"}})
            maint::testing::TypeAndTab(dialogs, edit, QString::fromLatin1(text));
        platform::testing::userClick(mass.btnOK);
        return mass.result();
    });
    maint::testing::ChooseMenuItem(*form, screen->MassCreate1);
    desktop.settle();
    ASSERT_EQ(saidAtOk.size(), 1) << saidAtOk.join(" | ").toStdString();
    EXPECT_TRUE(saidAtOk.first().contains("\"Number of Items\": \"3\"")) << saidAtOk.first().toStdString();
    EXPECT_TRUE(stayedAtOk);
    Rows made = stored;
    for (const double code : {200.0, 201.0, 202.0})
        made.push_back({code});
    EXPECT_EQ(rowsOf(plu, {"PLUCode"}), made) << "the PLUs of the codes typed, and none other";
}

// A PLU the register's record cannot hold is refused at its post with the file's reason.
// While the PLU screen opens its files a busy window stands, closed once it is shown.
TEST_F(Tec1595ScreensTest, ThePluScreenOpensUnderABusyWindow)
{
    ASSERT_NE(open<TfrmEcrPrgTEC1595PLU>(34), nullptr);
    bool busy = false;
    for (const auto& w : progress.windows)
        busy = busy || (w->caption == "Opening PLU files" && w->text == "Preparing PLU Data..." && w->maximum == -1);
    EXPECT_TRUE(busy) << "the busy window";
    EXPECT_EQ(progress.openWindows(), 0) << "closed once the screen is shown";
}

TEST_F(Tec1595ScreensTest, ThePluScreenRefusesAPluTheFileRefuses)
{
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    table.append();
    table.setValue("PLUCode", 7.0);
    table.setValue("Description", "TEA");
    table.post();
    table.edit();
    table.setValue("MixMatch", 150);
    const QString fault = CurrentEcrPrg->CheckTableRow(table.table());
    table.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(table, "MixMatch", 150), QString(fault).replace("MixMatch", "\"Mix and Match\""));
    EXPECT_EQ(postValue(table, "MixMatch", 12), "");
}

// Templates: the next number follows the last template, at show and after a delete; their own
// check (entry message for an empty code, no class refresh); no Mass Create; two pages.
TEST_F(Tec1595ScreensTest, TheTemplateScreenKeepsTheNextTemplateNumber)
{
    tEcrPrgTEC1595PLUTemplate templates;
    templates.SetMachine(SelectedMachineContext());
    auto* screen = open<TfrmEcrPrgTEC1595PLUTemplate>(41);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(tEcrPrgTEC1595PLUTemplate::NextTemplateCode, 1);
    EXPECT_TRUE(screen->DataCheck()) << "an empty table passes";
    EXPECT_EQ(screen->tcPages->tabs()->count(), 2);
    EXPECT_FALSE(screen->MassCreate1->isVisible());

    QStringList columns{"TemplateCode"};
    for (const auto& [column, value] : goodPlu())
        columns << column;
    columns << "UserGroup1" << "UserGroup1Desc";
    Rows rows;
    for (int code : {1, 2, 7}) {
        QVariantList row{code};
        for (const auto& [column, value] : goodPlu())
            row << value;
        row << 5 << "KEPT";
        rows << row;
    }
    tableOf(templates, columns, rows);
    screen = open<TfrmEcrPrgTEC1595PLUTemplate>(41);
    EXPECT_EQ(tEcrPrgTEC1595PLUTemplate::NextTemplateCode, 8);
    EXPECT_TRUE(screen->DataCheck());
    EXPECT_EQ(rowsOf(templates, {"UserGroup1Desc"})[0], QVariantList{"KEPT"}) << "no class refresh";
    screen->tblToUse.last();
    screen->tblToUse.remove();
    EXPECT_EQ(tEcrPrgTEC1595PLUTemplate::NextTemplateCode, 3);
    EXPECT_EQ(screen->tblToUse.value("TemplateCode").toInt(), 2);

    screen->tblToUse.first();
    EXPECT_EQ(postValue(screen->tblToUse, "DeptNumber", 100), "");
    EXPECT_FALSE(screen->DataCheck());
    EXPECT_TRUE(lastMessage().contains("\"0 to 99\" for field \"Linked Dept\"")) << lastMessage().toStdString();
}

// The check brings a stale class description up to date without stamping the PLU modified: the
// description is the PC's own, and a stamp would send the PLU again with "PLU Changes Only".
TEST_F(Tec1595ScreensTest, TheDataCheckRefreshesClassTextsWithoutStampingThePlu)
{
    tEcrPrgTEC1595PLU plu;
    plu.SetMachine(SelectedMachineContext());
    const QDateTime stamp(QDate(2026, 1, 2), QTime(3, 4, 5));
    QStringList columns{"PLUCode", "UserGroup1", "UserGroup1Desc", "DtModified"};
    QVariantList row{5.0, 77, "GONE", stamp};
    for (const auto& [column, value] : goodPlu()) {
        columns << column;
        row << value;
    }
    tableOf(plu, columns, {row});
    auto* screen = open<TfrmEcrPrgTEC1595PLU>(34);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->DataCheck());
    EXPECT_EQ(rowsOf(plu, {"UserGroup1Desc", "DtModified"}), (Rows{{QVariant(), stamp}}));
}

namespace tec1595screenstest {

// A cashier file as the register's documents give it (secret code, training, name), with its
// per-row defaults: the cashier screen's stand-in until the file itself is built.
constexpr FieldSpec kCashierFields[] = {field::Number("SecretCode", 0, 1).key(), field::Flag("Training", 4, 1, 0),
                                        field::Text("Name", 6, 12)};
constexpr IndexSpec kCashierIndexes[] = {{"", "SecretCode", IndexOption::Primary}};
constexpr FileSpec kCashierStandIn{.className = "tEcrPrgTEC1595CashierStandIn", .prgName = "Cashier",
                                   .layout = {kCashierFields, kCashierIndexes, 18}, .recordsPerBlock = 25};

class CashierStandIn final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override { return &kCashierStandIn; }
    void FillDefaults(platform::Table& table) override
    {
        table.setValue("SecretCode", table.recordCount() + 1);
        table.setValue("Training", false);
    }
};

}  // namespace tec1595screenstest

using tec1595screenstest::CashierStandIn;

// Cashiers: no default fill, any number of rows each with the file's defaults, the secret code
// under "Secret Code", training as a check box; a code the record cannot hold refused with the
// file's reason.
TEST_F(Tec1595ScreensTest, TheCashierScreenGivesEachNewCashierTheFilesDefaults)
{
    auto prg = std::make_unique<CashierStandIn>();
    prg->SetMachine(SelectedMachineContext());
    CurrentEcrPrg = std::move(prg);
    auto screen = std::make_unique<TfrmEcrPrgTEC1595Cashier>(nullptr, nullptr);
    screen->resize(1000, 700);
    screen->show();
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 0) << "no default fill";
    for (const char* name : {"ANNA", "BEN", "CARL"}) {
        table.append();
        table.setValue("Name", name);
        table.post();
    }
    EXPECT_EQ(rowsOf(*CurrentEcrPrg, {"SecretCode", "Name", "Training"}),
              (Rows{{1, "ANNA", false}, {2, "BEN", false}, {3, "CARL", false}}));
    EXPECT_FALSE(screen->edtCashierNumber->isVisible());
    EXPECT_EQ(screen->cbxTraining->text(), "Cashier in Training Mode");
    EXPECT_EQ(screen->grdData->tableModel()->headerData(0, Qt::Horizontal).toString(), "Secret Code");
    EXPECT_EQ(screen->grdData->pictureMaskOf("SecretCode"), "*2[#]");
    table.first();
    table.edit();
    table.setValue("SecretCode", 100);
    const QString fault = CurrentEcrPrg->CheckTableRow(table.table());
    table.cancel();
    ASSERT_FALSE(fault.isEmpty());
    EXPECT_EQ(postValue(table, "SecretCode", 100), QString(fault).replace("SecretCode", "\"Secret Code\""));
    screen->close();
}

// "+" on every screen of the Maintain page, clicked at its place, takes the keys typed at once
// (the files that start full say the register has no room for another row).
TEST_F(Tec1595ScreensTest, PlusOnEveryScreenTakesTheKeysTypedAtOnce)
{
    maint::testing::ExpectEveryMaintainScreenTakesTypingAfterPlus(*form);
}

// Every time and date box of the Maintain page's screens takes a time or date typed with a
// keyboard, Shift pressed on its own for ":" and once more between the keys.
TEST_F(Tec1595ScreensTest, EveryTimeAndDateBoxTakesWhatAKeyboardTypes)
{
    EXPECT_GT(maint::testing::ExpectEveryMaintainScreenTakesTimesAndDatesTyped(*form), 0);
}
