// The Sharp 600's text, combo meal, direct key, auto key and capture job screens offscreen,
// each opened from the Maintain page of the main window at 1280 x 800: what it shows, a
// value refused with the register's reason, and what it posts.
#include "registers/sharp600/screens/tfrmautokey.h"
#include "registers/sharp600/screens/tfrmcapturejob.h"
#include "registers/sharp600/screens/tfrmcombomeal.h"
#include "registers/sharp600/screens/tfrmdirectkey.h"
#include "registers/sharp600/screens/tfrmtexts.h"

#include "platform/testing/userinput.h"
#include "engine/ecrregistry.h"
#include "engine/machinecontext.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/programming/functiontext.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/tabcontrol.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/tpollingapp.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

void RegisterSharpFamily();
void RegisterSharp600Family();
void RegisterSharp600Screens();

namespace peripheryscreentest {

class PeripheryScreenTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
        RegisterSharp600Screens();
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Mfg", kSharpMfg);
        machines.setValue("Model", 2);
        machines.setValue("ROM Version", 0);
        machines.post();
        machines.close();
        selectMachine("REG1");
        platform::IniFile ini(programIniPath());
        ini.writeString("Last Machine", "MachineId", "REG1");
        ini.save();
        form = std::make_unique<TfrmMainMenu>(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); }, {}});
        form->resize(1280, 800);
        form->show();
        form->modeList()->setCurrentIndex(TMainApp::Polling);
        emit form->modeList()->activated(TMainApp::Polling);
    }
    void TearDown() override
    {
        form->close();
        form.reset();
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    // The screen of Maintain item `index` (the Sharp 600's list), which must fit the window.
    template <class Screen>
    Screen* open(int index)
    {
        const int maintain = form->navBarModel().indexOf("Maintain");
        EXPECT_GE(maintain, 0);
        maint::testing::ClickNavItem(*form, maintain, index);
        auto* screen = dynamic_cast<Screen*>(form->screenHost().current());
        EXPECT_NE(screen, nullptr) << "Maintain item " << index;
        const QSize least = form->minimumSizeHint();
        EXPECT_LE(least.width(), 1280);
        EXPECT_LE(least.height(), 800);
        return screen;
    }

    // The Key Type box entered as a user does: a click into the key's position above it, then Tab.
    static void tabIntoTheKeyType(TfrmEcrPrgSharp600DirectKey& screen)
    {
        kit::testing::ClickInto(screen.edtKeyPos);
        platform::testing::userKeyClick(screen.edtKeyPos, Qt::Key_Tab);
        ASSERT_TRUE(screen.cbKeyType->hasFocus()) << "Tab from the key's position goes to the Key Type";
    }

    static QStringList titles(const kit::DbGrid* grid)
    {
        QStringList list;
        for (const kit::GridColumn& c : grid->tableModel()->columns())
            list << c.title;
        return list;
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    platform::ScopedEnv ipcEnv{"NORVAPOLL_IPC_DIR", home.filePath("ipc")};
    platform::ScopedEnv driveEnv{"NORVAPOLL_SKIP_DRIVE_CHECK", "1"};
    std::unique_ptr<TfrmMainMenu> form;
};

} // namespace peripheryscreentest

using namespace peripheryscreentest;

TEST_F(PeripheryScreenTest, FunctionTextsOpenOnTheirDefaultsAndRefuseATextTooLong)
{
    auto* screen = open<TfrmEcrPrgSharp600FunctionText>(19);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_TRUE(table.tableName().endsWith(".tEcrPrgSharp600FunctionText.dat"));
    EXPECT_EQ(table.recordCount(), 264);
    EXPECT_EQ(table.value("FunctionNumber"), 1);
    EXPECT_EQ(table.value("Label"), 0x1001);
    EXPECT_EQ(table.value("Description"), "`%`1");
    EXPECT_EQ(titles(screen->grdData), (QStringList{"Function Number", "Label", "Description", "Default Text"}));

    table.edit();
    table.setValue("Description", QString::fromUtf8("5 \u20AC"));
    EXPECT_TRUE(maint::testing::PostError(table).contains(QString::fromUtf8("Description \"5 \u20AC\": the register has no character \"\u20AC\"")));
    table.edit();
    table.setValue("Description", "MARKUP");
    table.post();
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    ASSERT_TRUE(stored.findKey({1}));
    EXPECT_EQ(stored.value("Description"), "MARKUP");
    EXPECT_EQ(stored.value("Default"), "`%`1");
}

