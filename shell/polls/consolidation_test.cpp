// Consolidation: which polls are summed, what the temporary poll holds, and that nothing
// of it stays behind.
#include "shell/polls/consolidation.h"

#include "engine/polldelete.h"
#include "engine/progress.h"
#include "engine/testing/recordgolden.h"
#include "platform/testing/scopedtimezone.h"
#include "shell/polls/pollstestbed.h"
#include "shell/polls/tfrmbaseconsoptions.h"

#include <QDateEdit>

using namespace pollstest;

namespace {

class ConsolidationTest : public PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        const QDateTime d1(QDate(2026, 12, 1), QTime(8, 0)), d2(QDate(2026, 12, 2), QTime(23, 0));
        // machine 1 store 1 Z area 1 | machine 2 store 1 X area 2 | machine 3 store 2 Z area 2 (next day)
        addPoll({.machineNumber = 1, .storeNumber = 1, .pollDate = d1, .pollType = "Z", .area = 1,
                 .rows = {{10, 100}, {11, 5}}});
        addPoll({.machineNumber = 2, .storeNumber = 1, .pollDate = d1, .pollType = "X", .area = 2,
                 .rows = {{10, 20}, {12, 1}}});
        addPoll({.machineNumber = 3, .storeNumber = 2, .pollDate = d2, .pollType = "Z", .area = 2,
                 .rows = {{10, 3}}});
        // Another report class and a consolidated poll left behind: never summed.
        addPoll({.machineNumber = 1, .pollDate = d1, .rows = {}}, "tEcrRptOther");
        addPoll({.machineNumber = 1, .pollDate = d1, .info3 = -1, .rows = {{10, 9999}}});
    }

    consolidation::Options options(int days = 2) const
    {
        consolidation::Options o;
        o.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        o.end = QDateTime(QDate(2026, 12, 1).addDays(days - 1), QTime(23, 59, 59));
        o.firstMachine = 1;
        o.lastMachine = 9;
        o.firstStore = 1;
        o.lastStore = 9;
        o.pollType = "ALL";
        return o;
    }

    // Code -> Amount of a poll's rows.
    QMap<int, int> sums(int pollId)
    {
        QMap<int, int> out;
        platform::Table t(reportFolder(), "tEcrRptTestSales");
        t.open();
        t.setFilter(platform::Filter::eq("PollId", pollId));
        for (bool more = t.first(); more; more = t.next())
            out[t.value("Code").toInt()] = t.value("Amount").toInt();
        return out;
    }

    tEcrRptTestSales report;
};

