// The Employee report read from records worked by hand from the register's forms: an
// employee a record of 118 counter-and-total entries (counts as read, amounts in hundredths),
// numbered across blocks, with the estimated tips worked from total 1.
#include "registers/sam4s7000/reports/employee.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4semployeetest {

using sam4sreportbed::frame;

// An employee of 118 entries of a 4-byte counter and a 6-byte total (s = 10), all zero but
// total 1.
QByteArray employee(const char* totalOneHex)
{
    return QByteArray::fromHex(totalOneHex) + QByteArray::fromHex("0000000C" "00000000000C").repeated(117);
}

class Sam4sEmployeeTest : public Sam4sReportBed {};

}  // namespace sam4semployeetest

using namespace sam4semployeetest;

TEST_F(Sam4sEmployeeTest, AnEmployeeABlockWithItsTotalsAndEstimatedTips)
{
    tEcrRptSam4s7000Employee report;
    report.SetWidths(4, 6);
    ASSERT_EQ(report.GetRecordSize(), 1180);
    ASSERT_EQ(report.RecordsPerBlock(), 1);
    // employee 1: count 25, 123.45; employee 2: count 2, -123.45
    const QString why = poll(report, {frame({}), frame(employee("0000025C" "00000012345C")),
                                      frame(employee("0000002C" "00000012345D"))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(report.GetTableName(), {"Cashier", "TotalNum", "CashierName", "Description", "Amount", "Quantity",
                                                  "TotalType"});
    ASSERT_EQ(all.size(), 2 * 119);
    EXPECT_EQ(all[0], (QVariantList{1, 1, "Undefined", "Undefined", 123.45, 25.0, 1})) << "a count as read";
    EXPECT_EQ(all[45], (QVariantList{1, 46, "Undefined", "Undefined", 0.0, 0.0, 1}));
    EXPECT_EQ(all[92], (QVariantList{1, 93, "Undefined", "Undefined", 0.0, 0.0, 0}));
    EXPECT_EQ(all[117], (QVariantList{1, 118, "Undefined", "Undefined", 0.0, 0.0, 3}));
    EXPECT_EQ(all[118], (QVariantList{1, 119, "Undefined", "Est. Tips(15%)", 18.52, 0.0, 1}));
    EXPECT_EQ(all[119], (QVariantList{2, 1, "Undefined", "Undefined", -123.45, 2.0, 1})) << "the second block is employee 2";
    EXPECT_EQ(all[237], (QVariantList{2, 119, "Undefined", "Est. Tips(15%)", -18.52, 0.0, 1}));
}

TEST_F(Sam4sEmployeeTest, TheTipsAreFifteenPercentRoundedToCents)
{
    const struct {
        qint64 cents;
        double tips;
    } cases[] = {{12345, 18.52}, {-12345, -18.52}, {10, 0.02}, {3, 0.0}, {0, 0.0}, {100000, 150.0}};
    for (const auto& c : cases)
        EXPECT_EQ(tEcrRptSam4s7000Employee::EstimatedTips(c.cents), c.tips) << c.cents;
}

TEST_F(Sam4sEmployeeTest, AShortEmployeeFailsThePollWithNothingKept)
{
    tEcrRptSam4s7000Employee report;
    report.SetWidths(4, 6);
    const QString why = poll(report, {frame({}), frame(employee("0000025C" "00000012345C").left(1179))});
    EXPECT_EQ(why, "Block Size Mismatch, got: 1179  expecting: 1180");
    EXPECT_TRUE(rows(report.GetTableName(), {"PollId"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
}
