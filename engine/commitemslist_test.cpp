// The job-list builder: stored options against the dialogs, dropped jobs, the save jobs that
// travel with Sharp reports, and the terminals of TEC 1595 sends.
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testprg.h"
#include "engine/testing/testrpt.h"

using platform::Table;

namespace {

constexpr int kSharp = 2, kTec = 98;
constexpr int kSend = int(ActionType::SendProgram), kPoll = int(ActionType::PollRegister);

template <const char* Name, const char* PrgName>
class NamedFile : public tEcrPrgTestDept {
public:
    QString ClassName() const override { return QString::fromLatin1(Name); }
    QString GetPrgName() const override { return QString::fromLatin1(PrgName); }
};
constexpr char kZ[] = "tEcrPrgSharp410CurrentZ", kGT[] = "tEcrPrgSharp410CurrentGT", kTecPlu[] = "tEcrPrgTEC1595Plu",
               kTecDept[] = "tEcrPrgTEC1595Dept", kPluName[] = "PLU", kDeptName[] = "Department", kZName[] = "Z",
               kGTName[] = "GT";

class TransactionReport : public tEcrRptTestSales {
public:
    QString GetReportName() const override { return QStringLiteral("Transaction"); }
};

// A Sharp 410 with the transaction report; a TEC 1595 with a department and a PLU file.
class FakeModel : public tEcrTestModel {
public:
    FakeModel(int rom, bool tec) : tEcrTestModel(rom), m_tec(tec) {}
    std::unique_ptr<tEcrPrg> CreateProgram(int index) const override
    {
        if (!m_tec)
            return tEcrTestModel::CreateProgram(index);
        if (index == 0)
            return std::make_unique<NamedFile<kTecDept, kDeptName>>();
        return std::make_unique<NamedFile<kTecPlu, kPluName>>();
    }
    std::unique_ptr<tEcrRpt> CreateReport(int) const override { return std::make_unique<TransactionReport>(); }

private:
    bool m_tec;
};

// Answers from queues and counts the questions.
class ScriptedAnswers : public IPendingDialogs {
public:
    bool ReportOptions(tEcrRpt& rpt) override
    {
        ++optionQuestions;
        rpt.SetOption(0, mode);
        return !options.isEmpty() && options.takeFirst();
    }
    std::optional<TerminalChoice> Terminals(tMachine&, tEcrPrg&) override
    {
        ++terminalQuestions;
        return terminals.isEmpty() ? std::nullopt : terminals.takeFirst();
    }
    QList<bool> options;
    QList<std::optional<TerminalChoice>> terminals;
    int mode = 0;
    int optionQuestions = 0;
    int terminalQuestions = 0;
};

class BuilderTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        EcrModels().addModel(kSharp, 0, 0, kAnyRom, [](int rom) { return std::make_unique<FakeModel>(rom, false); },
                             [](int rom) { return std::make_unique<FakeModel>(rom, false); });
        EcrModels().addModel(kTec, 0, 0, kAnyRom, [](int rom) { return std::make_unique<FakeModel>(rom, true); },
                             [](int rom) { return std::make_unique<FakeModel>(rom, true); });
        EcrPrgClasses().add<NamedFile<kZ, kZName>>();
        EcrPrgClasses().add<NamedFile<kGT, kGTName>>();
        appendRow("Machine", {{"MachineId", "SHARP"}, {"ProgramId", "33"}, {"Mfg", kSharp}, {"Model", 0}, {"ROM Version", 0}});
        appendRow("Machine", {{"MachineId", "TEC"}, {"ProgramId", "44"}, {"Mfg", kTec}, {"Model", 0}, {"ROM Version", 0}});
        pending = std::make_unique<TdmPending>();
        setPendingDialogs(&answers);
    }
    void TearDown() override
    {
        setPendingDialogs(nullptr);
        pending.reset();
        // The fake Sharp and TEC models must not reach other tests.
        EcrModels().clear();
        RegisterTestFamily();
        EcrTestBed::TearDown();
    }

    // A row of `machine` with one item per (action, class, stored options).
    int queue(const QString& machine, const QList<std::tuple<int, int, QString>>& jobs)
    {
        const int number = ++lastNumber;
        appendRow("Pending", {{"PendingNumber", number}, {"MachineId", machine}, {"CurrentStatus", 0}});
        int priority = 0;
        for (const auto& [action, cls, opts] : jobs)
            appendRow("PendingItems", {{"PendingNumber", number}, {"PriorityNumber", ++priority}, {"ClassNumber", cls},
                                       {"ActionType", action}, {"Mode", 1}, {"ConsolidateOpts", opts}});
        return number;
    }

    std::unique_ptr<tCommList> build(int number, int expectedCode = 0)
    {
        QString text;
        int code = -1;
        auto list = pending->BuildCommItemsList(number, 0, text, code);
        EXPECT_EQ(code, expectedCode) << text.toStdString();
        return list;
    }

    static QStringList jobNames(const tCommList& list)
    {
        QStringList names;
        for (const auto& item : list.Items)
            names << (item->Rpt ? item->Rpt->GetReportName() : item->Prg->ClassName()) +
                         QStringLiteral("/%1").arg(item->PriorityNumber);
        return names;
    }

    static QString terminals(const tEcrPrg& prg)
    {
        QString t;
        for (int i = 1; i <= 16; ++i)
            t += prg.GetTerminal(i) ? '1' : '0';
        return t;
    }

    ScriptedAnswers answers;
    std::unique_ptr<TdmPending> pending;
    int lastNumber = 0;
};

