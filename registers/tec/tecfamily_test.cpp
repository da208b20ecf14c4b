// The TEC family's traits: the terminals its sends go to and its IRC reports offer.
#include "registers/tec/tecfamily.h"

#include "engine/testing/buildertestbed.h"
#include "engine/testing/familytablesbed.h"

namespace {

using namespace buildertest;

class BuilderTest : public BuilderTestBed<97, kTecMfg> {
protected:
    void SetUp() override
    {
        RegisterTecFamily();
        BuilderTestBed::SetUp();
    }
};

class FamilyTablesTest : public FamilyTablesBed {};

TEST_F(BuilderTest, TecSendsAskForTerminalsOncePerBuild)
{
    // Index n - 1 stands for terminal n, so setting 1 and 2 picks terminals 2 and 3, read back as
    // 0110000000000000.
    TerminalChoice two{};
    two[1] = two[2] = true;
    // One answer for each of the two rounds; the third build below finds none left, which counts
    // as a cancelled dialog.
    answers.terminals = {two, two};
    // The first two sends share one answer; the PLU send does not take it and goes to terminal 1
    // alone.
    const QList<std::tuple<int, int, QString>> jobs = {{kSend, 0, ""}, {kSend, 0, ""}, {kSend, 1, ""}};
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::unique_ptr<tCommList> list = build(queue("TEC", jobs));
        ASSERT_TRUE(list);
        EXPECT_EQ(answers.terminalQuestions, round);   // every build asks afresh
        EXPECT_EQ(terminals(*list->Items[0]->Prg), "0110000000000000");
        EXPECT_EQ(terminals(*list->Items[1]->Prg), "0110000000000000");
        EXPECT_EQ(terminals(*list->Items[2]->Prg), "1000000000000000");   // a later PLU
    }
    // Stored terminals need no dialog; a cancelled one drops the send.
    const std::unique_ptr<tCommList> stored = build(queue("TEC", {{kSend, 0, "0000000000000001"}, {kSend, 0, ""}}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(terminals(*stored->Items[0]->Prg), "0000000000000001");
    EXPECT_EQ(stored->Items.size(), 1u);
    // Two from the rounds plus one for the send without stored terminals.
    EXPECT_EQ(answers.terminalQuestions, 3);
}

}  // namespace

TEST_F(FamilyTablesTest, TecTerminalsFollowTheirActiveFlags)
{
    std::array<bool, 16> onlyFirst{};
    onlyFirst[0] = true;
    // No connection table exists yet, so the lookup falls back to terminal 1.
    EXPECT_EQ(TecActiveTerminals("REG1"), onlyFirst);

    // Terminals 1, 2 and 7 land at indexes 0, 1 and 6.
    familytables::AddTecTerminals("REG1", "REG1", {1, 2, 7});
    std::array<bool, 16> expected{};
    expected[0] = expected[1] = expected[6] = true;
    EXPECT_EQ(TecActiveTerminals("REG1"), expected);
}

