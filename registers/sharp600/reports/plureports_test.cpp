// The Sharp 600's PLU reports: the request and the counter layout from the file allocation,
// records worked by hand in the three layouts and both encodings, levels, names and
// departments by code and form, and the stock report; stored as polls of REG1.
#include "registers/sharp600/reports/plu.h"
#include "registers/sharp600/testing/sharp600reportbed.h"

#include "engine/pollcontext.h"

using namespace sharp600reportbed;

namespace {

using PluAlloc = tEcrRptSharp600Plu::Allocation;
using PluLayout = tEcrRptSharp600Plu::Layout;

// Lets the records below be written as spaced hex pairs. The argument is taken by value because
// replace edits it in place.
QByteArray pluBytes(QByteArray spaced)
{
    return QByteArray::fromHex(spaced.replace(' ', ""));
}

// The counters every golden record carries: sales 123.45 x 7, combo 1.00 x 1, waste 2.00 x 2,
// refund -3.00 x -3, coupon 0.50 x 1.
const QByteArray kPluSales = pluBytes("00 00 12 34 5C 00 00 00 7C");
// A group is nine bytes: five for the amount in cents (nine digits and a sign nibble), then four
// for the quantity (seven digits and a sign nibble). Here 00 00 00 10 0C reads as 000000100 with C
// for plus, so 1.00.
const QByteArray kPluCombo = pluBytes("00 00 00 10 0C 00 00 00 1C");
const QByteArray kPluWaste = pluBytes("00 00 00 20 0C 00 00 00 2C");
// The sign nibble D makes both values minus: 000000300 D is -3.00 and 0000003 D is -3.
const QByteArray kPluRefund = pluBytes("00 00 00 30 0D 00 00 00 3D");
const QByteArray kPluCoupon = pluBytes("00 00 00 05 0C 00 00 00 1C");
const ColumnValues kPluCounters = {{"Amount", 123.45},      {"Quantity", 7},        {"ComboAmount", 1.0},   {"ComboQuantity", 1},
                                {"WasteAmount", 2.0},    {"Waste", 2},           {"RefundAmount", -3.0}, {"RefundQuantity", -3},
                                {"CouponAmount", 0.5},   {"CouponQuantity", 1}};

// Fourteen characters and two blanks. The PLU report's expected rows say "Undefined" instead of
// this text, as that report names items from the PLU table; the stock report keeps it, blanks
// included.
const QByteArray kText16 = "APPLE JUICE 1L  ";
// E is not a decimal digit, so these filler bytes cannot pass for a counter if a decoder reads the
// wrong half of a long group.
const QByteArray kUnread9 = pluBytes("EE EE EE EE EE EE EE EE EE");

// Widths of the three layouts with every group: short 7 + 45 bytes; compact and long with an
// item text of 16 bytes (T = 23), 45 and 90 bytes of counters.
const Widths kShortWidths = widths({{0, 7}, {1, 9}, {24, 9}, {40, 9}, {56, 9}, {72, 9}});
// Entry 0 is the code and 4 the item text; 1, 24, 40, 56 and 72 are sales, combo, waste, refund
// and coupon, in record order. The sum is 7 + 16 + 45 = 68 bytes.
const Widths kCompactWidths = widths({{0, 7}, {4, 16}, {1, 9}, {24, 9}, {40, 9}, {56, 9}, {72, 9}});
// The counter groups double to 18 bytes, so the record is 7 + 16 + 90 = 113 bytes.
const Widths kLongWidths = widths({{0, 7}, {4, 16}, {1, 18}, {24, 18}, {40, 18}, {56, 18}, {72, 18}});

// The allocation and area choose the layout a record is decoded with, so they have to agree with
// the widths and bytes given beside them. With field56 set, area 1 reads a long record and area 0
// a compact one.
struct PluGolden {
    const char* name;
    PluAlloc allocation;
    int area;
    Widths widths;
    QByteArray record;   // binary; the text form is its upper-case hex
    ColumnValues row;
};

ColumnValues plus(ColumnValues row, const ColumnValues& more)
{
    row += more;
    return row;
}

// Decodes `g` in both encodings, each with a report of its own (levels run across a poll).
void ExpectPluBothModes(const PluGolden& g)
{
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        tEcrRptSharp600Plu plu;
        plu.SetAllocation(g.allocation);
        plu.SetOption(ReportOption::AreaToPoll, g.area);
        // Mode 2 reads raw bytes and 0 reads hex text, two characters to a byte: the short
        // record's 52 bytes become 104 characters. The widths stay in bytes for both.
        plu.TransferMode = binary ? 2 : 0;
        plu.FieldWidthBytes = g.widths;
        ExpectGoldenRecords(plu, {{g.name, binary ? g.record : g.record.toHex().toUpper(), g.row, GoldenWay::DecodeOnly}});
    }
}

}  // namespace