// "+", a function number, Tab, a label that is no number, then another row clicked: one box,
// and the new function text stays open on its label with what was typed; nothing is stored,
// and ✗ takes it back.
TEST_F(PeripheryScreenTest, AFunctionTextLabelRefusedAsItIsLeftKeepsTheNewTextOpen)
{
    auto* screen = open<TfrmEcrPrgSharp600FunctionText>(19);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    kit::DbGrid* grid = screen->grdData;
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(form.get());
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
    ASSERT_EQ(grid->currentField(), "FunctionNumber");
    platform::testing::userKeyClicks(QApplication::focusWidget(), "300");
    platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(grid->currentField(), "Label");
    platform::testing::userKeyClicks(QApplication::focusWidget(), "AB");
    box->dialogs.messages.clear();
    maint::testing::ClickGridCell(grid, 2, "Description");
    EXPECT_EQ(box->dialogs.messageTexts().size(), 1) << box->dialogs.messageTexts().join("|").toStdString();
    EXPECT_TRUE(box->dialogs.messageTexts().value(0).contains("Label")) << box->dialogs.messageTexts().value(0).toStdString();
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert);
    const QModelIndex label = grid->currentIndex();
    EXPECT_EQ(grid->currentField(), "Label");
    ASSERT_TRUE(platform::testing::userWaitFor([&] { return grid->indexWidget(label) != nullptr; })) << "the label opens again";
    EXPECT_EQ(qobject_cast<QLineEdit*>(grid->indexWidget(label))->text(), "AB");
    EXPECT_EQ(grid->selectedRowList(), QList<int>{label.row()});
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    EXPECT_EQ(stored.recordCount(), 264);
    EXPECT_FALSE(stored.findKey({300}));
}

TEST_F(PeripheryScreenTest, LogoLinesHoldFifteenAndVPLinesThree)
{
    auto* logo = open<TfrmEcrPrgSharp600LogoText>(25);
    ASSERT_NE(logo, nullptr);
    kit::DataTable& lines = logo->tblToUse;
    EXPECT_EQ(lines.recordCount(), 15);
    EXPECT_EQ(lines.value("Text"), "         `S`H`A`R`P");
    EXPECT_FALSE(logo->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    box->dialogs.messages.clear();
    kit::runGuarded([&] { lines.append(); });   // no "+" here: the limit still holds
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"This table is only allowed to have 15 records!"});
    EXPECT_EQ(lines.recordCount(), 15);
    lines.first();
    lines.edit();
    lines.setValue("Text", QString::fromUtf8("\u00FF"));
    EXPECT_TRUE(maint::testing::PostError(lines).contains("the register has no character"));

    auto* vp = open<TfrmEcrPrgSharp600VPText>(43);
    ASSERT_NE(vp, nullptr);
    kit::DataTable& vpLines = vp->tblToUse;
    EXPECT_EQ(vpLines.recordCount(), 3);
    vpLines.last();
    EXPECT_EQ(vpLines.value("VPText"), "FOR DEPOSIT ONLY");
    vpLines.edit();
    vpLines.setValue("VPText", QString::fromUtf8("PAID \u20AC"));
    EXPECT_TRUE(maint::testing::PostError(vpLines).contains("the register has no character"));
    vpLines.edit();
    vpLines.setValue("VPText", "PAID");
    vpLines.post();
    EXPECT_EQ(vpLines.value("VPText"), "PAID");
}

