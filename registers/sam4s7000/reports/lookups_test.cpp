// The names the reports take from the register's other files when the machine has them:
// employees and their job codes, employee groups, time periods and the employee report's
// line texts. The files not built as programming files yet are given as the tables they
// leave (their display name, class and the columns the reports read).
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/reportmessages.h"
#include "registers/sam4s7000/reports/employee.h"
#include "registers/sam4s7000/reports/group.h"
#include "registers/sam4s7000/reports/timekeeping.h"
#include "registers/sam4s7000/reports/timeperiod.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

#include <QLocale>
#include <QTime>

namespace sam4sreportlookupstest {

using sam4sreportbed::frame;
using sam4sreportbed::zeroRecords;

// The employee table's columns hold two job codes per employee. A test that passes fewer columns
// to give leaves the job codes unset, as the employee and group tests do.
constexpr FieldSpec kEmployeeFields[] = {
    field::PcOnly("EmpNumber", FieldType::Integer), field::PcOnly("Description", FieldType::String, 20),
    field::PcOnly("JobCode1", FieldType::Integer),  field::PcOnly("JobCode2", FieldType::Integer),
};
// Shared by the employee and the employee group tables, which are both keyed by EmpNumber; a
// change here reaches both. One row per employee is allowed, as with any primary key.
constexpr IndexSpec kEmployeeIndexes[] = {{"", "EmpNumber", IndexOption::Primary}};
constexpr FieldSpec kJobFields[] = {
    field::PcOnly("JobCode", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 12),
};
constexpr IndexSpec kJobIndexes[] = {{"", "JobCode", IndexOption::Primary}};
// The table carries GroupNumber1 alone of an employee's groups, so a report looking for a second
// group finds no column for it.
constexpr FieldSpec kEmployeeGroupFields[] = {
    field::PcOnly("EmpNumber", FieldType::Integer),
    field::PcOnly("GroupNumber1", FieldType::Integer),
};
constexpr FieldSpec kPeriodFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Start", FieldType::Time),
    field::PcOnly("End", FieldType::Time),
};
constexpr IndexSpec kNumberIndexes[] = {{"", "Number", IndexOption::Primary}};

constexpr FileSpec kEmployeeFile{.className = "tEcrPrgSam4s7000Employee", .prgName = "Employee",
                                 .layout = {kEmployeeFields, kEmployeeIndexes, 0}};
constexpr FileSpec kJobFile{.className = "tEcrPrgSam4s7000JobCode", .prgName = "Job Code",
                            .layout = {kJobFields, kJobIndexes, 0}};
constexpr FileSpec kEmployeeGroupFile{.className = "tEcrPrgSam4s7000EmployeeGroup", .prgName = "Employee Groups",
                                      .layout = {kEmployeeGroupFields, kEmployeeIndexes, 0}};
constexpr FileSpec kPeriodFile{.className = "tEcrPrgSam4s7000TP", .prgName = "Time Period",
                               .layout = {kPeriodFields, kNumberIndexes, 0}};

// A file of the register as the reports read its table.
class GivenFile : public tEcrPrgSam4s7000 {
public:
    // Keeps a reference to the spec, not a copy, so the spec must outlive the object; the
    // constexpr specs above last the whole run. The machine is the same REG1 that the tests file
    // their other tables under.
    explicit GivenFile(const FileSpec& spec) : m_spec(spec) { SetMachine(tMachineContext::Of("REG1")); }
    const FileSpec* Spec() const override { return &m_spec; }

private:
    const FileSpec& m_spec;
};

class Sam4sReportLookupsTest : public Sam4sReportBed {
protected:
    // The GivenFile is needed just while the table is filled: it supplies the layout and the
    // machine, and the rows stay in the data folder after it is gone. Call this before the poll,
    // since the names are looked up while records are stored.
    void give(const FileSpec& spec, const QStringList& columns, const Rows& rows)
    {
        GivenFile file(spec);
        FilePrgTable(file, dataFolder(), columns, rows);
    }
};

}  // namespace sam4sreportlookupstest

using namespace sam4sreportlookupstest;