// Follows the steps from the file allocation to the record layout: flags, request parameter,
// layout, groups present. All four are static functions on plain values, so no machine or poll is
// needed.
TEST(Sharp600PluReport, RequestFlagsAndLayoutFollowTheAllocation)
{
    // Flags at their thresholds.
    for (const auto& [f03, f04, f56, expected] :
         {std::tuple{3, 16, 3, PluAlloc{false, false, false}}, std::tuple{4, 17, 4, PluAlloc{true, true, true}}}) {
        // The two rows sit on either side of each limit: 3, 16 and 3 leave the flags clear, while
        // 4, 17 and 4 set them.
        const PluAlloc got = tEcrRptSharp600Plu::AllocationOf(f03, f04, f56);
        EXPECT_EQ(got.field03, expected.field03);
        EXPECT_EQ(got.field04, expected.field04);
        EXPECT_EQ(got.field56, expected.field56);
    }
    struct Param {
        int area;
        PluAlloc a;
        const char* param;
    };
    // The parameter is made of four-digit groups, three of them or five with field56. In area 0,
    // field03 turns the last group from 0100 into 0180, but changes nothing once field56 is set.
    // In area 1 it turns every 0080 into 0180.
    for (const Param& c : {Param{0, {false, false, false}, "010001000100"}, Param{0, {true, false, false}, "010001000180"},
                           Param{0, {false, false, true}, "01000100010001000100"}, Param{0, {true, false, true}, "01000100010001000100"},
                           Param{1, {false, false, false}, "008000800080"}, Param{1, {true, false, false}, "018001800180"},
                           Param{1, {true, false, true}, "01800180018001800180"}, Param{2, {true, false, false}, "010001000180"}})
        EXPECT_EQ(tEcrRptSharp600Plu::RequestParam(c.area, c.a), c.param) << c.area << c.a.field03 << c.a.field56;

    struct Choice {
        PluAlloc a;
        int area, retrieval;
        bool binary;
        PluLayout layout;
    };
    const PluAlloc flag03{true, false, false}, flag56{false, false, true}, none{};
    // The area alone does not settle the layout: without flags, area 1 is Long in text but Compact
    // in binary, and field03 or field56 makes it Long in binary too. With field03, the cases for
    // area 0 and for retrieval 1 give Short.
    for (const Choice& c : {Choice{flag03, 0, 0, false, PluLayout::Short}, Choice{flag03, 1, 1, true, PluLayout::Short},
                            Choice{flag03, 1, 0, false, PluLayout::Long}, Choice{flag03, 1, 0, true, PluLayout::Long},
                            Choice{none, 1, 0, false, PluLayout::Long}, Choice{none, 0, 0, false, PluLayout::Compact},
                            Choice{none, 1, 0, true, PluLayout::Compact}, Choice{flag56, 1, 0, true, PluLayout::Long},
                            Choice{flag56, 0, 0, true, PluLayout::Compact}})
        EXPECT_EQ(tEcrRptSharp600Plu::LayoutOf(c.a, c.area, c.retrieval, c.binary), c.layout)
            << c.a.field03 << c.a.field56 << " area " << c.area << " retrieve " << c.retrieval << " binary " << c.binary;

    // Combo and waste one field on count in the text form without flag 3 only.
    const Widths nextField = widths({{25, 1}, {41, 1}});
    using Present = std::array<bool, 5>;
    // The result runs sales, combo, waste, refund, coupon. Fields 25 and 41 are one past combo's
    // 24 and waste's 40. Sales is true although these widths have no entry 1.
    EXPECT_EQ(tEcrRptSharp600Plu::GroupsPresent(nextField, none, false), (Present{true, true, true, false, false}));
    EXPECT_EQ(tEcrRptSharp600Plu::GroupsPresent(nextField, none, true), (Present{true, false, false, false, false}));
    EXPECT_EQ(tEcrRptSharp600Plu::GroupsPresent(nextField, flag03, false), (Present{true, false, false, false, false}));
    EXPECT_EQ(tEcrRptSharp600Plu::GroupsPresent(widths({{56, 1}, {72, 1}}), none, true), (Present{true, false, false, true, true}));
}

