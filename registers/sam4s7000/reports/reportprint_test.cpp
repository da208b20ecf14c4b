// The Sam4s 7000 reports printed to PDF through their shipped templates, a poll and a
// consolidated one (the "Cons" twin).
#include "registers/sam4s7000/reports/daily.h"
#include "registers/sam4s7000/reports/employee.h"
#include "registers/sam4s7000/reports/group.h"
#include "registers/sam4s7000/reports/plu.h"
#include "registers/sam4s7000/reports/timekeeping.h"
#include "registers/sam4s7000/reports/timeperiod.h"

#include "engine/pollcontext.h"
#include "engine/tableschema.h"

#include <QRegularExpression>
#include <tuple>
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/testing/sam4sprintbed.h"
#include "shell/polls/pollstestbed.h"
#include "registers/sam4s7000/screens/sam4sreportforms.h"
#include "shell/report/templatecatalog.h"

namespace sam4sreportprinttest {

using namespace pollstest;

// Adds nothing to Sam4sPrintBed; it gives these tests a suite name of their own.
class Sam4sReportPrintTest : public Sam4sPrintBed {};

}  // namespace sam4sreportprinttest

using namespace sam4sreportprinttest;

// Each case stores its rows, prints them and compares whole lines. A negative amount prints in
// parentheses, and the daily print ends in a total of both figures: 150.00 - 5.00 = 145.00 and 25
// + 1 = 26.
TEST_F(Sam4sReportPrintTest, APollAndAConsolidatedOnePrintTheirLines)
{
    tEcrRptSam4s7000Daily daily;
    tEcrRptSam4s7000DayShift2 shift;
    const QStringList dayColumns{"Day", "Amount", "Quantity"};
    const QStringList totalColumns{"TotalNum", "Description", "Amount", "Quantity", "TotalType"};
    PollSpec consolidated;
    // The mark of a consolidated poll, whose print goes through the Cons twin.
    consolidated.info3 = -1;
    // The first expected text is the title, which has to begin the first line; the others are
    // whole lines that may stand anywhere. Report and columns are references, so the objects above
    // have to outlive the array.
    const struct {
        tEcrRpt& report;
        const QStringList& columns;
        QList<QVariantList> rows;
        PollSpec poll;
        QStringList expected;
    } prints[] = {
        {daily, dayColumns, {{1, 150.0, 25}, {2, -5.0, 1}}, {}, {"Daily", "1 $150.00 25", "2 ($5.00) 1", "Total $145.00 26"}},
        {daily, dayColumns, {{1, 300.0, 50}}, consolidated, {"Daily", "1 $300.00 50"}},
        {shift, totalColumns, {{1, "GROSS", 150.0, 12.5, 2}}, {}, {"Day Shift 2", "1 GROSS $150.00 12.5"}},
        {shift, totalColumns, {{1, "GROSS", 300.0, 25, 2}}, consolidated, {"Day Shift 2", "1 GROSS $300.00 25"}},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.expected.join(" | ").toStdString());
        // Each report object serves two cases, so the print asks for the id this storing returned
        // and not for the report's rows at large.
        const int id = storeRows(p.report, p.columns, p.rows, p.poll);
        const QStringList lines = printedLines(p.report, id);
        // An ASSERT and not an EXPECT, since an empty print has no lines[0] to look at below.
        ASSERT_FALSE(lines.isEmpty());
        // The added space makes the title end there, so a longer word beginning with the same
        // letters does not pass.
        EXPECT_TRUE(lines[0].startsWith(p.expected[0] + " ")) << lines.join('\n').toStdString();
        for (const QString& line : p.expected.mid(1))
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in\n" << lines.join('\n').toStdString();
    }
}

