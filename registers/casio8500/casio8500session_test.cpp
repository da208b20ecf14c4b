// Whole sessions of a Casio 8500 against the simulated register over a pseudo-terminal (real
// time, scaled ticks), through the pending queue: the store's departments saved, sent and
// saved back equal, an empty send, a report read with its record count, and the register's
// faults met.
#include "registers/casio8500/programming/allocations.h"
#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/programming/pulldown.h"
#include "registers/casio8500/reports/casio8500reports.h"

#include "engine/commitem.h"
#include "engine/tdmpending.h"
#include "engine/testing/realtimesessionbed.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"
#include "registers/casio8500/testing/casio8500files.h"
#include "registers/casio8500/testing/casio8500simulated.h"
#include "registers/casio/casiofamily.h"
#include "tools/simulator/casio8500dialect.h"
#include "tools/simulator/simulatorcore.h"

#include <map>

void RegisterCasioTemplates(TemplateCatalog& catalog);   // templates/casio8500templates.cpp
void RegisterCasioScreens();                              // screens/tfrmecrrptcasio8500plu.cpp

namespace casio8500sessiontest {

const int kGood = int(CommStatus::Successful);
constexpr int kDepartment = 14;   // the model's file index
constexpr int kPlu = 32;
constexpr int kGroupReport = 5;   // the model's report index
const QStringList kDeptColumns{"DeptNumber", "Description", "Price1", "TaxStatus", "Group1"};

class Casio8500SessionTest : public RealTimeSessionBed {
protected:
    void SetUp() override
    {
        RealTimeSessionBed::SetUp();
        RegisterCasioFamily();
        fixture = sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-store.txt"));
        fixture.add(sim::Fixture::load(QStringLiteral(CASIO_FIXTURES "/casio8500-reports.txt")));
    }

    // REG1 as a Casio 8500 on the simulator's pseudo-terminal; `jobs` queued for it.
    void queue(const QList<QueuedJob>& jobs)
    {
        core = ServeReg1AsCasio8500(dataFolder(), fixture, &casio);
        QueueJobs(dataFolder(), "REG1", jobs);
    }

    HistoryRun runQueue()
    {
        TdmPending pending;
        EXPECT_TRUE(pending.RunPending(0));
        return OnlyHistoryRun(dataFolder());
    }

    Rows departments()
    {
        tEcrPrgCasio8500Dept dept;
        dept.SetMachine(tMachineContext::Of("REG1"));
        auto table = dept.Machine().OpenPrgTable(dept);
        return ReadRows(*table, kDeptColumns);
    }

    sim::Fixture fixture;
    std::unique_ptr<sim::SimulatorCore> core;
    sim::Casio8500Dialect* casio = nullptr;
};

}  // namespace casio8500sessiontest

using namespace casio8500sessiontest;

// The store's three departments come in and their count goes into the allocation table; sent
// back, the register keeps exactly the bytes it gave, and a second save reads them again.
TEST_F(Casio8500SessionTest, DepartmentsAreSavedSentAndSavedBackEqual)
{
    const QList<QByteArray> original = fixture.blocks("file-0005");
    queue({{ActionType::SaveProgram, kDepartment}, {ActionType::SendProgram, kDepartment},
           {ActionType::SaveProgram, kDepartment}});
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.status, kGood) << run.commLog.toStdString();
    EXPECT_EQ(run.itemStatuses, (QList<int>{kGood, kGood, kGood})) << run.commLog.toStdString();
    EXPECT_EQ(departments(), (Rows{{1, "DEPT 1          ", 1.5, 3, 7},
                                   {2, "PIZZA           ", 12.34, 12, 3},
                                   {3, "SODA            ", 1.25, 1, 2}}));
    EXPECT_EQ(core->fixture().blocks("file-0005").join(), original.join()) << "the register holds the records it gave";
    ASSERT_EQ(core->fixture().stored("file-0005").size(), 1);
    EXPECT_EQ(core->fixture().stored("file-0005")[0].left(18).toHex(), "482000000000000000000000000200004900");
    EXPECT_EQ(casio->commands(), (QStringList{"c:P0005:", "n:S0000:", "c:P0005:"}));

    tEcrPrgCasio8500Allocations allocations;
    allocations.SetMachine(tMachineContext::Of("REG1"));
    EXPECT_EQ(allocations.GetMaxCount(5), 3) << "row 5 \"Department\" holds the count";
    EXPECT_FALSE(run.commLog.contains("Unexpected")) << run.commLog.toStdString();
}

