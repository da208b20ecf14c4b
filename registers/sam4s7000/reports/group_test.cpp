// The group reports read from records worked by hand from the register's forms (signed BCD
// counters and totals in hundredths): groups numbered across blocks less each block's
// closing record, names and AddToTotal from the Group file with their fallbacks, 30 groups
// an employee, a period a block with its 100th entry unread, and sizes the blocks must keep.
#include "registers/sam4s7000/reports/group.h"

#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4sgroupreporttest {

using sam4sreportbed::frame;
using sam4sreportbed::zeroRecords;

// Every test needs the machine and widths set before it polls, and the ones that check names need
// fileGroups run first, so that the Group file is there for the report to look up.
class Sam4sGroupReportTest : public Sam4sReportBed {
protected:
    // Groups 1 "COFFEE" (in the total), 2 blank (kept out of it) and 3 "TAX FREE" (kept out).
    void fileGroups()
    {
        // The programming is filed under "REG1", the machine ofMachine gives the reports. Group
        // 2's blank name and group 4's absence set up two different fallbacks: a row with no name,
        // and no row at all.
        tEcrPrgSam4s7000Group groups;
        groups.SetMachine(tMachineContext::Of("REG1"));
        FilePrgTable(groups, dataFolder(), {"Number", "Description", "AddToTotal"},
                     {{1, "COFFEE", true}, {2, "", false}, {3, "TAX FREE", false}});
    }

    // A counter of 4 bytes and a total of 5 make the 9-byte entry that all the records and offsets
    // in these tests are built on, so changing a width here means rewriting the hex below.
    template <class Report>
    void ofMachine(Report& report)
    {
        report.SetMachine(tMachineContext::Of("REG1"));
        report.SetWidths(4, 5);
    }
};

}  // namespace sam4sgroupreporttest

using namespace sam4sgroupreporttest;

