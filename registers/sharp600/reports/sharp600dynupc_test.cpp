// The Sharp 600 Dynamic UPC reports: the request and layout by the PLU file's allocation and
// the area, the counter groups of the three layouts in both encodings, price levels from the
// order of the codes (the same rule in both), names and departments by code and form, net
// sums, and the By Dept form of the records.
#include "registers/sharp600/reports/dynupc.h"
#include "registers/sharp600/testing/sharp600reportbed.h"

using namespace sharp600reportbed;
using DynLayout = tEcrRptSharp600Plu::Layout;
using DynFlags = tEcrRptSharp600Plu::Allocation;

namespace {

// One counter group as the register sends it: the amount in cents, five bytes of packed decimal,
// then the count in four.
struct DynCounters {
    qint64 cents, count;
};

// A record of `bytes` bytes: the 14-digit code, then the four groups at the places the
// layout gives them (short 7 + 9k / 12 + 9k, long 16 + 18k / 21 + 18k, compact T + 9k /
// T + 5 + 9k with T = 7 + the item text's width).
QByteArray dynRecord(DynLayout layout, int bytes, int textWidth, qint64 code, const std::array<DynCounters, 4>& groups)
{
    // Seven bytes without a sign nibble hold the 14 digits of the code. The rest starts as zero
    // bytes, and the groups are written over it.
    QByteArray r = bcd(code, 7, false) + QByteArray(bytes - 7, '\0');
    for (int k = 0; k < 4; ++k) {
        // The last group (k = 3) starts at 34 in the short layout, at 70 in the long one and at 42
        // in the compact one with 8 bytes of text.
        const int amount = layout == DynLayout::Short ? 7 + 9 * k : layout == DynLayout::Long ? 16 + 18 * k : 7 + textWidth + 9 * k;
        const int quantity = amount + 5;
        // A group that would run past the record is left out, so one set of counters serves short
        // records too. With 16 bytes in the short layout group 0 ends exactly at 16, while group 1
        // would need 25 and is skipped.
        if (quantity + 4 > bytes)
            continue;
        r.replace(amount, 5, bcd(groups[size_t(k)].cents, 5));
        r.replace(quantity, 4, bcd(groups[size_t(k)].count, 4));
    }
    return r;
}

// Sales, waste, refund and coupon in record order: 10.00 for 2, -1.00 for -1, -2.00 for -1 and
// -0.50 for -1. The deductions are already negative, so the net figures are plain sums.
constexpr std::array<DynCounters, 4> kDynSales{{{1000, 2}, {-100, -1}, {-200, -1}, {-50, -1}}};

}  // namespace

// In these cases the first flag decides between compact and the wider layouts, and the area then
// picks short (0) or long (1). The third flag leaves the layout alone and lengthens the parameter
// from three groups of four digits to five.
TEST(Sharp600DynUpcRequest, ParameterAndLayoutByAreaAndFlags)
{
    struct Case {
        int area;
        DynFlags flags;
        const char* param;
        DynLayout layout;
    };
    for (const Case& c : {Case{0, {}, "010001000100", DynLayout::Compact}, Case{0, {true}, "010001000180", DynLayout::Short},
                          Case{0, {false, false, true}, "01000100010001000100", DynLayout::Compact},
                          Case{1, {}, "008000800080", DynLayout::Compact}, Case{1, {true}, "018001800180", DynLayout::Long},
                          Case{1, {true, false, true}, "01800180018001800180", DynLayout::Long}}) {
        EXPECT_EQ(tEcrRptSharp600DynUpc::RequestParam(c.area, c.flags), c.param) << c.param;
        EXPECT_EQ(tEcrRptSharp600DynUpc::DynamicLayoutOf(c.flags, c.area), c.layout) << c.param;
    }
    tEcrRptSharp600DynUpc dyn;
    EXPECT_EQ(dyn.GetTableName(), "tEcrRptSharp600DynUPC");
    EXPECT_EQ(dyn.GetFileNumber(), 50);
    EXPECT_EQ(dyn.GetReportJobCode(), "69");
    EXPECT_EQ(dyn.KeyFields(), (QStringList{"Level", "PLUCode", "Description"})) << "the record's place is no key";
    EXPECT_EQ(dyn.GetZeroSkipFields().size(), 10);
}

class Sharp600DynUpcTest : public Sharp600ReportTest {
protected:
    // Reads the rows of one poll only. The layout test stores six polls of the same report, and
    // without the filter the rows of earlier passes would be compared too.
    Rows pollRows(const tEcrRpt& rpt, const QStringList& columns)
    {
        platform::Table t(reportFolder(), rpt.GetTableName());
        t.open();
        t.setFilter(platform::Filter::eq("PollId", rpt.PollId));
        return ReadRows(t, columns);
    }
    void items()
    {
        // Both items have the number 12345 and differ only in Type, so a lookup by number alone
        // could not tell APPLES in department 4 from EAN APPLES in department 7. PriceName2 and
        // PriceName3 give the names for levels 2 and 3.
        lookupTable("Dynamic UPC", "tEcrPrgSharp600DynUPC",
                    {{{"PLUCode", 12345}, {"Type", 0}, {"Description", "APPLES"}, {"PriceName2", "APPLES HALF"},
                      {"PriceName3", "APPLES BOX"}, {"DeptNumber", 4}},
                     {{"PLUCode", 12345}, {"Type", 1}, {"Description", "EAN APPLES"}, {"PriceName2", ""},
                      {"PriceName3", ""}, {"DeptNumber", 7}}});
    }
};