TEST_F(Sam4sReportLookupsTest, TheEmployeeReportNamesTheEmployeeAndPrintsTheLineTexts)
{
    give(kEmployeeFile, {"EmpNumber", "Description"}, {{1, "ANNA"}});
    {
        // The inner block ends the life of the messages table's handle before the poll starts, so
        // the report opens the texts for itself.
        tEcrPrgSam4s7000EmployeeMsg messages;
        messages.SetMachine(tMachineContext::Of("REG1"));
        auto table = tMachineContext::Of("REG1").OpenPrgTable(messages);
        messages.InsertDefaults(*table);
    }
    tEcrRptSam4s7000Employee report;
    // Counters of 4 bytes and totals of 6 match the hex below: 0000025C is one counter and
    // 00000012345C one total. Other widths would cut the same bytes at the wrong places.
    report.SetWidths(4, 6);
    const QByteArray employee = QByteArray::fromHex("0000025C" "00000012345C") +
                                QByteArray::fromHex("0000000C" "00000000000C").repeated(117);
    // The first frame is the empty header block. The two employee frames are identical and carry
    // no employee number, so the cashiers 1 and 2 expected below come from the order of the
    // blocks.
    const QString why = poll(report, {frame({}), frame(employee), frame(employee)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(report.GetTableName(), {"Cashier", "TotalNum", "CashierName", "Description"});
    ASSERT_EQ(all.size(), 2 * 119);
    EXPECT_EQ(all[0], (QVariantList{1, 1, "ANNA", "NET SALES"}));
    EXPECT_EQ(all[100], (QVariantList{1, 101, "ANNA", "TRANSFER OUT"}));
    EXPECT_EQ(all[109], (QVariantList{1, 110, "ANNA", "Undefined"})) << "a line without text";
    EXPECT_EQ(all[119], (QVariantList{2, 1, "Undefined", "NET SALES"})) << "an employee the file lacks";
}

TEST_F(Sam4sReportLookupsTest, TheTimeKeepingReportNamesTheClerkAndTheJobsOfTheClerksCodes)
{
    // Employee 1 has job codes 7 and 9, but the job file below holds just 7, so one employee
    // covers both a code that is found and one that is not.
    give(kEmployeeFile, {"EmpNumber", "Description", "JobCode1", "JobCode2"}, {{1, "ANNA", 7, 9}});
    give(kJobFile, {"JobCode", "Description"}, {{7, "COOK"}});
    tEcrRptSam4s7000TimeKeeping report;
    report.SetTimeEntries(0);
    const QByteArray clerk = QByteArray(48, '\0');
    // The two clerks' records are the same 48 zero bytes put end to end in a single block; the
    // clerk number is again the position, not data in the record.
    const QString why = poll(report, {frame({}), frame(clerk + clerk)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(rows(report.GetTableName(), {"Clerk", "EmployeeName"}), (Rows{{1, "ANNA"}, {2, "Undefined"}}));
    const Rows jobs = rows(report.GetDetailTableName(), {"Clerk", "JobNum", "Job"});
    // Six jobs for each of two clerks make 12 rows, so jobs[0] to jobs[5] belong to clerk 1 and
    // jobs[6] is the first job of clerk 2.
    ASSERT_EQ(jobs.size(), 12);
    EXPECT_EQ(jobs[0], (QVariantList{1, 1, "COOK"}));
    // JobNum 2 goes by way of JobCode2 = 9. A job that cannot be named is stored as null, unlike a
    // missing clerk name, which becomes "Undefined".
    EXPECT_EQ(jobs[1], (QVariantList{1, 2, QVariant()})) << "a code the job file lacks";
    EXPECT_EQ(jobs[6], (QVariantList{2, 1, QVariant()})) << "no employee: no job names";
}

TEST_F(Sam4sReportLookupsTest, TheTimePeriodReportsNameEachPeriodByItsTimes)
{
    give(kPeriodFile, {"Number", "Start", "End"}, {{1, QTime(8, 0), QTime(8, 29)}});
    // The expected text is built with the default QLocale in its short format instead of being
    // spelled out, so the test holds under whatever locale the machine runs; in a 24-hour locale
    // it may read 08:00-08:29.
    const QString span = QLocale().toString(QTime(8, 0), QLocale::ShortFormat) + "-" +
                         QLocale().toString(QTime(8, 29), QLocale::ShortFormat);
    tEcrRptSam4s7000TimePeriod report;
    report.SetWidths(4, 5);
    const QString why = poll(report, {frame({}), frame(zeroRecords(3))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // Period 1 is named by its start and end joined with a hyphen. Period 2 has no row in the file
    // and must read "Undefined", not an empty span.
    EXPECT_EQ(rows(report.GetTableName(), {"TimePeriod", "Description"}), (Rows{{1, span}, {2, "Undefined"}}));
}

TEST_F(Sam4sReportLookupsTest, TheGroupByEmployeeReportNamesTheEmployeeAndTheGroupsOfTheEmployeeGroup)
{
    give(kEmployeeFile, {"EmpNumber", "Description"}, {{1, "ANNA"}});
    // The name is reached in two steps: employee 1 leads to group 3 here, and group 3 leads to
    // "TAX FREE" in the Group file below. Both rows must agree on the 3.
    give(kEmployeeGroupFile, {"EmpNumber", "GroupNumber1"}, {{1, 3}});
    tEcrPrgSam4s7000Group groups;
    groups.SetMachine(tMachineContext::Of("REG1"));
    FilePrgTable(groups, dataFolder(), {"Number", "Description", "AddToTotal"}, {{3, "TAX FREE", true}});
    tEcrRptSam4s7000GroupByEmp report;
    report.SetMachine(tMachineContext::Of("REG1"));
    report.SetWidths(4, 5);
    const QString why = poll(report, {frame({}), frame(zeroRecords(2 * 30))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(report.GetTableName(), {"EmployeeID", "EmployeeName", "GroupNumber", "Description"});
    // 30 groups for each of two employees, so index 30 starts employee 2.
    ASSERT_EQ(all.size(), 60);
    // GroupNumber in the report is the place in the employee's own list, 1 here, and not the
    // number 3 of the group that gave the name.
    EXPECT_EQ(all[0], (QVariantList{1, "ANNA", 1, "TAX FREE"}));
    EXPECT_EQ(all[1], (QVariantList{1, "ANNA", 2, "Undefined"}));
    // An employee the file lacks is called by number in this report, "Employee 2", where the
    // employee and time keeping reports print "Undefined".
    EXPECT_EQ(all[30], (QVariantList{2, "Employee 2", 1, "Undefined"}));
}
