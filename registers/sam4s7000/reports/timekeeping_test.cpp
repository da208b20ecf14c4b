// The Time Keeping report read from records worked by hand from the register's form (all
// unsigned BCD): the clerk's row, six job rows and an entry row a time entry, clerks numbered
// across blocks, the overtime's hundredths as minutes, an entry's break flag apart from its
// job number, the area's report type.
#include "registers/sam4s7000/reports/timekeeping.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4stimekeepingtest {

using sam4sreportbed::frame;

// A clerk of `entries` time entries: job 1 regular 8.50 hours, overtime 1 hour 50 hundredths;
// pay 123.45, tips 15.00, in/out FF FF; entry 1 07:05 to 15:30 flags `flags`, the rest zero.
QByteArray clerk(int entries, const char* flags = "0C")
{
    // Makes up the 48 fixed bytes: 3 + 15 of regular hours, 3 + 15 of overtime and 12 of pay, tips
    // and count. Each run of 15 zeros stands for jobs 2 to 6.
    QByteArray record = QByteArray::fromHex("000850") + QByteArray(15, '\0') + QByteArray::fromHex("000150") +
                        QByteArray(15, '\0') + QByteArray::fromHex("0000012345" "0000001500" "FFFF");
    // The guard keeps the repeat count below from going negative when there are no entries.
    // `flags` is given as hex digits, since it joins the text before decoding.
    if (entries > 0)
        record += QByteArray::fromHex(QByteArray("07051530") + flags) + QByteArray(5 * (entries - 1), '\0');
    return record;
}

class Sam4sTimeKeepingTest : public Sam4sReportBed {};

}  // namespace sam4stimekeepingtest

using namespace sam4stimekeepingtest;

// Follows one record into all three tables. The size is 48 + 5 * 2 = 58 bytes, and the empty first
// frame is the header block, so the clerk arrives in block 2 and is numbered 1.
TEST_F(Sam4sTimeKeepingTest, AClerkWithItsJobsAndEntries)
{
    tEcrRptSam4s7000TimeKeeping report;
    report.SetTimeEntries(2);
    report.SetOption(ReportOption::AreaToPoll, 1);
    ASSERT_EQ(report.GetRecordSize(), 58);
    const QString why = poll(report, {frame({}), frame(clerk(2, "8C"))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(rows(report.GetTableName(), {"Clerk", "EmployeeName", "Pay", "TipTotal", "InOutCounter", "ReportType"}),
              (Rows{{1, "Undefined", 123.45, 15.0, 65535, 1.0}}));
    const Rows jobs = rows(report.GetDetailTableName(), {"Clerk", "JobNum", "Job", "RegJob", "OTJob"});
    ASSERT_EQ(jobs.size(), 6);
    // Regular 00 08 50 is 850 hundredths, or 8.5, while overtime 00 01 50 becomes 1.3, which shows
    // the two scales side by side.
    EXPECT_EQ(jobs[0], (QVariantList{1, 1, {}, 8.5, 1.3})) << "no job name; 50 hundredths of an hour are 30 minutes";
    EXPECT_EQ(jobs[5], (QVariantList{1, 6, {}, 0.0, 0.0}));
    EXPECT_EQ(rows(report.GetDetail2TableName(), {"Clerk", "EntryNum", "EntryIn", "EntryOut", "EntryBreak", "JobNum"}),
              (Rows{{1, 1, "07:05", "15:30", true, 3}, {1, 2, "00:00", "00:00", false, 0}}))
        << "flags 8C: a break on job 3 (bit 7 is the break, not part of the number)";
}

// Both data blocks carry the same bytes, so the clerk numbers can come only from block and
// position. Twenty entries give 148-byte records, eight to a block, and row 8 is the first of
// block 3.
TEST_F(Sam4sTimeKeepingTest, ClerksRunOnAcrossBlocks)
{
    tEcrRptSam4s7000TimeKeeping report;
    report.SetTimeEntries(20);
    ASSERT_EQ(report.GetRecordSize(), 148);
    ASSERT_EQ(report.RecordsPerBlock(), 8);
    const QByteArray eight = clerk(20).repeated(8);
    const QString why = poll(report, {frame({}), frame(eight), frame(eight)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows clerks = rows(report.GetTableName(), {"Clerk", "ReportType"});
    ASSERT_EQ(clerks.size(), 16);
    EXPECT_EQ(clerks[8], (QVariantList{9, 0.0})) << "block 3 begins at clerk 9; area X1 is report type 0";
    EXPECT_EQ(rows(report.GetDetailTableName(), {"Clerk"}).size(), 16 * 6);
    EXPECT_EQ(rows(report.GetDetail2TableName(), {"Clerk"}).size(), 16 * 20);
}

// A fixed count of 0 must be taken as no entries, not as a request to read the allocation. The
// record is then just its 48 fixed bytes.
TEST_F(Sam4sTimeKeepingTest, NoTimeEntriesStillStoreTheJobs)
{
    tEcrRptSam4s7000TimeKeeping report;
    report.SetTimeEntries(0);
    ASSERT_EQ(report.GetRecordSize(), 48);
    ASSERT_EQ(poll(report, {frame({}), frame(clerk(0))}), "");
    EXPECT_EQ(rows(report.GetDetailTableName(), {"Clerk"}).size(), 6);
    EXPECT_TRUE(rows(report.GetDetail2TableName(), {"Clerk"}).isEmpty());
    EXPECT_FALSE(report.CanConsolidate());
}

TEST_F(Sam4sTimeKeepingTest, OvertimeAndEntryFlagsByHand)
{
    // The cases cover rounding: 75 hundredths are exactly 45 minutes, 99 round down from 59.4 to
    // 59, and 1 rounds up from 0.6 to 1. Exact comparison works because the function divides a
    // whole number by 100 once.
    const struct {
        qint64 hours, hundredths;
        double expected;
    } overtime[] = {{1, 50, 1.30}, {2, 75, 2.45}, {0, 99, 0.59}, {0, 1, 0.01}, {3, 0, 3.0}};
    for (const auto& o : overtime)
        EXPECT_EQ(tEcrRptSam4s7000TimeKeeping::OvertimeHoursMinutes(o.hours, o.hundredths), o.expected)
            << o.hours << " " << o.hundredths;
    EXPECT_EQ(tEcrRptSam4s7000TimeKeeping::EntryJob(0x8C), 3);
    EXPECT_TRUE(tEcrRptSam4s7000TimeKeeping::EntryBreak(0x8C));
    EXPECT_EQ(tEcrRptSam4s7000TimeKeeping::EntryJob(0x0C), 3);
    EXPECT_FALSE(tEcrRptSam4s7000TimeKeeping::EntryBreak(0x0C));
    // 0x7C sets all five job bits and not the break bit, giving the largest job number the mask
    // allows.
    EXPECT_EQ(tEcrRptSam4s7000TimeKeeping::EntryJob(0x7C), 31);
}

// Cutting the last byte leaves 57 of 58. The expected 1276 is a full block, 1300 / 58 = 22 records
// of 58 bytes. The length check comes before any row is made, so the job table stays empty, and
// the poll itself is not listed either.
TEST_F(Sam4sTimeKeepingTest, AShortClerkFailsThePollWithNothingKept)
{
    tEcrRptSam4s7000TimeKeeping report;
    report.SetTimeEntries(2);
    EXPECT_EQ(poll(report, {frame({}), frame(clerk(2).left(57))}), "Block Size Mismatch, got: 57  expecting: 1276");
    EXPECT_TRUE(rows(report.GetDetailTableName(), {"Clerk"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
}