// PLU 12345, an EAN-13 of the same number, PLU 12345 twice more (levels 2 and 3), a
// six-digit PLU-form code and a code of no known form (its last 13 digits), in each layout and
// both encodings.
TEST_F(Sharp600DynUpcTest, LevelsNamesAndNetSumsInEveryLayout)
{
    items();
    // The order matters. The level rises where a 14-digit code is not above the one before it:
    // 12345 after 10000000012345 starts level 2, and the next 12345, being equal, starts level 3.
    // The last two codes ascend and stay at level 3.
    const QList<qint64> codes = {12345, 10000000012345, 12345, 12345, 123456, 34000000012345};
    struct Case {
        const char* name;
        DynLayout layout;
        Widths widths;
        int textWidth;
        int area;
        DynFlags flags;
    };
    // The header widths have to add up to a record that holds all four groups: 43 bytes for short,
    // 79 for long and 51 for compact. The long case gives 24 bytes to each of three widths, 7 + 3
    // * 24 = 79, and has no entry for width 1.
    const Case cases[] = {
        {"short", DynLayout::Short, widths({{0, 7}, {1, 9}, {40, 9}, {56, 9}, {72, 9}}), 0, 0, {true}},
        {"long", DynLayout::Long, widths({{0, 7}, {40, 24}, {56, 24}, {72, 24}}), 0, 1, {true}},
        {"compact", DynLayout::Compact, widths({{0, 7}, {4, 8}, {1, 9}, {40, 9}, {56, 9}, {72, 9}}), 8, 0, {}},
    };
    for (const Case& c : cases) {
        // The record length is taken from the widths, so the header and the records built here
        // cannot disagree.
        int bytes = 0;
        for (quint8 w : c.widths)
            bytes += w;
        QList<QByteArray> records;
        for (qint64 code : codes)
            records << dynRecord(c.layout, bytes, c.textWidth, code, kDynSales);
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? " binary" : " text"));
            // A fresh report for each poll, with its flags set directly instead of being read from
            // the file allocation table. Area and flags together choose the layout, so they have
            // to be set before the poll and match the layout the records were built in.
            tEcrRptSharp600DynUpc dyn;
            dyn.SetOption(ReportOption::AreaToPoll, c.area);
            dyn.SetAllocation(c.flags);
            const QList<QByteArray> blocks = binary ? QList<QByteArray>{binaryHeader(c.widths), binaryData(records)}
                                                    : QList<QByteArray>{textHeader(c.widths), textData(records)};
            QString why;
            ASSERT_TRUE(poll(dyn, blocks, binary, &why)) << why.toStdString();
            const Rows got = pollRows(dyn, {"PLUCode", "Level", "Number", "Description"});
            // The leading 1 of the second code marks the EAN form and is not part of the stored
            // number, so it reads 12345 again. The last code loses its leading 3 in the same way
            // and becomes 4000000012345. Number keeps the record's place, which separates rows
            // that are otherwise alike.
            EXPECT_EQ(got, (Rows{{12345.0, 1, 1, "APPLES"}, {12345.0, 1, 2, "EAN APPLES"}, {12345.0, 2, 3, "APPLES HALF"},
                                 {12345.0, 3, 4, "APPLES BOX"}, {123456.0, 3, 5, "Undefined"},
                                 {4000000012345.0, 3, 6, "Undefined"}}))
                << RowTextsOf(got);
            const Rows sums = pollRows(dyn, {"Amount", "Quantity", "WasteAmount", "RefundAmount", "CouponQuantity",
                                                        "NetAmount", "NetQuantity"});
            // Net amount is 10.00 - 1.00 - 2.00 - 0.50 = 6.50 and net quantity 2 - 1 - 1 - 1 = -1.
            // Checking the first row is enough here because all six records carry the same
            // counters.
            EXPECT_EQ(sums.value(0), (QVariantList{10.0, 2.0, -1.0, -2.0, -1.0, 6.5, -1.0})) << RowTextsOf(sums);
        }
    }
}

