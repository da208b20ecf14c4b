// The Sam4s 7000's Maintain page in the real main window offscreen: the files whose screens
// are built, the screen table by ROM version, the recent files, and the Group and Memory and
// Version screens opened as a user's click opens them.
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/testing/sam4smaintainbed.h"

#include "engine/ecrmaint.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/programming/drawerfiles.h"
#include "registers/sam4s7000/programming/ejournal.h"
#include "registers/sam4s7000/programming/listfiles.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/plusale.h"
#include "registers/sam4s7000/programming/taxfiles.h"
#include "registers/sam4s7000/programming/wlu.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/maint/testing/everytypedtext.h"
#include <iostream>
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"
#include "shell/polling/tpollingapp.h"
#include "shell/tfrmmainmenu.h"

#include <QLineEdit>
#include <QTabWidget>
#include <tuple>
#include <QToolButton>

namespace sam4smaintaintest {

class Sam4sMaintainTest : public Sam4sMaintainBed {};

}  // namespace sam4smaintaintest

using namespace sam4smaintaintest;

TEST(Sam4sScreenTable, NamesEachFilesScreenByRomVersion)
{
    EXPECT_EQ(Sam4s7000ScreenName(3, 21), "TfrmEcrPrgSam4s7000Keyboard");
    EXPECT_EQ(Sam4s7000ScreenName(4, 21), "TfrmEcrPrgSam4s7040Keyboard");
    EXPECT_EQ(Sam4s7000ScreenName(2, 21), "TfrmEcrPrgSam4s7040Keyboard");
    EXPECT_EQ(Sam4s7000ScreenName(2, 28), "TfrmEcrPrgSam4s7000Macro") << "the 7040 macro file keeps the 7000 screen";
    EXPECT_EQ(Sam4s7000ScreenName(0, 4), "TfrmEcrPrgSam4s7000PrinterRouting");
    EXPECT_EQ(Sam4s7000ScreenName(0, 45), "TfrmEcrPrgSam4s7000PrinterRouting");
    EXPECT_EQ(Sam4s7000ScreenName(0, 63), "TfrmEcrPrgSam4S7000TermConnectTbl");
    EXPECT_EQ(Sam4s7000ScreenName(0, 17), "TfrmEcrPrgSam4s7000Group");
    EXPECT_EQ(Sam4s7000ScreenName(0, 29), "TfrmEcrPrgSam4s7000MemAlloc");
    EXPECT_EQ(Sam4s7000ScreenName(0, 70), "TfrmEcrPrgSam4s7000Wlu");
    for (int none : {35, 38, 39, 71, -1, 100})
        EXPECT_EQ(Sam4s7000ScreenName(0, none), "") << none;
}

TEST_F(Sam4sMaintainTest, TheMaintainPageListsTheFilesWithScreensAndEachFitsTheMaximizedWindow)
{
    for (int rom : {3, 4}) {
        SCOPED_TRACE("ROM " + std::to_string(rom));
        auto form = maximizedWindow(rom);
        // every file but those with no screen of their own (the PLU file's other sends)
        const QStringList unlisted{"PLU Changes Only", "PLU Stock", "PLU Stock Minimum"};
        QStringList expected;
        tEcrSam4s7000 model(rom);
        for (int index = 0; index < tEcrSam4s7000::kPrograms; ++index)
            if (!unlisted.contains(model.ProgramName(index)))
                expected << model.ProgramName(index);
        QStringList shown = maintainItems(*form);
        shown.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(shown, expected) << shown.join("|").toStdString();
        maint::testing::ExpectEveryMaintainScreenFits(*form);
        form->close();
    }
}

// "+" on every screen of the Maintain page, clicked at its place, takes the keys typed at once.
TEST_F(Sam4sMaintainTest, PlusOnEveryScreenTakesTheKeysTypedAtOnce)
{
    auto form = window(3);
    maint::testing::ExpectEveryMaintainScreenTakesTypingAfterPlus(*form);
    form->close();
}

// Every time and date box of the Maintain page's screens takes a time or date typed with a
// keyboard, Shift pressed on its own for ":" and once more between the keys.
TEST_F(Sam4sMaintainTest, EveryTimeAndDateBoxTakesWhatAKeyboardTypes)
{
    auto form = window(3);
    EXPECT_GT(maint::testing::ExpectEveryMaintainScreenTakesTimesAndDatesTyped(*form), 0);
    form->close();
}

