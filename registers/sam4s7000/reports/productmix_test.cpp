// The product mix, projection and station reports read from records worked by hand: a group
// a record and a row a period, numbered across blocks; the projection's days and groups; the
// station's one row; an allocation of no periods failing the poll.
#include "registers/sam4s7000/reports/productmix.h"

#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4sproductmixtest {

using sam4sreportbed::frame;

class Sam4sProductMixTest : public Sam4sReportBed {};

// A product mix group of four periods (a 4-byte counter and a 6-byte total each), zero but
// period 1 (`count`, `amount` as hex).
QByteArray mixGroup(const char* count = "0000000C", const char* amount = "00000000000C")
{
    return QByteArray::fromHex(count) + QByteArray::fromHex(amount) +
           QByteArray::fromHex("0000000C" "00000000000C").repeated(3);
}

}  // namespace sam4sproductmixtest

using namespace sam4sproductmixtest;

TEST_F(Sam4sProductMixTest, AGroupIsARowAPeriodNumberedAcrossBlocks)
{
    tEcrRptSam4s7000ProductMix report;
    report.SetWidths(4, 6);
    report.SetPMix(4, 40);
    ASSERT_EQ(report.GetRecordSize(), 40);
    ASSERT_EQ(report.RecordsPerBlock(), 32);
    const QByteArray block2 = mixGroup("0000250C", "00000001500C") + mixGroup().repeated(31);   // group 1: 2.50, 15.00
    const QByteArray block3 = mixGroup().repeated(0) + mixGroup("0000100D", "00000000075D");  // group 33: -1.00, -0.75
    const QString why = poll(report, {frame({}), frame(block2), frame(block3)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(report.GetTableName(), {"ProdMixNumber", "TimePeriod", "TimeDesc", "Quantity", "Amount", "ProdMixDesc"});
    ASSERT_EQ(all.size(), 33 * 4);
    EXPECT_EQ(all[0], (QVariantList{1, 1, "Undefined", 2.5, 15.0, "Prod Mix Group1"}));
    EXPECT_EQ(all[3], (QVariantList{1, 4, "Undefined", 0.0, 0.0, "Prod Mix Group1"}));
    EXPECT_EQ(all[128], (QVariantList{33, 1, "Undefined", -1.0, -0.75, "Prod Mix Group33"})) << "block 3 starts at 33";
    EXPECT_EQ(report.GetFileNumber(), 205);
    EXPECT_EQ(report.GetReportName(), "Product Mix Group");
    EXPECT_EQ(report.GetReportOptions(), 3875u);
}

TEST_F(Sam4sProductMixTest, NoPeriodsInTheAllocationFailThePollWithoutDividing)
{
    for (const int periods : {0, 131}) {
        tEcrRptSam4s7000ProductMix report;
        report.SetWidths(4, 6);
        report.SetPMix(periods, 20);
        const QString why = poll(report, {frame({}), frame(mixGroup())});
        EXPECT_TRUE(why.contains(QStringLiteral("%1 product mix time periods").arg(periods))) << why.toStdString();
        EXPECT_TRUE(rows(report.GetTableName(), {"ProdMixNumber"}).isEmpty());
    }
}

TEST_F(Sam4sProductMixTest, TheProjectionCountsGroupsThenDays)
{
    tEcrRptSam4s7000ProductProj report;
    report.SetWidths(4, 6);
    report.SetPMix(2, 3);
    // five records of 20 bytes: two counters, then 12 bytes the class does not read
    QByteArray records;
    for (int r = 1; r <= 5; ++r)
        records += QByteArray::fromHex(QByteArray("00000") + QByteArray::number(r) + "0C" "0000000C") +
                   QByteArray::fromHex("999999999999999999999999");
    const QString why = poll(report, {frame({}), frame(records)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(rows(report.GetTableName(), {"DayNumber", "ProdMixNumber", "TimePeriod", "Quantity"}),
              (Rows{{0, 1, 1, 0.1}, {0, 1, 2, 0.0}, {0, 2, 1, 0.2}, {0, 2, 2, 0.0}, {0, 3, 1, 0.3}, {0, 3, 2, 0.0},
                    {1, 1, 1, 0.4}, {1, 1, 2, 0.0}, {1, 2, 1, 0.5}, {1, 2, 2, 0.0}}));
}

TEST_F(Sam4sProductMixTest, TheStationIsOneRowOfWholeCountsAndAmounts)
{
    tEcrRptSam4s7000Station report;
    report.SetWidths(4, 6);
    const QByteArray record = QByteArray::fromHex("0000040C" "00000100000C"     // net: 40, 1000.00
                                                  "0000045C" "00000108000C"     // gross: 45, 1080.00
                                                  "0000002C" "00000000250D");   // coupon: 2, -2.50
    const QString why = poll(report, {frame({}), frame(record)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(rows(report.GetTableName(),
                   {"NetQuantity", "NetAmount", "GrossQuantity", "GrossAmount", "CouponQuantity", "CouponAmount"}),
              (Rows{{40.0, 1000.0, 45.0, 1080.0, 2.0, -2.5}}));
    EXPECT_EQ(report.GetReportOptions(), 3873u) << "X1/Z1 only";

    tEcrRptSam4s7000Station twice;
    twice.SetWidths(4, 6);
    EXPECT_FALSE(poll(twice, {frame({}), frame(record + record)}).isEmpty()) << "a second record repeats the poll's key";
    EXPECT_TRUE(rows(report.GetTableName(), {"NetQuantity"}).size() == 1) << "only the first poll's row";
}
