#pragma once
// Machines entered on the machine setup screen and run against the register simulator.
#include "engine/commmachine.h"
#include "engine/ecrrpt.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/commtestbed.h"
#include "platform/clock/scopedtickspeed.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/ini/inifile.h"
#include "shell/kit/dbcombobox.h"
#include "shell/programstate.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/setup/tdlgcommport.h"
#include "shell/setup/tfrmmachine.h"
#include "tools/simulator/simulatorcore.h"

#include <QListWidget>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

struct MachineEntry {
    QString machineId, programId;
    int machineNumber = 1, mfg = 0, model = 0, rom = 0;
    QString port;
};

// Enters a new "Direct" machine on the machine setup screen as a user does: the values in
// the order the screen asks for them, the first baud rate offered, and the comm port `port`
// picked in the port dialog. Leaves the row posted (a failed post fails the test).
inline void EnterDirectMachine(platform::ScriptedDialogs& dialogs, const MachineEntry& m)
{
    TfrmMachine screen(nullptr, -1, nullptr);
    screen.show();
    kit::DataTable& t = screen.tblToUse;
    t.setValue("MachineId", m.machineId);
    t.setValue("ProgramId", m.programId);
    t.setValue("MachineNumber", m.machineNumber);
    t.setValue("StoreNumber", 1);
    t.setValue("Mfg", m.mfg);
    screen.cbxMFGChange();
    t.setValue("Model", m.model);
    screen.cbxModelChange();
    t.setValue("ROM Version", m.rom);
    screen.cbxRomVersionChange();
    t.setValue("CommType", 0);   // "Direct"
    screen.cbxBaudRateDropDown();
    ASSERT_GT(screen.cbxBaudRate->count(), 0);
    t.setValue("BaudRate", screen.cbxBaudRate->itemText(0));
    const QString port = m.port;
    dialogs.answerDialog([port](QDialog& d) {
        auto& ports = *static_cast<TdlgCommPort&>(d).lstPorts;
        const auto found = ports.findItems(port, Qt::MatchExactly);
        if (found.isEmpty())
            return int(QDialog::Rejected);
        ports.setCurrentItem(found.first());
        return int(QDialog::Accepted);
    });
    screen.cbxCommPortDropDown();
    t.post();
    ASSERT_EQ(t.state(), kit::DataTable::State::Browse) << dialogs.messageTexts().join("\n").toStdString();
}

// The communications sandbox with the Polling data folder set and a simulated register
// whose pseudo-terminal the program settings map to the port "Till Line".
class TillLineTest : public CommTestBed {
protected:
    void SetUp() override
    {
        CommTestBed::SetUp();
        PollingDataPath = dataFolder();
    }
    void TearDown() override
    {
        pending.reset();
        simulator.reset();
        PollingDataPath.clear();
        CommTestBed::TearDown();
    }
    // The item `name` under `action` ("Poll Reports From Register" ...) of `machine` in the
    // selection's tree; nullptr when there is none.
    static QTreeWidgetItem* jobItem(TfrmCommSelection& selection, const QString& machine, const QString& action,
                                    const QString& name)
    {
        for (int m = 0; m < selection.tvwCommunicate->topLevelItemCount(); ++m) {
            QTreeWidgetItem* node = selection.tvwCommunicate->topLevelItem(m);
            for (int c = 0; node->text(0) == machine && c < node->childCount(); ++c)
                for (int r = 0; node->child(c)->text(0) == action && r < node->child(c)->childCount(); ++r)
                    if (node->child(c)->child(r)->text(0) == name)
                        return node->child(c)->child(r);
        }
        return nullptr;
    }
    // Checks `name` under `action` of `machine` on a new communications selection (a file of a
    // group under the group's node: `group`, or a node of the same name) and begins it, the
    // report options set by `setOptions`, the terminals left as they are. The pending queue is
    // made anew (its data module is one at a time).
    void runJob(const QString& machine, const QString& action, const QString& name, const QString& group,
                std::function<void(tEcrRpt&)> setOptions)
    {
        pending.reset();
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        QTreeWidgetItem* job = jobItem(selection, machine, action, group.isEmpty() ? name : group);
        ASSERT_NE(job, nullptr) << name.toStdString();
        for (int i = 0; i < job->childCount(); ++i)
            if (job->child(i)->text(0) == name)
                job = job->child(i);
        job->setCheckState(0, Qt::Checked);
        struct Options : IPendingDialogs {
            std::function<void(tEcrRpt&)> set;
            bool ReportOptions(tEcrRpt& rpt) override
            {
                if (set)
                    set(rpt);
                return true;
            }
            std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override { return std::nullopt; }
        } options;
        options.set = std::move(setOptions);
        setPendingDialogs(&options);
        selection.Begin();
        setPendingDialogs(nullptr);
    }
    // Checks each of `names` under `action` of `machine` on a new communications selection and
    // begins them, the queue's questions answered with their defaults; every session in
    // History is to have ended well. The pending queue is made anew.
    void runChecked(const QString& machine, const QString& action, const QStringList& names)
    {
        pending.reset();
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        for (const QString& name : names) {
            QTreeWidgetItem* job = jobItem(selection, machine, action, name);
            ASSERT_NE(job, nullptr) << action.toStdString() << " " << name.toStdString();
            job->setCheckState(0, Qt::Checked);
        }
        beginAsIs(selection);
        platform::Table history(dataFolder(), "History");
        history.open();
        for (bool more = history.first(); more; more = history.next())
            EXPECT_EQ(history.value("Status").toInt(), int(CommStatus::Successful))
                << history.value("CommLog").toString().toStdString();
    }
    // Begins the checked jobs, the queue's questions answered with their defaults.
    static void beginAsIs(TfrmCommSelection& selection)
    {
        struct Ok : IPendingDialogs {
            bool ReportOptions(tEcrRpt&) override { return true; }
            std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override { return std::nullopt; }
        } ok;
        setPendingDialogs(&ok);
        selection.Begin();
        setPendingDialogs(nullptr);
    }

    // The communications logs of every session in History, one after the other.
    QString historyLogs()
    {
        platform::Table history(dataFolder(), QStringLiteral("History"));
        history.open();
        QString log;
        for (bool more = history.first(); more; more = history.next())
            log += history.value(QStringLiteral("CommLog")).toString();
        return log;
    }

    // `machine` on TCP/IP at the simulator's localhost `port` (the frames carry the PC address
    // 10.0.0.114), or back on its serial line.
    void putOnTcp(const QString& machine, quint16 port, bool tcp)
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {machine}));
        machines.edit();
        machines.setValue("CommType", int(tcp ? kCommTcpIp : kCommDirect));
        machines.setValue("PCAddress", "10.0.0.114");
        machines.setValue("RegAddress", "127.0.0.1");
        machines.setValue("GatewayAddress", QString::number(port));
        machines.post();
    }

    void serve(std::unique_ptr<sim::Dialect> dialect, sim::Fixture fixture = {})
    {
        simulator = std::make_unique<sim::SimulatorCore>(std::move(dialect), std::move(fixture));
        platform::IniFile ini(programIniPath());
        ini.writeString("SerialPorts", "Till Line", simulator->openPty());
        ini.save();
    }

    platform::ScopedTickSpeed speed{10};
    platform::ScopedPauseSpeed pauses{10};   // prescribed pauses faster still (realtimesessionbed.h)
    std::unique_ptr<sim::SimulatorCore> simulator;
    std::unique_ptr<TdmPending> pending;
};