// The store's PLUs saved over a table whose user groups the user set, sent back and saved
// again: the register keeps the bytes it gave, and the user groups stay with their codes.
TEST_F(Casio8500SessionTest, PlusAreSavedSentAndSavedBackKeepingTheUserGroups)
{
    const QList<QByteArray> original = fixture.blocks("file-0004");
    {
        tEcrPrgCasio8500Plu plu;
        plu.SetMachine(tMachineContext::Of("REG1"));
        auto table = plu.Machine().OpenPrgTable(plu);
        for (int code = 1; code <= 4; ++code) {
            table->append();
            table->setValue("PLUCode", code);
            table->setValue("UserGroup1", 10 + code);
            table->setValue("UserGroup1Desc", QStringLiteral("SHELF %1").arg(code));
            table->post();
        }
    }
    queue({{ActionType::SaveProgram, kPlu}, {ActionType::SendProgram, kPlu}, {ActionType::SaveProgram, kPlu}});
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.itemStatuses, (QList<int>{kGood, kGood, kGood})) << run.commLog.toStdString();
    EXPECT_EQ(casio->commands(), (QStringList{"c:P0004:", "n:S0000:", "c:P0004:"}));
    EXPECT_EQ(core->fixture().blocks("file-0004").join().toHex().toStdString(), original.join().toHex().toStdString())
        << "the register holds the records it gave";

    tEcrPrgCasio8500Plu plu;
    plu.SetMachine(tMachineContext::Of("REG1"));
    auto table = plu.Machine().OpenPrgTable(plu);
    EXPECT_EQ(ReadRows(*table, {"PLUCode", "Description", "Price1", "DeptNumber", "UserGroup1", "UserGroup1Desc"}),
              (Rows{{1, QString("COFFEE").leftJustified(24), 1234.56, 3, 11, "SHELF 1"},
                    {2, QString("TEA").leftJustified(24), 1.25, 3, 12, "SHELF 2"},
                    {3, QString("SANDWICH").leftJustified(24), 4.5, 1, 13, "SHELF 3"}}));
    tEcrPrgCasio8500Allocations allocations;
    allocations.SetMachine(tMachineContext::Of("REG1"));
    EXPECT_EQ(allocations.GetMaxCount(4), 3) << "row 4 \"PLU\" holds the count";
}

// A register that keeps a filler nibble in one department: the save stores every department,
// the odd one with the values the register's own reading gives, and the log names the record
// and each field that read such a byte. Sent back, that price is more than the register
// holds: the send is refused whole and the register keeps its file.
TEST_F(Casio8500SessionTest, AByteThatIsNoPackedDecimalFailsNoSave)
{
    // department 4, "CAKE": byte 17 = 1C (receipt type 2, select item 2), tax 3, group 4,
    // price bytes AB 01 50 (111 in the first byte's place: 11101.50); zero runs packed
    const QByteArray cake = QByteArray::fromHex("43414b45202020202020202020202020" "fe01" "1c" "fe01" "30" "fe05" "04"
                                                "ab0150" "fe0d");
    QList<QByteArray> blocks = fixture.blocks("file-0005");
    ASSERT_EQ(blocks.size(), 2);
    blocks[1] += cake;
    fixture.setBlocks("file-0005", blocks);
    queue({{ActionType::SaveProgram, kDepartment}, {ActionType::SendProgram, kDepartment}});
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.itemStatuses.value(0), kGood) << run.commLog.toStdString();
    EXPECT_NE(run.itemStatuses.value(1), kGood) << run.commLog.toStdString();

    tEcrPrgCasio8500Dept dept;
    dept.SetMachine(tMachineContext::Of("REG1"));
    auto table = dept.Machine().OpenPrgTable(dept);
    const Rows rows = ReadRows(*table, {"DeptNumber", "Description", "Price1", "TaxStatus", "Group1", "ReceiptType",
                                        "SelectItem"});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3], (QVariantList{4, "CAKE            ", 11101.5, 3, 4, 2, 2}));
    for (const char* note : {"Department, record 4, Price1: byte 26 holds AB, which is no packed decimal; read as 11101.5",
                             "Department, record 4, ReceiptType: byte 17 holds 1C, which is no packed decimal; read as 2",
                             "Department, record 4, SelectItem: byte 17 holds 1C, which is no packed decimal; read as 2"})
        EXPECT_TRUE(run.commLog.contains(QLatin1String(note))) << note << "\n" << run.commLog.toStdString();
    EXPECT_EQ(run.commLog.count("which is no packed decimal"), 3) << "one line a field";
    EXPECT_TRUE(run.commLog.contains("Department, row 4: Price1 11101.5")) << run.commLog.toStdString();
    EXPECT_TRUE(core->fixture().stored("file-0005").isEmpty()) << "nothing of the refused send reached the register";
}