// One row a report, printed as a plain and as a consolidated poll. Both templates have to give the
// same line, so a column missing from either twin shows up here.
TEST_F(Sam4sReportPrintTest, EveryReportPrintsItsRowThroughItsTemplateAndItsConsTwin)
{
    tEcrRptSam4s7000GroupByEmp byEmployee;
    tEcrRptSam4s7000GroupByTP byPeriod;
    tEcrRptSam4s7000Employee employee;
    tEcrRptSam4s7000PLU plu;
    tEcrRptSam4s7000PLUByGroup pluByGroup;
    tEcrRptSam4s7000PLUStock stock;
    tEcrRptSam4s7000TimePeriodEatIn eatIn;
    tEcrRptSam4s7000TimeKeeping timeKeeping;
    // No group or PLU programming file is stored in this test, so the PLU lines show neither a
    // price nor a group name: "5 101 1 COFFEE" here becomes "5 DRINKS 101 1 COFFEE" in the test
    // that files the group.
    const struct {
        tEcrRpt& report;
        QStringList columns;
        QVariantList row;
        QString title, line;
    } prints[] = {
        {byEmployee, {"EmployeeID", "EmployeeName", "GroupNumber", "Description", "Amount", "Quantity"},
         {1, "ANN", 2, "DRINKS", 5.0, 1.0}, "Group by Employee", "1 ANN 2 DRINKS $5.00 1"},
        {byPeriod, {"TimePeriod", "TimeDesc", "GroupNumber", "Description", "Amount", "Quantity"},
         {2, "Undefined", 99, "GROUP99", 3.75, 0.5}, "Group by Time Period", "2 Undefined 99 GROUP99 $3.75 0.5"},
        {employee, {"Cashier", "CashierName", "TotalNum", "Description", "Amount", "Quantity"},
         {1, "ANN", 119, "Est. Tips(15%)", 18.52, 0}, "Employee", "1 ANN 119 Est. Tips(15%) $18.52 0"},
        {plu, {"PLUCode", "Level", "Description", "Promo", "Waste", "Amount", "Quantity"},
         {101.0, 1, "COFFEE", 1.0, 0.5, 2.5, 2.0}, "PLU", "101 1 COFFEE 1 0.5 $2.50 2"},
        {pluByGroup, {"Number", "PLUCode", "Level", "Description", "Promo", "Waste", "Amount", "Quantity"},
         {5, 101.0, 1, "COFFEE", 0.0, 0.0, 2.5, 2.0}, "PLU by Group", "5 101 1 COFFEE 0 0 $2.50 2"},
        {stock, {"PLUCode", "Description", "StockCount"}, {101.0, "COFFEE", 12.5}, "PLU Stock", "101 COFFEE 12.5"},
        {eatIn, {"TimePeriod", "Description", "Amount", "Quantity"}, {2, "Undefined", 7.5, 5}, "Time Period Eat In",
         "2 Undefined $7.50 5"},
        {timeKeeping, {"Clerk", "EmployeeName", "Pay", "TipTotal", "InOutCounter"}, {1, "ANN", 123.45, 15.0, 4},
         "Time Keeping", "1 ANN $123.45 $15.00 4"},
    };
    PollSpec consolidated;
    consolidated.info3 = -1;
    for (const auto& p : prints) {
        // The row is stored anew for each kind of poll, as the kind is part of what storeRows() is
        // given and cannot be chosen at printing alone.
        for (const PollSpec& poll : {PollSpec{}, consolidated}) {
            // Names the report and the twin in a failure, which the loop's shared checks could not
            // tell apart.
            SCOPED_TRACE((p.report.GetReportName() + (poll.info3 == -1 ? " Cons" : "")).toStdString());
            const int id = storeRows(p.report, p.columns, {p.row}, poll);
            const QStringList lines = printedLines(p.report, id);
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_TRUE(lines[0].startsWith(p.title + " ")) << lines.join('\n').toStdString();
            EXPECT_TRUE(lines.contains(p.line)) << lines.join('\n').toStdString();
        }
    }
}

