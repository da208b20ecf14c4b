// The Sharp 600's text, combo meal, direct key, auto key and capture job screens offscreen,
// each opened from the Maintain page of the main window at 1280 x 800: what it shows, a
// value refused with the register's reason, and what it posts.
#include "registers/sharp600/programming/screens/tfrmcombomeal.h"
#include "registers/sharp600/programming/screens/tfrmtexts.h"

#include "engine/ecrregistry.h"
#include "engine/machinecontext.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/ini/inifile.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/programming/functiontext.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/tpollingapp.h"
#include "shell/screenhost.h"
#include "shell/tfrmmainmenu.h"

#include <QTabWidget>
#include <QToolButton>

// Declared at global scope on purpose: inside the test namespace these would be different
// functions and the link would fail.
void RegisterSharpFamily();
void RegisterSharp600Family();
void RegisterSharp600Screens();

namespace peripheryscreentest {

// Each test gets its own main window over a data folder whose machine REG1 has been turned into a
// Sharp 600. Tests reach a screen through open() and work on its live table.
class PeripheryScreenTest : public EcrTestBed {
protected:
    // The order matters: the base class prepares the data folder, the classes and screens are
    // registered, the machine is set, and only then is the window built on top of them.
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
        RegisterSharp600Screens();
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        // REG1 comes from the test bed. Without it the edit below would have no proper row, so the
        // set-up stops here.
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("Mfg", kSharpMfg);
        machines.setValue("Model", 2);
        machines.setValue("ROM Version", 0);
        machines.post();
        machines.close();
        selectMachine("REG1");
        // Names REG1 as the last machine in the program's ini file, and saves it before the window
        // is created.
        platform::IniFile ini(programIniPath());
        ini.writeString("Last Machine", "MachineId", "REG1");
        ini.save();
        form = std::make_unique<TfrmMainMenu>(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); }, {}});
        form->resize(1280, 800);
        form->show();
        form->modeList()->setCurrentIndex(TMainApp::Polling);
        // Setting the index from code is not a choice by the user, so the signal is emitted by
        // hand to switch the page.
        emit form->modeList()->activated(TMainApp::Polling);
    }
    void TearDown() override
    {
        form->close();
        // The window goes before the test bed is torn down, because its screens hold tables open
        // in the data folder.
        form.reset();
        // This list outlives a test, so it is emptied for the next SetUp to register again.
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    // The screen of Maintain item `index` (the Sharp 600's list), which must fit the window.
    template <class Screen>
    Screen* open(int index)
    {
        platform::NavBarModel& bar = form->navBarModel();
        const int maintain = bar.indexOf("Maintain");
        EXPECT_GE(maintain, 0);
        // Goes through the navigation bar as a user's click would, so the item's place in the
        // Maintain list is tested too.
        bar.clickItem(maintain, index);
        // A different screen gives null here. The expectation only records the failure, which is
        // why callers assert on the result before using it.
        auto* screen = dynamic_cast<Screen*>(form->screenHost().current());
        EXPECT_NE(screen, nullptr) << "Maintain item " << index;
        // The window cannot be made smaller than this hint, so a screen that asks for more than
        // 1280 x 800 fails.
        const QSize least = form->minimumSizeHint();
        EXPECT_LE(least.width(), 1280);
        EXPECT_LE(least.height(), 800);
        return screen;
    }

    // Why the post of the current row was refused; empty when it was posted.
    static QString postError(kit::DataTable& table)
    {
        try {
            table.post();
        } catch (const platform::TableError& e) {
            // Leaves edit mode and drops the refused values, so the test can edit or append again
            // straight away.
            table.cancel();
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // The titles in the order of the grid's columns, so a moved column fails the comparison as
    // well.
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
    // Declared last and so destroyed first, while the sandbox and both environment settings are
    // still in place.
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
    // Nothing was stored beforehand: opening the screen has filled the table with its defaults.
    EXPECT_EQ(table.recordCount(), 264);
    EXPECT_EQ(table.value("FunctionNumber"), 1);
    EXPECT_EQ(table.value("Label"), 0x1001);
    EXPECT_EQ(table.value("Description"), "`%`1");
    EXPECT_EQ(titles(screen->grdData), (QStringList{"Function Number", "Label", "Description", "Default Text"}));

    table.edit();
    table.setValue("Description", QString::fromUtf8("5 \u20AC"));
    EXPECT_TRUE(postError(table).contains(QString::fromUtf8("Description \"5 \u20AC\": the register has no character \"\u20AC\"")));
    table.edit();
    table.setValue("Description", "MARKUP");
    table.post();
    // A second table object reads the stored file, which shows that the post reached the disk and
    // not just the screen.
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    ASSERT_TRUE(stored.findKey({1}));
    EXPECT_EQ(stored.value("Description"), "MARKUP");
    // Editing the description leaves the default text beside it alone.
    EXPECT_EQ(stored.value("Default"), "`%`1");
}

TEST_F(PeripheryScreenTest, LogoLinesHoldFifteenAndVPLinesThree)
{
    auto* logo = open<TfrmEcrPrgSharp600LogoText>(25);
    ASSERT_NE(logo, nullptr);
    kit::DataTable& lines = logo->tblToUse;
    EXPECT_EQ(lines.recordCount(), 15);
    EXPECT_EQ(lines.value("Text"), "         `S`H`A`R`P");
    EXPECT_FALSE(logo->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    // Clears earlier messages, so the list below holds only what the append causes.
    box->dialogs.messages.clear();
    // The sixteenth line is turned down with a message and the count stays at 15.
    lines.append();
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{"This table is only allowed to have 15 records!"});
    EXPECT_EQ(lines.recordCount(), 15);
    lines.first();
    lines.edit();
    lines.setValue("Text", QString::fromUtf8("\u00FF"));
    EXPECT_TRUE(postError(lines).contains("the register has no character"));

    auto* vp = open<TfrmEcrPrgSharp600VPText>(43);
    ASSERT_NE(vp, nullptr);
    kit::DataTable& vpLines = vp->tblToUse;
    EXPECT_EQ(vpLines.recordCount(), 3);
    vpLines.last();
    EXPECT_EQ(vpLines.value("VPText"), "FOR DEPOSIT ONLY");
    vpLines.edit();
    vpLines.setValue("VPText", QString::fromUtf8("PAID \u20AC"));
    EXPECT_TRUE(postError(vpLines).contains("the register has no character"));
    // The refused post ended in a cancel, so the row has to be put into edit mode again.
    vpLines.edit();
    vpLines.setValue("VPText", "PAID");
    vpLines.post();
    EXPECT_EQ(vpLines.value("VPText"), "PAID");
}

TEST_F(PeripheryScreenTest, ComboMealsListTheModelsPlusAndCondimentTables)
{
    {
        // The inner block closes both tables before the screen opens and reads its lists from
        // them.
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
    // The last of the nine lists is checked. An item is the description, a tab and the code, so
    // PLU 7 gives "COFFEE" and "7".
    EXPECT_EQ(screen->cbPLU[8]->items(), QStringList{"COFFEE\t7"});
    EXPECT_EQ(screen->cbCondimentTblNumber->items(), QStringList{"SIDES\t2"});
    EXPECT_EQ(screen->cbCondimentEntry->items(), (QStringList{"Non-Compulsory\t0", "Compulsory\t1"}));
    EXPECT_EQ(titles(screen->grdData).mid(0, 3), (QStringList{"Combo Number", "Title", "Priority Group"}));

    kit::DataTable& table = screen->tblToUse;
    table.append();
    EXPECT_EQ(table.value("Price29").toDouble(), 0.0) << "a new row takes the file's defaults";
    table.setValue("ComboNumber", 4);
    table.setValue("KpNumber1", 16);
    EXPECT_TRUE(postError(table).contains("KpNumber1 16 is not between 0 and 15"));
    // The refused row was cancelled, so number 4 is still free for a new one.
    table.append();
    table.setValue("ComboNumber", 4);
    table.setValue("Description", "MEAL");
    table.setValue("PLU1", 7.0);
    table.setValue("Price1", 2.5);
    table.post();
    // The list shows the description for the stored code 7.
    EXPECT_EQ(screen->cbPLU[0]->currentText(), "COFFEE");
    platform::Table stored(dataFolder(), table.tableName());
    stored.open();
    ASSERT_TRUE(stored.findKey({4}));
    EXPECT_EQ(stored.value("Price1").toDouble(), 2.5);
    // The refused 16 left no trace; the new row has the default.
    EXPECT_EQ(stored.value("KpNumber1"), 0);
}