TEST_F(Sam4sMaintainTest, RecentFilesMoveToTheFrontAndShowTheirNames)
{
    selectMachineAs("REG1", kSam4sMfg, 0, 3);
    tEcrMaintSam4s7000 ecr(3);
    for (int index : {5, 9, 5})
        ecrmaint::OpenProgramScreen(ecr, index);
    EXPECT_EQ(ecr.Recent, (std::array<int, 5>{5, 9, 100, 100, 100}));
    QStringList names;
    for (const platform::NavItem& item : RecentListItems(ecr))
        names << item.text;
    EXPECT_EQ(names, (QStringList{"EJrnl/Detail Print Option", "Employee Groups"}));
    for (int index : {1, 2, 3, 4, 6, 7})
        ecrmaint::OpenProgramScreen(ecr, index);
    EXPECT_EQ(ecr.Recent, (std::array<int, 5>{7, 6, 4, 3, 2})) << "the sixth file pushes out the first";
}

TEST_F(Sam4sMaintainTest, TheGroupScreenFillsTheNinetyNineGroupsOnceAndRefusesWhatTheRegisterCannotHold)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Group>(*form, "Group");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 99) << "the first opening makes the file's groups";
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
    QStringList titles;
    kit::DbTableModel* model = screen->grdData->tableModel();
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Number", "Description", "AddToTotal"}));
    EXPECT_EQ(screen->grdData->pictureMaskOf("Number"), "*2[#]");

    table.first();
    EXPECT_EQ(table.value("Description"), "GROUP1");
    EXPECT_TRUE(refusal(table, "Description", QStringLiteral("EURO \u20AC")).startsWith("Description: "));
    EXPECT_EQ(refusal(table, "Description", QStringLiteral("DRINKS")), "posted");
    table.append();
    table.cancel();
    ASSERT_TRUE(form->screenHost().closeCurrent());

    screen = open<TfrmEcrPrgSam4s7000Group>(*form, "Group");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 99) << "a table with rows gets none";
    screen->tblToUse.first();
    EXPECT_EQ(screen->tblToUse.value("Description"), "DRINKS") << "the screen shows what was posted";
    form->close();
}

TEST_F(Sam4sMaintainTest, TheMemoryScreenShowsTheRegistersAllocationOnThreePages)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000MemAlloc>(*form, "Memory and Version");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 0) << "no allocation is made up on the PC";
    ASSERT_TRUE(form->screenHost().closeCurrent());
    {
        tEcrPrgSam4s7000MemAllocation alloc;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(alloc);
        ASSERT_TRUE(table);
        table->append();
        alloc.InsertDefaults(*table);
        table->post();
    }
    screen = open<TfrmEcrPrgSam4s7000MemAlloc>(*form, "Memory and Version");
    ASSERT_NE(screen, nullptr);
    QStringList pages;
    for (int i = 0; i < screen->PageControl1->count(); ++i)
        pages << screen->PageControl1->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Memory Allocations", "Memory Allocations 2", "Z Allocations"}));
    EXPECT_FALSE(screen->lblRecordCount->isVisible());

    QMap<QString, QWidget*> controls;
    for (auto* c : screen->findChildren<kit::DbEdit*>())
        controls[c->dataField()] = c;
    for (auto* c : screen->findChildren<kit::DbComboBox*>())
        controls[c->dataField()] = c;
    for (auto* c : screen->findChildren<kit::DbCheckBox*>())
        controls[c->dataField()] = c;
    EXPECT_EQ(controls.size(), int(TfrmEcrPrgSam4s7000MemAlloc::Controls().size())) << "one control a field";
    EXPECT_TRUE(qobject_cast<kit::DbEdit*>(controls.value("Version"))->isReadOnly());
    EXPECT_EQ(qobject_cast<kit::DbEdit*>(controls.value("Version"))->text(), "SER-7000 1.37 MAR.");
    EXPECT_FALSE(qobject_cast<kit::DbEdit*>(controls.value("LinesWLU"))->isReadOnly());
    EXPECT_EQ(qobject_cast<kit::DbEdit*>(controls.value("LinesWLU"))->text(), "28");
    EXPECT_EQ(qobject_cast<kit::DbComboBox*>(controls.value("PriceLvls"))->currentText(), "4 levels");
    EXPECT_EQ(qobject_cast<kit::DbComboBox*>(controls.value("DigitRptTotals"))->currentText(), "8");
    EXPECT_TRUE(qobject_cast<kit::DbCheckBox*>(controls.value("ZPlu2"))->isChecked());
    EXPECT_FALSE(qobject_cast<kit::DbCheckBox*>(controls.value("ZPlu3"))->isChecked());

    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(refusal(table, "LinesWLU", 161), "LinesWLU: 161 is more than the register's records hold (160 at most)");
    EXPECT_EQ(refusal(table, "PriceLvls", 6), "PriceLvls: 6 is more than the register's records hold (5 at most)");
    EXPECT_TRUE(refusal(table, "WLU", 65536).startsWith("WLU: ")) << "a count past its two bytes";
    EXPECT_EQ(refusal(table, "LinesWLU", 20), "posted");
    EXPECT_EQ(table.recordCount(), 1);
    form->close();
}