TEST(Sharp600PluReport, RecordsInTheThreeLayoutsAndBothModes)
{
    const QByteArray counters = kPluSales + kPluCombo + kPluWaste + kPluRefund + kPluCoupon;
    // A long group carries its counter in the last nine of its 18 bytes, so filler goes before
    // each value.
    const QByteArray longCounters = kUnread9 + kPluSales + kUnread9 + kPluCombo + kUnread9 + kPluWaste + kUnread9 + kPluRefund + kUnread9 + kPluCoupon;
    // No machine is set, so there is no PLU table to name the item, and the first record of a
    // report is on level 1.
    const ColumnValues undefined = {{"Description", "Undefined"}, {"Level", 1}};
    // Each record also takes a different code form: 60 00 00 00 12 34 56 drops eight digits and
    // leaves 123456 as a UPC_E, while 50 12 34 56 78 90 12 drops only 50 and leaves 123456789012
    // as a UPC_A.
    for (const PluGolden& g : {
             PluGolden{"short", {true, false, false}, 0, kShortWidths, pluBytes("00 00 00 00 00 12 34") + counters,
                    plus(kPluCounters, plus(undefined, {{"PLUCode", 1234.0}, {"Type", "PLU"}}))},
             PluGolden{"compact", {}, 0, kCompactWidths, pluBytes("60 00 00 00 12 34 56") + kText16 + counters,
                    plus(kPluCounters, plus(undefined, {{"PLUCode", 123456.0}, {"Type", "UPC_E"}}))},
             PluGolden{"long", {false, false, true}, 1, kLongWidths, pluBytes("50 12 34 56 78 90 12") + kText16 + longCounters,
                    plus(kPluCounters, plus(undefined, {{"PLUCode", 123456789012.0}, {"Type", "UPC_A"}}))},
         })
        ExpectPluBothModes(g);

    // Absent groups stay 0: no width 24, 40, 56 or 72; the text form without flag 3 still
    // finds combo at width 25.
    const Widths salesAndCombo25 = widths({{0, 7}, {4, 16}, {1, 9}, {25, 9}, {2, 27}});
    // The widths add up to this record's 68 bytes, with the 27 of entry 2 equal to the last three
    // groups. Waste, refund and coupon values are therefore in the bytes, and their columns must
    // still stay 0 because no width announces them.
    const QByteArray record = pluBytes("00 00 00 00 00 00 05") + kText16 + counters;
    const ColumnValues zeros = {{"Amount", 123.45},     {"Quantity", 7},        {"WasteAmount", 0.0},  {"Waste", 0},
                                {"RefundAmount", 0.0},  {"RefundQuantity", 0},  {"CouponAmount", 0.0}, {"CouponQuantity", 0},
                                {"PLUCode", 5.0},       {"Type", "PLU"},        {"Description", "Undefined"}, {"Level", 1}};
    for (const bool binary : {true, false}) {
        tEcrRptSharp600Plu plu;
        plu.SetAllocation({});
        plu.TransferMode = binary ? 2 : 0;
        plu.FieldWidthBytes = salesAndCombo25;
        const ColumnValues combo = binary ? ColumnValues{{"ComboAmount", 0.0}, {"ComboQuantity", 0}}
                                          : ColumnValues{{"ComboAmount", 1.0}, {"ComboQuantity", 1}};
        ExpectGoldenRecords(plu, {{binary ? "binary: no combo" : "text: combo at width 25", binary ? record : record.toHex().toUpper(),
                                   plus(zeros, combo), GoldenWay::DecodeOnly}});
    }
}

// --- polls ----------------------------------------------------------------------------------------

