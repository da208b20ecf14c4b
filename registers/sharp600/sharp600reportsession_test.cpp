// The Sharp 600's department, group, markdown, daily net, hourly and server reports polled
// from the simulated register through the queue over a pseudo-terminal, as a user asks for
// them on the communications selection, after saving the departments, groups and servers
// the reports are named by.
#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/logfiles.h"
#include "engine/machine.h"
#include "engine/machinecontext.h"
#include "engine/testing/recordgolden.h"
#include "platform/testing/userinput.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp/sharpinline.h"
#include "registers/sharp600/programming/srvparams.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/screens/tfrmplu.h"
#include "shell/kit/dbnavigator.h"
#include "shell/polling/tfrmecrrptopt.h"
#include "shell/programstate.h"
#include "shell/queue/screenpendingdialogs.h"
#include "shell/report/tfrmbasegraph.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/templatecatalog.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"

#include <QChart>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QRegularExpression>
#include <functional>

void RegisterSharp600Screens();
void RegisterSharp600Templates(TemplateCatalog& catalog);

namespace sharp600reportsessiontest {

// The report options a poll is given: read (0) or reset (1), the area (0 daily, 1 period to
// date), the retrieve choice (1 "Non-zero Items"); the master is the register chosen.
struct Options {
    int mode = 0;
    int area = 0;
    int retrieve = 0;
    QList<int> registers{1};   // the consolidation flags set: 1 "Master/Stand Alone"
    int print = 0;             // 3: "Do NOT Print Report at the Register"
};

class Sharp600ReportSession : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        startShop("600", 2);
    }

    // The simulated shop register of `model` (its store, running and reports fixtures) on the
    // till line, and TILL 6 entered as that model (`number` 2 the Sharp 600, 3 the 700).
    void startShop(const char* model, int number)
    {
        auto sharp = std::make_unique<sim::SharpDialect>();
        ASSERT_EQ(sharp->setModel(QLatin1String(model), {}), QString());
        dialect = sharp.get();
        sim::Fixture shop;
        for (const char* file : {"store", "running", "reports"})
            shop.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-%2.txt").arg(QLatin1String(model), QLatin1String(file))));
        serve(std::move(sharp), std::move(shop));
        EnterDirectMachine(dialogs, {"TILL 6", "P6", 6, kSharpMfg, number, 0, "Till Line"});
    }

    void save(const QStringList& files)
    {
        for (const QString& file : files)
            run(QStringLiteral("Save Programs From Register"), file, {});
    }
    void poll(const QString& report, Options options = {})
    {
        run(QStringLiteral("Poll Reports From Register"), report, options);
    }

    // Checks `name` under `action` of TILL 6 (at any depth) and begins.
    void run(const QString& action, const QString& name, Options options)
    {
        struct Dialogs : IPendingDialogs {
            Options options;
            bool ReportOptions(tEcrRpt& rpt) override
            {
                rpt.SetOption(ReportOption::Mode, options.mode);
                rpt.SetOption(ReportOption::AreaToPoll, options.area);
                rpt.SetOption(ReportOption::RetrievalType, options.retrieve);
                rpt.SetOption(ReportOption::PrintType, options.print);
                for (int flag : options.registers)
                    rpt.SetConsolidateFlag(flag, 1);
                return true;
            }
            std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override { return std::nullopt; }
        } dialogsAnswer;
        dialogsAnswer.options = options;
        begin(action, name, dialogsAnswer);
    }

    // Polls `report` with its options asked of the user as the queue asks them, on the report
    // options dialog shown; `choose` is what the user does there before clicking OK.
    void pollAsAsked(const QString& report, const std::function<void(TfrmEcrRptOpt&)>& choose)
    {
        dialogs.answerDialog([&choose](QDialog& dialog) {
            auto& options = dynamic_cast<TfrmEcrRptOpt&>(dialog);
            options.show();
            platform::testing::userActivate(&options);
            choose(options);
            if (options.isVisible())
                platform::testing::userClick(options.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            return options.result();
        });
        ScreenPendingDialogs asked;
        begin(QStringLiteral("Poll Reports From Register"), report, asked);
    }

    // Checks `name` under `action` of TILL 6 (at any depth) and begins, the queue's questions
    // answered by `answers`.
    void begin(const QString& action, const QString& name, IPendingDialogs& answers)
    {
        pending.reset();   // the queue's data module is one at a time
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        QTreeWidgetItem* job = nullptr;
        const std::function<void(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* node) {
            for (int c = 0; c < node->childCount() && !job; ++c) {
                QTreeWidgetItem* child = node->child(c);
                if (child->childCount() == 0 && child->text(0) == name)
                    job = child;
                else
                    find(child);
            }
        };
        for (int m = 0; m < selection.tvwCommunicate->topLevelItemCount(); ++m) {
            QTreeWidgetItem* machine = selection.tvwCommunicate->topLevelItem(m);
            for (int c = 0; machine->text(0) == "TILL 6" && c < machine->childCount(); ++c)
                if (machine->child(c)->text(0) == action)
                    find(machine->child(c));
        }
        ASSERT_NE(job, nullptr) << action.toStdString() << " " << name.toStdString();
        job->setCheckState(0, Qt::Checked);
        setPendingDialogs(&answers);
        selection.Begin();
        setPendingDialogs(nullptr);
    }

    Rows polls(const QStringList& columns = {"ReportName", "PollType", "PollArea", "ZCounter", "Data2"})
    {
        platform::Table all(reportFolder(), "AllPolls");
        return all.exists() ? ReadRows(all, columns) : Rows();
    }

    Rows rows(const QString& table, const QStringList& columns, int pollId = 0)
    {
        platform::Table t(reportFolder(), table);
        if (!t.exists())
            return {};
        t.open();
        if (pollId > 0)
            t.setFilter(platform::Filter::eq("PollId", pollId));
        return ReadRows(t, columns);
    }

    struct ZCase {
        const char* report;
        int area;
        const char* table;
        int counter;   // in the register's Z counters before
        int records;
    };
    // Each report reset (Z) twice: the first poll stamped with the counter its reset reaches
    // and holding the records, the second one higher and empty.
    void pollZTwice(std::initializer_list<ZCase> cases)
    {
        for (const ZCase& c : cases) {
            SCOPED_TRACE(c.report);
            const int before = int(polls().size());
            poll(c.report, {.mode = 1, .area = c.area});
            poll(c.report, {.mode = 1, .area = c.area});
            const Rows stamped = polls({"PollId", "ReportName", "PollType", "ZCounter"}).mid(before);
            ASSERT_EQ(stamped.size(), 2) << historyLogs().toStdString();
            EXPECT_EQ(stamped[0].mid(1), (QVariantList{c.report, "Z", c.counter + 1}));
            EXPECT_EQ(stamped[1].mid(1), (QVariantList{c.report, "Z", c.counter + 2}));
            EXPECT_EQ(rows(c.table, {"PollId"}, stamped[0][0].toInt()).size(), c.records);
            EXPECT_EQ(rows(c.table, {"PollId"}, stamped[1][0].toInt()).size(), 0);
        }
    }

    // TILL 6's saved options (`srv`, the model's SRV parameters) changed to the in-line
    // system, its register number `registerIs`.
    void putInLine(const tEcrPrg& srv, int registerIs)
    {
        auto table = tMachineContext::Of("TILL 6").OpenPrgTable(srv);
        ASSERT_TRUE(table->first());
        table->edit();
        table->setValue("InLineSystem", true);
        table->setValue("RegisterIs", registerIs);
        table->post();
    }

    sim::SharpDialect* dialect = nullptr;
};

}  // namespace sharp600reportsessiontest

using namespace sharp600reportsessiontest;

