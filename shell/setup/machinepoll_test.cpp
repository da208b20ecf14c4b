// From machine setup to a poll: a machine entered on the screen, on a port the program
// settings map to the register simulator's pseudo-terminal, is picked in the communications
// selection and its poll runs through the queue into AllPolls.
#include "shell/setup/testing/machineentry.h"

#include "engine/testing/commtestbed.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/ini/inifile.h"
#include "shell/kit/dbcombobox.h"
#include "shell/programstate.h"
#include "shell/queue/tfrmcommselection.h"
#include "tools/simulator/echodialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

QByteArray le(qint64 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += char((quint64(value) >> (8 * i)) & 0xff);
    return bytes;
}

class MachinePollTest : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        sim::Fixture fixture;
        fixture.setBlocks("tEcrRptTestSales", {(le(10, 2) + le(500, 4) + le(11, 2) + le(-20, 4)).toHex()});
        serve(std::make_unique<sim::EchoDialect>(), fixture);
    }
};

TEST_F(MachinePollTest, AMachineEnteredOnTheScreenIsPolledThroughTheQueue)
{
    EnterDirectMachine(dialogs, {"TILL 9", "P9", 9, kTestMfg, 0, 0, "Till Line"});

    pending = std::make_unique<TdmPending>();
    TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
    QTreeWidgetItem* poll = jobItem(selection, "TILL 9", "Poll Reports From Register", "Sales");
    ASSERT_NE(poll, nullptr);
    poll->setCheckState(0, Qt::Checked);
    beginAsIs(selection);

    platform::Table polls(reportFolder(), "AllPolls");
    polls.open();
    ASSERT_EQ(polls.recordCount(), 1);
    platform::Table history(dataFolder(), "History");
    history.open();
    ASSERT_TRUE(history.last());
    EXPECT_EQ(history.value("MachineId"), "TILL 9");
    EXPECT_EQ(history.value("Status").toInt(), int(CommStatus::Successful)) << history.value("CommLog").toString().toStdString();
    EXPECT_TRUE(history.value("CommLog").toString().contains("Using Till Line"));
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
}

}  // namespace