// The sub-department, employee, job code, schedule, tax table and pulldown group files of the
// store: each saved, sent and saved back; the register keeps exactly the bytes it gave, each
// save counts its records in the allocation table, and the groups keep their places.
TEST_F(Casio8500SessionTest, EveryOtherFileIsSavedSentAndSavedBackEqual)
{
    struct File { int index; const char* code; int fileNumber; int records; };
    const File files[] = {{46, "0003", 3, 2}, {17, "0801", 801, 2}, {27, "0802", 802, 2}, {42, "0803", 803, 3},
                          {48, "0025", 25, 5}, {38, "0026", 26, 2}};
    QList<QueuedJob> jobs;
    QStringList commands;
    std::map<QString, QList<QByteArray>> original;
    for (const File& f : files) {
        const QString section = QStringLiteral("file-%1").arg(QLatin1String(f.code));
        original[section] = fixture.blocks(section);
        ASSERT_FALSE(original[section].isEmpty()) << f.code;
        jobs << QueuedJob{ActionType::SaveProgram, f.index} << QueuedJob{ActionType::SendProgram, f.index};
        commands << QStringLiteral("c:P%1:").arg(QLatin1String(f.code)) << QStringLiteral("n:S0000:");
    }
    for (const File& f : files) {
        jobs << QueuedJob{ActionType::SaveProgram, f.index};
        commands << QStringLiteral("c:P%1:").arg(QLatin1String(f.code));
    }
    queue(jobs);
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.status, kGood) << run.commLog.toStdString();
    EXPECT_EQ(run.itemStatuses, QList<int>(jobs.size(), kGood)) << run.commLog.toStdString();
    EXPECT_EQ(casio->commands(), commands);
    tEcrPrgCasio8500Allocations allocations;
    allocations.SetMachine(tMachineContext::Of("REG1"));
    for (const File& f : files) {
        SCOPED_TRACE(f.code);
        const QString section = QStringLiteral("file-%1").arg(QLatin1String(f.code));
        EXPECT_EQ(core->fixture().blocks(section).join().toHex().toStdString(),
                  original[section].join().toHex().toStdString())
            << "the register holds the records it gave";
        EXPECT_EQ(allocations.GetMaxCount(f.fileNumber), f.records);
    }
    tEcrPrgCasio8500PulldownGroup pulldown;
    pulldown.SetMachine(tMachineContext::Of("REG1"));
    platform::Table places(dataFolder(), pulldown.GetDetailTableName());
    const Rows items = ReadRows(places, {"PdNumber", "ListNumber", "ItemType", "ItemCode"});
    ASSERT_EQ(items.size(), 80);
    EXPECT_EQ(items[0], (QVariantList{1, 1, 4, 12}));
    EXPECT_EQ(items[1], (QVariantList{1, 2, 2, 2}));
    EXPECT_EQ(items[40], (QVariantList{2, 1, 4, 9999}));
    EXPECT_EQ(items[79], (QVariantList{2, 40, 4, 1}));
    EXPECT_FALSE(run.commLog.contains("Unexpected")) << run.commLog.toStdString();
}