TEST_F(PeripheryScreenTest, ComboMealsListTheModelsPlusAndCondimentTables)
{
    {
        auto plu = EcrPrgClasses().create("tEcrPrgSharp600PLU");
        auto table = SelectedMachineContext().OpenPrgTable(*plu);
        table->append();
        table->setValue("PLUCode", 7.0);
        table->setValue("Type", 0);
        table->setValue("PluIndex", 1);
        table->setValue("Description", "COFFEE");
        table->post();
        auto cond = EcrPrgClasses().create("tEcrPrgSharp600CondTbl");
        auto conds = SelectedMachineContext().OpenPrgTable(*cond);
        conds->append();
        conds->setValue("TableNumber", 2);
        conds->setValue("Description", "SIDES");
        conds->post();
    }
    auto* screen = open<TfrmEcrPrgSharp600ComboMeal>(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->PageControl1->count(), 2);
    EXPECT_EQ(screen->PageControl1->tabText(0), "Main");
    EXPECT_EQ(screen->PageControl1->tabText(1), "PLU/Price");
    ASSERT_EQ(screen->cbPLU.size(), 9);
    EXPECT_EQ(screen->cbPLU[8]->items(), QStringList{"COFFEE\t7"});
    EXPECT_EQ(screen->cbCondimentTblNumber->items(), QStringList{"SIDES\t2"});
    EXPECT_EQ(screen->cbCondimentEntry->items(), (QStringList{"Non-Compulsory\t0", "Compulsory\t1"}));
    EXPECT_EQ(titles(screen->grdData).mid(0, 3), (QStringList{"Combo Number", "Title", "Priority Group"}));

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("Price29").toDouble(), 0.0) << "a new row takes the file's defaults";
    table.setValue("ComboNumber", 4);
    table.setValue("KpNumber1", 16);
    EXPECT_TRUE(maint::testing::PostError(table).contains("KpNumber1 16 is not between 0 and 15"));
    table.append();
    table.setValue("ComboNumber", 4);
    table.setValue("Description", "MEAL");
    table.setValue("PLU1", 7.0);
    table.setValue("Price1", 2.5);
    table.post();
    EXPECT_EQ(screen->cbPLU[0]->currentText(), "COFFEE");
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    ASSERT_TRUE(stored.findKey({4}));
    EXPECT_EQ(stored.value("Price1").toDouble(), 2.5);
    EXPECT_EQ(stored.value("KpNumber1"), 0);
}

// A refusal names the field as the user sees it beside the edit, not as the file's column.
TEST_F(PeripheryScreenTest, ARefusalTypedIntoComboMealNamesTheFieldByItsCaption)
{
    auto* screen = open<TfrmEcrPrgSharp600ComboMeal>(3);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    platform::testing::userActivate(form.get());
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
    kit::testing::TypeOver(screen->edtComboNumber, "4");
    kit::DbEdit* kp = screen->edtKpNumber[0];
    kit::testing::TypeOver(kp, "16");
    box->dialogs.messages.clear();
    platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("KP Output 1": "16" is above 15, the most the register takes)"});
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert) << "nothing typed is lost";
    EXPECT_EQ(QApplication::focusWidget(), kp);
}