TEST_F(Sharp600DynUpcTest, AbsentGroupsReadZeroAndAGroupPastTheRecordFailsThePoll)
{
    // no waste, refund or coupon widths: the sales group alone, net = sales
    const Widths salesOnly = widths({{0, 7}, {1, 9}});
    tEcrRptSharp600DynUpc dyn;
    dyn.SetAllocation({true});
    QString why;
    // The 16 bytes are the code and the sales group, 7 + 9, which matches the two widths in the
    // header.
    ASSERT_TRUE(poll(dyn, {binaryHeader(salesOnly), binaryData({dynRecord(DynLayout::Short, 16, 0, 5, kDynSales)})}, true, &why))
        << why.toStdString();
    EXPECT_EQ(rows(dyn.GetTableName(), {"Amount", "WasteAmount", "CouponQuantity", "NetAmount", "NetQuantity"}),
              (Rows{{10.0, 0.0, 0.0, 10.0, 2.0}}));

    // the long layout's coupon group lies at 70 to 78: a record of 43 bytes cannot hold it
    tEcrRptSharp600DynUpc longer;
    longer.SetOption(ReportOption::AreaToPoll, 1);
    longer.SetAllocation({true});
    // These widths add up to 43 bytes, which would suit the short layout. Area 1 with the first
    // flag asks for the long one, whose last group needs 79, so the poll has to fail instead of
    // reading past the record.
    const Widths w = widths({{0, 7}, {1, 9}, {40, 9}, {56, 9}, {72, 9}});
    EXPECT_FALSE(poll(longer, {textHeader(w), textData({dynRecord(DynLayout::Short, 43, 0, 5, kDynSales)})}, false, &why));
    EXPECT_TRUE(why.contains("does not fit the Dynamic UPC report")) << why.toStdString();
}

TEST_F(Sharp600DynUpcTest, TheFlagsComeFromThePluFilesAllocation)
{
    tEcrRptSharp600DynUpc none;
    none.MachineId = "REG1";
    // Caught by hand because the message is checked as well as the throw: it tells the user which
    // table to save first.
    try {
        none.GetRequestParam();
        ADD_FAILURE() << "no row 17, no request";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "PLU/UPC is not in the file allocation; save File Allocations first");
    }
    struct Case {
        int field03, field04, field56;
        const char* param;
    };
    // Row 1 holds quite different values, so the first case also shows that only row 17 counts.
    // Raising Field03 to 4 and Field04 to 17 gives the parameter of the first flag, and raising
    // Field56 to 4 gives that of the third.
    for (const Case& c : {Case{3, 16, 3, "010001000100"}, Case{4, 17, 3, "010001000180"}, Case{3, 16, 4, "01000100010001000100"}}) {
        lookupTable("File Allocations", "tEcrPrgSharp600FileAlloc",
                    {{{"FileNumber", 1}, {"Field03", 9}, {"Field04", 99}, {"Field56", 9}},
                     {{"FileNumber", 17}, {"Field03", c.field03}, {"Field04", c.field04}, {"Field56", c.field56}}});
        tEcrRptSharp600DynUpc dyn;
        dyn.MachineId = "REG1";
        EXPECT_EQ(dyn.GetRequestParam(), c.param);
    }
}

TEST_F(Sharp600DynUpcTest, ByDeptNumbersTheRecordsAndFindsTheirDepartments)
{
    items();
    lookupTable("SRV Parameters", "tEcrPrgSharp600SrvParameters", {{{"FractionalQuantity", true}}});
    // Width 1 spans 18 bytes, the sales group and the nine bytes after it, so the refund group
    // still lies at 33. The record does hold -1.00 at 24, but waste has no width of its own in the
    // header and has to read 0.
    const Widths w = widths({{0, 7}, {4, 8}, {1, 18}, {56, 9}});   // no waste, no coupon
    const int bytes = 42;
    const QList<QByteArray> records = {dynRecord(DynLayout::Compact, bytes, 8, 12345, kDynSales),
                                       dynRecord(DynLayout::Compact, bytes, 8, 10000000012345, kDynSales),
                                       dynRecord(DynLayout::Compact, bytes, 8, 777, kDynSales)};
    tEcrRptSharp600DynUpcByDept byDept;
    QString why;
    ASSERT_TRUE(poll(byDept, {textHeader(w), textData(records)}, false, &why)) << why.toStdString();
    const Rows got = rows(byDept.GetTableName(), {"Poll Id", "Number", "PLU Num", "Dept", "Level", "Amount", "Quantity",
                                                  "Waste Amt", "Refund Amt", "Coupon Qty"});
    const int id = byDept.PollId;
    // With fractional quantities the count of 2 is in thousandths and becomes 0.002. The form of
    // the code finds department 4 or 7, and 777, which is in no table, gets 0. It also gets level
    // 2, because it is below the code before it.
    EXPECT_EQ(got, (Rows{{id, 1, 12345.0, 4, 1, 10.0, 0.002, 0.0, -2.0, 0.0}, {id, 2, 12345.0, 7, 1, 10.0, 0.002, 0.0, -2.0, 0.0},
                         {id, 3, 777.0, 0, 2, 10.0, 0.002, 0.0, -2.0, 0.0}}))
        << RowTextsOf(got);

    // The same widths and records in binary form, so it is the transfer mode alone that makes this
    // poll fail.
    tEcrRptSharp600DynUpcByDept overTcp;
    EXPECT_FALSE(poll(overTcp, {binaryHeader(w), binaryData(records)}, true, &why));
    EXPECT_TRUE(why.contains("cannot be read over TCP/IP")) << why.toStdString();
}
