// From machine setup to a poll: a machine entered on the screen, on a port the program
// settings map to the register simulator's pseudo-terminal, is picked in the communications
// selection and its poll runs through the queue into AllPolls.
#include "shell/setup/tdlgcommport.h"
#include "shell/setup/tfrmmachine.h"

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

// Gives the low `width` bytes of `value`, lowest byte first. Negative numbers go through quint64,
// so their two's complement bits are kept: le(500, 4) is F4 01 00 00 and le(-20, 4) is EC FF FF
// FF.
QByteArray le(qint64 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes += char((quint64(value) >> (8 * i)) & 0xff);
    return bytes;
}

class MachinePollTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        PollingDataPath = dataFolder();
        sim::Fixture fixture;
        // Two records of six bytes, each a 2-byte number and a 4-byte one: 10 with 500, then 11
        // with -20. The two rows expected in tEcrRptTestSales at the end of the test come from
        // them.
        fixture.setBlocks("tEcrRptTestSales", {(le(10, 2) + le(500, 4) + le(11, 2) + le(-20, 4)).toHex()});
        simulator = std::make_unique<sim::SimulatorCore>(std::make_unique<sim::EchoDialect>(), fixture);
        // The mapping can only be written once the simulator exists, because openPty gives the
        // device name that "Till Line" stands for.
        platform::IniFile ini(programIniPath());
        ini.writeString("SerialPorts", "Till Line", simulator->openPty());
        ini.save();
    }
    void TearDown() override
    {
        // Members would otherwise live until after TearDown, so both are released here, before the
        // base class takes its test bed down.
        pending.reset();
        simulator.reset();
        PollingDataPath.clear();
        CommTestBed::TearDown();
    }

    platform::ScopedTickSpeed speed{10};
    std::unique_ptr<sim::SimulatorCore> simulator;
    std::unique_ptr<TdmPending> pending;
};

TEST_F(MachinePollTest, AMachineEnteredOnTheScreenIsPolledThroughTheQueue)
{
    {
        TfrmMachine screen(nullptr, -1, nullptr);
        screen.show();
        kit::DataTable& t = screen.tblToUse;
        t.setValue("MachineId", "TILL 9");
        t.setValue("ProgramId", "P9");
        t.setValue("MachineNumber", 9);
        t.setValue("StoreNumber", 1);
        t.setValue("Mfg", kTestMfg);
        // The change handlers are called by hand, each after its field is set: manufacturer, then
        // model, then ROM version.
        screen.cbxMFGChange();
        t.setValue("Model", 0);
        screen.cbxModelChange();
        t.setValue("ROM Version", 0);
        screen.cbxRomVersionChange();
        t.setValue("CommType", 0);   // "Direct"
        screen.cbxBaudRateDropDown();
        ASSERT_GT(screen.cbxBaudRate->count(), 0);
        t.setValue("BaudRate", screen.cbxBaudRate->itemText(0));
        // The answer has to be registered before cbxCommPortDropDown opens the dialog. The cast
        // relies on that dialog being a TdlgCommPort, and an unlisted port is answered with Cancel
        // because first() needs a non-empty list.
        dialogs.answerDialog([](QDialog& d) {
            auto& ports = *static_cast<TdlgCommPort&>(d).lstPorts;
            const auto found = ports.findItems("Till Line", Qt::MatchExactly);
            if (found.isEmpty())
                return int(QDialog::Rejected);
            ports.setCurrentItem(found.first());
            return int(QDialog::Accepted);
        });
        screen.cbxCommPortDropDown();
        t.post();
        ASSERT_EQ(t.state(), kit::DataTable::State::Browse) << dialogs.messageTexts().join("\n").toStdString();
    }

    pending = std::make_unique<TdmPending>();
    TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
    QTreeWidgetItem* poll = nullptr;
    // Walks machine, command group and report. The name test sits in the loop condition, so other
    // machines' children are skipped, and `poll` stays null when one of the three levels is
    // missing.
    for (int m = 0; m < selection.tvwCommunicate->topLevelItemCount(); ++m) {
        QTreeWidgetItem* machine = selection.tvwCommunicate->topLevelItem(m);
        for (int c = 0; machine->text(0) == "TILL 9" && c < machine->childCount(); ++c)
            if (machine->child(c)->text(0) == "Poll Reports From Register")
                for (int r = 0; r < machine->child(c)->childCount(); ++r)
                    if (machine->child(c)->child(r)->text(0) == "Sales")
                        poll = machine->child(c)->child(r);
    }
    ASSERT_NE(poll, nullptr);
    poll->setCheckState(0, Qt::Checked);
    // Answers the questions of the run without a window. It is a local object, so the pointer to
    // it is taken back right after Begin.
    struct Ok : IPendingDialogs {
        bool ReportOptions(tEcrRpt&) override { return true; }
        std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override { return std::nullopt; }
    } ok;
    setPendingDialogs(&ok);
    selection.Begin();
    setPendingDialogs(nullptr);

    platform::Table polls(reportFolder(), "AllPolls");
    polls.open();
    ASSERT_EQ(polls.recordCount(), 1);
    platform::Table history(dataFolder(), "History");
    history.open();
    ASSERT_TRUE(history.last());
    EXPECT_EQ(history.value("MachineId"), "TILL 9");
    EXPECT_EQ(history.value("Status").toInt(), int(CommStatus::Successful)) << history.value("CommLog").toString().toStdString();
    EXPECT_TRUE(history.value("CommLog").toString().contains("Using Till Line"));
    // One row for each record of the fixture.
    EXPECT_EQ(rowCount(reportFolder(), "tEcrRptTestSales"), 2);
}

}  // namespace
