// Every file and report the Casio 8500 model lists, through the pending queue against the
// simulated register over a pseudo-terminal, as a user runs them from Communications: every
// file the register gives saved, every file it takes sent (the register then holding the
// very bytes it gave) and saved again equal, and every report polled X and Z. The lists are
// walked as the model gives them, so each file or report it gains is covered; the register
// holds the store and report fixtures of the simulator.
#include "registers/casio8500/programming/allocations.h"
#include "registers/casio8500/tecrcasio8500.h"

#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/tdmpending.h"
#include "engine/testing/modelmatrix.h"
#include "engine/testing/realtimesessionbed.h"
#include "registers/casio8500/testing/casio8500simulated.h"
#include "registers/casio/casiofamily.h"
#include "tools/simulator/casio8500dialect.h"
#include "tools/simulator/simulatorcore.h"

#include <map>

namespace casio8500matrixtest {

const int kGood = int(CommStatus::Successful);

class Casio8500MatrixTest : public RealTimeSessionBed {
protected:
    void SetUp() override
    {
        RealTimeSessionBed::SetUp();
        RegisterCasioFamily();
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-store.txt"));
        fixture.add(sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-reports.txt")));
        given = fixture;
        core = ServeReg1AsCasio8500(dataFolder(), fixture, &casio);
    }

    HistoryRun run(const QList<QueuedJob>& jobs)
    {
        QueueJobs(dataFolder(), "REG1", jobs);
        TdmPending pending;
        EXPECT_TRUE(pending.RunPending(0));
        return LastHistoryRun(dataFolder());
    }
    static QString section(const tEcrPrg& prg)
    {
        return QStringLiteral("file-") + dynamic_cast<const tEcrPrgCasio8500&>(prg).GetFileCodeText();
    }

    tEcrCasio8500 model{0};
    sim::Fixture given;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::Casio8500Dialect* casio = nullptr;
};

}  // namespace casio8500matrixtest

using namespace casio8500matrixtest;

TEST_F(Casio8500MatrixTest, EveryFileSavedSentAndSavedAgainEqualAndEveryReportPolledXAndZ)
{
    const std::vector<ModelFile> files = ModelFiles(model, QStringLiteral("REG1"));
    const QList<QueuedJob> saves = ModelFileJobs(files, kCapSave, ActionType::SaveProgram);
    const QList<QueuedJob> sends = ModelFileJobs(files, kCapSend, ActionType::SendProgram);
    ASSERT_GE(saves.size(), 17) << "every file the register gives";
    ASSERT_GE(sends.size(), 16) << "every file it takes";

    HistoryRun saved = run(saves);
    ASSERT_EQ(saved.itemStatuses, QList<int>(saves.size(), kGood)) << saved.commLog.toStdString();
    std::map<int, Rows> first;
    tEcrPrgCasio8500Allocations allocations;
    allocations.SetMachine(tMachineContext(QStringLiteral("REG1")));
    for (const ModelFile& file : files) {
        if (!(file.prg->GetCapabilities() & kCapSave))
            continue;
        const std::string name = file.prg->GetPrgName().toStdString();
        first[file.index] = SavedRows(*file.prg, dataFolder());
        EXPECT_FALSE(first[file.index].isEmpty()) << name;
        const int fileNumber = dynamic_cast<const tEcrPrgCasio8500&>(*file.prg).GetFileCodeText().toInt();
        EXPECT_EQ(allocations.GetMaxCount(fileNumber), first[file.index].size()) << name << ": its count allocated";
    }

    const HistoryRun roundTrip = run(sends + saves);
    ASSERT_EQ(roundTrip.itemStatuses, QList<int>(sends.size() + saves.size(), kGood)) << roundTrip.commLog.toStdString();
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
    ASSERT_GE(polls.size(), 10) << "five reports, X and Z";
    const HistoryRun polled = run(polls);
    EXPECT_EQ(polled.itemStatuses, QList<int>(polls.size(), kGood)) << polled.commLog.toStdString();
    const QStringList read = PollsRead(reportPath("Polling"));
    EXPECT_EQ(read, expected) << "a poll row a reading, typed by its mode";
}