TEST_F(Casio8500SessionTest, AnEmptyTableSendsNothingAndTheReportKeepsItsCount)
{
    // three records, the header counting three; the bytes after them are the register's padding
    fixture.setBlocks("report-0016", {QByteArray::fromHex("0000120000" "0000001250" "0000030000" "0000000500"
                                                          "0000990000" "0000009999")});
    EXPECT_TRUE(departments().isEmpty());   // the department table, made empty
    queue({{ActionType::SendProgram, kDepartment}, {ActionType::PollRegister, kGroupReport}});
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.itemStatuses, (QList<int>{kGood, kGood})) << run.commLog.toStdString();
    EXPECT_TRUE(run.commLog.contains("No Data for: Department")) << run.commLog.toStdString();
    EXPECT_EQ(casio->commands(), QStringList{"c:X0016:"});
    platform::Table rows(reportPath("Polling"), tEcrRptCasio8500Group().GetTableName());
    EXPECT_EQ(ReadRows(rows, {"GroupNumber", "Description", "Quantity", "Amount"}),
              (Rows{{1, "Undefined", 12, 12.5}, {2, "Undefined", 3, 5.0}, {3, "Undefined", 99, 99.99}}));
}

// The store's names saved, then every report polled X and Z: each lands in its table named
// from the saved files, its poll typed by the mode; a Z poll says the register was not reset.
// Two polls of a report consolidate into one, and its print says what it holds.
TEST_F(Casio8500SessionTest, EveryReportIsPolledXAndZNamedFromTheSavedFiles)
{
    const int reports[] = {2, 3, 5, 14, 15};
    QList<QueuedJob> jobs{{ActionType::SaveProgram, kDepartment}, {ActionType::SaveProgram, 19},
                          {ActionType::SaveProgram, 24}, {ActionType::SaveProgram, kPlu}};
    for (int mode : {0, 1})
        for (int report : reports)
            jobs.append({ActionType::PollRegister, report, {{"Mode", mode}}});
    queue(jobs);
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.itemStatuses, QList<int>(14, kGood)) << run.commLog.toStdString();
    EXPECT_EQ(casio->commands().mid(4), (QStringList{"c:X0015:", "c:X0011:", "c:X0016:", "c:X0014:", "c:X0014:",
                                                     "c:X0015:", "c:X0011:", "c:X0016:", "c:X0014:", "c:X0014:"}));
    EXPECT_TRUE(run.commLog.contains("PLU: the register's report request carries no reset")) << run.commLog.toStdString();

    platform::Table polls(reportPath("Polling"), "AllPolls");
    const Rows pollRows = ReadRows(polls, {"ReportName", "PollType", "PollArea", "ZCounter"});
    ASSERT_EQ(pollRows.size(), 10);
    EXPECT_EQ(pollRows[0], (QVariantList{"Dept", "X", 1, 0}));
    EXPECT_EQ(pollRows[9], (QVariantList{"PLU By Department", "Z", 1, 0}));

    const auto lastPoll = [this](const tEcrRpt& rpt, const QStringList& columns) {
        platform::Table t(reportPath("Polling"), rpt.GetTableName());
        Rows rows = ReadRows(t, QStringList{"PollId"} + columns);
        const QVariant last = rows.last().first();
        rows.removeIf([&](const QVariantList& r) { return r.first() != last; });
        for (QVariantList& r : rows)
            r.removeFirst();
        return rows;
    };
    EXPECT_EQ(lastPoll(tEcrRptCasio8500Dept(), {"DeptNumber", "Description", "Quantity", "Amount", "Stock"}),
              (Rows{{1, "DEPT 1          ", 12.5, 18.75, 40.0},
                    {2, "PIZZA           ", 3.0, 37.02, -2.5},
                    {3, "SODA            ", 0.0, -1.25, 12.34},
                    {4, "Undefined", 1.0, 0.99, 0.0}}));
    EXPECT_EQ(lastPoll(tEcrRptCasio8500FixedTotalizer(), {"RecNumber", "Description", "Amount"}),
              (Rows{{1, "GROSS           ", 1234.56}, {2, "NET             ", 1100.0}}));
    EXPECT_EQ(lastPoll(tEcrRptCasio8500Group(), {"GroupNumber", "Description", "Quantity", "Amount"}),
              (Rows{{1, "FOOD            ", 15.5, 55.25}, {2, "DRINK           ", 4.0, 5.0}}));
    const QString coffee = QStringLiteral("COFFEE").leftJustified(24), tea = QStringLiteral("TEA").leftJustified(24),
                  sandwich = QStringLiteral("SANDWICH").leftJustified(24);
    EXPECT_EQ(lastPoll(tEcrRptCasio8500Plu(), {"PLUCode", "Description", "Quantity", "Amount", "WasteAmount",
                                               "RefundAmount", "Amount2", "Amount4", "Amount8"}),
              (Rows{{1, coffee, 10.0, 30.0, 1.5, -3.0, 12.0, 4.5, 0.0},
                    {2, tea, 2.0, 2.5, 0.0, 0.0, 0.0, 0.0, 0.0},
                    {3, sandwich, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}}));
    EXPECT_EQ(lastPoll(tEcrRptCasio8500PLUByDept(), {"DeptNumber", "DeptName", "PLUCode", "Amount"}),
              (Rows{{1, "DEPT 1          ", 3, 0.0}, {3, "SODA            ", 1, 30.0}, {3, "SODA            ", 2, 2.5}}));

    // the X and Z polls of the departments consolidated: summed, its header the polls' span
    tEcrRptCasio8500Dept dept;
    const auto [ids, sum] = pollstest::consolidateAll(reportPath("Polling"), dept, "REG1");
    EXPECT_EQ(ids.size(), 2);
    platform::Table deptRows(reportPath("Polling"), dept.GetTableName());
    Rows summed = ReadRows(deptRows, {"PollId", "DeptNumber", "Description", "Amount", "Quantity"});
    summed.removeIf([sum](const QVariantList& r) { return r.first() != sum; });
    EXPECT_EQ(summed, (Rows{{sum, 1, "DEPT 1          ", 37.5, 25.0},
                            {sum, 2, "PIZZA           ", 74.04, 6.0},
                            {sum, 3, "SODA            ", -2.5, 0.0},
                            {sum, 4, "Undefined", 1.98, 2.0}}));

    TemplateCatalog catalog;
    RegisterCasioTemplates(catalog);
    catalog.writeAll(exeFolder() + "/Templates");
    const QString printed = pollstest::printToPdf(dept, PollContext{sum, true, -1, ids.last()}, exeFolder() + "/out.pdf");
    EXPECT_TRUE(printed.contains("Consolidated Department")) << printed.toStdString();
    EXPECT_TRUE(pollstest::lineOf(printed, "PIZZA").contains("$74.04")) << printed.toStdString();
    // a negative amount in brackets, as every family's prints write it
    EXPECT_TRUE(pollstest::lineOf(printed, "SODA").contains("($2.50)")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("-$")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Z Counter")) << "a consolidation has no Z counter of its own\n" << printed.toStdString();
    EXPECT_TRUE(printed.contains("From:")) << printed.toStdString();

    // the fixed totalizers of both polls consolidated: each totalizer summed (GROSS 1,234.56
    // twice, NET 1,100.00 twice), and no "Total" line adding gross and net together
    tEcrRptCasio8500FixedTotalizer totalizers;
    const auto [totalizerIds, totalizerSum] = pollstest::consolidateAll(reportPath("Polling"), totalizers, "REG1");
    EXPECT_EQ(totalizerIds.size(), 2);
    const QString fixed = pollstest::printToPdf(totalizers, PollContext{totalizerSum, true, -1, totalizerIds.last()},
                                                exeFolder() + "/out.pdf");
    EXPECT_TRUE(fixed.contains("Consolidated Fixed Totalizer")) << fixed.toStdString();
    EXPECT_TRUE(pollstest::lineOf(fixed, "GROSS").startsWith("1 GROSS $2,469.12")) << fixed.toStdString();
    EXPECT_TRUE(pollstest::lineOf(fixed, "NET").startsWith("2 NET $2,200.00")) << fixed.toStdString();
    for (const QString& line : fixed.split('\n'))
        EXPECT_FALSE(line.simplified().startsWith("Total")) << fixed.toStdString();

    int pluPoll = 0, deptPoll = 0;
    for (const QVariantList& r : ReadRows(polls, {"PollId", "ReportName"})) {
        if (r[1] == "PLU")
            pluPoll = r[0].toInt();
        if (r[1] == "Dept" && deptPoll == 0)
            deptPoll = r[0].toInt();   // the first read, not the consolidation
    }
    // one poll's departments: each stock with the fraction the register sent
    const QString oneDept = pollstest::printToPdf(dept, PollContext{deptPoll, false, 0, 0}, exeFolder() + "/dept.pdf");
    EXPECT_TRUE(pollstest::lineOf(oneDept, "PIZZA").endsWith(" -2.50")) << oneDept.toStdString();
    EXPECT_TRUE(pollstest::lineOf(oneDept, "SODA").endsWith(" 12.34")) << oneDept.toStdString();
    // the PLU print window shows each line's levels that sold under it
    RegisterCasioScreens();
    tEcrRptCasio8500Plu plu;
    const QString pluPrint = pollstest::printToPdf(plu, PollContext{pluPoll, true, 0, 0}, exeFolder() + "/plu.pdf");
    EXPECT_TRUE(pollstest::lineOf(pluPrint, "COFFEE").contains("$30.00")) << pluPrint.toStdString();
    // SANDWICH sold only at level 8: Zero Skip keeps it, with that level under it
    EXPECT_TRUE(pluPrint.contains("SANDWICH")) << pluPrint.toStdString();
    EXPECT_TRUE(pollstest::lineOf(pluPrint, "Level 2").contains("$12.00")) << pluPrint.toStdString();
    EXPECT_TRUE(pollstest::lineOf(pluPrint, "Level 4").contains("$4.50")) << pluPrint.toStdString();
    EXPECT_TRUE(pollstest::lineOf(pluPrint, "Level 8").contains("$1.00")) << pluPrint.toStdString();
    for (const char* unsold : {"Level 3", "Level 5"})
        EXPECT_FALSE(pluPrint.contains(QLatin1String(unsold))) << unsold << "\n" << pluPrint.toStdString();
}