namespace {

// A compact record (item text of 16 bytes) with sales only: amount in cents, quantity.
QByteArray compactRecord(qint64 code, int cents, int quantity)
{
    // The digit count has to be odd, so that the sign nibble fills the last byte: 100 in nine
    // digits is 000000100C, five bytes, and a quantity in seven digits is four.
    const auto bcd = [](qint64 value, int digits) {   // signed: the digits and a sign nibble
        const QByteArray text = QByteArray::number(std::abs(value)).rightJustified(digits, '0') + (value < 0 ? "D" : "C");
        return QByteArray::fromHex(text);
    };
    // 7 + 16 + 5 + 4 + 36 = 68 bytes, the compact record; the 36 zero bytes are the four groups
    // after sales.
    return QByteArray::fromHex(QByteArray::number(code).rightJustified(14, '0')) + kText16 + bcd(cents, 9) + bcd(quantity, 7)
         + QByteArray(36, '\0');
}

// Supplies the programming tables of REG1 that the PLU reports read. A test sets up what it needs
// before polling: the PLU report refuses to poll without allocation row 17, and items without a
// PLU row come out as "Undefined".
class Sharp600PluPollTest : public Sharp600ReportTest {
protected:
    void allocate(int field03, int field04, int field56)
    {
        // Row 1 holds zeros to catch a report that reads the wrong row: after allocate(4, 0, 0) it
        // would ask for 010001000100 instead of 010001000180.
        lookupTable("File Allocations", "tEcrPrgSharp600FileAlloc",
                    {{{"FileNumber", 1}, {"Field03", 0}, {"Field04", 0}, {"Field56", 0}},
                     {{"FileNumber", 17}, {"Field03", field03}, {"Field04", field04}, {"Field56", field56}}});
    }
    // REG1's PLU table: codes 1234 and 123456 as PLUs and 123456 as a UPC-E, with level names
    // and departments; a minus item at 2.50.
    void pluTable()
    {
        // The two rows of 123456 differ in name, department and price, so a lookup by code without
        // the form gives a visibly wrong result.
        lookupTable("PLU/UPC", "tEcrPrgSharp600PLU",
                    {{{"PLUCode", 1234}, {"Type", 0}, {"PluIndex", 1}, {"Description", "COFFEE"}, {"PriceName2", "COFFEE LARGE"},
                      {"DeptNumber", 3}, {"Price1", 2.5}, {"Sign", 0}},
                     {{"PLUCode", 123456}, {"Type", 0}, {"PluIndex", 2}, {"Description", "PLU ITEM"}, {"PriceName2", "PLU LEVEL 2"},
                      {"DeptNumber", 7}, {"Price1", 2.5}, {"Sign", 1}},
                     {{"PLUCode", 123456}, {"Type", 4}, {"PluIndex", 3}, {"Description", "UPC-E ITEM"}, {"PriceName2", "UPC-E LEVEL 2"},
                      {"DeptNumber", 9}, {"Price1", 1.0}, {"Sign", 0}}});
    }
    Rows pollRows(tEcrRpt& rpt, const QStringList& columns)
    {
        // Some tests poll twice within one fixture, so the rows are narrowed to the poll this
        // report object made.
        platform::Table t(reportFolder(), rpt.GetTableName());
        t.open();
        t.setFilter(platform::Filter::eq("PollId", rpt.PollId));
        return ReadRows(t, columns);
    }
};

// Every code form once a level, in code order, on two levels.
const QList<QByteArray> kTwoLevels = [] {
    QList<QByteArray> records;
    // The 14-digit numbers rise within a level and fall only from 60000000123456 back to 1234,
    // which starts level 2. The codes without their prefixes do not rise (1234567890123 is
    // followed by 12345678), so levels have to be told by the whole number.
    for (int level = 1; level <= 2; ++level)
        for (const qint64 code : {1234LL, 123456LL, 11234567890123LL, 20000012345678LL, 30000000000001LL, 50123456789012LL,
                                  60000000123456LL})
            records << compactRecord(code, 100 * level, level);
    return records;
}();

}  // namespace

