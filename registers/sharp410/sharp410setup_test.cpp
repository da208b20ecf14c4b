// A Sharp 410 entered on the machine setup screen, on a port the program settings map to
// the simulated register: its tares are sent and saved back from the communications
// selection, through the queue.
#include "registers/sharp410/programming/scaletare.h"

#include "engine/commmachine.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/commtestbed.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/ini/inifile.h"
#include "registers/sharp/sharpfamily.h"
#include "shell/programstate.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/sharpdialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QListWidget>
#include <QTreeWidget>

namespace sharp410setuptest {

class Sharp410SetupTest : public TillLineTest {
protected:
    // The dialect gets its model and ROM before serve(), which takes ownership of it.
    void SetUp() override
    {
        TillLineTest::SetUp();
        auto dialect = std::make_unique<sim::SharpDialect>();
        dialect->setModel("410", "RCC1A");
        serve(std::move(dialect));
    }

    void run(const QString& action, const QString& file) { runChecked("TILL 4", action, {file}); }

    // The machine is looked up by name, so TILL 4 has to be entered before this is called.
    std::unique_ptr<platform::Table> tares()
    {
        tEcrPrgSharp410ScaleTare prg;
        prg.SetMachine(tMachineContext::Of("TILL 4"));
        return prg.OpenPrgTable(std::make_unique<tEcrPrgSharp410ScaleTare>());
    }
};

} // namespace sharp410setuptest

using namespace sharp410setuptest;

TEST_F(Sharp410SetupTest, AMachineSetUpOnTheScreenSendsAndSavesItsTares)
{
    EnterDirectMachine(dialogs, {"TILL 4", "P4", 4, kSharpMfg, 0, 0, "Till Line"});
    {
        // The inner block ends the table's life before the send runs. InsertDefaults() comes first
        // because locate() needs a tare 3 to find.
        auto table = tares();
        tEcrPrgSharp410ScaleTare().InsertDefaults(*table);
        ASSERT_TRUE(table->locate({"TareNumber"}, {3}));
        table->edit();
        table->setValue("Tare", 12.25);
        table->setValue("Description", "Crate");
        table->post();
    }
    run("Send Programs To Register", "Scale Tare Preset");
    // The record after the header has ten leading digits, eight zeros for tares 1 and 2, 1225 for
    // tare 3 and 24 zeros for tares 4 to 9. With no such record value(1) gives an empty array, so
    // a failed send fails the comparison without reading past the list.
    EXPECT_EQ(simulator->fixture().stored("file-DA").value(1), "000000120100000000" + QByteArray("1225") + QByteArray(24, '0'));

    {
        auto table = tares();
        ASSERT_TRUE(table->locate({"TareNumber"}, {3}));
        table->edit();
        table->setValue("Tare", 1.0);   // changed on the PC only: the save brings back the register's
        table->post();
    }
    run("Save Programs From Register", "Scale Tare Preset");
    auto table = tares();
    EXPECT_EQ(table->recordCount(), 9);
    ASSERT_TRUE(table->locate({"TareNumber"}, {3}));
    // The table held 1.0 when the save began, so 12.25 can only come from the register; the
    // description is not in the record and has to survive in the table's row.
    EXPECT_EQ(table->value("Tare"), 12.25) << historyLogs().toStdString();
    EXPECT_EQ(table->value("Description"), "Crate");
}