// A day or a total with an amount and no count has a figure the print shows: Zero Skip keeps
// it, and leaves out only what is 0 throughout, so the Total line is the register's.
TEST_F(Sam4sReportPrintTest, ZeroSkipLeavesOutADayOrAShiftTotalOnlyWhenBothFiguresAreZero)
{
    tEcrRptSam4s7000Daily daily;
    tEcrRptSam4s7000DayShift1 shift;
    // The three rows are the three cases: both figures, an amount without a count, and neither.
    // Day 2 also counts in the total, 150.00 + 5.00 = 155.00, so losing it would show there too.
    const int days = storeRows(daily, {"Day", "Amount", "Quantity"}, {{1, 150.0, 25}, {2, 5.0, 0}, {3, 0.0, 0}});
    const int totals = storeRows(shift, {"TotalNum", "Description", "Amount", "Quantity"},
                                 {{1, "GROSS", 150.0, 25}, {2, "NET", 5.0, 0}, {3, "TAX", 0.0, 0}});
    QStringList dayLines, totalLines;
    // The true in the context turns Zero Skip on. simplified() brings the gaps between columns
    // down to one space, so a printed line can be compared as plain text.
    for (const QString& line : print(daily, PollContext{days, true, 0, 0}).split('\n'))
        dayLines << line.simplified();
    for (const QString& line : print(shift, PollContext{totals, true, 0, 0}).split('\n'))
        totalLines << line.simplified();
    EXPECT_TRUE(dayLines.contains("1 $150.00 25")) << dayLines.join('\n').toStdString();
    EXPECT_TRUE(dayLines.contains("2 $5.00 0")) << "a day without a count";
    // An absent line proves something only because the lines around this check are required to be
    // there; an empty print would pass it alone.
    EXPECT_FALSE(dayLines.contains("3 $0.00 0"));
    EXPECT_TRUE(dayLines.contains("Total $155.00 25")) << dayLines.join('\n').toStdString();
    EXPECT_TRUE(totalLines.contains("2 NET $5.00 0")) << totalLines.join('\n').toStdString();
    EXPECT_FALSE(totalLines.contains("3 TAX $0.00 0"));
}

// Gives the machine a group and a PLU file and expects the prints to take the group's name and the
// price from them, since the stored report rows hold neither.
TEST_F(Sam4sReportPrintTest, ThePluPrintsShowWhatTheMachinesFilesHoldBesideTheirRows)
{
    tEcrPrgSam4s7000Group groups;
    // The programming files have to belong to the machine of the stored polls. Those are REG1's,
    // as the tests that consolidate by that name find them.
    groups.SetMachine(tMachineContext::Of("REG1"));
    FilePrgTable(groups, dataFolder(), {"Number", "Description"}, {{5, "DRINKS"}});
    tEcrPrgSam4s7000PLU plus;
    plus.SetMachine(tMachineContext::Of("REG1"));
    plus.SetPriceLevels(4);
    FilePrgTable(plus, dataFolder(), {"Number", "PLUCode", "Description", "Price1"}, {{1, 101.0, "COFFEE", 1.25}});

    tEcrRptSam4s7000PLUByGroup byGroup;
    // Group 5 is in the file and group 6 is not. The second row still has to print, with its name
    // left empty, so the simplified line goes from 6 straight to 102.
    const int grouped = storeRows(byGroup, {"Number", "PLUCode", "Level", "Description", "Promo", "Waste", "Amount", "Quantity"},
                                  {{5, 101.0, 1, "COFFEE", 0.0, 0.0, 2.5, 2.0}, {6, 102.0, 1, "TEA", 0.0, 0.0, 1.0, 1.0}});
    QStringList lines = printedLines(byGroup, grouped);
    EXPECT_TRUE(lines.contains("5 DRINKS 101 1 COFFEE 0 0 $2.50 2")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("6 102 1 TEA 0 0 $1.00 1")) << "a group the file lacks";

    tEcrRptSam4s7000PLU plu;
    PollSpec consolidated;
    consolidated.info3 = -1;
    // The row has no price column. The $1.25 expected below is Price1 of PLU 101, chosen by the
    // row's level 1.
    const int cons = storeRows(plu, {"PLUCode", "Level", "Description", "Promo", "Waste", "Amount", "Quantity"},
                               {{101.0, 1, "COFFEE", 1.0, 0.5, 2.5, 2.0}}, consolidated);
    lines.clear();
    // The -1 in the context is the same mark as info3 above and asks for the consolidated print.
    // Lines that are empty once simplified are dropped.
    for (const QString& line : print(plu, PollContext{cons, false, -1, 0}).split('\n'))
        if (const QString l = line.simplified(); !l.isEmpty())
            lines << l;
    EXPECT_TRUE(lines.contains("101 1 COFFEE $1.25 1 0.5 $2.50 2")) << lines.join('\n').toStdString();
}