TEST_F(BuilderTest, TheMachineEntryAndItsJobs)
{
    const int n = queue("reg1", {{kSend, 0, "1"}, {kPoll, 0, "1010"}});
    const std::unique_ptr<tCommList> list = build(n);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Machine->LogName, "reg1");
    EXPECT_EQ(list->Machine->PendingNumber, n);
    ASSERT_EQ(list->Items.size(), 2u);
    EXPECT_EQ(list->Items[0]->TableName, "11.tEcrPrgTestDept.dat");
    EXPECT_EQ(list->Items[1]->TableName, "tEcrRptTestSales.Dat");
    // Stored options go to the report; no dialog.
    EXPECT_EQ(list->Items[1]->Rpt->GetOption(0), 1);
    EXPECT_EQ(list->Items[1]->Rpt->GetConsolidateFlag(1), 1);
    EXPECT_EQ(list->Items[1]->Rpt->GetConsolidateFlag(2), 0);
    EXPECT_EQ(list->Items[1]->Rpt->GetConsolidateFlag(3), 1);
    EXPECT_EQ(answers.optionQuestions, 0);
}

TEST_F(BuilderTest, CancelledOptionsDropTheirJobs)
{
    const struct {
        const char* name;
        QList<bool> answers;
        QStringList jobs;   // empty: no list, row deleted
        int itemsLeft;
    } cases[] = {
        {"second of three cancelled", {true, false, true}, {"Sales/1", "Sales/3"}, 2},
        {"all cancelled", {false, false, false}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers = ScriptedAnswers{};
        answers.options = c.answers;
        const int n = queue("REG1", {{kPoll, 0, ""}, {kPoll, 0, ""}, {kPoll, 0, ""}});
        const std::unique_ptr<tCommList> list = build(n);
        EXPECT_EQ(answers.optionQuestions, 3);
        EXPECT_EQ(list ? jobNames(*list) : QStringList(), c.jobs);
        Table items(dataFolder(), "PendingItems");
        items.open();
        items.setFilter(platform::Filter::eq("PendingNumber", n));
        EXPECT_EQ(items.recordCount(), c.itemsLeft);
        Table rows(dataFolder(), "Pending");
        rows.open();
        EXPECT_EQ(rows.findKey({n}), !c.jobs.isEmpty());
    }
}

TEST_F(BuilderTest, ASharpZPollOfTheTransactionsSavesTheCountersFirst)
{
    const int n = queue("SHARP", {{kPoll, 0, "1"}});
    const std::unique_ptr<tCommList> list = build(n);
    ASSERT_TRUE(list);
    EXPECT_EQ(jobNames(*list), (QStringList{QString(kZ) + "/0", QString(kGT) + "/0", "Transaction/1"}));
    EXPECT_EQ(list->Items[0]->ActionType, int(ActionType::SaveProgram));
    EXPECT_EQ(list->Items[0]->TableName, QString("33.%1.dat").arg(kZ));
}

// A Sharp 600/700 transactions poll saves the grand totals after it: the consolidated ones on
// a satellite of an in-line system (SRV parameters: in line, register 1 or more).
TEST_F(BuilderTest, ASharp600TransactionsPollSavesTheGrandTotalsAfter)
{
    class Transactions : public tEcrRptTestSales {
    public:
        QString GetReportName() const override { return QStringLiteral("Transactions"); }
    };
    class Sharp600 : public tEcrTestModel {
    public:
        using tEcrTestModel::tEcrTestModel;
        std::unique_ptr<tEcrRpt> CreateReport(int) const override { return std::make_unique<Transactions>(); }
    };
    class Srv : public tEcrPrgTestDept {
    public:
        QString ClassName() const override { return QStringLiteral("tEcrPrgSharp600SrvParameters"); }
        QString GetPrgName() const override { return QStringLiteral("SRV Parameters"); }
        FieldDefs GetFieldDefs() const override
        {
            FieldDefs defs;
            AddFieldDef(1, QStringLiteral("InLineSystem"), FieldType::Boolean, 0, false, defs);
            AddFieldDef(2, QStringLiteral("RegisterIs"), FieldType::Integer, 0, false, defs);
            return defs;
        }
        IndexDefs GetIndexDefs() const override { return {}; }
    };
    static constexpr char kZ600[] = "tEcrPrgSharp600CurrentZ", kGT600[] = "tEcrPrgSharp600CurrentGT",
                          kCons600[] = "tEcrPrgSharp600ConsolidatedGT";
    EcrModels().addModel(kSharp, 2, 0, kAnyRom, [](int rom) { return std::make_unique<Sharp600>(rom); },
                         [](int rom) { return std::make_unique<Sharp600>(rom); });
    EcrPrgClasses().add<Srv>();
    EcrPrgClasses().add<NamedFile<kZ600, kZName>>();
    EcrPrgClasses().add<NamedFile<kGT600, kGTName>>();
    EcrPrgClasses().add<NamedFile<kCons600, kGTName>>();
    appendRow("Machine", {{"MachineId", "S600"}, {"ProgramId", "55"}, {"Mfg", kSharp}, {"Model", 2}, {"ROM Version", 0}});

    const struct {
        const char* what;
        std::optional<std::pair<bool, int>> srv;   // InLineSystem, RegisterIs
        const char* grandTotals;
    } cases[] = {
        {"satellite", std::pair{true, 1}, kCons600},
        {"in-line master", std::pair{true, 0}, kGT600},
        {"stand-alone", std::pair{false, 1}, kGT600},
        {"no SRV parameters", std::nullopt, kGT600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tMachine machine;
        machine.SetMachineId("S600");
        auto srvTable = OpenMachinePrgTable(machine, Srv());
        srvTable->emptyTable();
        if (c.srv) {
            srvTable->append();
            srvTable->setValue("InLineSystem", c.srv->first);
            srvTable->setValue("RegisterIs", c.srv->second);
            srvTable->post();
        }
        srvTable->close();
        const std::unique_ptr<tCommList> list = build(queue("S600", {{kPoll, 0, "1"}}));
        ASSERT_TRUE(list);
        // the extra saves carry no priority of their own
        EXPECT_EQ(jobNames(*list).join(' ').toStdString(),
                  QString("%1/0 Transactions/1 %2/0").arg(kZ600, c.grandTotals).toStdString());
        EXPECT_EQ(list->Items[2]->ActionType, int(ActionType::SaveProgram));
    }
}

TEST_F(BuilderTest, TecSendsAskForTerminalsOncePerBuild)
{
    TerminalChoice two{};
    two[1] = two[2] = true;
    answers.terminals = {two, two};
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
    EXPECT_EQ(answers.terminalQuestions, 3);
}

TEST_F(BuilderTest, FailuresGiveTheirCodes)
{
    EXPECT_FALSE(build(queue("NOSUCH", {{kPoll, 0, "1"}}), 2));
    const std::unique_ptr<tCommList> empty = build(queue("REG1", {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Items.empty());
}

} // namespace