// The key type enables its own lists; changing it while editing clears what it does not use.
TEST_F(PeripheryScreenTest, DirectKeysEnableTheListsOfTheirType)
{
    {
        auto dept = EcrPrgClasses().create("tEcrPrgSharp600Dept");
        auto table = SelectedMachineContext().OpenPrgTable(*dept);
        table->append();
        table->setValue("DeptNumber", 12);
        table->setValue("Description", "DELI");
        table->post();
    }
    auto* screen = open<TfrmEcrPrgSharp600DirectKey>(15);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 142);
    EXPECT_EQ(table.value("KeyPos"), 1);
    EXPECT_EQ(screen->cbKeyType->items(), (QStringList{"UNUSED\t0", "DEPT\t1", "PLU\t2", "COMBO PLU\t3"}));
    EXPECT_EQ(screen->cbDept->items(), QStringList{"DELI\t12"});
    EXPECT_FALSE(screen->cbDept->isEnabled());
    EXPECT_FALSE(screen->cbLevel[0]->isEnabled());
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());

    table.edit();
    table.setValue("KeyType", 2);
    EXPECT_TRUE(screen->cbLevel[4]->isEnabled());
    EXPECT_FALSE(screen->cbCombo[4]->isEnabled());
    table.setValue("Level1", 1234.0);
    table.setValue("Level3", 5678.0);
    table.setValue("KeyType", 1);   // PLU to DEPT: the levels go
    EXPECT_TRUE(screen->cbDept->isEnabled());
    EXPECT_EQ(table.value("Level1").toDouble(), 0.0);
    EXPECT_EQ(table.value("Level3").toDouble(), 0.0);
    table.setValue("DeptNumber", 12);
    table.setValue("KeyType", 2);   // DEPT to PLU: the department goes
    EXPECT_TRUE(table.value("DeptNumber").isNull());
    table.setValue("Level3", 77.0);
    EXPECT_TRUE(maint::testing::PostError(table).contains("Level3 77 follows an empty Level1"));
    table.edit();
    table.setValue("KeyType", 1);
    table.setValue("DeptNumber", 12);
    table.post();
    EXPECT_EQ(screen->cbDept->currentText(), "DELI");
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    ASSERT_TRUE(stored.findKey({1}));
    EXPECT_EQ(stored.value("KeyType"), 1);
    EXPECT_EQ(stored.value("DeptNumber"), 12);
}

// The Key Type drop-down clears what the other types keep (a PLU key's levels, a department
// key's department): Esc in it gives the type back and everything its choice cleared, and the
// key is left as stored, by a click on another key or by the check mark.
TEST_F(PeripheryScreenTest, EscInTheKeyTypeGivesBackWhatItsChoiceCleared)
{
    auto* screen = open<TfrmEcrPrgSharp600DirectKey>(15);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    kit::DbGrid* grid = screen->grdData;
    const auto setKey = [&](int key, const QList<QPair<QString, QVariant>>& values) {
        ASSERT_TRUE(table.findKey({key}));
        table.edit();
        for (const auto& [field, value] : values)
            table.setValue(field, value);
        table.post();
    };
    setKey(1, {{"KeyType", 2}, {"Level1", 7.0}, {"Level3", 20.0}});
    setKey(2, {{"KeyType", 1}, {"DeptNumber", 1}});
    const auto stored = [&](int key) {
        platform::Table t(dataFolder(), table.tableName());
        t.open();
        EXPECT_TRUE(t.findKey({key}));
        return QVariantList{t.value("KeyType"), t.value("DeptNumber"), t.value("Level1").toDouble(),
                            t.value("Level3").toDouble()};
    };
    kit::testing::boxesTakeTheFocus(box->dialogs);
    platform::testing::userActivate(form.get());
    box->dialogs.messages.clear();   // what opening the main window said
    const auto chooseType = [&](int key, Qt::Key arrow) {
        maint::testing::ClickGridCell(grid, key - 1, "KeyPos");
        tabIntoTheKeyType(*screen);
        platform::testing::userKeyClick(screen->cbKeyType, arrow);
    };

    chooseType(1, Qt::Key_Up);   // PLU to DEPT: the levels go
    EXPECT_EQ(table.value("Level1").toDouble(), 0.0);
    EXPECT_EQ(table.value("Level3").toDouble(), 0.0);
    platform::testing::userKeyClick(screen->cbKeyType, Qt::Key_Escape);
    EXPECT_EQ(screen->cbKeyType->currentText(), "PLU");
    EXPECT_EQ(table.value("Level1").toDouble(), 7.0);
    EXPECT_EQ(table.value("Level3").toDouble(), 20.0);
    EXPECT_TRUE(screen->cbLevel[0]->isEnabled());
    maint::testing::ClickGridCell(grid, 2, "KeyPos");   // key 3
    EXPECT_EQ(table.value("KeyPos"), 3);
    EXPECT_EQ(stored(1), (QVariantList{2, QVariant(), 7.0, 20.0}));

    chooseType(2, Qt::Key_Down);   // DEPT to PLU: the department goes
    EXPECT_TRUE(table.value("DeptNumber").isNull());
    platform::testing::userKeyClick(screen->cbKeyType, Qt::Key_Escape);
    EXPECT_EQ(table.value("DeptNumber"), 1);
    EXPECT_TRUE(screen->cbDept->isEnabled());
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
    EXPECT_EQ(stored(2), (QVariantList{1, 1, 0.0, 0.0}));

    // chosen, then ✗: the same
    chooseType(1, Qt::Key_Up);
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(table.value("Level1").toDouble(), 7.0);
    EXPECT_EQ(stored(1), (QVariantList{2, QVariant(), 7.0, 20.0}));
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
}