TEST_F(Sam4sMaintainTest, TheMessageScreensShowTheStandardNamesBesideTheTextsAndAddNoLine)
{
    auto form = window(3);
    for (const auto& [item, rows, line, name] :
         {std::tuple{"Employee Report Message", 118, 110, "NOT USED"},
          std::tuple{"Financial Report Message", 180, 74, "NET SALES"}}) {
        SCOPED_TRACE(item);
        auto* screen = open<TfrmEcrPrgSam4s7000EmplRptMsg>(*form, item);
        ASSERT_NE(screen, nullptr);
        kit::DataTable& table = screen->tblToUse;
        EXPECT_EQ(table.recordCount(), rows) << "the default lines on the first opening";
        QStringList titles;
        kit::DbTableModel* model = screen->grdData->tableModel();
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Number", "Default Description", "Description"}));
        EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
        ASSERT_TRUE(table.locate({"Number"}, {line}));
        EXPECT_EQ(table.value("DefDescription"), name);
        table.append();
        EXPECT_EQ(table.recordCount(), rows) << "a new line is cancelled";
        EXPECT_TRUE(refusal(table, "Description", QStringLiteral("EURO \u20AC")).startsWith("Description: "));
        EXPECT_EQ(refusal(table, "Description", QStringLiteral("MY TEXT")), "posted");
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }

    // a table cut below the threshold gets its missing lines back, the others kept
    {
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Employee Report Message",
                                                                      "tEcrPrgSam4s7000EmployeeMsg");
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->locate({"Number"}, {5}));
        table->remove();
    }
    auto* screen = open<TfrmEcrPrgSam4s7000EmplRptMsg>(*form, "Employee Report Message");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 118);
    ASSERT_TRUE(screen->tblToUse.locate({"Number"}, {110}));
    EXPECT_EQ(screen->tblToUse.value("Description"), "MY TEXT");
    form->close();
}

// The Group screen hides "+" (the register's 99 groups): Control with keypad 9, with the
// cursor in a group's cell, adds no group, opens nothing and types nothing into the cell.
TEST_F(Sam4sMaintainTest, TheInsertKeyAddsNoGroupWhereTheScreenOffersNoPlus)
{
    auto form = window(3);
    form->activateWindow();
    auto* screen = open<TfrmEcrPrgSam4s7000Group>(*form, "Group");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    ASSERT_EQ(table.recordCount(), 99);
    maint::testing::ClickGridCell(screen->grdData, 2, "Description");
    screen->grdData->edit(screen->grdData->currentIndex());
    QWidget* cell = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(cell), nullptr) << "no cell open";
    QTest::keyClick(cell, Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(qobject_cast<QLineEdit*>(cell)->text(), "GROUP3");
    ASSERT_TRUE(form->screenHost().closeCurrent());
    screen = open<TfrmEcrPrgSam4s7000Group>(*form, "Group");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 99);
    screen->tblToUse.setRecNo(3);
    EXPECT_EQ(screen->tblToUse.value("Description"), "GROUP3");
    form->close();
}

