#pragma once
// A sandbox for the job-list builder: the register framework's sandbox with a machine of a
// fake model that has a transactions report and two files (SHARP, maker kBuilderMfgA) and one
// whose files are a department and a PLU file (TEC, maker kBuilderMfgB), scripted answers to
// the builder's dialogs, and helpers to queue rows and name the jobs built. The families'
// tests pick the maker codes their traits answer to.
#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrregistry.h"
#include "engine/pendingdialogs.h"
#include "engine/tdmpending.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/testprg.h"
#include "engine/testing/testrpt.h"

#include <optional>
#include <tuple>

namespace buildertest {

using platform::Table;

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

template <int kSharp, int kTec>
class BuilderTestBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        // Makers with ids of their own are first registered by the families' tests.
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

} // namespace buildertest