// Regular hours are kept in hours and hundredths (8.5), overtime in hours and minutes (1.30):
// both print in hours and minutes, the unit their titles say.
TEST_F(Sam4sReportPrintTest, TheTimeKeepingPrintListsEachClerksJobsAndFirstAreaEntries)
{
    tEcrRptSam4s7000TimeKeeping report;
    // Stores one clerk with jobs and clock entries under a single poll id and returns it. Only the
    // clerk's own row is stored with the spec; the detail rows are the same whatever the spec says
    // and hang on the poll by PollId alone.
    const auto storeClerk = [&](const PollSpec& spec) {
        const int id = storeRows(report, {"Clerk", "EmployeeName", "Pay", "TipTotal", "InOutCounter"},
                                 {{1, "ANN", 123.45, 15.0, 4}}, spec);
        // The two detail tables differ only in name, layout, columns and rows, so one loop fills
        // both. The types are spelled out because both tuples must have the same type to share a
        // braced list.
        for (const auto& [name, fields, indexes, columns, rows] :
             {std::tuple{report.GetDetailTableName(), report.GetDetailFieldDefs(), report.GetDetailIndexDefs(),
                         QStringList{"Clerk", "JobNum", "Job", "RegJob", "OTJob"},
                         QList<QVariantList>{{1, 1, "COOK", 8.5, 1.3}, {1, 2, QVariant(), 7.75, 2.45}}},
              std::tuple{report.GetDetail2TableName(), report.GetDetail2FieldDefs(), report.GetDetail2IndexDefs(),
                         QStringList{"Clerk", "EntryNum", "EntryIn", "EntryOut", "EntryBreak", "JobNum"},
                         QList<QVariantList>{{1, 1, "07:05", "15:30", false, 3}, {1, 2, "12:00", "12:30", true, 35},
                                             {1, 3, "00:00", "00:00", false, 0}}}}) {
            // The second call of storeClerk comes here with the tables already made by the first,
            // so this step has to succeed on an existing table as well.
            EXPECT_TRUE(CreateOrRestructureTable(reportFolder(), fields, indexes, name));
            platform::Table t(reportFolder(), name);
            t.open();
            for (const QVariantList& row : rows) {
                t.append();
                // Set apart from the listed columns because the id is known only after the clerk's
                // row has been stored.
                t.setValue("PollId", id);
                for (int i = 0; i < columns.size(); ++i)
                    t.setValue(columns[i], row[i]);
                t.post();
            }
        }
        return id;
    };
    const int first = storeClerk(PollSpec{});
    QStringList lines = printedLines(report, first);
    // indexOf() gives -1 for a line that is not there, and the result would then be the whole
    // print from its first line. The ASSERT below rules that out before the first use.
    const auto after = [&lines](const QString& line) { return lines.mid(lines.indexOf(line) + 1); };
    ASSERT_TRUE(lines.contains("1 ANN $123.45 $15.00 4")) << lines.join('\n').toStdString();
    // Seven lines in order: a heading and two jobs, then a heading and three entries. 8.5 hours
    // print as 8:30 and 7.75 as 7:45, while the overtime 1.3 and 2.45 is already in hours and
    // minutes. The job without a name leaves its column empty. The break entry prints "Yes" and
    // not its job number 35; the others print the number and nothing for the break.
    EXPECT_EQ(after("1 ANN $123.45 $15.00 4").mid(0, 7),
              (QStringList{"Job Number Job Description Reg Job (h:mm) OT Job (h:mm)", "1 COOK 8:30 1:30", "2 7:45 2:45",
                           "Entry Number Entry In Entry Out Job Number Entry Break", "1 07:05 15:30 3",
                           "2 12:00 12:30 Yes", "3 00:00 00:00 0"}))
        << lines.join('\n').toStdString();

    // The same poll printed again with Zero Skip on. Entry 3 has only 00:00 times and goes; entry
    // 2 shows that the section itself is still printed.
    lines = printedLines(report, first, true);
    EXPECT_FALSE(lines.contains("3 00:00 00:00 0")) << "Zero Skip leaves out an entry without times";
    EXPECT_TRUE(lines.contains("2 12:00 12:30 Yes"));

    // storeClerk files the clock entries for this poll too, so their heading is absent because of
    // the area and not for want of rows. The jobs have to print for both areas.
    PollSpec second;
    second.area = 2;
    lines = printedLines(report, storeClerk(second));
    EXPECT_TRUE(lines.contains("1 COOK 8:30 1:30"));
    EXPECT_FALSE(lines.contains("Entry Number Entry In Entry Out Job Number Entry Break"))
        << "a poll of the second area prints no entries";
}

