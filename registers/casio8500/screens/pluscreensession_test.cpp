// The Casio 8500's PLUs as a user keeps them: saved from the simulated register, edited on
// the PLU screen the Maintain page opens, sent back and saved again.
#include "registers/casio8500/screens/tfrmplu.h"

#include "engine/tdmpending.h"
#include "engine/testing/realtimesessionbed.h"
#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio8500/testing/casio8500simulated.h"
#include "registers/casio/casiofamily.h"
#include "shell/kit/dbcombobox.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

#include <QAction>

void RegisterCasioScreens();

namespace casio8500pluscreensession {

// The same index picks the file in a queued job and in CreateProgram, so these must follow the
// model's file order if it changes.
constexpr int kDeptFile = 14;   // the model's file indexes
constexpr int kPluFile = 32;

// Gives a test two views of one store: run() has the queue talk to the simulated register, and
// plus() reads what that left in the PC's own table.
class Casio8500PluScreenSession : public RealTimeSessionBed {
protected:
    void SetUp() override
    {
        RealTimeSessionBed::SetUp();
        RegisterCasioFamily();
        RegisterCasioScreens();
        fixture = sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-store.txt"));
    }
    void TearDown() override
    {
        // The screen registrations outlive a test object, so they are dropped here and SetUp makes
        // them again for the next test.
        ProgramScreenModels().clear();
        RealTimeSessionBed::TearDown();
    }
    // `jobs` for REG1, a Casio 8500 on the simulator's pseudo-terminal, run through the queue.
    HistoryRun run(const QList<QueuedJob>& jobs)
    {
        // Each run gets a new simulator core, held in the member so that it lives on while the
        // queue talks to it.
        core = ServeReg1AsCasio8500(dataFolder(), fixture);
        QueueJobs(dataFolder(), "REG1", jobs);
        TdmPending pending;
        // An expectation, not an assertion: after a failed run the history is still returned, and
        // the caller can print its communication log.
        EXPECT_TRUE(pending.RunPending(0));
        return LastHistoryRun(dataFolder());
    }
    QList<QVariantList> plus()
    {
        tEcrPrgCasio8500Plu plu;
        plu.SetMachine(tMachineContext::Of("REG1"));
        auto table = plu.Machine().OpenPrgTable(plu);
        return ReadRows(*table, {"PLUCode", "Price1", "UserGroup1"});
    }

    sim::Fixture fixture;
    std::unique_ptr<sim::SimulatorCore> core;
};

}  // namespace casio8500pluscreensession

using namespace casio8500pluscreensession;

TEST_F(Casio8500PluScreenSession, SavedPlusAreEditedOnTheScreenSentAndSavedBack)
{
    const HistoryRun saved = run({{ActionType::SaveProgram, kDeptFile}, {ActionType::SaveProgram, kPluFile}});
    ASSERT_EQ(saved.itemStatuses, (QList<int>{kGood, kGood})) << saved.commLog.toStdString();
    {
        // This block ends before the second run, so the screen, then the maintenance object, then
        // the sandbox are destroyed before the queue works on the PLU table again.
        maint::testing::MaintSandbox box(dataFolder());
        selectMachine("REG1");
        tEcrMaintCasio8500 maint(0);
        CurrentEcrPrg = maint.CreateProgram(kPluFile);
        CurrentEcrPrg->SetMachine(tMachineContext::Of("REG1"));
        std::unique_ptr<QWidget> made(
            ProgramScreenModels().find(QStringLiteral("tEcrMaintCasio8500"))(nullptr, maint, kPluFile, *CurrentEcrPrg));
        auto* screen = dynamic_cast<TfrmEcrPrgCasio8500Plu*>(made.get());
        ASSERT_NE(screen, nullptr);
        screen->resize(1280, 800);
        screen->show();
        EXPECT_EQ(screen->AllocatedCount, 3) << "the save set the PLU allocation";
        EXPECT_TRUE(box.dialogs.messages.isEmpty()) << "three PLUs, three allocated: nothing to ask";
        EXPECT_EQ(screen->cbDept->items().size(), 3) << "the departments saved";
        ASSERT_TRUE(screen->tblToUse.locate({"PLUCode"}, {2.0}));
        screen->tblToUse.edit();
        screen->tblToUse.setValue("Price1", 1.75);
        screen->tblToUse.setValue("UserGroup1", 7);
        screen->tblToUse.post();
        screen->Verify1->trigger();
        EXPECT_TRUE(box.dialogs.messages.isEmpty()) << box.dialogs.messageTexts().join('\n').toStdString();
        // Starts as caFree; a screen that refuses to close would change it to caNone.
        TCloseAction action = TCloseAction::caFree;
        screen->FormClose(action);
        EXPECT_NE(action, TCloseAction::caNone);
    }
    // The send and the save share one run, and so one simulated register: the save reads back what
    // the send has just written there.
    const HistoryRun sent = run({{ActionType::SendProgram, kPluFile}, {ActionType::SaveProgram, kPluFile}});
    ASSERT_EQ(sent.itemStatuses, (QList<int>{kGood, kGood})) << sent.commLog.toStdString();
    // PLU 2 comes back with 1.75 from the register, and PLUs 1 and 3 keep their prices. The 7 was
    // entered only on the PC, so finding it here shows that the save left that column alone.
    EXPECT_EQ(plus(), (QList<QVariantList>{{1.0, 1234.56, {}}, {2.0, 1.75, 7}, {3.0, 4.5, {}}}))
        << "the register keeps the new price; the class stays on the PC";
}