// The same Esc after the user left the Key Type box and came back to it (Tab, Shift+Tab):
// the type comes back with the levels its choice cleared, and the key is left as stored, by
// the check mark or a click on another key. A level the user typed after the choice stays
// his: Esc gives back only what still holds what the choice set.
TEST_F(PeripheryScreenTest, EscInTheKeyTypeAfterLeavingItGivesBackWhatItsChoiceCleared)
{
    auto* screen = open<TfrmEcrPrgSharp600DirectKey>(15);
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    kit::DbGrid* grid = screen->grdData;
    ASSERT_TRUE(table.findKey({1}));
    table.edit();
    table.setValue("KeyType", 2);
    table.setValue("Level1", 7.0);
    table.setValue("Level3", 20.0);
    table.post();
    const auto stored = [&] {
        platform::Table t(dataFolder(), table.tableName());
        t.open();
        EXPECT_TRUE(t.findKey({1}));
        return QVariantList{t.value("KeyType"), t.value("Level1").toDouble(), t.value("Level3").toDouble()};
    };
    kit::testing::DesktopBoxes boxes(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    box->dialogs.messages.clear();   // what opening the main window said
    using platform::testing::userKeyClick;
    const QList<std::pair<const char*, std::function<void()>>> leavings = {
        {"the check mark", [&] { kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
        {"a click on key 3", [&] { maint::testing::ClickGridCell(grid, 2, "KeyPos"); }},
    };
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        maint::testing::ClickGridCell(grid, 0, "KeyPos");
        tabIntoTheKeyType(*screen);
        userKeyClick(screen->cbKeyType, Qt::Key_Up);   // PLU to DEPT: the levels go
        ASSERT_EQ(screen->cbKeyType->currentText(), "DEPT");
        EXPECT_EQ(table.value("Level1").toDouble(), 0.0);
        userKeyClick(screen->cbKeyType, Qt::Key_Tab);
        boxes.settle();
        EXPECT_FALSE(screen->cbKeyType->hasFocus());
        userKeyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        boxes.settle();
        ASSERT_TRUE(screen->cbKeyType->hasFocus());
        userKeyClick(screen->cbKeyType, Qt::Key_Escape);
        EXPECT_EQ(screen->cbKeyType->currentText(), "PLU");
        EXPECT_EQ(table.value("Level1").toDouble(), 7.0);
        EXPECT_EQ(table.value("Level3").toDouble(), 20.0);
        leave();
        boxes.settle();
        EXPECT_EQ(stored(), (QVariantList{2, 7.0, 20.0}));
    }
    // a level typed after the choice is the user's: the choice's Esc leaves it
    maint::testing::ClickGridCell(grid, 0, "KeyPos");
    tabIntoTheKeyType(*screen);
    userKeyClick(screen->cbKeyType, Qt::Key_Up);
    userKeyClick(screen->cbKeyType, Qt::Key_Tab);
    boxes.settle();
    // the Level 3 box is shut on a department's key: 30 typed into the key's Level 3 cell
    maint::testing::ClickGridCell(grid, 0, "Level3");
    userKeyClick(grid, Qt::Key_F2);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr) << "the Level 3 cell opens";
    userKeyClick(cell, Qt::Key_A, Qt::ControlModifier);
    platform::testing::userKeyClicks(cell, "30");
    tabIntoTheKeyType(*screen);   // the cell left by a click on the key's position
    boxes.settle();
    ASSERT_EQ(table.value("Level3").toDouble(), 30.0);
    userKeyClick(screen->cbKeyType, Qt::Key_Escape);
    EXPECT_EQ(table.value("Level1").toDouble(), 7.0);
    EXPECT_EQ(table.value("Level3").toDouble(), 30.0);
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    EXPECT_EQ(stored(), (QVariantList{2, 7.0, 20.0}));
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
}

TEST_F(PeripheryScreenTest, AutoKeysRenumberAndOfferTheKeysByName)
{
    {
        auto keys = EcrPrgClasses().create("tEcrPrgSharp600AutoKey");
        auto table = SelectedMachineContext().OpenPrgTable(*keys);
        for (int number : {3, 7, 9}) {
            table->append();
            table->setValue("AutoKeyNumber", number);
            table->setValue("Key1", number == 7 ? 0x2B03 : 0);
            table->post();
        }
    }
    auto* screen = open<TfrmEcrPrgSharp600AutoKey>(0);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->keyLists.size(), 50);
    EXPECT_EQ(screen->keyLists[49]->dataField(), "Key50");
    EXPECT_EQ(screen->tcPages->tabs()->count(), 2);
    EXPECT_FALSE(screen->edtDescription->isVisible());
    const QStringList items = screen->keyLists[0]->items();
    EXPECT_EQ(items.size(), 267);
    EXPECT_EQ(items.first(), "\t0");
    EXPECT_TRUE(items.indexOf("BILL SEPARATE\t11011") < items.indexOf("CONV2\t7938")) << "names in alphabetical order";
    screen->tcPagesChange(1);
    EXPECT_TRUE(screen->pnlPage2->isVisible());
    EXPECT_FALSE(screen->pnlPage1->isVisible());

    kit::DataTable& table = screen->tblToUse;
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    EXPECT_EQ(ReadRows(stored, {"AutoKeyNumber", "Key1"}), (Rows{{1, 0}, {2, 0x2B03}, {3, 0}}));
    stored.close();
    table.first();
    table.next();
    EXPECT_EQ(screen->keyLists[0]->currentText(), "BILL SEPARATE");
    table.edit();
    table.setValue("Key2", 0xFFFF);
    EXPECT_TRUE(maint::testing::PostError(table).contains("65535 is not between 0 and 65534: 65535 is the register's mark for no key"));
    table.edit();
    table.setValue("Key26", 58);
    table.post();
    EXPECT_EQ(screen->keyLists[25]->currentText(), "Direct Key 12");
}