// Each report read (X) once: its rows as the register's records give them, named from the
// saved departments, groups and servers, and its poll row.
TEST_F(Sharp600ReportSession, EachReportLandsWithNamesFromTheSavedTables)
{
    save({"File Allocations", "SRV Parameters", "Department", "Department Group", "Server"});
    // the options' list of the in-line master whose preset is not saved: the master alone,
    // checked as the last poll left it
    const SharpRegisterList masterOnly = BuildSharpRegisterList(ReadSharpInlineSetup("TILL 6", false), "Department", {true});
    EXPECT_EQ(masterOnly.items, QStringList{"Master"});
    EXPECT_EQ(masterOnly.checks, QList<bool>{true});
    EXPECT_TRUE(masterOnly.enabled);
    for (const char* report : {"Department", "Department Group", "Dept. Markdown", "Hourly", "Server"})
        poll(report);
    poll("Daily Net", {.area = 1});
    const QString log = historyLogs();
    EXPECT_EQ(polls(), (Rows{{"Department", "X", 1, 0, "Master/Stand Alone"},
                             {"Department Group", "X", 1, 0, "Master/Stand Alone"},
                             {"Dept. Markdown", "X", 1, 0, "Master/Stand Alone"},
                             {"Hourly", "X", 1, 0, "Master/Stand Alone"},
                             {"Server", "X", 1, 0, "Master/Stand Alone"},
                             {"Daily Net", "X", 2, 0, "Master/Stand Alone"}}))
        << log.toStdString();

    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"Department", "Description", "Amount", "Quantity", "OIL"}),
              (Rows{{1, "GROCERY         ", 10.0, 3.0, 0.0},
                    {2, "DELI            ", 25.5, 5.0, 2.0},
                    {3, "BAKERY          ", 0.0, 0.0, 0.0},
                    {7, "MISC            ", 1.25, 1.5, 0.0}}))
        << "quantities in thousandths, as the saved options say the register counts them";
    EXPECT_EQ(rows("tEcrRptSharp600DeptGrp", {"DeptGroupNum", "DeptGroupName", "Amount", "Quantity"}),
              (Rows{{1, "FOOD", 10.0, 3.0}, {2, "DRINKS", 25.5, 5.0}, {3, "DPT GR-3", 0.0, 0.0}, {7, "DPT GR-7", 1.25, 1.5}}))
        << "GROCERY and DELI in the groups the saved departments give them; 3 and 7 not saved, 7 no saved group";
    EXPECT_EQ(rows("tEcrRptSharp600DeptMarkdown", {"MarkdownId", "Department", "Description", "Amount", "Quantity"}),
              (Rows{{1, 1, "Item (-) 1", -1.5, -1.0}, {6, 2, "Item % 1", -2.55, -1.0}, {10, 5, "Item % 5", -123.45, -3.0}}))
        << "twenty-one blocks, a key's records in every second";
    EXPECT_EQ(rows("tEcrRptSharp600Hourly", {"Period", "Amount", "Quantity", "GuestCount"}),
              (Rows{{17, 45.0, 9.0, 4}, {18, 0.0, 3.0, 0}, {24, 123.45, 7.0, 2}, {25, 0.0, 0.0, 0}}));
    EXPECT_EQ(rows("tEcrRptSharp600Hourly", {"Hour"}).value(2).value(0).toTime(), QTime(11, 30));
    EXPECT_EQ(rows("tEcrRptSharp600Server", {"Cashier", "CashierName", "Label", "Description", "Amount", "Quantity"}),
              (Rows{{1, "ANN", 0x1001, "Undefined", 100.0, 10.0},
                    {1, "ANN", 0x20, "Undefined", -5.0, 1.0},
                    {1, "ANN", 0x21, "Undefined", 0.0, 0.0},
                    {2, "BOB", 0x1001, "Undefined", 50.0, 4.0}}))
        << "servers named from the saved server table; no function texts saved";
    EXPECT_EQ(rows("tEcrRptSharp600Daily", {"Date", "Amount", "Quantity"}),
              (Rows{{"12/07/2026", 123.45, 12.0}, {"12/08/2026", 0.0, 0.0}, {"12/09/2026", 5000.0, 42.0}}))
        << "the master's days (file 113)";
    EXPECT_EQ(dialect->commands().filter("/20-00/71///01000000000000000000/").size(), 1);

    // The departments read again, both reads consolidated and printed: the sums, on the
    // consolidated form.
    poll("Department");
    tEcrRptSharp600Dept dept;
    const auto [ids, sum] = pollstest::consolidateAll(reportFolder(), dept, "TILL 6");
    ASSERT_EQ(ids.size(), 2);
    RegisterSharp600Screens();
    const QString printed =
        pollstest::printThroughShippedTemplates(dept, PollContext{sum, false, -1, ids.last()}, RegisterSharp600Templates);
    EXPECT_TRUE(printed.contains("Consolidated")) << printed.toStdString();
    EXPECT_TRUE(pollstest::lineOf(printed, "DELI").contains("$51.00")) << printed.toStdString();
}

// The registers a consolidated read sums, as its poll row keeps them and its print shows
// them: by name while the names fit the row's 32 characters, else every one by its number in
// the register list, none left off.
TEST_F(Sharp600ReportSession, AConsolidatedReadNamesEveryRegisterItSums)
{
    save({"File Allocations", "SRV Parameters", "Department"});
    RegisterSharp600Screens();
    const struct {
        QList<int> registers;
        const char* read;
    } cases[] = {
        {{1, 3}, "Master/Stand Alone,Master"},
        {{1, 2, 3, 4, 5, 6}, "TM 1-6"},   // the names would take 50 characters
        {{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "TM 1, 3-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        poll("Department", {.registers = c.registers});
        const Rows last = polls({"PollId", "Data2"}).mid(polls().size() - 1);
        ASSERT_EQ(last.size(), 1) << historyLogs().toStdString();
        EXPECT_EQ(last[0][1], QString::fromLatin1(c.read));
        tEcrRptSharp600Dept dept;
        const QString printed = pollstest::printThroughShippedTemplates(dept, PollContext{last[0][0].toInt(), false, 0, 0},
                                                                        RegisterSharp600Templates);
        EXPECT_EQ(pollstest::lineOf(printed, "Register Range:"), QStringLiteral("Register Range: ") + c.read)
            << printed.toStdString();
        EXPECT_TRUE(pollstest::lineOf(printed, "DELI").contains("$25.50")) << printed.toStdString();
    }
}

// Every report read twice, consolidated and printed: the header says what was summed (two
// polls of machine 6, their dates, no Z counter), the columns are the layout's, the lines
// carry the sums. Transactions: an "All Items" and a "Non-zero Items" read, whose line
// numbers differ, sum by function code, print in the register's order with each line's
// number and code. PLU/UPC: the machine's PLU table emptied after the reads, the lines keep
// the polls' own names; a refund-only line prints its refund.
TEST_F(Sharp600ReportSession, EveryReportConsolidatesAndPrintsWhatItSums)
{
    simulator->fixture().setBlocks("file-11", sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-plu.txt")).blocks("file-11"));
    save({"File Allocations", "SRV Parameters", "Department", "Department Group", "Server", "PLU/UPC", "Function Text"});
    RegisterSharp600Screens();
    TemplateCatalog catalog;
    RegisterSharp600Templates(catalog);
    catalog.writeAll(exeFolder() + "/Templates");
    const struct {
        const char* report;
        QList<Options> reads;
        const char* columns;
        const char* line;       // the printed line holding this
        QStringList holds;      // holds these
    } cases[] = {
        {"Department", {{}, {}}, "Dept Description Amount Quantity OIL", "DELI", {"$51.00", "10", "4"}},
        {"Department Group", {{}, {}}, "Group Description Amount Quantity", "DRINKS", {"$51.00"}},
        {"Dept. Markdown", {{}, {}}, "Key Markdown Dept Amount Quantity", "Item % 5", {"($246.90)", "-6"}},
        {"Hourly", {{}, {}}, "Period Hour Amount Quantity Guests", "$246.90", {"24", "14", "4"}},
        {"Server", {{}, {}}, "Server Name Code Description Amount Quantity", "BOB", {"BOB 1001 %1 $100.00 8"}},
        {"Daily Net", {{.area = 1}, {.area = 1}}, "Date Net Amount Count", "12/09/2026", {"$10,000.00", "84"}},
        {"Transactions", {{}, {.retrieve = 1}}, "Line Code Description Amount Quantity", "$2,469.12", {"1 3000", "84"}},
        {"Dynamic UPC", {{}, {}}, "Code Description Level Amount Qty Waste Qty Refund Qty Coupon Qty Net Amount Net Qty",
         "$18.60", {"12345678905 Undefined 1 $18.60 6 $0.00 0 ($6.20) -2 ($1.00) -2 $11.40 2"}},
        {"PLU/UPC", {{}, {}}, "PLU Code Description Level Type Amount Qty Combo Qty Waste Qty Refund Qty Coupon Qty", "CAKE",
         {"20 CAKE 1 PLU $0.00 0", "($5.00) -2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        for (const Options& o : c.reads)
            poll(c.report, o);
        const QString className = polls({"EcrRptClass"}).last().value(0).toString();
        const std::unique_ptr<tEcrRpt> rpt = EcrRptClasses().create(className);
        ASSERT_NE(rpt, nullptr) << className.toStdString();
        if (className == "tEcrRptSharp600Plu") {
            tMachineContext::Of("TILL 6").OpenPrgTable(*EcrPrgClasses().create("tEcrPrgSharp600PLU"))->emptyTable();
        }
        const auto [ids, sum] = pollstest::consolidateAll(reportFolder(), *rpt, "TILL 6");
        ASSERT_EQ(ids.size(), 2) << historyLogs().toStdString();
        ASSERT_GT(sum, 0);
        const QString printed = pollstest::printToPdf(*rpt, PollContext{sum, false, -1, ids.last()}, exeFolder() + "/out.pdf");
        EXPECT_EQ(pollstest::consolidatedHeaderFaults(printed, "6", 2, c.columns), QStringList()) << printed.toStdString();
        const QString line = pollstest::lineOf(printed, c.line);
        for (const QString& held : c.holds)
            EXPECT_TRUE(line.contains(held)) << held.toStdString() << " in: " << line.toStdString() << "\n"
                                             << printed.toStdString();
        if (className == "tEcrRptSharp600Trans") {
            // the function codes as the register writes them (3000, not its decimal 12288)
            const QString flat = printed.simplified();
            ASSERT_GE(flat.indexOf("1 3000 Undefined"), 0) << printed.toStdString();
            EXPECT_LT(flat.indexOf("1 3000 Undefined"), flat.indexOf("2 2700 Undefined"))
                << "NET (line 1) before TOTAL TAX (line 2)";
            EXPECT_LT(flat.indexOf("2 2700 Undefined"), flat.indexOf("GT 1")) << "the grand totals (996..999) last";
            EXPECT_FALSE(printed.contains("12288")) << printed.toStdString();
            EXPECT_FALSE(pollstest::lineOf(printed, "GT 1").contains("0001")) << "no code of the register's";
        }
        if (className == "tEcrRptSharp600Server") {
            EXPECT_EQ(pollstest::lineOf(printed, "Total"), "") << "unlike lines add up to no total";
            EXPECT_FALSE(printed.contains("4097") || printed.contains('`')) << printed.toStdString();
        }
    }
}

// Reset (Z) twice after the Current Z save the queue runs ahead of each: the first poll is
// stamped with the counter its reset reaches and holds the records, the second one higher
// and empty, as the register emptied its area.
TEST_F(Sharp600ReportSession, ZPollsCountOnFromTheSavedCounters)
{
    save({"File Allocations", "SRV Parameters"});
    pollZTwice({{"Department", 0, "tEcrRptSharp600Dept", 11, 4},
                {"Daily Net", 1, "tEcrRptSharp600Daily", 10, 3},
                {"Hourly", 0, "tEcrRptSharp600Hourly", 5, 4},
                {"Server", 0, "tEcrRptSharp600Server", 4, 4}});
    EXPECT_EQ(historyLogs().count("Z Counters"), 8) << historyLogs().toStdString();
}

// The trace files cannot be written (the log folder is gone): the reset still goes out after
// each Z, so the next Z counts on and holds no records of the one before.
TEST_F(Sharp600ReportSession, ZPollsResetTheRegisterWhenNoLogCanBeWritten)
{
    save({"File Allocations", "SRV Parameters"});
    const QString logFolder = std::exchange(LogFolder, dataFolder() + QStringLiteral("/no-such-folder"));
    pollZTwice({{"Server", 0, "tEcrRptSharp600Server", 4, 4}});
    LogFolder = logFolder;
}

// "Non-zero Items" leaves out what sold nothing; a report whose block does not hold whole
// records stores nothing, and the polls before it stay.
TEST_F(Sharp600ReportSession, NonZeroItemsAndABrokenBlock)
{
    save({"File Allocations", "SRV Parameters"});
    poll("Department", {.retrieve = 1});
    poll("Hourly", {.retrieve = 1});
    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"Department"}), (Rows{{1}, {2}, {7}}));
    EXPECT_EQ(rows("tEcrRptSharp600Hourly", {"Period"}), (Rows{{17}, {18}, {24}})) << "returns only are sales too";
    EXPECT_EQ(dialect->commands().filter("/20-02/").size(), 2);

    // 46 whole records fill one block and begin the next, where the 47th is a byte short
    const QByteArray record = QByteArray::fromHex("0020" "000000100C" "0000001C");
    QList<QByteArray> server{QByteArray(1, '\0')};
    server << QList<QByteArray>(46, record) << record.left(10);
    simulator->fixture().setBlocks("report-52", server);
    poll("Server");
    EXPECT_EQ(polls().size(), 2) << "no poll row for the broken report";
    EXPECT_EQ(rows("tEcrRptSharp600Server", {"PollId"}).size(), 0) << "nor any of its 46 good records";
    EXPECT_TRUE(historyLogs().contains("Block Size Mismatch")) << historyLogs().toStdString();
    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"Department"}).size(), 3);
}

