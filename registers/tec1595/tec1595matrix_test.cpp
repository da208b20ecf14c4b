// Every file and report the TEC 1595 model lists, through the pending queue against the
// simulated register over a localhost socket, as a user runs them from Communications: the
// installation saved first (its terminal connection marks the terminals a send offers and
// sets the machine's satellites), then every file the register gives saved, every file it
// takes sent to the active terminals (each terminal then holding the very records the
// register gave) and saved again equal, and every report polled X and Z, stand-alone, per
// terminal with the consolidation, and consolidated by the register. The lists are walked
// as the model gives them, so each file or report it gains is covered; the register holds
// every fixture "tec1595-*.txt" of the simulator.
#include "registers/tec1595/tecrtec1595.h"

#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/tdmpending.h"
#include "engine/testing/familytablesbed.h"
#include "engine/testing/modelmatrix.h"
#include "engine/testing/realtimesessionbed.h"
#include "engine/testing/recordgolden.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/tec1595family.h"
#include "registers/tec1595/screens/tec1595screens.h"
#include "registers/tec1595/testing/tec1595sessionbed.h"
#include "shell/polls/testing/pollwalk.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/report.h"
#include "shell/report/templatecatalog.h"
#include "tools/simulator/simulatorcore.h"
#include "tools/simulator/tecdialect.h"

#include <QDir>
#include <algorithm>

void RegisterTec1595Templates(TemplateCatalog& catalog);

namespace tec1595matrix {

class Tec1595MatrixTest : public Tec1595QueueBed {
protected:
    static constexpr int kTermConnect = 51, kRamAllocations = 44;
    // none stored: the terminal selection asks
    inline static const QVariantMap kAskTerminals{{"ConsolidateOpts", QString()}};

    void SetUp() override
    {
        Tec1595QueueBed::SetUp();
        EcrModels().removeMaker(kTecMfg);   // the model itself, not a stand-in an earlier test registered
        RegisterTecFamily();
        RegisterTec1595Family();
        setPendingDialogs(&dialogs);
        const QDir fixtures(QStringLiteral(TEC1595_FIXTURES));
        for (const QString& name : fixtures.entryList({QStringLiteral("tec1595-*.txt")}, QDir::Files, QDir::Name))
            register_.add(sim::Fixture::load(fixtures.filePath(name)));
        auto dialect = std::make_unique<sim::TecDialect>();
        tec = dialect.get();
        core = std::make_unique<sim::SimulatorCore>(std::move(dialect), register_, sim::FaultPlan{});
        SetTecTcpMachine(dataFolder(), "REG1", core->listenTcp(0), 1);
    }
    // The model's files with their index, each made for REG1.
    std::vector<std::pair<int, std::unique_ptr<tEcrPrg>>> files() const
    {
        std::vector<std::pair<int, std::unique_ptr<tEcrPrg>>> made;
        for (int index = 0; index < model.ProgramCount(); ++index)
            if (std::unique_ptr<tEcrPrg> prg = model.CreateProgram(index)) {
                prg->SetMachine(tMachineContext(QStringLiteral("REG1")));
                made.emplace_back(index, std::move(prg));
            }
        return made;
    }

    // The model's reports with their index.
    std::vector<std::pair<int, std::unique_ptr<tEcrRpt>>> offeredReports() const
    {
        std::vector<std::pair<int, std::unique_ptr<tEcrRpt>>> made;
        for (int index = 0; index < model.ReportCount(); ++index)
            if (std::unique_ptr<tEcrRpt> rpt = model.CreateReport(index))
                made.emplace_back(index, std::move(rpt));
        return made;
    }

    Rows filledRows(tEcrPrg& prg) { return SavedRows(prg, dataFolder()); }

    // A file the register never gives: its table with its default rows.
    void fillDefaults(tEcrPrg& prg)
    {
        const std::unique_ptr<platform::Table> table = FilePrgTable(prg, dataFolder(), {}, {});
        table->open();
        if (prg.DefaultsPerRecord()) {
            table->append();
            prg.InsertDefaults(*table);
            table->post();
        } else {
            prg.InsertDefaults(*table);
        }
        table->close();
    }