// Records on every screen that shows a record's parts only once it has some, as a register's
// receive leaves them: the allocation (the WLU screen adds WLUs and lines within it), a WLU
// with lines, a recipe with items, a sale with an item, journal lines, and tax 1 by table
// with breaks (`byTable`; else every tax is an add-on, whose boxes the table's hides).
void StoreRecordsForTheWalk(bool byTable)
{
    const tMachineContext machine = tMachineContext::Of("REG1");
    tEcrPrgSam4s7000MemAllocation alloc;
    if (auto table = machine.OpenPrgTable(alloc); table && table->recordCount() == 0) {
        table->append();
        alloc.InsertDefaults(*table);
        table->post();
    }
    tEcrPrgSam4s7000Wlu wlu;
    wlu.SetMachine(machine);
    if (auto table = machine.OpenPrgTable(wlu); table && table->recordCount() == 0) {
        table->append();
        wlu.InsertDefaults(*table);
        table->post();
        auto lines = wlu.OpenDetailTable(table->folder());
        for (const auto& [line, type, code] : {std::tuple{1, 0, 101.0}, std::tuple{2, 2, 30.0}}) {
            lines->append();
            lines->setValue("WluNumber", table->value("WluNumber"));
            lines->setValue("ItemNumber", double(line));
            lines->setValue("ItemType", type);
            lines->setValue("ItemCode", code);
            lines->post();
        }
    }
    tEcrPrgSam4s7000Ingredient ingredients;
    if (auto table = machine.OpenPrgTable(ingredients); table && table->recordCount() == 0) {
        table->append();
        table->setValue("Number", 1);
        table->setValue("Description", "FLOUR");
        table->setValue("Cost", 0.0);
        table->post();
    }
    tEcrPrgSam4s7000Recipe recipes;
    if (auto table = machine.OpenPrgTable(recipes); table && table->recordCount() == 0) {
        table->append();
        table->setValue("Number", 1);
        table->setValue("Description", "CAKE");
        for (int n = 1; n <= 20; ++n)
            for (const char* column : {"RecipeType", "IngredNum", "Quantity"})
                table->setValue(QLatin1String(column) + QString::number(n), 0);
        table->setValue("IngredNum1", 1);
        table->setValue("Quantity1", 2.5);
        table->post();
    }
    tEcrPrgSam4s7000PLUSale sales;
    sales.SetMachine(machine);
    if (auto table = machine.OpenPrgTable(sales); table && table->recordCount() == 0) {
        table->append();
        table->setValue("SaleNumber", 1);
        sales.InsertDefaults(*table);
        table->post();
        auto items = sales.OpenDetailTable(table->folder());
        items->append();
        items->setValue("SaleNumber", 1);
        items->setValue("PluCode", 101.0);
        items->setValue("Description", "COFFEE");
        items->setValue("Price", 1.25);
        items->setValue("SalePrice", 1.0);
        items->post();
    }
    tEcrPrgSam4s7000EJ journal;
    if (auto table = machine.OpenPrgTable(journal); table && table->recordCount() == 0)
        for (int line = 1; line <= 2; ++line) {
            table->append();
            table->setValue("Number", line);
            table->setValue("Description", QStringLiteral("LINE %1").arg(line));
            table->setValue("EJKind", 0);
            table->post();
        }
    tEcrPrgSam4s7000TaxTable taxes;
    if (auto table = machine.OpenPrgTable(taxes)) {
        if (table->recordCount() == 0)
            taxes.InsertDefaults(*table);
        ASSERT_TRUE(table->locate({"Number"}, {1}));
        table->edit();
        table->setValue("Type", byTable ? 1 : 0);
        table->setValue("NoTaxAmt", byTable ? 0.10 : 0.0);
        table->setValue("NumOfNoRepeat", byTable ? 2 : 0);
        table->setValue("NumOfRepeat", byTable ? 2 : 0);
        for (int n = 0; n < 4; ++n)
            table->setValue(QStringLiteral("Break%1").arg(n), byTable ? 0.20 + 0.10 * n : 0.0);
        table->post();
    }
}

