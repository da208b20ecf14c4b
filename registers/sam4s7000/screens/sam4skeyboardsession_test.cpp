// The Sam4s 7000's keyboard as a user keeps it: saved from the simulated register, a key
// changed in the designer the keyboard screen opens, sent back and saved again.
#include "registers/sam4s7000/screens/sam4skeyboardscreens.h"

#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/keyboard/buttonprops.h"
#include "shell/keyboard/keysection.h"
#include "shell/keyboard/tkeyboard.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

#include <QPushButton>

void RegisterSam4sFamily();

namespace sam4skeyboardsessiontest {

constexpr int kKeyboardFile = 21;   // the model's file index

// Joins the simulated register with the registered screens, so one test can go from a session to
// the designer and back to a session.
class Sam4sKeyboardSessionTest : public Sam4sSimBed {
protected:
    void SetUp() override
    {
        Sam4sSimBed::SetUp();
        RegisterSam4sFamily();
        RegisterSam4s7000Family();
        RegisterSam4s7000Screens();
    }
    void TearDown() override
    {
        // The registry of screens is global and outlives the fixture, so it is emptied here and
        // filled again by the next SetUp.
        ProgramScreenModels().clear();
        Sam4sSimBed::TearDown();
    }
};

}  // namespace sam4skeyboardsessiontest

using namespace sam4skeyboardsessiontest;

TEST_F(Sam4sKeyboardSessionTest, AKeyChangedInTheDesignerReachesTheRegisterAndComesBack)
{
    // Saving first gives the PC a full table with the register's own keyboard. Without it the
    // screen would find rows lacking and load the defaults instead.
    tCommList saving = list();
    saving.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Keyboard>()));
    run(saving);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    {
        // The sandbox, the maintenance object and the screen live only in this block, so they are
        // gone before the second session works on the same table.
        maint::testing::MaintSandbox box(dataFolder());
        selectMachine("REG1");
        tEcrMaintSam4s7000 maint(3);
        // The screen works through the global CurrentEcrPrg, so the program is created and tied to
        // its machine before the screen is made.
        CurrentEcrPrg = maint.CreateProgram(kKeyboardFile);
        CurrentEcrPrg->SetMachine(tMachineContext::Of("REG1"));
        // The screen is made by the function registered under the maintenance class's name, so the
        // registration is tested along with it.
        std::unique_ptr<QWidget> made(ProgramScreenModels().find(QStringLiteral("tEcrMaintSam4s7000"))(
            nullptr, maint, kKeyboardFile, *CurrentEcrPrg));
        auto* screen = dynamic_cast<TfrmEcrPrgSam4s7000Keyboard*>(made.get());
        ASSERT_NE(screen, nullptr);
        screen->resize(1280, 800);
        screen->show();
        EXPECT_EQ(screen->tblToUse.recordCount(), 800) << "the saved keyboard, no defaults on top";
        box.dialogs.answerDialog([](QDialog& d) {
            auto& form = dynamic_cast<TKeyboard&>(d);
            const auto [section, cell] = form.layout().positionCell(1);   // position 2, CLEAR
            PepKey* key = form.layout().section(section).keyAt(cell);
            EXPECT_EQ(key->caption, "CLEAR");
            TButtonProps chosen = key->props();
            chosen.FunctionIndex = 17;   // CASH
            chosen.Title = "PAY";
            EXPECT_TRUE(form.layout().modifyKey(section, key->id, chosen, true));
            return int(QDialog::Accepted);
        });
        screen->btnLevel1Click(screen->btnLevels[0]);
        EXPECT_TRUE(box.dialogs.allAnswersUsed());
    }

    // The order of the jobs matters: the keyboard goes to the register first, and the save then
    // reads back what the register now holds.
    tCommList back = list();
    back.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000Keyboard>()));
    back.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000Keyboard>()));
    run(back);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    const QList<QByteArray> held = core->fixture().blocks("sam4s-16");
    ASSERT_EQ(held.size(), 2);
    // Each key takes two bytes, high byte first: 00 12 is 18, the code of the function chosen by
    // index 17, and 00 07 is the 7 of the key beside it.
    EXPECT_EQ(held[0].mid(5, 4).toHex(' '), "00 12 00 07") << "the register's first key is CASH now, 7 beside it";
    tEcrPrgSam4s7000Keyboard keyboard;
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable(keyboard.GetPrgName(), keyboard.ClassName());
    ASSERT_TRUE(table);
    // Key 2 is level 1, position 2, the one changed in the designer as position 1 counted from 0.
    // Code 18 here has been to the register and back.
    ASSERT_TRUE(table->findKey({2}));
    EXPECT_EQ(table->value("KeyCode"), 18);
    EXPECT_EQ(table->value("Title"), "PAY") << "the PC's title kept over the save";
}