TEST_F(ConsolidationTest, PollsInTheRangesAreSummedPerKey)
{
    const struct {
        const char* name;
        consolidation::Options o;
        QList<int> polls;
        QMap<int, int> sums;
    } cases[] = {
        {"everything", options(), {1, 2, 3}, {{10, 123}, {11, 5}, {12, 1}}},
        {"one day", options(1), {1, 2}, {{10, 120}, {11, 5}, {12, 1}}},
        {"type X", [&] { auto o = options(); o.pollType = "X"; return o; }(), {2}, {{10, 20}, {12, 1}}},
        {"area 2", [&] { auto o = options(); o.area = 2; return o; }(), {2, 3}, {{10, 23}, {12, 1}}},
        {"type Z, area 2", [&] { auto o = options(); o.pollType = "Z"; o.area = 2; return o; }(), {3}, {{10, 3}}},
        {"machines 2..3", [&] { auto o = options(); o.firstMachine = 2; o.lastMachine = 3; return o; }(), {2, 3},
         {{10, 23}, {12, 1}}},
        {"store 2", [&] { auto o = options(); o.firstStore = 2; o.lastStore = 2; return o; }(), {3}, {{10, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> polls = consolidation::selectPolls(reportFolder(), report.ClassName(), c.o);
        EXPECT_EQ(polls, c.polls);
        const int id = consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", c.o, polls);
        EXPECT_EQ(sums(id), c.sums);
        EXPECT_EQ(polldelete::deletePolls(reportFolder(), {{id, report.ClassName()}}), QStringList());
        EXPECT_EQ(rowsOf("AllPolls", id) + rowsOf("tEcrRptTestSales", id), 0);   // nothing left
    }
}

// The summing query shows "Query In Progress"; then the caller's window reads "Creating
// Temporary Entry..." and its bar follows the rows written.
// A range from a day whose midnight the clocks skip (they go from 0:00 to 1:00) starts when
// that day does, not at a moment that never was.
TEST_F(ConsolidationTest, TheDialogsRangeFromADayWithoutAMidnightStartsWithTheDay)
{
    platform::testing::ScopedTimeZone zone("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    TfrmBaseConsOptions dialog(nullptr, report);
    dialog.dtStart->setDate(QDate(2026, 9, 6));
    dialog.dtEnd->setDate(QDate(2026, 9, 6));
    const consolidation::Options o = dialog.options();
    EXPECT_EQ(o.start, QDateTime(QDate(2026, 9, 6), QTime(1, 0)));
    EXPECT_EQ(o.end, QDateTime(QDate(2026, 9, 6), QTime(23, 59, 59)));
}

TEST_F(ConsolidationTest, TheQueryShowsItsProgressAndTheBarFollowsTheRowsWritten)
{
    auto window = progressService().progress("Consolidating Reports", {}, 100);
    const QList<int> polls = consolidation::selectPolls(reportFolder(), report.ClassName(), options());
    consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", options(), polls, window.get());
    ASSERT_EQ(progress.windows.size(), 2u);
    const auto& query = *progress.windows[1];
    EXPECT_EQ(query.caption, "Query In Progress");
    EXPECT_EQ(query.text, "Query in Progress...");
    EXPECT_EQ(query.maximum, 100);
    EXPECT_EQ(query.positions, QList<int>{100});
    EXPECT_FALSE(query.open);
    EXPECT_EQ(progress.windows[0]->text, "Creating Temporary Entry...");
    EXPECT_EQ(progress.windows[0]->positions, (QList<int>{0, 33, 66, 100}));   // three keys: 10, 11, 12
}

TEST_F(ConsolidationTest, TheTemporaryPollRecordsTheChoices)
{
    consolidation::Options o = options();
    o.firstMachine = 2;
    o.lastMachine = 5;
    o.firstStore = 1;
    o.lastStore = 3;
    o.pollType = "X";
    o.area = 2;
    const int id = consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", o, {2});
    platform::Table t(reportFolder(), "AllPolls");
    t.open();
    ASSERT_TRUE(t.findKey({id}));
    const QList<std::pair<const char*, QVariant>> expected{
        {"EcrClass", "tMachine"}, {"EcrRptClass", "tEcrRptTestSales"}, {"ReportName", "Sales"},
        {"PollDate", o.start},    {"EcrDate", o.end},                  {"MachineNumber", 2},
        {"ZCounter", 5},          {"MachineId", "REG2"},               {"DataType", "1"},
        {"StoreNumber", 3},       {"Data1", "X"},                      {"Data2", "2"},
        {"Info3", -1}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(t.value(field), value) << field;
    EXPECT_EQ(consolidation::pollTypes(0x400 | 0x02), (QStringList{"ALL", "X"}));
    EXPECT_EQ(consolidation::pollAreas(0x02), (QStringList{"ALL", "AREA 2"}));
    EXPECT_EQ(consolidation::pollAreas(0x1f | 0x800).size(), 6);
}

// The consolidated print's header says what it sums: the first and last poll date, the
// machine range chosen with the machines whose polls it sums, how many polls, the stores,
// type and area chosen; no poll's Z counter, machine name or single date. Machine numbers
// that do not fit the field are counted.
TEST_F(ConsolidationTest, TheConsolidatedPrintSaysWhatItSums)
{
    const QList<int> polls = consolidation::selectPolls(reportFolder(), report.ClassName(), options());
    const int id = consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", options(), polls);
    const QString printed = print(report, PollContext{id, false, -1, polls.last()});
    const struct {
        const char* label;
        const char* line;
    } header[] = {{"From:", "From: 12/1/2026 8:00 AM To: 12/2/2026 11:00 PM"},
                  {"Machines:", "Machines: 1 to 9 (1, 2, 3) Polls: 3"},
                  {"From Store:", "From Store: 1 To Store: 9"},
                  {"Poll Type:", "Poll Type: ALL Area: ALL"},
                  {"Code", "Code Amount"}};
    EXPECT_TRUE(lineOf(printed, "Sales").startsWith("Consolidated Sales")) << printed.toStdString();
    for (const auto& h : header)
        EXPECT_EQ(lineOf(printed, h.label), h.line) << printed.toStdString();
    for (const char* absent : {"Z Counter", "REG2", "Machine:", "Poll Date:"})
        EXPECT_FALSE(printed.contains(absent)) << absent << "\n" << printed.toStdString();
    EXPECT_EQ(lineOf(printed, "Total"), "Total 129") << printed.toStdString();

    QList<int> many;
    for (int machine = 1; machine <= 12; ++machine)
        many << addPoll({.machineNumber = machine, .rows = {{10, 1}}});
    const int twelve = consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", options(), many);
    platform::Table all(reportFolder(), "AllPolls");
    all.open();
    ASSERT_TRUE(all.findKey({twelve}));
    EXPECT_EQ(all.value("Data3"), "1 to 9 (12 machines)") << "1, 2, ... 12 does not fit its 32 characters";
    EXPECT_EQ(all.value("Info1"), 12);
}

// The machine range chosen is printed, whichever of its machines had polls: the first
// machine's poll alone of a range 1 to 2 says so, and a range of one machine is that machine.
TEST_F(ConsolidationTest, TheConsolidatedPrintNamesTheMachineRangeChosen)
{
    const struct {
        int first, last;
        const char* line;
    } ranges[] = {{1, 2, "Machines: 1 to 2 (1, 2) Polls: 2"}, {2, 2, "Machines: 2 Polls: 1"}, {1, 1, "Machines: 1 Polls: 1"}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.line);
        consolidation::Options o = options();
        o.firstMachine = r.first;
        o.lastMachine = r.last;
        const QList<int> polls = consolidation::selectPolls(reportFolder(), report.ClassName(), o);
        const int id = consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", o, polls);
        const QString printed = print(report, PollContext{id, false, -1, polls.last()});
        EXPECT_EQ(lineOf(printed, "Machines:"), r.line) << printed.toStdString();
    }
    consolidation::Options o = options();
    o.firstMachine = 1;
    o.lastMachine = 2;
    const int first = consolidation::writeConsolidatedPoll(reportFolder(), report, "REG2", o, {1});
    const QString printed = print(report, PollContext{first, false, -1, 1});
    EXPECT_EQ(lineOf(printed, "Machines:"), "Machines: 1 to 2 (1) Polls: 1") << printed.toStdString();
}

// A key column the report table's primary index does not hold (a line's running number that
// differs between an "All Items" and a "Non-zero Items" poll) does not split the line: the
// rows group on the indexed keys, the other key takes the latest poll's value, and the rows
// written back never collide on the index.
class tEcrRptFakeLines : public tEcrRpt {
public:
    QString ClassName() const override { return "tEcrRptFakeLines"; }
    QString GetReportName() const override { return "Lines"; }
    FieldDefs GetFieldDefs() const override
    {
        FieldDefs d;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, d);
        AddFieldDef(2, "Label", FieldType::Integer, 0, false, d);
        AddFieldDef(3, "Function", FieldType::Integer, 0, false, d);
        AddFieldDef(4, "Description", FieldType::String, 16, false, d);
        AddFieldDef(5, "Amount", FieldType::Currency, 0, false, d);
        return d;
    }
    IndexDefs GetIndexDefs() const override
    {
        IndexDefs i;
        AddIndexDef(1, "", "PollId;Label", IndexOption::Primary, i);
        return i;
    }
    QStringList BuildKeyFields() const override { return {"Label", "Function", "Description"}; }
    QStringList BuildDisplayFields() const override { return {"Label", "Function", "Description", "Amount"}; }
    QStringList BuildSumFields() const override { return {"Amount"}; }
};

TEST_F(ConsolidationTest, AKeyTheIndexDoesNotHoldTakesTheLatestValue)
{
    tEcrRptFakeLines lines;
    const QStringList columns{"Label", "Function", "Description", "Amount"};
    // all items: 0x3000 line 1, 0x4100 line 2, 0x7001 line 3; non-zero items: 0x4100 left out
    const int all = storeRows(lines, columns, {{0x3000, 1, "NET", 10.0}, {0x4100, 2, "VOID", 0.0}, {0x7001, 3, "CASH", 9.0}});
    const int nonZero = storeRows(lines, columns, {{0x3000, 1, "NET", 5.0}, {0x7001, 2, "CASH TENDER", 4.0}});
    const int id = consolidation::writeConsolidatedPoll(reportFolder(), lines, "REG1", options(), {all, nonZero});
    platform::Table t(reportFolder(), lines.GetTableName());
    t.open();
    t.setFilter(platform::Filter::eq("PollId", id));
    EXPECT_EQ(RowTextsOf(ReadRows(t, columns)), "12288 | 1 | NET | 15\n16640 | 2 | VOID | 0\n28673 | 2 | CASH TENDER | 13");
}

// A report without a list of shown columns: text columns take the text of the most recent
// poll that had the key.
class tEcrRptFakeDept : public tEcrRpt {
public:
    QString ClassName() const override { return "tEcrRptFakeDept"; }
    QString GetReportName() const override { return "Department"; }
    FieldDefs GetFieldDefs() const override
    {
        FieldDefs d;
        AddFieldDef(1, "PollId", FieldType::Integer, 0, false, d);
        AddFieldDef(2, "Dept", FieldType::Integer, 0, false, d);
        AddFieldDef(3, "Description", FieldType::String, 20, false, d);
        AddFieldDef(4, "Amount", FieldType::Currency, 0, false, d);
        AddFieldDef(5, "Taxable", FieldType::Boolean, 0, false, d);
        return d;
    }
    IndexDefs GetIndexDefs() const override
    {
        IndexDefs i;
        AddIndexDef(1, "", "PollId;Dept", IndexOption::Primary, i);
        return i;
    }
};

TEST_F(ConsolidationTest, KeyTextsComeFromTheLatestPollThatHadTheKey)
{
    tEcrRptFakeDept dept;
    ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), dept.GetFieldDefs(), dept.GetIndexDefs(), dept.GetTableName()));
    platform::Table t(reportFolder(), dept.GetTableName());
    t.open();
    const struct {
        int poll, dept;
        QVariant text;
        double amount;
    } rows[] = {{1, 1, "Old name", 1.25}, {1, 2, "Only early", 2}, {2, 1, "New name", 0.5}, {2, 3, QVariant(), 4}};
    for (const auto& r : rows) {
        t.append();
        t.setValue("PollId", r.poll);
        t.setValue("Dept", r.dept);
        t.setValue("Description", r.text);
        t.setValue("Amount", r.amount);
        t.post();
    }
    const int id = consolidation::writeConsolidatedPoll(reportFolder(), dept, "REG1", options(), {1, 2});
    t.refresh();
    t.setFilter(platform::Filter::eq("PollId", id));
    QStringList got;
    for (bool more = t.first(); more; more = t.next())
        got << QString("%1 %2 %3").arg(t.value("Dept").toInt()).arg(t.value("Description").toString())
                   .arg(t.value("Amount").toDouble());
    EXPECT_EQ(got, (QStringList{"1 New name 1.75", "2 Only early 2", "3  4"}));
}

TEST_F(ConsolidationTest, AFailedWriteLeavesNothing)
{
    tEcrRptFakeDept noTable;   // its report table was never made
    const int before = rowCount(reportFolder(), "AllPolls");
    EXPECT_THROW(consolidation::writeConsolidatedPoll(reportFolder(), noTable, "REG1", options(), {1, 2}),
                 std::runtime_error);
    EXPECT_EQ(rowCount(reportFolder(), "AllPolls"), before);
}

}  // namespace