// Every box and cell of every screen of the Maintain page of a model typed into (the screens
// of `only`, every one when empty): the screens walk on records the register would have sent
// (StoreRecordsForTheWalk), the Tax Table twice, as an add-on tax and as a tax by table, whose
// boxes and break grids the other hides. What stays unreached cannot be typed into: the
// Terminal Connection's register numbers after the first, which follow the first and the ticks.
maint::testing::TypingWalk WalkTheMaintainPage(TfrmMainMenu& form, const QStringList& only)
{
    StoreRecordsForTheWalk(false);
    maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(form, only);
    const bool taxes = only.isEmpty() || only.contains(QStringLiteral("Tax Table"));
    if (taxes && (!qEnvironmentVariableIsSet("WALK_SCREEN") || qEnvironmentVariable("WALK_SCREEN") == QLatin1String("Tax Table"))) {
        StoreRecordsForTheWalk(true);
        const maint::testing::TypingWalk byTable = maint::testing::WalkEveryMaintainScreen(form, {QStringLiteral("Tax Table")});
        walk.boxes += byTable.boxes;
        walk.cells += byTable.cells;
        walk.typed += byTable.typed;
        walk.unreached += byTable.unreached;
        walk.faults += byTable.faults;
    }
    std::cout << "screens: " << (only.isEmpty() ? QStringLiteral("all") : only.join(", ")).toStdString() << "\n"
              << "boxes " << walk.boxes << " cells " << walk.cells << " typed " << walk.typed << "\n"
              << "unreached:\n" << walk.unreached.join("\n").toStdString() << "\n";
    return walk;
}

// The walk of a model's page (the 7000's, ROM 3, and the 7040's, ROM 4, with its own keyboard
// screen) cut in parts, tests of their own that CTest runs side by side; the macros and the
// string reports, the longest to walk (each a grid of many rows), are a part each.
constexpr int kSam4sWalkParts = 8;
const QStringList kSam4sWalkedAlone{QStringLiteral("Macro"), QStringLiteral("String Report")};

class Sam4sWalkTest : public Sam4sMaintainBed, public ::testing::WithParamInterface<std::tuple<int, int>> {};

// Every box and cell of every screen of the part keeps what a keyboard types or refuses it as
// it is left, in words the screen explains.
TEST_P(Sam4sWalkTest, EveryBoxAndCellKeepsOrRefusesWhatIsTyped)
{
    const auto [rom, part] = GetParam();
    auto form = window(rom);
    const QStringList screens = maint::testing::MaintainScreensOfPart(*form, part, kSam4sWalkParts, kSam4sWalkedAlone);
    ASSERT_FALSE(screens.isEmpty());
    const maint::testing::TypingWalk walk = WalkTheMaintainPage(*form, screens);
    EXPECT_GT(walk.typed, 0);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
    form->close();
}

INSTANTIATE_TEST_SUITE_P(MaintainPage, Sam4sWalkTest,
                         ::testing::Combine(::testing::Values(3, 4), ::testing::Range(0, kSam4sWalkParts)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                             return (std::get<0>(param.param) == 3 ? std::string("Sam4s7000") : std::string("Sam4s7040"))
                                    + maint::testing::WalkPartName(std::get<1>(param.param), kSam4sWalkParts);
                         });

// A sample of the walk, which also runs on a real desktop: a screen of boxes and grids of its
// own (the Tax Table, a tax by table), a screen whose grid shows the fields of its boxes
// (Receipt Printer Routing), and one of masked boxes and columns of stars (Employee); a screen
// a test (every typing waits for a real box).
class Sam4sSampleWalkTest : public Sam4sMaintainTest {
protected:
    void walkOne(const QString& screen)
    {
        auto form = window(3);
        StoreRecordsForTheWalk(true);
        const maint::testing::TypingWalk walk = maint::testing::WalkEveryMaintainScreen(*form, {screen});
        EXPECT_GT(walk.typed, 0);
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faultList().toStdString();
        form->close();
    }
};

TEST_F(Sam4sSampleWalkTest, EveryBoxAndCellOfTheTaxTableKeepsOrRefusesWhatIsTyped)
{
    walkOne(QStringLiteral("Tax Table"));
}

TEST_F(Sam4sSampleWalkTest, EveryBoxAndCellOfTheReceiptPrinterRoutingKeepsOrRefusesWhatIsTyped)
{
    walkOne(QStringLiteral("Receipt Printer Routing"));
}

TEST_F(Sam4sSampleWalkTest, EveryBoxAndCellOfTheEmployeeScreenKeepsOrRefusesWhatIsTyped)
{
    walkOne(QStringLiteral("Employee"));
}