// Closing the capture job screen with a length past 99 typed into a Max box: one box naming
// it, and the screen stays with the new job and the text as typed. Offscreen only: the main
// window's Close button lies below a real desktop's screen edge.
TEST_F(PeripheryScreenTest, ACaptureLengthPastItsBoxKeepsTheScreenOpenWhenItIsClosed)
{
    auto* screen = open<TfrmEcrPrgSharp600CaptureJob>(1);
    ASSERT_NE(screen, nullptr);
    const QPointer<QWidget> shown(screen);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Insert));
    kit::testing::TypeOver(screen->edtCaptureNumber, "7");
    kit::testing::TypeOver(screen->edtMax[1], "100");
    box->dialogs.messages.clear();
    form->findChild<QToolButton*>(QStringLiteral("btnCloseForm"))->click();
    desktop.settle();
    ASSERT_TRUE(shown) << "the screen stays";
    EXPECT_EQ(form->screenHost().current(), screen);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{R"("Set 2 Max Length": "100" is above 99, the most the register takes)"});
    EXPECT_EQ(screen->edtMax[1]->text(), "100");
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert);
    EXPECT_EQ(table.recordCount(), 0) << "nothing stored";
    kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
}

// A new capture job takes its defaults. A length past 99 typed into a Max box stays in it and
// is refused by the check mark naming the box and its two characters; typed into the grid's
// cell, the register's own check refuses it. A job typed whole is stored.
TEST_F(PeripheryScreenTest, CaptureJobsTakeTheirDefaultsAndRefuseALengthPast99)
{
    using platform::testing::userKeyClick;
    auto* screen = open<TfrmEcrPrgSharp600CaptureJob>(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->cbDataEntry.size(), 4);
    EXPECT_EQ(screen->cbDataEntry[3]->items(), (QStringList{"Inhibit\t0", "Character\t1", "Numeric\t2"}));
    EXPECT_EQ(screen->edtMax[0]->maxLength(), 2);
    kit::DataTable& table = screen->tblToUse;
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    const auto click = [&](kit::DbNavigator::Button button) {
        box->dialogs.messages.clear();
        kit::testing::ClickAtItsPlace(screen->wwDBNavigator1->button(button));
        desktop.settle();
        return box->dialogs.messageTexts();
    };
    click(kit::DbNavigator::Insert);
    ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
    EXPECT_EQ(table.value("CaptureNumber"), 0);
    EXPECT_EQ(table.value("PrintCapture1"), false);
    kit::testing::TypeOver(screen->edtCaptureNumber, "7");

    // typed into set 2's Max box: kept whole and refused by the check mark in words
    kit::DbEdit* max2 = screen->edtMax[1];
    const QString shown = max2->text();
    kit::testing::TypeOver(max2, "100");
    EXPECT_EQ(max2->text(), "100") << "no key dropped";
    EXPECT_EQ(click(kit::DbNavigator::Post),
              QStringList{R"("Set 2 Max Length": "100" is above 99, the most the register takes)"});
    EXPECT_EQ(max2->text(), "100") << "kept to mend";
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert);
    EXPECT_EQ(table.recordCount(), 0) << "nothing stored";
    userKeyClick(max2, Qt::Key_Escape);
    EXPECT_EQ(max2->text(), shown) << "Esc gives back what the new job held";

    // typed into the grid's Max 2 cell: refused as the cell is left by Return, in the words of
    // the register's range, and by the check mark that follows with the cell still open. The
    // cell lies past the grid's right edge: the arrow keys take the user there from the number.
    kit::DbGrid* grid = screen->grdData;
    maint::testing::ClickGridCell(grid, grid->currentIndex().row(), "CaptureNumber");
    for (int column = 0; column < 9 && grid->currentField() != "Max2"; ++column)
        userKeyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->currentField(), "Max2");
    userKeyClick(grid, Qt::Key_F2);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr) << "the Max 2 cell opens";
    userKeyClick(cell, Qt::Key_A, Qt::ControlModifier);
    platform::testing::userKeyClicks(cell, "100");
    box->dialogs.messages.clear();
    userKeyClick(cell, Qt::Key_Return);
    desktop.settle();
    const QStringList left = box->dialogs.messageTexts();
    ASSERT_EQ(left.size(), 1) << left.join("|").toStdString();
    EXPECT_TRUE(left[0].endsWith(R"("Max 2": "100" is above 99, the most the register takes)")) << left[0].toStdString();
    const QStringList refused = click(kit::DbNavigator::Post);
    EXPECT_EQ(refused, left) << "the check mark with the cell open refuses it again";
    EXPECT_EQ(table.recordCount(), 0);
    click(kit::DbNavigator::Cancel);
    ASSERT_EQ(table.state(), kit::DataTable::State::Browse);

    // a job typed whole is stored
    click(kit::DbNavigator::Insert);
    kit::testing::TypeOver(screen->edtCaptureNumber, "7");
    kit::testing::TypeOver(screen->edtText[0], "TABLE");
    userKeyClick(screen->edtText[0], Qt::Key_Tab);
    ASSERT_TRUE(screen->cbDataEntry[0]->hasFocus()) << "Tab from Text goes to its Entry Type";
    userKeyClick(screen->cbDataEntry[0], Qt::Key_End);
    EXPECT_EQ(click(kit::DbNavigator::Post), QStringList{});
    EXPECT_EQ(screen->cbDataEntry[0]->currentText(), "Numeric");
    EXPECT_EQ(table.recordCount(), 1);
}