// The same register on TCP/IP: binary frames on a localhost connection, each read followed by
// its RJE (the register prints) and the status check.
class Sharp600TcpReportSession : public Sharp600ReportSession {
protected:
    void SetUp() override
    {
        Sharp600ReportSession::SetUp();
        tcpPort = simulator->listenTcp(0);
    }

    // TILL 6 on TCP/IP, or back on its serial line.
    void onTcp(bool tcp) { putOnTcp("TILL 6", tcpPort, tcp); }

    quint16 tcpPort = 0;
};

// Each report read X over the pseudo-terminal and then over TCP/IP stores the same rows; the
// TCP/IP read asks in binary and the register prints after the RJE.
TEST_F(Sharp600TcpReportSession, EachReportOverTcpIpStoresWhatTheSerialLineDoes)
{
    save({"File Allocations", "SRV Parameters", "Department", "Department Group", "Server"});
    const struct {
        const char* report;
        const char* table;
        QStringList columns;
        Options options;
        const char* read;
    } cases[] = {
        {"Department", "tEcrRptSharp600Dept", {"Department", "Description", "Amount", "Quantity", "OIL"}, {},
         "/20-00/01///11000000000000000000/"},
        {"Department Group", "tEcrRptSharp600DeptGrp", {"DeptGroupNum", "DeptGroupName", "Amount", "Quantity"}, {},
         "/20-00/01///11000000000000000000/"},
        {"Dept. Markdown", "tEcrRptSharp600DeptMarkdown", {"MarkdownId", "Department", "Description", "Amount", "Quantity"},
         {}, "/20-00/02///11000000000000000000/"},
        {"Hourly", "tEcrRptSharp600Hourly", {"Period", "Hour", "Amount", "Quantity", "GuestCount"}, {},
         "/20-00/61///11000000000000000000/"},
        {"Server", "tEcrRptSharp600Server", {"Cashier", "CashierName", "Label", "Description", "Amount", "Quantity"}, {},
         "/20-00/52///11000000000000000000/"},
        {"Daily Net", "tEcrRptSharp600Daily", {"Date", "Amount", "Quantity"}, {.area = 1},
         "/20-00/71///01000000000000000000/"},
    };
    // every report over the serial line first, then over TCP/IP (the simulator answers on the
    // line it was last reached on)
    QList<int> serialIds;
    for (const bool tcp : {false, true}) {
        onTcp(tcp);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.report) + (tcp ? " over TCP/IP" : " over the serial line"));
            poll(c.report, c.options);
            const int id = polls({"PollId"}).last().value(0).toInt();
            if (!tcp) {
                serialIds << id;
                continue;
            }
            const Rows serial = rows(c.table, c.columns, serialIds.value(int(&c - cases)));
            ASSERT_FALSE(serial.isEmpty()) << historyLogs().toStdString();
            EXPECT_EQ(rows(c.table, c.columns, id), serial) << historyLogs().toStdString();
            EXPECT_TRUE(dialect->commands().contains(c.read)) << dialect->commands().join(' ').toStdString();
        }
    }
    const QString log = historyLogs();
    EXPECT_TRUE(log.contains("Waiting for register  8 7 6 5 4 3 2 1 0")) << "Daily Net prints for 180 ticks";
    EXPECT_EQ(log.count("Saving Report to Database Save Completed"), 6) << "the six TCP/IP reads stored";
}

// Z twice over TCP/IP after the Current Z save the queue runs ahead of each: the first poll
// stamped with the counter its reset reaches and holding the records, the second one higher
// and empty, as the register's reset RJE emptied its area.
TEST_F(Sharp600TcpReportSession, ZPollsOverTcpIpResetTheRegister)
{
    save({"File Allocations", "SRV Parameters"});
    onTcp(true);
    pollZTwice({{"Department", 0, "tEcrRptSharp600Dept", 11, 4}, {"Server", 0, "tEcrRptSharp600Server", 4, 4}});
    // "32-<print 0><mode 1>" with the job code ending the place field: 10 Department, 40 Server
    for (const char* job : {"10/", "40/"})
        EXPECT_EQ(dialect->commands().filter(QRegularExpression(QStringLiteral("^/32-01/.1") + job)).size(), 2)
            << dialect->commands().join(' ').toStdString();
}