    static QByteArray command(const tEcrPrg& prg) { return dynamic_cast<const tEcrPrgTEC1595&>(prg).CommandBytes(); }
    static QList<QByteArray> sorted(QList<QByteArray> records)
    {
        std::sort(records.begin(), records.end());
        return records;
    }
    static QList<int> good(qsizetype count) { return QList<int>(count, kGood); }
    tEcrTEC1595 model{1};
    sim::Fixture register_;
};

}  // namespace tec1595matrix

using tec1595matrix::Tec1595MatrixTest;

TEST_F(Tec1595MatrixTest, EveryFileSavedSentToTheActiveTerminalsAndSavedAgainEqual)
{
    // The installation: terminals 1, 2 and 5 active (two satellites), floating cashiers with
    // PLU inquiry (PLUs and cashiers go to the master alone).
    ASSERT_EQ(run({{ActionType::SaveProgram, kTermConnect}, {ActionType::SaveProgram, kRamAllocations}}), good(2))
        << sessionLog.toStdString();
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        EXPECT_EQ(machines.value("NumberSatellites").toInt(), 2);
    }

    QList<QueuedJob> saves, sends;
    for (const auto& [index, prg] : files()) {
        const quint8 caps = prg->GetCapabilities();
        if (caps & kCapSave)
            saves << QueuedJob{ActionType::SaveProgram, index};
        if (caps & kCapSend)
            sends << QueuedJob{ActionType::SendProgram, index, kAskTerminals};
        if ((caps & kCapSend) && !(caps & kCapSave) && prg->ParentClassName().isEmpty())
            fillDefaults(*prg);
    }
    // every file the model lists has its class but the three the register lists without one
    // (5, 7, 42)
    ASSERT_EQ(files().size(), size_t(tEcrTEC1595::kPrograms - 3));
    ASSERT_GE(saves.size(), 36) << "every file built so far";
    ASSERT_EQ(run(saves), good(saves.size())) << sessionLog.toStdString();
    QMap<int, Rows> saved;
    for (const auto& [index, prg] : files())
        if (prg->GetCapabilities() & kCapSave) {
            saved[index] = filledRows(*prg);
            EXPECT_FALSE(saved[index].isEmpty()) << prg->GetPrgName().toStdString();
        }

    ASSERT_EQ(run(sends), good(sends.size())) << sessionLog.toStdString();
    for (const auto& [index, prg] : files()) {
        if (!(prg->GetCapabilities() & kCapSend) || !prg->ParentClassName().isEmpty())
            continue;
        const std::string name = prg->GetPrgName().toStdString();
        const QByteArray cmd = command(*prg);
        const QList<QByteArray> master = reg().records(1, cmd);
        EXPECT_FALSE(master.isEmpty()) << name;
        // the records the register gave (a keyed file goes out in the order of its key; the
        // save after shows every entry kept its place)
        if (prg->GetCapabilities() & kCapSave)
            EXPECT_EQ(sorted(master), sorted(register_.blocks(QStringLiteral("prg-") + QLatin1String(cmd)))) << name;
        const bool masterOnly = prg->GetPrgName() == "PLU" || prg->GetPrgName() == "Cashier";
        EXPECT_EQ(reg().records(2, cmd), masterOnly ? QList<QByteArray>{} : master) << name;
        EXPECT_EQ(reg().records(5, cmd), masterOnly ? QList<QByteArray>{} : master) << name;
        EXPECT_TRUE(reg().records(3, cmd).isEmpty()) << name << ": terminal 3 is not active";
    }

    ASSERT_EQ(run(saves), good(saves.size())) << sessionLog.toStdString();
    for (const auto& [index, prg] : files())
        if (prg->GetCapabilities() & kCapSave)
            EXPECT_EQ(filledRows(*prg), saved[index]) << prg->GetPrgName().toStdString();
}

