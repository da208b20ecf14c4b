// The Sam4s 7000's PLUs as a user keeps them: saved from the simulated register, a price
// edited and posted on the PLU screen the dispatcher opens, and sent back: the register's
// copy holds the new price and nothing else changed.
#include "registers/sam4s7000/screens/tfrmplu.h"

#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/screens/sam4sprogramscreens.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "registers/sam4s7000/tecrsam4s7000.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

void RegisterSam4sFamily();

namespace sam4spluscreensession {

constexpr int kPluFile = 34;   // the model's file index

// The registrations in SetUp fill registries shared by the whole program, so TearDown empties the
// screen registry before the base bed goes down.
class Sam4sPluScreenSession : public Sam4sSimBed {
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
        ProgramScreenModels().clear();
        Sam4sSimBed::TearDown();
    }
};

}  // namespace sam4spluscreensession

using namespace sam4spluscreensession;

TEST_F(Sam4sPluScreenSession, APriceTypedOnTheScreenReachesTheRegister)
{
    tCommList save = list();
    save.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    run(save);
    ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    {
        // The sandbox comes first in the block, so the screen and its maintenance object are
        // destroyed before it. The block ends before the send job runs.
        maint::testing::MaintSandbox box(dataFolder());
        selectMachine("REG1");
        tEcrMaintSam4s7000 maint(3);
        CurrentEcrPrg = maint.CreateProgram(kPluFile);
        CurrentEcrPrg->SetMachine(tMachineContext::Of("REG1"));
        std::unique_ptr<QWidget> made(
            ProgramScreenModels().find(QStringLiteral("tEcrMaintSam4s7000"))(nullptr, maint, kPluFile, *CurrentEcrPrg));
        auto* screen = dynamic_cast<TfrmEcrPrgSam4s7000PLU*>(made.get());
        ASSERT_NE(screen, nullptr);
        screen->resize(1280, 800);
        screen->show();
        // Asserted, because with no row 102 the price would be typed over whichever row was
        // current.
        ASSERT_TRUE(screen->tblToUse.locate({"PLUCode"}, {102.0}));
        screen->edtPrice1->setFocus();
        screen->edtPrice1->selectAll();
        QTest::keyClicks(screen->edtPrice1, "1.09");
        screen->wwDBNavigator1->button(kit::DbNavigator::Post)->click();
        screen->Verify1->trigger();
        EXPECT_TRUE(box.dialogs.messageTexts().filter("Invalid").isEmpty()) << box.dialogs.messageTexts().join('\n').toStdString();
        TCloseAction action = TCloseAction::caFree;
        // FormClose may change the action it is handed: caNone would mean the close was refused.
        screen->FormClose(action);
        EXPECT_NE(action, TCloseAction::caNone) << "the check passed: the screen closes";
    }
    tCommList send = list();
    send.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    run(send);
    ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    // The held block is what the register gave at the save, the sent one what it stored
    // afterwards. Both counts are asserted before element 0 is read.
    const QList<QByteArray> held = core->fixture().blocks("sam4s-67");
    const QList<QByteArray> sent = core->fixture().stored("sam4s-67");
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(held.size(), 1);
    QByteArray expected = held[0];
    // 1.09 is 109 hundredths, written as decimal digits in four bytes: 00 00 01 09. They replace
    // bytes 91 to 94 and leave the length unchanged.
    expected.replace(5 + 53 + 33, 4, QByteArray::fromHex("00000109"));   // TEA's first price
    // The stored block is compared from its third byte on, the held one whole, so a change to
    // another field fails too.
    EXPECT_EQ(sent[0].mid(2).toHex(' '), expected.toHex(' '));
}