TEST_F(Sharp600PluPollTest, LevelsNamesAndFormsInBothModes)
{
    allocate(0, 17, 0);   // compact layout, level names
    pluTable();
    // With fractional quantities on, the raw quantity counts thousandths: 1 is stored as 0.001 and
    // 2 as 0.002. Amounts stay in cents.
    lookupTable("SRV Parameters", "tEcrPrgSharp600SrvParameters", {{{"FractionalQuantity", true}}});
    const Rows level1 = {{1, 1234.0, "PLU", "COFFEE"},
                         {1, 123456.0, "PLU", "PLU ITEM"},
                         {1, 1234567890123.0, "EAN_13", "Undefined"},
                         {1, 12345678.0, "EAN_8", "Undefined"},
                         {1, 30000000000001.0, "", "Undefined"},
                         {1, 123456789012.0, "UPC_A", "Undefined"},
                         {1, 123456.0, "UPC_E", "UPC-E ITEM"}};
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        tEcrRptSharp600Plu plu;
        QString why;
        // The text form splits its data after seven records, exactly between the levels, so the
        // level count has to carry over from one block to the next. The binary form sends all 14
        // records in one block.
        ASSERT_TRUE(poll(plu, binary ? QList<QByteArray>{binaryHeader(kCompactWidths), binaryData(kTwoLevels)}
                                     : QList<QByteArray>{textHeader(kCompactWidths), textData(kTwoLevels.mid(0, 7)),
                                                         textData(kTwoLevels.mid(7))},
                         binary, &why))
            << why.toStdString();
        const Rows got = pollRows(plu, {"Level", "PLUCode", "Type", "Description", "Quantity", "Amount"});
        ASSERT_EQ(got.size(), 14) << RowTextsOf(got);
        // Ordered by the index: code, form, level.
        EXPECT_EQ(got[0], (QVariantList{1, 1234.0, "PLU", "COFFEE", 0.001, 1.0}));
        // Level 2 shows PriceName2 because field04 is 17, the lowest value that turns level names
        // on.
        EXPECT_EQ(got[1], (QVariantList{2, 1234.0, "PLU", "COFFEE LARGE", 0.002, 2.0}));
        Rows firstLevel, secondLevelNames;
        for (const QVariantList& r : got) {
            if (r[0].toInt() == 1)
                firstLevel << r.mid(0, 4);
            else
                secondLevelNames << QVariantList{r[1], r[2], r[3]};
        }
        // Only membership is checked here, so a change of order among these rows does not fail the
        // test.
        for (const QVariantList& expected : level1)
            EXPECT_TRUE(firstLevel.contains(expected)) << RowTextsOf({expected});
        EXPECT_TRUE(secondLevelNames.contains(QVariantList{123456.0, "PLU", "PLU LEVEL 2"}));
        EXPECT_TRUE(secondLevelNames.contains(QVariantList{123456.0, "UPC_E", "UPC-E LEVEL 2"}));
        EXPECT_TRUE(secondLevelNames.contains(QVariantList{30000000000001.0, "", "Undefined"}));
    }
}

TEST_F(Sharp600PluPollTest, ByDeptFindsTheDepartmentByCodeAndForm)
{
    allocate(0, 0, 0);
    pluTable();
    lookupTable("Department", "tEcrPrgSharp600Dept", {{{"DeptNumber", 3}, {"Description", "HOT DRINKS"}},
                                                       {{"DeptNumber", 9}, {"Description", "DAIRY"}}});
    // Code 123456 belongs to department 7 as a PLU and to 9 as a UPC-E. The last code has no PLU
    // row and goes to department 0, so it is polled last but expected first.
    const QList<QByteArray> records = {compactRecord(1234, 100, 1), compactRecord(123456, 200, 2), compactRecord(60000000123456LL, 300, 3),
                                       compactRecord(60000000999999LL, 400, 4)};
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        tEcrRptSharp600PluByDept byDept;
        QString why;
        ASSERT_TRUE(poll(byDept, {binary ? binaryHeader(kCompactWidths) : textHeader(kCompactWidths),
                                  binary ? binaryData(records) : textData(records)},
                         binary, &why))
            << why.toStdString();
        // Department 7 is not in the department table; UPC-E 999999 is in no PLU row.
        EXPECT_EQ(pollRows(byDept, {"DeptNumber", "PLUCode", "Type", "Description", "Department", "Amount"}),
                  (Rows{{0, 999999.0, "UPC_E", "Undefined", "Undefined", 4.0},
                        {3, 1234.0, "PLU", "COFFEE", "HOT DRINKS", 1.0},
                        {7, 123456.0, "PLU", "PLU ITEM", "Undefined", 2.0},
                        {9, 123456.0, "UPC_E", "UPC-E ITEM", "DAIRY", 3.0}}));
    }
}

