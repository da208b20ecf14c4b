// The Sharp 600's text-only reports (journal, key capture, GLU, GLU closed, customer sales)
// read from the simulated register over a pseudo-terminal: no model offers them, so the
// jobs are made here as a stored poll's report would be, by name. Read (X), and reset (Z)
// where the report has one: the register then empties the report.
#include "registers/sharp600/reports/sharp700reports.h"
#include "registers/sharp600/testing/sharp600sessionbed.h"

#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/machine.h"

namespace {

class Sharp600TextReportSession : public Sharp600SessionBed {
protected:
    // REG1 as Sharp model `model` on the simulated shop register with its reports.
    tCommList listFor(const Model& model)
    {
        EXPECT_TRUE(setRegisterRow({{"Model", model.number}}));
        tables->define(false, 0, 0, {}, {});   // a register on its own
        sim::Fixture shop;
        for (const char* file : {"sharp600-store.txt", "sharp600-running.txt", "sharp600-reports.txt"})
            shop.add(sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/") + file));
        tCommList list;
        list.Machine = machine();
        startModel(model, std::move(shop));
        list.Machine->CommPort = core->openPty();
        return list;
    }

    // A poll of report `name` of `model` (by name, as a stored poll makes it), read or reset.
    static std::unique_ptr<tCommItem> pollJob(const Model& model, const QString& name, int mode)
    {
        auto item = std::make_unique<tCommItem>();
        item->ActionType = int(ActionType::PollRegister);
        item->Rpt = tMachine::CreateReportByName(kSharpMfg, model.number, name, 0);
        EXPECT_NE(item->Rpt, nullptr) << name.toStdString();
        item->Rpt->SetOption(ReportOption::Mode, mode);
        item->Rpt->SetConsolidateFlag(1, 1);
        item->TableName = item->Rpt->GetTableName();
        return item;
    }

    Rows rowsOf(const tEcrRpt& rpt, const QStringList& columns, int pollId)
    {
        QString folder;
        GetReportPath("Polling", folder);
        platform::Table t(folder, rpt.GetTableName());
        if (!t.exists())
            return {};
        t.open();
        t.setFilter(platform::Filter::eq("PollId", pollId));
        return ReadRows(t, columns);
    }
};

struct Case {
    const char* report;
    QStringList columns;
    Rows rows;
    bool resets;   // a Z empties it on the register
};

const QList<Case>& cases()
{
    static const QList<Case> all = {
        {"T-LOG", {"Index", "Rec Type", "Descriptor", "Date", "Time", "PLU Code", "Quantity", "Amount"},
         {{1, 1, "Record Header", "12/9/26", "14:05", {}, {}, {}},
          {2, 200, "PLU/SUB Dept", {}, {}, 1234.0, 1.0, 2.5},
          {3, 1201, "Cash 1", {}, {}, {}, {}, 2.5},
          {4, 2200, "No Sale", {}, {}, {}, {}, {}}},
         false},
        {"Key Capture", {"Index", "Entry No", "Type", "Text", "Code", "Table No", "Date", "Time"},
         {{1, 0, {}, {}, {}, 7, "05/12/2026", "14:30"}, {2, 1, "Character", "HELLO          ", 1234.0, {}, {}, {}}},
         false},
        {"GLU", {"Rec Num", "GLU Code", "Data Num", "Date", "Time", "PLU Num", "Quantity", "Amount"},
         {{1, 12, 1, "12/9/2026", "8:30", {}, {}, {}}, {2, 12, 200, {}, {}, 1234.0, 3.0, 15.0}, {3, 12, 6, {}, {}, {}, 3.0, 15.0}},
         true},
        {"GLU Closed", {"Rec Num", "GLU Code", "Date", "Time", "Table Num", "Amount"}, {{1, 12, "12/9/2026", "12:00", 21, 15.0}}, true},
        {"Customer Sales 1", {"Index", "Cust Code", "Record Type", "Total Amount", "ChargeAmt", "Number Of Items"},
         {{1, 42.0, 1, 123.45, {}, {}}, {2, 42.0, 2, {}, 50.0, 2}},
         true},
    };
    return all;
}

}  // namespace

TEST_F(Sharp600TextReportSession, EachTextReportReadAndResetOverThePseudoTerminal)
{
    const Model& m = kModels[0];
    tCommList list = listFor(m);
    for (const Case& c : cases())
        list.Items.push_back(pollJob(m, c.report, 0));
    std::vector<const tEcrRpt*> reads;
    for (const auto& item : list.Items)
        reads.push_back(item->Rpt.get());
    run(list);
    ASSERT_EQ(record.statuses, QList<int>(cases().size(), kGood)) << sessionLog.toStdString();
    for (qsizetype i = 0; i < cases().size(); ++i) {
        const Case& c = cases()[i];
        SCOPED_TRACE(c.report);
        const Rows got = rowsOf(*reads[size_t(i)], c.columns, reads[size_t(i)]->PollId);
        EXPECT_EQ(got, c.rows) << RowTextsOf(got) << sessionLog.toStdString();
    }
    const QStringList sent = dialect->commands();
    EXPECT_TRUE(sent.contains("0/20-00/88/")) << sent.join(' ').toStdString();
    EXPECT_TRUE(sent.contains("0/20-00/A9/")) << sent.join(' ').toStdString();
    EXPECT_TRUE(sent.contains("0/20-00/91///80000000000000000000/")) << sent.join(' ').toStdString();
}

// A reset of GLU, GLU Closed or customer sales ends with the register's "32" reset of its
// job: the next read comes back empty.
TEST_F(Sharp600TextReportSession, AResetEmptiesTheReportOnTheRegister)
{
    const Model& m = kModels[0];
    tCommList list = listFor(m);
    std::vector<const tEcrRpt*> polls;
    for (const Case& c : cases()) {
        if (!c.resets)
            continue;
        for (int mode : {1, 0}) {
            list.Items.push_back(pollJob(m, c.report, mode));
            polls.push_back(list.Items.back()->Rpt.get());
        }
    }
    run(list);
    ASSERT_EQ(record.statuses, QList<int>(int(polls.size()), kGood)) << sessionLog.toStdString();
    for (size_t i = 0; i < polls.size(); i += 2) {
        SCOPED_TRACE(polls[i]->GetReportName().toStdString());
        EXPECT_FALSE(rowsOf(*polls[i], {"PollId"}, polls[i]->PollId).isEmpty()) << sessionLog.toStdString();
        EXPECT_TRUE(rowsOf(*polls[i + 1], {"PollId"}, polls[i + 1]->PollId).isEmpty()) << "read after the reset";
    }
}