// Each of the eight time period reports prints its own name, alone and consolidated; two
// polls of a period consolidated print its amounts and counts added up.
TEST_F(Sam4sReportPrintTest, EachTimePeriodReportPrintsItsOwnName)
{
    tEcrRptSam4s7000TimePeriod general;
    tEcrRptSam4s7000TimePeriodDT driveThru;
    tEcrRptSam4s7000TimePeriodEatIn eatIn;
    tEcrRptSam4s7000TimePeriodTakeOut takeOut;
    tEcrRptSam4s7000TimePeriodTrack1 track1;
    tEcrRptSam4s7000TimePeriodTrack2 track2;
    tEcrRptSam4s7000TimePeriodTrack3 track3;
    tEcrRptSam4s7000TimePeriodTrack4 track4;
    // Held by base pointer so that one loop can run the eight types, each beside the title it has
    // to print.
    const std::pair<tEcrRpt*, const char*> reports[] = {
        {&general, "Time Period"},           {&driveThru, "Time Period Drive Thru"}, {&eatIn, "Time Period Eat In"},
        {&takeOut, "Time Period Take Out"},  {&track1, "Time Period Track 1"},      {&track2, "Time Period Track 2"},
        {&track3, "Time Period Track 3"},    {&track4, "Time Period Track 4"}};
    const QStringList columns{"TimePeriod", "Description", "Amount", "Quantity"};
    for (const auto& [report, name] : reports) {
        SCOPED_TRACE(name);
        PollSpec second;
        // A day later, so the two polls to be added up differ in date.
        second.pollDate = second.pollDate.addDays(1);
        const int a = storeRows(*report, columns, {{1, "08:00-09:00", 10.0, 2}, {2, "09:00-10:00", -2.5, 1}});
        // Only period 1 is in both polls. Period 2 is in the first alone and has to come through
        // the consolidation with its figures unchanged.
        const int b = storeRows(*report, columns, {{1, "08:00-09:00", 5.5, 1}}, second);
        // A digit has to follow the title. "Time Period" begins the seven other titles as well, so
        // a plain startsWith() would accept "Time Period Eat In" for the general report.
        const QRegularExpression titled(QStringLiteral("^%1 \\d").arg(QRegularExpression::escape(QLatin1String(name))));
        QStringList lines = printedLines(*report, a);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(titled.match(lines[0]).hasMatch()) << lines[0].toStdString();

        // Returns the ids of the polls added up and the id of the consolidated one. The list has
        // to be exactly these two: the loop stores polls for every report on the same machine, and
        // another report's poll must not be counted in.
        const auto [summed, cons] = consolidateAll(reportFolder(), *report, "REG1");
        ASSERT_EQ(summed, (QList<int>{a, b}));
        lines.clear();
        // Prints the consolidated poll by its own id with Zero Skip off, under the -1 mark.
        for (const QString& line : print(*report, PollContext{cons, false, -1, b}).split('\n'))
            if (const QString l = line.simplified(); !l.isEmpty())
                lines << l;
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Consolidated %1 ").arg(QLatin1String(name))))
            << lines[0].toStdString();
        // 10.00 + 5.50 in 2 + 1 sales; -2.50 in 1; the total line 13.00 in 4
        EXPECT_TRUE(lines.contains("1 08:00-09:00 $15.50 3")) << lines.join('\n').toStdString();
        // A negative sum keeps its parentheses in the consolidated print, and in the total it is
        // taken off: 15.50 - 2.50 = 13.00.
        EXPECT_TRUE(lines.contains("2 09:00-10:00 ($2.50) 1")) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains("Total $13.00 4")) << lines.join('\n').toStdString();
    }
}