// An in-line master (its saved options changed to one) with satellite 1 chosen and not
// itself: the consolidation first, then the read of what it gathered.
TEST_F(Sharp600TcpReportSession, AnInLineMasterConsolidatesFirst)
{
    save({"File Allocations", "SRV Parameters"});
    putInLine(tEcrPrgSharp600SrvParameters(), 0);
    onTcp(true);
    poll("Department", {.registers = {3}});
    const QStringList sent = dialect->commands();
    const qsizetype at = sent.indexOf("/32-30/1110////07/");
    ASSERT_GE(at, 0) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.mid(at, 4), (QStringList{"/32-30/1110////07/", "/20-00/01///10100000000000000000/",
                                            "/32-00/0110////07/", "/99-00/"}));
    EXPECT_EQ(polls({"ReportName", "PollType"}).last(), (QVariantList{"Department", "X"}));
    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"PollId"}).size(), 4);
}

// The register drops the connection in the middle of a report: that job fails, and each job
// after it in the session connects again and runs.
TEST_F(Sharp600TcpReportSession, JobsAfterALineDroppedMidReportConnectAgainAndRun)
{
    save({"File Allocations", "SRV Parameters"});
    onTcp(true);
    // the Department read's 0x01 and header frame go out, then the line drops
    simulator->setFaults({.dropAfterReply = simulator->repliesSent() + 2});
    constexpr int kDepartment = 3, kDepartmentGroup = 4, kHourly = 10;   // the model's report list
    QueueJobs(dataFolder(), "TILL 6",
              {{ActionType::PollRegister, kDepartment}, {ActionType::PollRegister, kDepartmentGroup},
               {ActionType::PollRegister, kHourly}});
    pending.reset();
    pending = std::make_unique<TdmPending>();
    ASSERT_TRUE(pending->RunPending(0));
    const HistoryRun run = LastHistoryRun(dataFolder());
    EXPECT_EQ(run.itemStatuses, (QList<int>{int(CommStatus::Failed), int(CommStatus::Successful), int(CommStatus::Successful)}))
        << run.commLog.toStdString();
    EXPECT_TRUE(run.commLog.contains("Line dropped")) << run.commLog.toStdString();
    EXPECT_FALSE(run.commLog.contains("No response from the register")) << run.commLog.toStdString();
    EXPECT_EQ(polls({"ReportName"}), (Rows{{"Department Group"}, {"Hourly"}})) << "the cut read stores nothing";
    EXPECT_EQ(rows("tEcrRptSharp600Hourly", {"PollId"}).size(), 4);
}

// An RJE the register refuses is logged; the poll before it is stored and the job done.
TEST_F(Sharp600TcpReportSession, ARefusedRjeLeavesThePollStoredAndTheJobDone)
{
    save({"File Allocations", "SRV Parameters"});
    onTcp(true);
    ASSERT_EQ(dialect->setOption("rje", "2"), QString());
    poll("Department");
    const QString log = historyLogs();
    EXPECT_EQ(LastHistoryRun(dataFolder()).itemStatuses, QList<int>{int(CommStatus::Successful)}) << log.toStdString();
    EXPECT_TRUE(log.contains("RJE Refused")) << log.toStdString();
    EXPECT_TRUE(log.contains("Status Check")) << log.toStdString();
    EXPECT_EQ(polls({"ReportName", "PollType"}).last(), (QVariantList{"Department", "X"}));
    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"PollId"}).size(), 4);
}

// A Z whose RJE (the reset) the register refuses stays stored; the register keeps its
// records and its Z counter, so the next Z would store them again under the same counter:
// it fails, saying so, and stores nothing.
TEST_F(Sharp600TcpReportSession, AZAfterAResetThatDidNotHappenFailsInsteadOfRepeatingTheCounter)
{
    save({"File Allocations", "SRV Parameters"});
    onTcp(true);
    ASSERT_EQ(dialect->setOption("rje", "2"), QString());
    poll("Department", {.mode = 1});
    poll("Department", {.mode = 1});
    const QString log = historyLogs();
    const Rows stamped = polls({"PollId", "ReportName", "PollType", "ZCounter"});
    ASSERT_EQ(stamped.size(), 1) << log.toStdString();
    EXPECT_EQ(stamped[0].mid(1), (QVariantList{"Department", "Z", 12}));
    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"PollId"}).size(), 4) << "the records once";
    EXPECT_EQ(LastHistoryRun(dataFolder()).itemStatuses.value(0), int(CommStatus::Failed)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("The Z counter 12 of Department of TILL 6 is already stored with poll %1")
                                 .arg(stamped[0][0].toInt())))
        << log.toStdString();
}

// "Do NOT Print Report at the Register" on an X read: the RJE goes all the same, print type
// 3 and mode 0 ("32-30"); worked from the command's layout: the place "1110" (the saved
// options' in-line system, its register not 0, the daily area, Department's job code 10),
// no range, no satellites (the master alone chosen), "07". No print wait follows, then the
// status check.
TEST_F(Sharp600TcpReportSession, AnXReadNotPrintedSendsItsRjeAllTheSame)
{
    save({"File Allocations", "SRV Parameters"});
    onTcp(true);
    poll("Department", {.print = 3});
    const QStringList sent = dialect->commands();
    const qsizetype at = sent.indexOf("/20-00/01///11000000000000000000/");
    ASSERT_GE(at, 0) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.mid(at), (QStringList{"/20-00/01///11000000000000000000/", "/32-30/1110////07/", "/99-00/"}));
    EXPECT_FALSE(historyLogs().contains("Waiting for register")) << historyLogs().toStdString();
    EXPECT_EQ(rows("tEcrRptSharp600Dept", {"PollId"}).size(), 4);
}