TEST_F(Sharp600PluPollTest, WithoutThePluAllocationRowNothingIsAskedOrStored)
{
    // One report object goes through every state of this test, so a failed search for the
    // allocation must not be remembered once the row exists.
    tEcrRptSharp600Plu plu;
    plu.SetMachine(tMachineContext("REG1"));
    EXPECT_EQ(plu.RequestFault(), tEcrRptSharp600Plu::kNoAllocation) << "no allocation table";
    // Row 1 has values that would set flags, so a report taking whichever row it finds would show
    // no fault here.
    lookupTable("File Allocations", "tEcrPrgSharp600FileAlloc", {{{"FileNumber", 1}, {"Field03", 4}, {"Field04", 0}, {"Field56", 4}}});
    EXPECT_EQ(plu.RequestFault(), tEcrRptSharp600Plu::kNoAllocation) << "a table without row 17";
    EXPECT_THROW(plu.GetRequestParam(), std::runtime_error);
    QString why;
    EXPECT_FALSE(poll(plu, {textHeader(kCompactWidths), textData({compactRecord(1, 100, 1)})}, false, &why));
    EXPECT_EQ(why, tEcrRptSharp600Plu::kNoAllocation);
    // The refused poll must not leave an entry in the list of polls either.
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());

    allocate(4, 0, 0);
    EXPECT_EQ(plu.RequestFault(), QString());
    EXPECT_EQ(plu.GetRequestParam(), "010001000180");
    plu.SetOption(ReportOption::AreaToPoll, 1);
    // Area 1 changes all three groups to 0180, where area 0 above changed only the last.
    EXPECT_EQ(plu.GetRequestParam(), "018001800180");
}

TEST_F(Sharp600PluPollTest, AGroupPastTheRecordFailsThePoll)
{
    // A field56 of 4 sets the flag, which makes area 1 use the long layout in binary.
    allocate(0, 0, 4);
    // Long layout with the coupon group present: it needs T + 90 = 113 bytes; the header
    // gives 104.
    const Widths shortOfCoupon = widths({{0, 7}, {4, 16}, {1, 18}, {24, 18}, {40, 18}, {56, 18}, {72, 9}});
    tEcrRptSharp600Plu plu;
    plu.SetOption(ReportOption::AreaToPoll, 1);
    QString why;
    // The data is exactly as long as the header announces, so the failure comes from the layout
    // not fitting the record and not from a short block.
    EXPECT_FALSE(poll(plu, {binaryHeader(shortOfCoupon), QByteArray(104, '\0')}, true, &why));
    EXPECT_TRUE(why.contains("does not fit")) << why.toStdString();
    EXPECT_TRUE(rows(plu.GetTableName(), {"PollId"}).isEmpty());
}

TEST_F(Sharp600PluPollTest, StockRecordsTheirValueAtTheFirstPrice)
{
    pluTable();
    // S4 = 32 characters: a record of 62, the stock at character 46.
    const Widths w = widths({{0, 7}, {4, 16}});
    // Stock and minimum are four bytes each, seven digits and a sign: 0000004C is 4 and 0000003D
    // is -3. The whole record is 7 + 16 + 4 + 4 = 31 bytes.
    const auto stockRecord = [](const char* code14, const char* stock4, const char* min4) {
        return QByteArray::fromHex(code14) + kText16 + QByteArray::fromHex(stock4) + QByteArray::fromHex(min4);
    };
    const QList<QByteArray> records = {stockRecord("00000000001234", "0000004C", "0000002C"),
                                       stockRecord("00000000123456", "0000004C", "0000001C"),
                                       stockRecord("60000000123456", "0000003D", "0000000C"),
                                       stockRecord("30000000000001", "0000005C", "0000000C")};
    ASSERT_EQ(records[0].toHex().size(), 62);
    // The position counts characters: the code and text before the stock take 23 bytes, so 46.
    ASSERT_EQ(records[0].toHex().toUpper().mid(46, 8), "0000004C");
    tEcrRptSharp600PluStock stock;
    QString why;
    ASSERT_TRUE(poll(stock, {textHeader(w), textData(records)}, false, &why)) << why.toStdString();
    // Price is the stock times Price1, turned minus by Sign: 4 x 2.50 = 10, 4 x -2.50 = -10 and -3
    // x 1.00 = -3. The code without a form finds no row, and its price is null, not 0.
    const Rows got = pollRows(stock, {"PLUCode", "Type", "Description", "Stock", "MinStock", "Price"});
    EXPECT_EQ(got, (Rows{{1234.0, "PLU", "APPLE JUICE 1L  ", 4.0, 2.0, 10.0},
                         {123456.0, "PLU", "APPLE JUICE 1L  ", 4.0, 1.0, -10.0},
                         {123456.0, "UPC_E", "APPLE JUICE 1L  ", -3.0, 0.0, -3.0},
                         {30000000000001.0, "", "APPLE JUICE 1L  ", 5.0, 0.0, QVariant()}}))
        << RowTextsOf(got);
    EXPECT_FALSE(stock.CanConsolidate());
    EXPECT_TRUE(stock.KeyFields().isEmpty());

    // The same records passed as text above, so the binary transfer alone is the reason for this
    // refusal.
    tEcrRptSharp600PluStock overTcp;
    EXPECT_FALSE(poll(overTcp, {binaryHeader(w), binaryData(records)}, true, &why));
    EXPECT_EQ(why, "PLU/UPC Stock cannot be read over TCP/IP");
}