TEST_F(Sam4sGroupReportTest, GroupsRunOnAcrossBlocksLessEachClosingRecordWithTheirNames)
{
    fileGroups();
    tEcrRptSam4s7000Group group;
    ofMachine(group);
    // group 1: count 2.50, 10.00; group 3: count 1.00, -1.50; group 100: count 0.01, 0.02
    QByteArray first = zeroRecords(99);
    // Each BCD field ends in a sign nibble, C for plus and D for minus: 0000250C is 250
    // hundredths, 2.50, and 000000150D below is -1.50. Records start at 9 x place, so group 3 is
    // at byte 18.
    first.replace(0, 9, QByteArray::fromHex("0000250C" "000001000C"));
    first.replace(2 * 9, 9, QByteArray::fromHex("0000100C" "000000150D"));
    // The closing record, at byte 882, carries 9.99 and 999.99 rather than zeros, so storing it by
    // mistake would show up as a row with figures.
    first.replace(98 * 9, 9, QByteArray::fromHex("0000999C" "000099999C"));
    // The second data block is the third block of the poll, so its first record is group 0 + 99 x
    // (3 - 2) + 1 = 100. The zero record after it is there to be dropped as the closing one;
    // without it group 100 itself would be lost.
    const QByteArray second = QByteArray::fromHex("0000001C" "000000002C") + zeroRecords(1);
    const QString why = poll(group, {frame({}), frame(first), frame(second)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(group.GetTableName(), {"GroupNumber", "Description", "Amount", "Quantity", "AddToTotal"});
    ASSERT_EQ(all.size(), 99) << "groups 1 to 98, then 100: each block's last record is no group";
    EXPECT_EQ(all[0], (QVariantList{1, "COFFEE", 10.0, 2.5, true}));
    // The blank name falls back to "Undefined", but AddToTotal still comes from the file's row and
    // stays false. Group 4 has no row, so both of its values are fallbacks.
    EXPECT_EQ(all[1], (QVariantList{2, "Undefined", 0.0, 0.0, false})) << "a blank name";
    EXPECT_EQ(all[2], (QVariantList{3, "TAX FREE", -1.5, 1.0, false}));
    EXPECT_EQ(all[3], (QVariantList{4, "Undefined", 0.0, 0.0, true})) << "a group the file lacks";
    EXPECT_EQ(all[97].value(0), 98);
    EXPECT_EQ(all[98], (QVariantList{100, "Undefined", 0.02, 0.01, true}));
}

// No programming is filed here, so each name checked is a fallback.
TEST_F(Sam4sGroupReportTest, EachEmployeeGetsThirtyGroupsTheLastOneIncluded)
{
    tEcrRptSam4s7000GroupByEmp byEmployee;
    ofMachine(byEmployee);
    // employee 1's first entry: count 1.00, 5.00; employee 6's last: count 0.50, -2.25
    const QByteArray first = QByteArray::fromHex("0000100C" "000000500C") + zeroRecords(4 * 30 - 1);
    // Two employees of 30 entries make a block of 540 bytes, half of a full one, which is
    // accepted. Its second record is employee 1 + 4 x (3 - 2) + 1 = 6, and the entry with figures
    // is the 30th of that record.
    const QByteArray second = zeroRecords(2 * 30 - 1) + QByteArray::fromHex("0000050C" "000000225D");
    const QString why = poll(byEmployee, {frame({}), frame(first), frame(second)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all =
        rows(byEmployee.GetTableName(), {"EmployeeID", "EmployeeName", "GroupNumber", "Description", "Amount", "Quantity"});
    // Four employees from the first data block and two from the second, with no closing record
    // taken off as the Group report does.
    ASSERT_EQ(all.size(), 6 * 30);
    EXPECT_EQ(all[0], (QVariantList{1, "Employee 1", 1, "Undefined", 5.0, 1.0}));
    // Row 127 is past the 120 rows of employees 1 to 4, at place 7 of the next thirty: employee 5,
    // entry 8.
    EXPECT_EQ(all[4 * 30 + 7], (QVariantList{5, "Employee 5", 8, "Undefined", 0.0, 0.0}));
    EXPECT_EQ(all[179], (QVariantList{6, "Employee 6", 30, "Undefined", -2.25, 0.5})) << "the block's last row";
}

TEST_F(Sam4sGroupReportTest, APeriodABlockItsHundredthEntryUnread)
{
    fileGroups();
    tEcrRptSam4s7000GroupByTP byPeriod;
    ofMachine(byPeriod);
    // period 1: group 1 count 2.00, 20.00; period 2: group 99 count 0.50, 3.75; both 100th
    // entries 9.99 and 999.99
    const QByteArray closing = QByteArray::fromHex("0000999C" "000099999C");
    // One entry, 98 zero entries and the closing one make the 100 entries, 900 bytes, that a
    // period's record must have.
    const QByteArray first = QByteArray::fromHex("0000200C" "000002000C") + zeroRecords(98) + closing;
    const QByteArray second = zeroRecords(98) + QByteArray::fromHex("0000050C" "000000375C") + closing;
    const QString why = poll(byPeriod, {frame({}), frame(first), frame(second)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all =
        rows(byPeriod.GetTableName(), {"TimePeriod", "GroupNumber", "Description", "TimeDesc", "Amount", "Quantity"});
    ASSERT_EQ(all.size(), 2 * 99);
    EXPECT_EQ(all[0], (QVariantList{1, 1, "COFFEE", "Undefined", 20.0, 2.0}));
    EXPECT_EQ(all[1], (QVariantList{1, 2, "Undefined", "Undefined", 0.0, 0.0})) << "a blank name";
    // This report names a missing group "GROUP4", where the Group report says "Undefined"; a blank
    // name is "Undefined" in both.
    EXPECT_EQ(all[3], (QVariantList{1, 4, "GROUP4", "Undefined", 0.0, 0.0})) << "a group the file lacks";
    EXPECT_EQ(all[197], (QVariantList{2, 99, "GROUP99", "Undefined", 3.75, 0.5}));
}

TEST_F(Sam4sGroupReportTest, ABlockOfTheWrongSizeFailsThePollWithNothingKept)
{
    // The first two cases are one record or employee too many (900 bytes against 891, 1350 against
    // 1080). The third is one entry short, 891 against 900, since a period is a single record that
    // cannot come in part.
    const struct {
        std::function<std::unique_ptr<tEcrRptSam4s7000>()> make;
        QByteArray records;
        const char* why;
    } cases[] = {
        {[] { return std::make_unique<tEcrRptSam4s7000Group>(); }, zeroRecords(100), "expecting: 891"},
        {[] { return std::make_unique<tEcrRptSam4s7000GroupByEmp>(); }, zeroRecords(5 * 30), "expecting: 1080"},
        {[] { return std::make_unique<tEcrRptSam4s7000GroupByTP>(); }, zeroRecords(99), "expecting: 900"},
    };
    for (const auto& c : cases) {
        const auto report = c.make();
        SCOPED_TRACE(report->GetReportName().toStdString());
        // The widths must be set before the poll, because the Group and period record sizes are
        // worked out from them.
        report->SetWidths(4, 5);
        const QString why = poll(*report, {frame({}), frame(c.records)});
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        EXPECT_TRUE(rows(report->GetTableName(), {"PollId"}).isEmpty());
        // The poll's own row in "AllPolls" must be gone too, or a poll without figures would be
        // listed.
        EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
    }
}

TEST_F(Sam4sGroupReportTest, EachReportAsksForItsOwnFileAndTemplate)
{
    const tEcrRptSam4s7000Group group;
    const tEcrRptSam4s7000GroupByEmp byEmployee;
    const tEcrRptSam4s7000GroupByTP byPeriod;
    // The reports are held by reference to their base class, so the loop reads them through the
    // virtual getters without copying them. No machine, widths or poll is needed for these values.
    const struct {
        const tEcrRpt& report;
        const char *name, *templateName;
        int file;
    } reports[] = {
        {group, "Group", "Sam4s7000Group.rtm", 189},
        {byEmployee, "Group by Employee", "Sam4s7000EmployeeGroups.rtm", 216},
        {byPeriod, "Group by Time Period", "Sam4s7000TPGroups.rtm", 196},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.report.GetReportName(), r.name);
        EXPECT_EQ(r.report.GetTemplateName(), r.templateName);
        EXPECT_EQ(r.report.GetFileNumber(), r.file);
        EXPECT_EQ(r.report.GetReportOptions(), 3903u);
    }
}