// A block with a bad CRC, a block sent twice and a pause inside every block: the save still
// stores each record once.
TEST_F(Casio8500SessionTest, TheRegistersFaultsAreMet)
{
    queue({{ActionType::SaveProgram, kDepartment}});
    casio->setBadCrcBlock(1);
    casio->setRepeatBlock(1);
    casio->setPauseInBlock(30);
    casio->setCommandNaks(2);
    const HistoryRun run = runQueue();
    EXPECT_EQ(run.itemStatuses, QList<int>{kGood}) << run.commLog.toStdString();
    EXPECT_EQ(departments().size(), 3);
    EXPECT_EQ(casio->commands().size(), 3) << "two refused, the third taken";
}

TEST_F(Casio8500SessionTest, ASilentRegisterFailsTheJobInBoundedTime)
{
    queue({{ActionType::SaveProgram, kDepartment}});
    casio->setSilent(true);
    const HistoryRun run = runQueue();
    EXPECT_NE(run.status, kGood);
    EXPECT_EQ(run.itemStatuses.size(), 1);
    EXPECT_NE(run.itemStatuses.value(0), kGood);
    EXPECT_TRUE(run.commLog.contains("The register did not answer")) << run.commLog.toStdString();
}

// The register's CTS drops once the log-on has seen it and comes on while the port is closed
// for the five-second wait: the port opens again and the save runs on the module that began
// the session, and the send after it; each is reported once and the session ends.
TEST_F(Casio8500SessionTest, JobsAfterADroppedCtsRunOnTheSessionsModule)
{
    core = ServeReg1AsCasio8500(dataFolder(), fixture, &casio);
    tCommList list;
    list.Machine = std::make_unique<tCommMachine>();
    list.Machine->SetMachineId(QStringLiteral("REG1"));
    ASSERT_TRUE(list.Machine->LoadMachineRow());
    list.Items.push_back(saveJob(std::make_unique<tEcrPrgCasio8500Dept>()));
    list.Items.push_back(sendJob(std::make_unique<tEcrPrgCasio8500Dept>()));
    for (const auto& job : list.Items)
        job->Prg->SetMachine(tMachineContext::Of("REG1"));
    auto cts = std::make_shared<CtsScript>();
    cts->dropAt = QStringLiteral("Logon - Connected");
    run(list, {CtsScriptedLines(cts), nullptr});
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(sessionLog.count("Register Has Dropped Comm"), 1) << sessionLog.toStdString();
    EXPECT_EQ(departments().size(), 3);
    EXPECT_EQ(casio->commands(), (QStringList{"c:P0005:", "n:S0000:"}));
}