TEST_F(Tec1595MatrixTest, EveryReportPolledXAndZStandAlonePerTerminalAndConsolidated)
{
    ASSERT_EQ(run({{ActionType::SaveProgram, kTermConnect}}), good(1)) << sessionLog.toStdString();
    const QString terminals = "11001";   // 1, 2 and 5
    const struct {
        const char* name;
        QVariantMap options;
        int readings;
    } ways[] = {
        {"X stand-alone", {{"Mode", 0}, {"ConsolidateOpts", "1"}}, 1},
        {"X per terminal and consolidated",
         {{"Mode", 0}, {"RegisterType", 1}, {"ConsolidateType", 1}, {"Floating", 1}, {"ConsolidateOpts", terminals}},
         3 + 1},
        {"X consolidated by the register",
         {{"Mode", 0}, {"RegisterType", 1}, {"ConsolidateType", 2}, {"Floating", 1}, {"ConsolidateOpts", terminals}}, 1},
        {"Z per terminal and consolidated",
         {{"Mode", 1}, {"RegisterType", 1}, {"ConsolidateType", 1}, {"Floating", 1}, {"ConsolidateOpts", terminals}},
         3 + 1},
        {"Z stand-alone", {{"Mode", 1}, {"ConsolidateOpts", "1"}}, 1},
        {"Z consolidated by the register",
         {{"Mode", 1}, {"RegisterType", 1}, {"ConsolidateType", 2}, {"Floating", 1}, {"ConsolidateOpts", terminals}}, 1},
    };
    const auto reports = offeredReports();
    for (const auto& [index, rpt] : reports) {
        SCOPED_TRACE(rpt->GetReportName().toStdString());
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            platform::Table polls(reportPath("Polling"), "AllPolls");
            const int before = platform::tablefiles::exists(polls.folder(), polls.name()) ? rowCount(polls.folder(), "AllPolls") : 0;
            ASSERT_EQ(run({{ActionType::PollRegister, index, way.options}}), good(1)) << sessionLog.toStdString();
            EXPECT_EQ(rowCount(polls.folder(), "AllPolls") - before, way.readings) << "a poll row a reading";
        }
    }
    EXPECT_EQ(reports.size(), size_t(tEcrTEC1595::kReports)) << "every report the model lists";
}

// Every report the model lists, polled twice through the queue from a register that numbers
// its own replies (its files saved first, as a shop does, for the names the reports print),
// then opened from the poll browser as a user opens it: Show Report, Print to PDF, Export,
// Show Graph ("Credit Card Sales Information"), and the consolidation of the two polls.
TEST_F(Tec1595MatrixTest, EveryReportPolledOpensFromThePollBrowser)
{
    ASSERT_EQ(tec->setOption("counter", "own"), QString());
    QList<QueuedJob> saves{{ActionType::SaveProgram, kTermConnect}};
    for (const auto& [index, prg] : files())
        if ((prg->GetCapabilities() & kCapSave) && index != kTermConnect)
            saves << QueuedJob{ActionType::SaveProgram, index};
    ASSERT_EQ(run(saves), good(saves.size())) << sessionLog.toStdString();

    TemplateCatalog catalog;   // the templates as the program ships them
    registerShellTemplates(catalog);
    RegisterTec1595Templates(catalog);
    catalog.writeAll(home.filePath("Templates"));
    RegisterTec1595Screens();
    const QString pdf = home.filePath("out.pdf");
    Report::setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    PollReportWindows windows;
    reportWindowsSlot().install(&windows);
    TfrmAllPolls browser(nullptr, nullptr);
    browser.show();

    const auto reports = offeredReports();
    for (const auto& [index, rpt] : reports) {
        SCOPED_TRACE(rpt->GetReportName().toStdString());
        const QVariantMap standAlone{{"Mode", 0}, {"ConsolidateOpts", "1"}};
        ASSERT_EQ(run({{ActionType::PollRegister, index, standAlone}, {ActionType::PollRegister, index, standAlone}}),
                  good(2))
            << sessionLog.toStdString();
        platform::Table polls(reportPath("Polling"), "AllPolls");
        polls.open();
        polls.last();
        const int newest = polls.value("PollId").toInt();
        pollstest::PollWalk walk{pdf, home.filePath("export.txt")};
        if (rpt->ClassName() == QLatin1String("tEcrRptTEC1595CreditCard"))
            walk.graphTitle = "Credit Card Sales Information";
        EXPECT_EQ(pollstest::WalkPoll(browser, newest, *rpt, walk).join('\n').toStdString(), "");
    }
    EXPECT_EQ(reports.size(), size_t(tEcrTEC1595::kReports)) << "every report the model lists";
    reportWindowsSlot().install(nullptr);
    Report::setPrinterSetup({});
}