TEST(Sharp600PluReport, ACodeThatDoesNotRiseStartsTheNextLevel)
{
    struct Case {
        const char* name;
        std::vector<qint64> codes;
        std::vector<int> levels;
    };
    // In the first case 5, 9 and 12 rise on level 1, the next 5 is not above 12 and opens level 2,
    // and 9 stays there. An equal code also opens a level, and the count goes on past 6.
    for (const Case& c : {Case{"a rising run twice", {5, 9, 12, 5, 9}, {1, 1, 1, 2, 2}},
                          Case{"equal codes in a row", {7, 7, 7}, {1, 2, 3}},
                          Case{"past level 6", {1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp600Plu plu;
        plu.SetAllocation({true, true, false});   // short layout, level names
        plu.TransferMode = 2;
        plu.FieldWidthBytes = kShortWidths;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            // Seven code bytes and 45 zero bytes make the 52 of the short layout, with every
            // counter empty.
            const QByteArray record = QByteArray::fromHex(QByteArray::number(c.codes[i]).rightJustified(14, '0')) + QByteArray(45, '\0');
            RecordRow row = plu.NewRow();
            int offset = 0;
            // Each record is a buffer of its own, so the offset starts at 0 again. The report
            // object has to live through the whole case, because the level depends on the records
            // decoded before.
            plu.DecodeRecord(row, record, offset, int(i) + 1);
            EXPECT_EQ(row.value("Level").toInt(), c.levels[i]) << i;
            EXPECT_EQ(row.value("Description").toString(), "Undefined") << "no machine, no names";
        }
    }
}

TEST_F(Sharp600PluPollTest, AConsolidatedPollPrintsWithThePluTableOfItsOwnMachine)
{
    allocate(0, 0, 0);
    tEcrRptSharp600Plu plu;
    QString why;
    ASSERT_TRUE(poll(plu, {textHeader(kCompactWidths), textData({compactRecord(1234, 100, 1)})}, false, &why)) << why.toStdString();
    EXPECT_FALSE(plu.GetPrintLookup(PollContext{plu.PollId, false, 0, 0})) << "a plain poll prints its own names";
    // The contexts differ only in their third value: 0 stands for a plain poll and -1 for a
    // consolidated one.
    const auto without = plu.GetPrintLookup(PollContext{plu.PollId, false, -1, 0});
    ASSERT_TRUE(without);
    EXPECT_EQ(without->table, QString()) << "the machine keeps no PLU table yet: printed without the names";
    // The table is added after the first lookup and the same object is asked again, so an earlier
    // empty answer must not be kept.
    pluTable();
    const auto lookup = plu.GetPrintLookup(PollContext{plu.PollId, false, -1, 0});
    ASSERT_TRUE(lookup);
    // The expected name is built from the id of REG1's own PLU/UPC programming, which ties the
    // lookup to the machine that was polled.
    EXPECT_EQ(lookup->table, tMachineContext("REG1").PrgId("PLU/UPC").value() + ".tEcrPrgSharp600PLU.dat");
    EXPECT_EQ(lookup->fields, QStringList{"PLUCode"});
}
