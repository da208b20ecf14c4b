// Every file and report the Sam4s 7000 model lists, for a 7000 and a 7040 ROM, through the
// pending queue against the simulated register over a pseudo-terminal, as a user runs them
// from Communications: every file the register gives saved, every file it takes sent (the
// register then holding the very bytes it gave) and saved again equal, and every report
// polled X and Z. The lists are walked as the model gives them, so each file or report it
// gains is covered; the register holds the simulator's Sam4s fixture.
#include "registers/sam4s7000/tecrsam4s7000.h"

#include "engine/ecrregistry.h"
#include "engine/tdmpending.h"
#include "engine/testing/modelmatrix.h"
#include "engine/testing/realtimesessionbed.h"
#include "registers/sam4s/sam4sfamily.h"
#include "registers/sam4s7000/testing/sam4smachine.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sam4sdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <map>

void RegisterSam4sFamily();

namespace sam4s7000matrixtest {

class Sam4s7000MatrixTest : public RealTimeSessionBed, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        RealTimeSessionBed::SetUp();
        RegisterSam4sFamily();
        RegisterSam4s7000Family();
        given = sim::Fixture::load(QStringLiteral(SAM4S_FIXTURES "/sam4s-7000.txt"));
        core = std::make_unique<sim::SimulatorCore>(std::make_unique<sim::Sam4sDialect>(), given);
        MakeSam4sMachine(dataFolder(), "REG1", GetParam(), 51);
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        machines.edit();
        machines.setValue("CommPort", core->openPty());
        machines.post();
    }

    HistoryRun runJobs(const QList<QueuedJob>& jobs)
    {
        QueueJobs(dataFolder(), "REG1", jobs);
        TdmPending pending;
        EXPECT_TRUE(pending.RunPending(0));
        return LastHistoryRun(dataFolder());
    }

    static QString section(const tEcrPrg& prg) { return QStringLiteral("sam4s-%1").arg(prg.GetFileNumber()); }

    tEcrSam4s7000 model{GetParam()};
    sim::Fixture given;
    std::unique_ptr<sim::SimulatorCore> core;
};

}  // namespace sam4s7000matrixtest

using namespace sam4s7000matrixtest;

TEST_P(Sam4s7000MatrixTest, EveryFileSavedSentAndSavedAgainEqualAndEveryReportPolledXAndZ)
{
    const std::vector<ModelFile> files = ModelFiles(model, QStringLiteral("REG1"));
    ASSERT_EQ(int(files.size()), tEcrSam4s7000::kPrograms) << "every file of the list has its class";
    const QList<QueuedJob> saves = ModelFileJobs(files, kCapSave, ActionType::SaveProgram);
    const QList<QueuedJob> sends = ModelFileJobs(files, kCapSend, ActionType::SendProgram);
    ASSERT_GE(saves.size(), 65) << "every file the register gives";
    ASSERT_GE(sends.size(), 65) << "every file it takes";

    const HistoryRun saved = runJobs(saves);
    ASSERT_EQ(saved.itemStatuses, QList<int>(saves.size(), kGood)) << saved.commLog.toStdString();
    std::map<int, Rows> first;
    for (const ModelFile& file : files)
        if (file.prg->GetCapabilities() & kCapSave) {
            first[file.index] = SavedRows(*file.prg, dataFolder());
            EXPECT_FALSE(first[file.index].isEmpty()) << file.prg->GetPrgName().toStdString() << ": the register gave rows";
        }

    const HistoryRun roundTrip = runJobs(sends + saves);
    ASSERT_EQ(roundTrip.itemStatuses, QList<int>(sends.size() + saves.size(), kGood))
        << roundTrip.commLog.toStdString();
    for (const ModelFile& file : files) {
        const std::string name = file.prg->GetPrgName().toStdString();
        if (file.prg->GetCapabilities() & kCapSend)
            EXPECT_EQ(core->fixture().blocks(section(*file.prg)).join().toHex().toStdString(),
                      given.blocks(section(*file.prg)).join().toHex().toStdString())
                << name << ": the register holds the bytes it gave";
        if (file.prg->GetCapabilities() & kCapSave)
            EXPECT_EQ(SavedRows(*file.prg, dataFolder()), first[file.index]) << name;
    }
    EXPECT_FALSE(roundTrip.commLog.contains("Unexpected")) << roundTrip.commLog.toStdString();

    QStringList expected;
    const QList<QueuedJob> polls = ModelPollJobs(model, expected);
    ASSERT_GE(polls.size(), 2 * 27) << "every report that polls, X and Z";
    const HistoryRun polled = runJobs(polls);
    EXPECT_EQ(polled.itemStatuses, QList<int>(polls.size(), kGood)) << polled.commLog.toStdString();
    const QStringList read = PollsRead(reportPath("Polling"));
    EXPECT_EQ(read, expected) << "a poll row a reading, typed by its mode: " << read.join("|").toStdString();
}

// ROM 1.37 of the 7000 and of the 7040 (its own keyboard and macro layouts).
INSTANTIATE_TEST_SUITE_P(Roms, Sam4s7000MatrixTest, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& rom) { return "Rom" + std::to_string(rom.param); });
