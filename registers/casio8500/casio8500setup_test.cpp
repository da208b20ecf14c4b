// A Casio 8500 entered on the machine setup screen ("TE 8500"), on a port the program
// settings map to the simulated register: its departments and PLUs saved and sent, and its
// department report polled, from the communications selection through the queue.
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/reports/casio8500reports.h"
#include "registers/casio8500/tecrcasio8500.h"

#include "engine/commmachine.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/commtestbed.h"
#include "registers/casio/casiofamily.h"
#include "shell/queue/tfrmcommselection.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/casio8500dialect.h"
#include "tools/simulator/simulatorcore.h"

#include <QTreeWidget>

namespace casio8500setuptest {

class Casio8500SetupTest : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        RegisterCasioFamily();
        auto dialect = std::make_unique<sim::Casio8500Dialect>();
        dialect->setReadyInterval(60);
        sim::Fixture fixture = sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-store.txt"));
        fixture.add(sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-reports.txt")));
        serve(std::move(dialect), std::move(fixture));
    }

    // Checks each of `names` under `action` of TILL 8 in the selection and begins; every
    // session is to end well.
    void run(const QString& action, const QStringList& names)
    {
        pending.reset();   // the queue's data module is one at a time
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        for (const QString& name : names) {
            QTreeWidgetItem* job = jobItem(selection, "TILL 8", action, name);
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
};

}  // namespace casio8500setuptest

using namespace casio8500setuptest;

TEST_F(Casio8500SetupTest, AMachineSetUpOnTheScreenSavesSendsAndPolls)
{
    EnterDirectMachine(dialogs, {"TILL 8", "P8", 8, kCasioMfg, tEcrCasio8500::kModel, 0, "Till Line"});
    run("Save Programs From Register", {"Department", "PLU", "General Program"});
    tEcrPrgCasio8500Plu plu;
    plu.SetMachine(tMachineContext::Of("TILL 8"));
    {
        auto table = plu.OpenPrgTable(std::make_unique<tEcrPrgCasio8500Plu>());
        EXPECT_EQ(table->recordCount(), 3) << historyLogs().toStdString();
        ASSERT_TRUE(table->locate({"PLUCode"}, {2}));
        table->edit();
        table->setValue("Price1", 1.35);
        table->post();
    }
    run("Send Programs To Register", {"PLU"});
    const QByteArray sent = simulator->fixture().stored("file-0004").value(0);
    ASSERT_EQ(sent.size(), 84 + 3 * 65) << historyLogs().toStdString();
    EXPECT_EQ(sent.mid(84 + 65 + 34, 3).toHex(), "000135") << "TEA's price as the register keeps it";

    run("Poll Reports From Register", {"Department"});
    platform::Table rows(reportPath("Polling"), tEcrRptCasio8500Dept().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"DeptNumber", "Description", "Amount"}),
              (Rows{{1, "DEPT 1          ", 18.75}, {2, "PIZZA           ", 37.02}, {3, "SODA            ", -1.25},
                    {4, "Undefined", 0.99}}))
        << historyLogs().toStdString();
}

// The selection offers the time-keeping, sub-department, tax and pulldown files to save and
// send, and the files kept on the PC neither way; saved from it and sent back, the register
// keeps the records it gave.
TEST_F(Casio8500SetupTest, EveryFileThatTravelsIsOfferedBothWays)
{
    EnterDirectMachine(dialogs, {"TILL 8", "P8", 8, kCasioMfg, tEcrCasio8500::kModel, 0, "Till Line"});
    const QStringList travelling{"Employee", "Job Code", "Pulldown Group", "Schedule", "Sub Department", "Tax Table"};
    {
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        for (const char* action : {"Save Programs From Register", "Send Programs To Register"}) {
            for (const QString& name : travelling)
                EXPECT_NE(jobItem(selection, "TILL 8", action, name), nullptr) << action << " " << name.toStdString();
            for (const char* name : {"PLU Sale", "PLU/UPC Template", "PLU Template", "Set Menu Table", "Scale Table"})
                EXPECT_EQ(jobItem(selection, "TILL 8", action, name), nullptr) << action << " " << name;
        }
    }
    run("Save Programs From Register", travelling);
    const QList<QByteArray> taxes = simulator->fixture().blocks("file-0025");
    const QList<QByteArray> groups = simulator->fixture().blocks("file-0026");
    run("Send Programs To Register", {"Tax Table", "Pulldown Group"});
    EXPECT_EQ(simulator->fixture().blocks("file-0025"), taxes) << historyLogs().toStdString();
    EXPECT_EQ(simulator->fixture().blocks("file-0026"), groups) << historyLogs().toStdString();
}