// Two PLU polls consolidated: each level of a PLU added up on its own line, each line with
// the price of its own level from the machine's PLU file.
TEST_F(Sam4sReportPrintTest, AConsolidatedPluLinePrintsThePriceOfItsOwnLevel)
{
    tEcrPrgSam4s7000PLU plus;
    plus.SetMachine(tMachineContext::Of("REG1"));
    plus.SetPriceLevels(4);
    // The two prices differ, so a line that takes the price of the wrong level is caught.
    FilePrgTable(plus, dataFolder(), {"Number", "PLUCode", "Description", "Price1", "Price2"},
                 {{1, 101.0, "COFFEE", 1.25, 1.5}});
    tEcrRptSam4s7000PLU plu;
    const QStringList columns{"PLUCode", "Level", "Description", "Promo", "Waste", "Amount", "Quantity"};
    PollSpec second;
    second.pollDate = second.pollDate.addDays(1);
    // The same PLU stands twice in each poll, once a level. Adding up by code alone would make a
    // single line of $9.50 in place of $5.00 and $4.50.
    const int a = storeRows(plu, columns, {{101.0, 1, "COFFEE", 1.0, 0.5, 2.5, 2.0}, {101.0, 2, "COFFEE", 0.0, 0.0, 1.5, 1.0}});
    const int b = storeRows(plu, columns, {{101.0, 1, "COFFEE", 0.0, 0.0, 2.5, 2.0}, {101.0, 2, "COFFEE", 0.0, 1.0, 3.0, 2.0}},
                            second);
    const auto [summed, cons] = consolidateAll(reportFolder(), plu, "REG1");
    ASSERT_EQ(summed, (QList<int>{a, b}));
    QStringList lines;
    for (const QString& line : print(plu, PollContext{cons, false, -1, b}).split('\n'))
        if (const QString l = line.simplified(); !l.isEmpty())
            lines << l;
    const QString all = lines.join('\n');
    // Level 1 adds 2.50 + 2.50 in 2 + 2 sales. The price is looked up and not added up, so it
    // stays $1.25 and does not become $2.50.
    EXPECT_TRUE(lines.contains("101 1 COFFEE $1.25 1 0.5 $5.00 4")) << all.toStdString();
    // Level 2 adds 1.50 + 3.00 in 1 + 2 sales, its waste 0 + 1, and takes Price2.
    EXPECT_TRUE(lines.contains("101 2 COFFEE $1.50 0 1 $4.50 3")) << all.toStdString();
    // The total covers both levels: promo 1 + 0, waste 0.5 + 1, amount 5.00 + 4.50 and count 4 +
    // 3. It has no price, as a sum of prices would mean nothing.
    EXPECT_TRUE(lines.contains("Total 1 1.5 $9.50 7")) << all.toStdString();
}