// PLU/UPC read in the layouts the saved allocation asks for (short daily, long period to
// date) and reset, and By Dept: every code form on its two levels, names and departments
// from the saved PLU and department tables by code and form.
TEST_F(Sharp600ReportSession, PluReportsInTheirLayoutsWithNamesAndLevels)
{
    simulator->fixture().setBlocks("file-11", sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-plu.txt")).blocks("file-11"));
    save({"File Allocations", "SRV Parameters", "Department", "PLU/UPC"});
    poll("PLU/UPC");
    poll("PLU/UPC", {.area = 1});
    poll("PLU/UPC By Dept");
    const QString log = historyLogs();
    const Rows stamped = polls({"PollId", "ReportName", "PollType", "PollArea"});
    ASSERT_EQ(stamped.size(), 3) << log.toStdString();
    EXPECT_EQ(dialect->commands().filter("/20-00/11///01000100018000000000/").size(), 2) << dialect->commands().join('|').toStdString();
    EXPECT_EQ(dialect->commands().filter("/20-00/11///00800080008000000000/").size(), 1);

    const QStringList columns = {"Level", "PLUCode", "Type", "Description", "Amount", "Quantity", "WasteAmount", "RefundAmount",
                                 "RefundQuantity"};
    EXPECT_EQ(rows("tEcrRptSharp600Plu", columns, stamped[0][0].toInt()),
              (Rows{{1, 1.0, "PLU", "COFFEE", 12.5, 10.0, 0.5, -1.25, -1.0},
                    {2, 1.0, "PLU", "LARGE", 3.5, 2.0, 0.0, 0.0, 0.0},
                    {1, 20.0, "PLU", "CAKE", 0.0, 0.0, 0.0, -2.5, -1.0},
                    {1, 123457.0, "UPC_E", "Undefined", 0.75, 3.0, 0.0, 0.0, 0.0},
                    {2, 123457.0, "UPC_E", "Undefined", 0.0, 0.0, 0.0, 0.0, 0.0},
                    {1, 12345670.0, "EAN_8", "Undefined", 3.0, 1.0, 0.0, 0.0, 0.0},
                    {1, 12345678905.0, "UPC_A", "Undefined", 4.0, 2.0, 0.0, 0.0, 0.0},
                    {1, 4006381333931.0, "EAN_13", "WATER 0.5L", 1.98, 2.0, 0.0, 0.0, 0.0},
                    {1, 30000000000001.0, "", "Undefined", 0.1, 1.0, 0.0, 0.0, 0.0}}))
        << "quantities in thousandths as the options say; level 2 named by the price name" << log.toStdString();
    EXPECT_EQ(rows("tEcrRptSharp600Plu", {"Level", "PLUCode", "Type", "Amount", "Quantity", "CouponAmount", "CouponQuantity"},
                   stamped[1][0].toInt()),
              (Rows{{1, 1.0, "PLU", 250.0, 200.0, -1.0, -2.0}, {2, 1.0, "PLU", 70.0, 40.0, 0.0, 0.0},
                    {1, 4006381333931.0, "EAN_13", 9.9, 10.0, 0.0, 0.0}}))
        << "the period-to-date area in the long layout";
    EXPECT_EQ(rows("tEcrRptSharp600PluByDept", {"DeptNumber", "Department", "Level", "PLUCode", "Type"}, stamped[2][0].toInt()).mid(0, 5),
              (Rows{{0, "Undefined", 1, 123457.0, "UPC_E"},
                    {0, "Undefined", 1, 12345670.0, "EAN_8"},
                    {0, "Undefined", 1, 12345678905.0, "UPC_A"},
                    {0, "Undefined", 1, 30000000000001.0, ""},
                    {0, "Undefined", 2, 123457.0, "UPC_E"}}))
        << "items the PLU table lacks";
    EXPECT_EQ(rows("tEcrRptSharp600PluByDept", {"DeptNumber", "Department", "Level", "PLUCode", "Type"}, stamped[2][0].toInt()).mid(5),
              (Rows{{1, "GROCERY", 1, 1.0, "PLU"}, {1, "GROCERY", 2, 1.0, "PLU"}, {2, "DELI", 1, 4006381333931.0, "EAN_13"},
                    {3, "Undefined", 1, 20.0, "PLU"}}))
        << "CAKE's department 3 is not among the saved departments";

    // A reset stamps the counter its reset reaches and empties the register's daily area.
    poll("PLU/UPC", {.mode = 1});
    poll("PLU/UPC", {.mode = 1});
    const Rows resets = polls({"PollId", "PollType", "ZCounter"}).mid(3);
    ASSERT_EQ(resets.size(), 2) << historyLogs().toStdString();
    EXPECT_EQ(resets[1][2].toInt(), resets[0][2].toInt() + 1);
    EXPECT_GT(resets[0][2].toInt(), 0);
    EXPECT_EQ(rows("tEcrRptSharp600Plu", {"PollId"}, resets[0][0].toInt()).size(), 9);
    EXPECT_EQ(rows("tEcrRptSharp600Plu", {"PollId"}, resets[1][0].toInt()).size(), 0);
}

// --- every report read alone and consolidated on the in-line master ------------------------------

namespace sharp600reportsessiontest {

// The registers a poll reads, as the options' "Register(s) to Poll" list of the shop's
// in-line master names them (its preset lists satellites 000002 and 000003, not the master).
const QList<int> kAlone{1};          // "Master as standalone (TM 1)": the master's own totals
const QList<int> kAll{2};            // "All": the master's and every satellite's, summed
const QList<int> kSatellite2{4};     // "Satellite (2)"
const QList<int> kSatellite3{5};     // "Satellite (3)"

// A report polled in one mode and what its rows hold, worked from the fixtures: the master's
// totals (sharp600-reports.txt), satellite 000003's GROCERY 5.00 (2) and satellite 000002's
// 12/09 7.50 (1), which a consolidation adds; nothing else of the satellites.
struct ModeCase {
    const char* report;
    Options options;
    const char* table;
    QStringList columns;
    Rows rows;
};

const QList<ModeCase>& modeCases()
{
    const Rows deptAlone{{1, 10.0, 3.0}, {2, 25.5, 5.0}, {3, 0.0, 0.0}, {7, 1.25, 1.5}};
    const Rows deptAll{{1, 15.0, 5.0}, {2, 25.5, 5.0}, {3, 0.0, 0.0}, {7, 1.25, 1.5}};
    const Rows markdown{{1, 1, -1.5}, {6, 2, -2.55}, {10, 5, -123.45}};
    const Rows hourly{{17, 45.0, 9.0}, {18, 0.0, 3.0}, {24, 123.45, 7.0}, {25, 0.0, 0.0}};
    const Rows server{{1, 0x1001, 100.0}, {1, 0x20, -5.0}, {1, 0x21, 0.0}, {2, 0x1001, 50.0}};
    const Rows pluDaily{{1, 1.0, "PLU", 12.5, 10.0}, {2, 1.0, "PLU", 3.5, 2.0}, {1, 20.0, "PLU", 0.0, 0.0},
                        {1, 123457.0, "UPC_E", 0.75, 3.0}, {2, 123457.0, "UPC_E", 0.0, 0.0},
                        {1, 12345670.0, "EAN_8", 3.0, 1.0}, {1, 12345678905.0, "UPC_A", 4.0, 2.0},
                        {1, 4006381333931.0, "EAN_13", 1.98, 2.0}, {1, 30000000000001.0, "", 0.1, 1.0}};
    // COFFEE 250.00 (200) and, on level 2, 70.00 (40); WATER 0.5L 9.90 (10)
    const Rows pluToDate{{1, 1.0, "PLU", 250.0, 200.0}, {2, 1.0, "PLU", 70.0, 40.0}, {1, 4006381333931.0, "EAN_13", 9.9, 10.0}};
    const QStringList pluColumns{"Level", "PLUCode", "Type", "Amount", "Quantity"};
    const Rows dynUpc{{1, 777.0, 5.0}, {1, 12345678905.0, 9.3}, {2, 12345678905.0, 2.5}};
    // after the four grand totals, by code: TOTAL TAX, NET, ITEM VOID, NO SALE, CASH
    const Rows transDaily{{0x2700, 98.76}, {0x3000, 1234.56}, {0x4100, 0.0}, {0x5100, 0.0}, {0x7001, 1135.8}};
    const Rows transToDate{{0x3000, 45678.9}, {0x7001, 44000.0}};
    const Rows dailyAlone{{"12/07/2026", 123.45, 12.0}, {"12/08/2026", 0.0, 0.0}, {"12/09/2026", 5000.0, 42.0}};
    const Rows dailyAll{{"12/07/2026", 123.45, 12.0}, {"12/08/2026", 0.0, 0.0}, {"12/09/2026", 5007.5, 43.0}};
    const QStringList dept{"Department", "Amount", "Quantity"};
    const QStringList trans{"Label", "Amount"};
    static const QList<ModeCase> cases = {
        {"Department", {.registers = kAlone}, "tEcrRptSharp600Dept", dept, deptAlone},
        {"Department", {.registers = kAll}, "tEcrRptSharp600Dept", dept, deptAll},
        {"Department", {.retrieve = 1, .registers = kAll}, "tEcrRptSharp600Dept", dept,
         {{1, 15.0, 5.0}, {2, 25.5, 5.0}, {7, 1.25, 1.5}}},
        {"Department", {.registers = kSatellite3}, "tEcrRptSharp600Dept", dept, {{1, 5.0, 2.0}}},
        {"Department", {.registers = kSatellite2}, "tEcrRptSharp600Dept", dept, {}},
        {"Department Group", {.registers = kAll}, "tEcrRptSharp600DeptGrp", {"DeptGroupNum", "Amount"},
         {{1, 15.0}, {2, 25.5}, {3, 0.0}, {7, 1.25}}},
        {"Dept. Markdown", {.registers = kAlone}, "tEcrRptSharp600DeptMarkdown", {"MarkdownId", "Department", "Amount"}, markdown},
        {"Dept. Markdown", {.registers = kAll}, "tEcrRptSharp600DeptMarkdown", {"MarkdownId", "Department", "Amount"}, markdown},
        {"Daily Net", {.area = 1, .registers = kAlone}, "tEcrRptSharp600Daily", {"Date", "Amount", "Quantity"}, dailyAlone},
        {"Daily Net", {.area = 1, .registers = kAll}, "tEcrRptSharp600Daily", {"Date", "Amount", "Quantity"}, dailyAll},
        {"Daily Net", {.area = 1, .registers = kSatellite2}, "tEcrRptSharp600Daily", {"Date", "Amount", "Quantity"},
         {{"12/09/2026", 7.5, 1.0}}},
        {"Hourly", {.registers = kAlone}, "tEcrRptSharp600Hourly", {"Period", "Amount", "Quantity"}, hourly},
        {"Hourly", {.registers = kAll}, "tEcrRptSharp600Hourly", {"Period", "Amount", "Quantity"}, hourly},
        {"Hourly", {.retrieve = 1, .registers = kAll}, "tEcrRptSharp600Hourly", {"Period", "Amount", "Quantity"},
         hourly.mid(0, 3)},
        {"Server", {.registers = kAll}, "tEcrRptSharp600Server", {"Cashier", "Label", "Amount"}, server},
        {"PLU/UPC", {.registers = kAlone}, "tEcrRptSharp600Plu", pluColumns, pluDaily},
        {"PLU/UPC", {.registers = kAll}, "tEcrRptSharp600Plu", pluColumns, pluDaily},
        {"PLU/UPC", {.area = 1, .registers = kAlone}, "tEcrRptSharp600Plu", pluColumns, pluToDate},
        {"PLU/UPC", {.area = 1, .registers = kAll}, "tEcrRptSharp600Plu", pluColumns, pluToDate},
        {"PLU/UPC", {.area = 1, .retrieve = 1, .registers = kAlone}, "tEcrRptSharp600Plu", pluColumns, pluToDate},
        {"PLU/UPC", {.area = 1, .retrieve = 1, .registers = kAll}, "tEcrRptSharp600Plu", pluColumns, pluToDate},
        {"PLU/UPC By Dept", {.area = 1, .retrieve = 1, .registers = kAll}, "tEcrRptSharp600PluByDept", pluColumns,
         {{1, 1.0, "PLU", 250.0, 200.0}, {2, 1.0, "PLU", 70.0, 40.0}, {1, 4006381333931.0, "EAN_13", 9.9, 10.0}}},
        {"PLU/UPC By Dept", {.area = 1, .registers = kAll}, "tEcrRptSharp600PluByDept", pluColumns,
         {{1, 1.0, "PLU", 250.0, 200.0}, {2, 1.0, "PLU", 70.0, 40.0}, {1, 4006381333931.0, "EAN_13", 9.9, 10.0}}},
        {"Dynamic UPC", {.registers = kAll}, "tEcrRptSharp600DynUPC", {"Level", "PLUCode", "Amount"}, dynUpc},
        {"Transactions", {.registers = kAlone}, "tEcrRptSharp600Trans", trans, transDaily},
        {"Transactions", {.registers = kAll}, "tEcrRptSharp600Trans", trans, transDaily},
        {"Transactions", {.area = 1, .registers = kAlone}, "tEcrRptSharp600Trans", trans, transToDate},
        {"Transactions", {.area = 1, .registers = kAll}, "tEcrRptSharp600Trans", trans, transToDate},
        {"Transactions", {.retrieve = 1, .registers = kAll}, "tEcrRptSharp600Trans", trans,
         {{0x2700, 98.76}, {0x3000, 1234.56}, {0x5100, 0.0}, {0x7001, 1135.8}}},
    };
    return cases;
}

}  // namespace sharp600reportsessiontest

// Every report of the in-line master read alone and consolidated ("All", one satellite), X,
// in the areas and retrieve choices it offers, on the serial line and over TCP/IP: each poll
// holds the figures of the registers it names, in the layout the register sends for that
// read (PLU/UPC period to date: long for "All Items", short for "Non-zero Items").
TEST_F(Sharp600TcpReportSession, EveryReportReadsTheRegistersItNamesInEachMode)
{
    simulator->fixture().setBlocks("file-11", sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-plu.txt")).blocks("file-11"));
    save({"File Allocations", "SRV Parameters", "Inline Preset", "Department", "Department Group", "Server", "PLU/UPC"});
    // the list the options show, whose places the cases choose by
    const SharpRegisterList list = BuildSharpRegisterList(ReadSharpInlineSetup("TILL 6", false), "Daily Net", {});
    EXPECT_EQ(list.items, (QStringList{"Master as standalone (TM 1)", "All", "Master   (TM 1)", "Satellite (2)", "Satellite (3)"}));
    EXPECT_EQ(list.checks, (QList<bool>{false, true, false, false, false}));
    EXPECT_EQ(list.itemEnabled, (QList<bool>{true, true, false, true, true}));
    const auto lastPoll = [this] { return polls({"PollId"}).isEmpty() ? 0 : polls({"PollId"}).last().value(0).toInt(); };
    for (const bool tcp : {false, true}) {
        onTcp(tcp);
        for (const ModeCase& c : modeCases()) {
            SCOPED_TRACE(std::string(c.report) + " area " + std::to_string(c.options.area) + " retrieve "
                         + std::to_string(c.options.retrieve) + " flag " + std::to_string(c.options.registers.value(0))
                         + (tcp ? " over TCP/IP" : " on the serial line"));
            const int before = lastPoll();
            poll(c.report, c.options);
            const int id = lastPoll();
            ASSERT_NE(id, before) << historyLogs().toStdString();
            // the registers read, as the poll and its print name them
            static const QMap<int, QString> kNames{
                {1, "Master/Stand Alone"}, {2, "All Registers"}, {4, "Sat2"}, {5, "Sat3"}};
            EXPECT_EQ(polls({"Data2"}).last().value(0).toString(), kNames.value(c.options.registers.value(0)));
            Rows got = rows(c.table, c.columns, id);
            if (QLatin1String(c.table) == QLatin1String("tEcrRptSharp600Trans"))
                got = got.mid(4);   // the grand totals' rows the Current GT save fills
            EXPECT_EQ(got, c.rows) << RowTextsOf(got);
        }
    }
}

// The register list of an in-line master as a user leaves it: "Satellite (3)" ticked by a
// click for a Daily Net read (its click takes off the "All" the report starts with), OK; the
// next Daily Net's options reopen with that register alone ticked, and OK as offered reads it
// alone again. A click on "All" then leaves "All" alone, and the list reopens so.
TEST_F(Sharp600ReportSession, TheRegisterListReopensAsTheLastPollAskedIt)
{
    save({"File Allocations", "SRV Parameters", "Inline Preset"});
    const auto ticked = [](const QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                items << list->item(i)->text();
        return items.join(QStringLiteral(", "));
    };
    const auto clickCheckBox = [](QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QRect row = list->visualItemRect(found[0]);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = row;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        platform::testing::userClick(list->viewport(), box.center());
    };
    const struct {
        const char* click;          // the item clicked on the first opening
        const char* firstOffered;   // ticked as it opens
        const char* read;           // the poll's registers
    } cases[] = {
        {"Satellite (3)", "All", "Sat3"},
        {"All", "Satellite (3)", "All Registers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        pollAsAsked("Daily Net", [&](TfrmEcrRptOpt& options) {
            EXPECT_EQ(ticked(options.lstRegisters), QLatin1String(c.firstOffered));
            clickCheckBox(options.lstRegisters, c.click);
            EXPECT_EQ(ticked(options.lstRegisters), QLatin1String(c.click));
        });
        pollAsAsked("Daily Net", [&](TfrmEcrRptOpt& options) {
            EXPECT_EQ(ticked(options.lstRegisters), QLatin1String(c.click)) << "the list reopens as the last poll asked";
        });
        const Rows read = polls({"Data2"});
        ASSERT_GE(read.size(), 2) << historyLogs().toStdString();
        EXPECT_EQ(read.mid(read.size() - 2), (Rows{{c.read}, {c.read}}));
    }
}

// The in-line reads of "All" are kept as "All Registers" and their prints hold what was read:
// Daily Net sums the master's and the satellites' days under "Register Range: All Registers"; Transactions X of "All"
// prints the day's NET, not the period's; PLU/UPC period to date of "All" with "Non-zero
// Items" prints COFFEE's 250.00 (200).
TEST_F(Sharp600ReportSession, InLinePrintsNameAndHoldWhatWasRead)
{
    simulator->fixture().setBlocks("file-11", sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-plu.txt")).blocks("file-11"));
    save({"File Allocations", "SRV Parameters", "Inline Preset", "PLU/UPC"});
    RegisterSharp600Screens();
    const struct {
        const char* report;
        Options options;
        const char* line;   // the printed line holding
        QStringList holds;  // these
        const char* absent; // and a figure of another area or register left out
    } cases[] = {
        {"Daily Net", {.area = 1, .registers = kAll}, "12/09/2026", {"$5,007.50", "43"}, "$5,000.00"},
        {"Transactions", {.registers = kAll}, "3000", {"$1,234.56", "42"}, "45,678.90"},
        {"PLU/UPC", {.area = 1, .retrieve = 1, .registers = kAll}, "COFFEE", {"$250.00", "200"}, "4,355,464.64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        poll(c.report, c.options);
        const Rows last = polls({"PollId", "Data2", "EcrRptClass"}).mid(polls().size() - 1);
        ASSERT_EQ(last.size(), 1) << historyLogs().toStdString();
        EXPECT_EQ(last[0][1], QStringLiteral("All Registers"));
        const std::unique_ptr<tEcrRpt> rpt = EcrRptClasses().create(last[0][2].toString());
        ASSERT_NE(rpt, nullptr);
        const QString printed = pollstest::printThroughShippedTemplates(*rpt, PollContext{last[0][0].toInt(), false, 0, 0},
                                                                        RegisterSharp600Templates);
        if (QLatin1String(c.report) == QLatin1String("Daily Net")) {
            EXPECT_EQ(pollstest::lineOf(printed, "Register Range:"), QStringLiteral("Register Range: All Registers"))
                << printed.toStdString();
        }
        const QString line = pollstest::lineOf(printed, c.line);
        for (const QString& held : c.holds)
            EXPECT_TRUE(line.contains(held)) << held.toStdString() << " in: " << line.toStdString() << "\n" << printed.toStdString();
        EXPECT_FALSE(printed.contains(c.absent)) << printed.toStdString();
    }
}

// A register whose allocation keeps one price a PLU sends PLU/UPC in the compact layout.
TEST_F(Sharp600ReportSession, PluReportOfAOnePriceRegisterInTheCompactLayout)
{
    simulator->fixture().add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-plu-compact.txt")));
    save({"File Allocations", "SRV Parameters"});
    poll("PLU/UPC");
    EXPECT_EQ(dialect->commands().filter("/20-00/11///01000100010000000000/").size(), 1) << dialect->commands().join('|').toStdString();
    const Rows got = rows("tEcrRptSharp600Plu", {"Level", "PLUCode", "Type", "Amount", "Quantity", "ComboAmount", "Waste",
                                                 "WasteAmount", "CouponAmount", "CouponQuantity"});
    EXPECT_EQ(got, (Rows{{1, 7.0, "PLU", 2.0, 1.0, 1.5, 0.0, 0.0, 0.0, 0.0},
                         {2, 7.0, "PLU", 4.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                         {1, 123457.0, "UPC_E", 0.0, 0.0, 0.0, 1.0, 0.25, 0.0, 0.0},
                         {1, 12345670.0, "EAN_8", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                         {1, 12345678905.0, "UPC_A", 0.0, 0.0, 0.0, 0.0, 0.0, -0.5, -1.0},
                         {1, 4006381333931.0, "EAN_13", 0.99, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                         {1, 30000000000001.0, "", 0.1, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}}))
        << RowTextsOf(got) << historyLogs().toStdString();
}

// --- the Sharp 700 ------------------------------------------------------------------------------

namespace sharp600reportsessiontest {

// TILL 6 entered as a Sharp 700 (ROM "RAS1F") on the till line, the simulated Sharp 700 shop
// register holding its reports.
class Sharp700ReportSession : public Sharp600ReportSession {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        startShop("700", 3);
    }
};

class Sharp700TcpReportSession : public Sharp700ReportSession {
protected:
    void SetUp() override
    {
        Sharp700ReportSession::SetUp();
        tcpPort = simulator->listenTcp(0);
    }


    quint16 tcpPort = 0;
};

// The ten reports of a Sharp 700, each table with what the register holds (in the order of
// the table's key: PLU/UPC By Dept by department, Transactions by function code).
struct Sharp700Case {
    const char* report;
    const char* table;
    QStringList columns;
    Rows rows;
    Options options = {};
};

const QList<Sharp700Case>& sharp700Cases()
{
    static const QList<Sharp700Case> cases = {
        {"Department", "tEcrRptSharp700Dept", {"Department", "Description", "Amount", "Quantity", "OIL"},
         {{1, "GROCERY     ", 10.0, 3.0, 0.0}, {2, "DELI        ", 25.5, 5.0, 2.0}, {3, "BAKERY      ", 0.0, 0.0, 0.0},
          {7, "MISC        ", 1.25, 1.0, 0.0}}},
        {"Department Group", "tEcrRptSharp700DeptGrp", {"DeptGroupNum", "DeptGroupName", "Amount", "Quantity"},
         {{1, "FOOD", 10.0, 3.0}, {2, "DRINKS", 25.5, 5.0}, {3, "DPT GR-3", 0.0, 0.0}, {7, "DPT GR-7", 1.25, 1.0}}},
        {"Dept. Markdown", "tEcrRptSharp700DeptMarkDown", {"MarkdownId", "Department", "Description", "Amount"},
         {{1, 1, "Item (-) 1", -1.5}, {6, 2, "Item % 1", -2.55}, {10, 5, "Item % 5", -123.45}}},
        {"Daily Net", "tEcrRptSharp700Daily", {"Date", "Amount", "Quantity"},
         {{"12/07/2026", 123.45, 12.0}, {"12/08/2026", 0.0, 0.0}, {"12/09/2026", 5000.0, 42.0}}, {.area = 1}},
        {"Hourly", "tEcrRptSharp700Hourly", {"Period", "Amount", "Quantity", "GuestCount"},
         {{17, 45.0, 9.0, 4}, {18, 0.0, 3.0, 0}, {24, 123.45, 7.0, 2}, {25, 0.0, 0.0, 0}}},
        {"Server", "tEcrRptSharp700Server", {"Cashier", "CashierName", "Label", "Amount"},
         {{1, "ANN", 0x1001, 100.0}, {1, "ANN", 0x20, -5.0}, {1, "ANN", 0x21, 0.0}, {2, "BOB", 0x1001, 50.0}}},
        {"PLU/UPC", "tEcrRptSharp700Plu", {"Level", "PLUCode", "Type", "Amount", "Quantity", "ComboAmount", "CouponAmount"},
         {{1, 7.0, "PLU", 2.0, 1.0, 1.5, 0.0}, {2, 7.0, "PLU", 4.0, 2.0, 0.0, 0.0}, {1, 123457.0, "UPC_E", 0.0, 0.0, 0.0, 0.0},
          {1, 12345670.0, "EAN_8", 0.0, 0.0, 0.0, 0.0}, {1, 12345678905.0, "UPC_A", 0.0, 0.0, 0.0, -0.5},
          {1, 4006381333931.0, "EAN_13", 0.99, 1.0, 0.0, 0.0}, {1, 30000000000001.0, "", 0.1, 1.0, 0.0, 0.0}}},
        {"PLU/UPC By Dept", "tEcrRptSharp700PluByDept", {"Level", "PLUCode", "Type", "Amount"},
         {{1, 7.0, "PLU", 2.0}, {1, 123457.0, "UPC_E", 0.0}, {1, 12345670.0, "EAN_8", 0.0}, {1, 12345678905.0, "UPC_A", 0.0},
          {1, 4006381333931.0, "EAN_13", 0.99}, {1, 30000000000001.0, "", 0.1}, {2, 7.0, "PLU", 4.0}}},
        {"Dynamic UPC", "tEcrRptSharp700DynUPC", {"Level", "PLUCode", "Amount", "RefundAmount", "CouponAmount", "NetAmount"},
         {{1, 777.0, 5.0, 0.0, 0.0, 5.0}, {1, 12345678905.0, 9.3, -3.1, -0.5, 5.7}, {2, 12345678905.0, 2.5, 0.0, 0.0, 2.5}}},
        {"Transactions", "tEcrRptSharp700Trans", {"Function", "Label", "Description", "Amount"},
         {{996, 1, "CUR. GT 1", 1234.56}, {997, 2, "CUR. GT 2", -5.0}, {998, 3, "CUR. GT 3", 0.0},
          {999, 4, "CUR. TRAIN GT", 10.0}, {2, 0x2700, "Undefined", 98.76}, {1, 0x3000, "Undefined", 1234.56},
          {4, 0x4100, "Undefined", 0.0}, {5, 0x5100, "Undefined", 0.0}, {3, 0x7001, "Undefined", 1135.8}}},
    };
    return cases;
}

}  // namespace sharp600reportsessiontest

// A Sharp 700 set up and its files saved: each of its ten reports read (X) over the serial
// line lands in the Sharp 700's own table with the names of its own saved tables, consolidates
// and prints; its department, group and hourly polls graph as bars.
TEST_F(Sharp700ReportSession, TheTenReportsLandPrintAndGraph)
{
    const std::unique_ptr<tEcr> model = tMachine::CreateRegisterObject(kSharpMfg, 3, true, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->ProgramCount(), 44);
    save({"File Allocations", "Srv Parameters", "Department", "Department Group", "Server"});
    // the options' list of a register on its own: itself, checked and greyed
    const SharpRegisterList alone = BuildSharpRegisterList(ReadSharpInlineSetup("TILL 6", true), "Department", {});
    EXPECT_EQ(alone.items, QStringList{"Standalone"});
    EXPECT_FALSE(alone.enabled);
    for (const Sharp700Case& c : sharp700Cases())
        poll(c.report, c.options);
    const QString log = historyLogs();
    const Rows stored = polls({"ReportName", "EcrRptClass", "PollType"});
    ASSERT_EQ(stored.size(), 10) << log.toStdString();
    for (const Sharp700Case& c : sharp700Cases()) {
        SCOPED_TRACE(c.report);
        const Rows got = rows(c.table, c.columns);
        EXPECT_EQ(got, c.rows) << RowTextsOf(got) << log.toStdString();
        EXPECT_TRUE(stored.contains(QVariantList{c.report, QString(c.table).replace("DynUPC", "DynUpc"), "X"}))
            << RowTextsOf(stored);
    }

    // every report read again, both reads consolidated and printed to PDF through the shipped
    // templates; the three graphs drawn offscreen
    RegisterSharp600Screens();
    TemplateCatalog catalog;
    RegisterSharp600Templates(catalog);
    catalog.writeAll(exeFolder() + "/Templates");
    for (const Sharp700Case& c : sharp700Cases()) {
        SCOPED_TRACE(c.report);
        poll(c.report, c.options);
        const QString className = polls({"EcrRptClass"}).last().value(0).toString();
        const std::unique_ptr<tEcrRpt> rpt = EcrRptClasses().create(className);
        ASSERT_NE(rpt, nullptr) << className.toStdString();
        const auto [ids, sum] = pollstest::consolidateAll(reportFolder(), *rpt, "TILL 6");
        ASSERT_EQ(ids.size(), 2) << historyLogs().toStdString();
        const QString printed = pollstest::printToPdf(*rpt, PollContext{sum, false, -1, ids.last()}, exeFolder() + "/out.pdf");
        EXPECT_TRUE(printed.contains("Consolidated")) << printed.toStdString();
        EXPECT_TRUE(pollstest::lineOf(printed, "Machines:").contains("Polls: 2")) << printed.toStdString();
        EXPECT_FALSE(printed.contains("Z Counter")) << printed.toStdString();
        if (QString(c.report) == "Department") {
            EXPECT_TRUE(pollstest::lineOf(printed, "DELI").contains("$51.00")) << printed.toStdString();
        }
    }
    for (const char* report : {"Department", "Department Group", "Hourly"}) {
        SCOPED_TRACE(report);
        const Rows last = polls({"PollId", "EcrRptClass", "ReportName"});
        int pollId = 0;
        QString className;
        for (const QVariantList& p : last)
            if (p.value(2).toString() == report && pollId == 0) {
                pollId = p.value(0).toInt();
                className = p.value(1).toString();
            }
        const std::unique_ptr<tEcrRpt> rpt = EcrRptClasses().create(className);
        ASSERT_NE(rpt, nullptr);
        std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(*rpt, PollContext{pollId, false, 0, 0}));
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(graph->windowTitle().endsWith("Sales Information")) << graph->windowTitle().toStdString();
        EXPECT_FALSE(graph->chart()->series().isEmpty());
    }
}

// Reset (Z) twice: the Sharp 700's own Z counters (saved ahead of each poll) stamp the polls,
// and the register empties the area.
TEST_F(Sharp700ReportSession, ZPollsCountOnFromTheSharp700sCounters)
{
    save({"File Allocations", "Srv Parameters"});
    pollZTwice({{"Department", 0, "tEcrRptSharp700Dept", 11, 4},
                {"Daily Net", 1, "tEcrRptSharp700Daily", 10, 3},
                {"Hourly", 0, "tEcrRptSharp700Hourly", 5, 4},
                {"Server", 0, "tEcrRptSharp700Server", 4, 4}});
    EXPECT_EQ(historyLogs().count("Z Counters"), 8) << historyLogs().toStdString();
    const auto counters = tMachineContext::Of("TILL 6").OpenPrgTable(*EcrPrgClasses().create("tEcrPrgSharp700CurrentZ"));
    ASSERT_TRUE(counters->first());
    EXPECT_EQ(counters->value("DeptZ1").toInt(), 13) << "the 700's counters as the last save brought them, two resets on";
}

// Over TCP/IP the ten reports store what the serial line stores.
TEST_F(Sharp700TcpReportSession, TheTenReportsOverTcpIpStoreWhatTheSerialLineDoes)
{
    save({"File Allocations", "Srv Parameters", "Department", "Department Group", "Server"});
    putOnTcp("TILL 6", tcpPort, true);
    for (const Sharp700Case& c : sharp700Cases()) {
        SCOPED_TRACE(c.report);
        poll(c.report, c.options);
        const Rows got = rows(c.table, c.columns);
        EXPECT_EQ(got, c.rows) << RowTextsOf(got) << historyLogs().toStdString();
    }
    EXPECT_EQ(historyLogs().count("Saving Report to Database Save Completed"), 10) << historyLogs().toStdString();
}

// The Sharp 700 made the master of an in-line system (its saved options changed to it; the
// simulated register holds no satellite's totals): each of the ten reports read with "All",
// consolidated first where the report is, holds the figures it holds read alone, on the
// serial line and over TCP/IP.
TEST_F(Sharp700TcpReportSession, TheTenReportsOfAnInLineMasterReadOnAllHoldTheMastersFigures)
{
    save({"File Allocations", "Srv Parameters", "Department", "Department Group", "Server"});
    putInLine(tEcrPrgSharp700SrvParameters(), 1);
    for (const bool tcp : {false, true}) {
        putOnTcp("TILL 6", tcpPort, tcp);
        for (Sharp700Case c : sharp700Cases()) {
            SCOPED_TRACE(std::string(c.report) + (tcp ? " over TCP/IP" : " on the serial line"));
            c.options.registers = {2};   // "All"
            poll(c.report, c.options);
            const Rows last = polls({"PollId", "Data2"}).mid(polls().size() - 1);
            ASSERT_EQ(last.size(), 1) << historyLogs().toStdString();
            EXPECT_EQ(last[0][1], QStringLiteral("All Registers"));
            Rows got = rows(c.table, c.columns, last[0][0].toInt());
            if (QLatin1String(c.report) == QLatin1String("Transactions")) {
                // the master's grand totals are the consolidated ones
                EXPECT_EQ(got.value(0).value(2), QStringLiteral("CONS. GT 1")) << RowTextsOf(got);
                got = got.mid(4);
                c.rows = c.rows.mid(4);
            }
            EXPECT_EQ(got, c.rows) << RowTextsOf(got) << historyLogs().toStdString();
        }
    }
    EXPECT_GT(dialect->commands().filter(QRegularExpression("^/?(0/)?32-30/1")).size(), 0) << "the master consolidated";
}

// A PLU deleted on the PC: "PLU/UPC Changes Only" sends the changed PLUs only, so the register
// keeps the deleted one and the send says so; a save brings it back. Sent whole, the file
// replaces the register's and the PLU is gone for good.
TEST_F(Sharp600ReportSession, APluDeletedHereStaysOnTheRegisterUntilPluUpcIsSentWhole)
{
    simulator->fixture().setBlocks("file-11", sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-plu.txt")).blocks("file-11"));
    save({"File Allocations", "SRV Parameters", "Department", "PLU/UPC"});
    const tMachineContext till = tMachineContext::Of("TILL 6");
    const auto codes = [&] {
        QList<double> held;
        const auto plus = till.OpenExistingPrgTable("PLU/UPC", "tEcrPrgSharp600PLU");
        for (bool more = plus && plus->first(); more; more = plus->next())
            held << plus->value("PLUCode").toDouble();
        return held;
    };
    const double water = 4006381333931.0;
    // Maintain → "PLU/UPC", WATER 0.5L selected, "-", Yes to "Delete record?"
    const auto deleteWater = [&] {
        const QString savedPath = PollingDataPath;
        PollingDataPath = dataPath("Polling");
        CurrentEcrPrg = std::make_unique<tEcrPrgSharp600PLU>();
        CurrentEcrPrg->SetMachine(till);
        {
            TfrmEcrPrgSharp600PLU screen(nullptr, nullptr);
            screen.show();
            ASSERT_TRUE(screen.tblToUse.locate({"PLUCode"}, {water}));
            dialogs.answerMessage(platform::MessageButton::Yes);
            screen.wwDBNavigator1->button(kit::DbNavigator::Delete)->click();
            EXPECT_FALSE(screen.tblToUse.locate({"PLUCode"}, {water}));
        }
        CurrentEcrPrg.reset();
        PollingDataPath = savedPath;
    };
    ASSERT_TRUE(codes().contains(water)) << historyLogs().toStdString();

    deleteWater();
    run(QStringLiteral("Send Programs To Register"), QStringLiteral("PLU/UPC Changes Only"), {});
    const QString said = QStringLiteral("1 record deleted on this PC stays on the register until \"PLU/UPC\" is sent whole");
    EXPECT_EQ(historyLogs().count(said), 1) << historyLogs().toStdString();
    save({"PLU/UPC"});
    EXPECT_TRUE(codes().contains(water)) << "the register kept it";

    deleteWater();
    run(QStringLiteral("Send Programs To Register"), QStringLiteral("PLU/UPC"), {});
    run(QStringLiteral("Send Programs To Register"), QStringLiteral("PLU/UPC Changes Only"), {});
    EXPECT_EQ(historyLogs().count(said), 1) << "sent whole, nothing is left to tell";
    save({"PLU/UPC"});
    EXPECT_EQ(codes(), (QList<double>{1.0, 20.0})) << historyLogs().toStdString();
}
