// The Casio 8500 reports' records worked out by hand, and their streams stored as polls.
#include "registers/casio8500/reports/casio8500reports.h"
#include "registers/casio8500/reports/plulevels.h"

#include "engine/enginecolumns.h"
#include "engine/testing/reportpollbed.h"
#include "registers/casio8500/testing/casio8500files.h"
#include "registers/casio/casiofamily.h"

namespace casio8500reportstest {

using casio8500test::hex;

class Casio8500ReportTest : public ReportPollBed {
protected:
    void SetUp() override
    {
        ReportPollBed::SetUp();
        RegisterCasioFamily();
    }

    // `stream` cut into packets of `cut` bytes (the whole at once for 0), stored as a poll of
    // `rpt` announcing `count` records.
    bool poll(tEcrRptCasio8500& rpt, const QByteArray& stream, int count, int cut = 0, QString* why = nullptr)
    {
        QList<QByteArray> blocks;
        for (int at = 0; at < stream.size(); at += cut > 0 ? cut : int(stream.size()))
            blocks << stream.mid(at, cut > 0 ? cut : -1);
        rpt.RecordCount = count;
        return pollWith(rpt, blocks, [&] { rpt.RptFlToTbl(*work, rpt.GetTableName()); }, why);
    }
};

}  // namespace casio8500reportstest

using namespace casio8500reportstest;
using casio8500test::hex;

// Quantities in ten-thousandths, amounts in cents behind a sign byte (F0 negative, any other
// positive), the department's stock in hundredths with its fraction kept.
TEST(Casio8500Reports, RecordsAsTheRegisterSendsThem)
{
    tEcrRptCasio8500Dept dept;
    ExpectGoldenRecords(dept, {
        {"negative amount", hex("0000125000" "f000001234" "0000004000"), {{"Quantity", 12.5}, {"Amount", -12.34}, {"Stock", 40.0}}},
        {"other sign bytes", hex("1200000000" "1200000005" "f000000250"),
         {{"Quantity", 120000.0}, {"Amount", 0.05}, {"Stock", -2.5}}},
        {"stock 12.34", hex("0000000000" "0000000000" "0000001234"), {{"Quantity", 0.0}, {"Amount", 0.0}, {"Stock", 12.34}}},
        {"stock 13.50", hex("0000000000" "0000000000" "0000001350"), {{"Quantity", 0.0}, {"Amount", 0.0}, {"Stock", 13.5}}},
    });
    tEcrRptCasio8500Group group;
    ExpectGoldenRecords(group, {
        {"group", hex("0000250000" "0000123456"), {{"Quantity", 25.0}, {"Amount", 1234.56}}},
        {"widest", hex("9999999999" "0099999999"), {{"Quantity", 999999.9999}, {"Amount", 999999.99}}},
    });
    tEcrRptCasio8500FixedTotalizer totalizer;
    ExpectGoldenRecords(totalizer, {{"refund", hex("0000010000" "f000000125"), {{"Quantity", 1.0}, {"Amount", -1.25}}}});
    tEcrRptCasio8500Plu plu;
    ExpectGoldenRecords(plu, {
        {"first section", hex("0000100000" "0000003000" "0000000150" "f000000300" "0000000099"),
         {{"Quantity", 10.0}, {"Amount", 30.0}, {"WasteAmount", 1.5}, {"RefundAmount", -3.0}, {"PromoAmount", 0.99}}},
    });

    EXPECT_EQ(tEcrRptCasio8500::ReadNumberField(hex("f000001234"), 0, 5, true), -1234);
    EXPECT_EQ(tEcrRptCasio8500::ReadNumberField(hex("0000001234"), 0, 5, true), 1234);
    EXPECT_EQ(tEcrRptCasio8500::ReadNumberField(hex("1200000000"), 0, 5, false), 1200000000);
    EXPECT_EQ(tEcrRptCasio8500::ReadNumberField(hex("f0"), 0, 1, true), 0);
    EXPECT_THROW(tEcrRptCasio8500::ReadNumberField(hex("00000012a4"), 0, 5, true), casio::CasioRangeError);
    EXPECT_THROW(tEcrRptCasio8500::ReadNumberField(hex("00000012"), 0, 5, true), casio::CasioRangeError);
}

TEST(Casio8500Reports, NamesCodesAndOptions)
{
    struct Case { std::unique_ptr<tEcrRptCasio8500> rpt; const char* name; const char* code; int header; int size; };
    Case cases[] = {
        {std::make_unique<tEcrRptCasio8500Dept>(), "Dept", "0015", 69, 15},
        {std::make_unique<tEcrRptCasio8500FixedTotalizer>(), "Fixed Totalizer", "0011", 51, 10},
        {std::make_unique<tEcrRptCasio8500Group>(), "Group", "0016", 51, 10},
        {std::make_unique<tEcrRptCasio8500Plu>(), "PLU", "0014", 91, 25},
        {std::make_unique<tEcrRptCasio8500PLUByDept>(), "PLU By Department", "0014", 91, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rpt->GetReportName(), c.name);
        EXPECT_EQ(c.rpt->GetReportCode(), c.code);
        EXPECT_EQ(c.rpt->GetHeaderSize(), c.header);
        EXPECT_EQ(c.rpt->GetRecordSize(), c.size);
        EXPECT_EQ(c.rpt->GetReportOptions(), 3075u);
        EXPECT_TRUE(c.rpt->GetTemplateName().startsWith("Casio8500"));
    }
    EXPECT_EQ(tEcrRptCasio8500Plu().GetFileNumber(), 17);
    EXPECT_EQ(tEcrRptCasio8500Dept().GetFileNumber(), 0);
}

// Records run on from one packet into the next, run-length packed or not; the lines are
// named from the machine's tables, "Undefined" where the table has no such number.
TEST_F(Casio8500ReportTest, DepartmentsAcrossPacketsNamedFromTheTable)
{
    lookupTable("Department", "tEcrPrgCasio8500Dept",
                {{{"DeptNumber", 1}, {"Description", "DEPT 1          "}}, {{"DeptNumber", 2}, {"Description", "PIZZA"}}});
    // department 1 packed (FE n: n zeros), 2 as it is, 3 packed; then the register's padding
    const QByteArray stream = hex("fe02125000fe03" "1875" "fe03" "4000") + hex("0000030000" "0000003702" "f000000250") +
                              hex("fe05" "f000000125" "fe03" "1234") + hex("1a1a1a");
    tEcrRptCasio8500Dept dept;
    for (int cut : {0, 7, 1}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(poll(dept, stream, 3, cut));
    }
    const Rows rows = this->rows(dept.GetTableName(), {"PollId", "DeptNumber", "Description", "Quantity", "Amount", "Stock"});
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows.mid(6), (Rows{{3, 1, "DEPT 1          ", 12.5, 18.75, 40.0},
                                 {3, 2, "PIZZA", 3.0, 37.02, -2.5},
                                 {3, 3, "Undefined", 0.0, -1.25, 12.34}}));
    platform::Table polls(reportFolder(), "AllPolls");
    EXPECT_EQ(ReadRows(polls, {"ReportName", "EcrRptClass", "PollType", "PollArea", "ZCounter"}).last(),
              (QVariantList{"Dept", "tEcrRptCasio8500Dept", "X", 1, 0}));
}

// A department table stored when the stock was kept whole is this report's own table: the
// next poll's store keeps its polls (set aside only a file of another report's columns) and
// keeps the new stock's fraction.
TEST_F(Casio8500ReportTest, AnEarlierDepartmentTableKeepsItsPollsAndTakesTheFraction)
{
    tEcrRptCasio8500Dept dept;
    FieldDefs earlier = dept.GetFieldDefs();
    for (TSamFieldDef& f : earlier)
        if (f.name == "Stock")
            f.type = FieldType::Integer;
    ASSERT_TRUE(CreateOrRestructureTable(reportFolder(), earlier, dept.GetIndexDefs(), dept.GetTableName()));
    {
        platform::Table t(reportFolder(), dept.GetTableName());
        t.open();
        t.append();
        t.setValue("PollId", 1000);
        t.setValue("DeptNumber", 1);
        t.setValue("Stock", 40);
        t.post();
    }
    const platform::RestructureResult stored = BringTableToDefinition(
        reportFolder(), dept.GetFieldDefs(), dept.GetIndexDefs(), dept.GetTableName(), OtherColumns::SetAside);
    ASSERT_TRUE(stored.ok) << stored.message.toStdString();
    EXPECT_FALSE(stored.setAside) << stored.message.toStdString();
    ASSERT_TRUE(poll(dept, hex("0000000000" "0000000000" "f000000250"), 1));
    EXPECT_EQ(rows(dept.GetTableName(), {"PollId", "DeptNumber", "Stock"}), (Rows{{1000, 1, 40.0}, {1001, 1, -2.5}}));
}

// Short, malformed or inconsistent: the poll fails with its reason and nothing of it stays.
TEST_F(Casio8500ReportTest, ABrokenStreamStoresNothing)
{
    struct Case { const char* name; QByteArray stream; int count; const char* says; };
    const Case cases[] = {
        {"ends inside a record", hex("0000125000" "0000001875" "00000040"), 1, "Dept, record 1: the report ends inside it"},
        {"fewer records than counted", hex("0000125000" "0000001875" "0000004000"), 2, "Dept, record 2: the report ends inside it"},
        {"run past the data", hex("0000125000" "fe09"), 1, "Dept, record 1: the report ends inside it"},
        {"no packed decimal", hex("00001250a0" "0000001875" "0000004000"), 1, "Dept, record 1: byte 4 holds A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tEcrRptCasio8500Dept dept;
        QString why;
        EXPECT_FALSE(poll(dept, c.stream, c.count, 0, &why));
        EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
    }
    tEcrRptCasio8500Dept dept;
    EXPECT_TRUE(rows(dept.GetTableName(), {"PollId"}).isEmpty());
    platform::Table polls(reportFolder(), "AllPolls");
    EXPECT_TRUE(!polls.exists() || ReadRows(polls, {"PollId"}).isEmpty());

    // a report of no records stores its poll and no line, whatever bytes follow
    EXPECT_TRUE(poll(dept, hex("00"), 0));
    EXPECT_TRUE(rows(dept.GetTableName(), {"PollId"}).isEmpty());
}

// Two sections: the first gives the lines, the second (after 64 bytes, wherever the packets
// end) their amounts at levels 2 to 8. By department, each PLU under the department its row
// names, a PLU the table lacks under none.
TEST_F(Casio8500ReportTest, PlusTakeTheirLevelsFromTheSecondSection)
{
    lookupTable("PLU", "tEcrPrgCasio8500Plu",
                {{{"PLUCode", 1.0}, {"Description", "COFFEE"}, {"DeptNumber", 3}},
                 {{"PLUCode", 2.0}, {"Description", "TEA"}, {"DeptNumber", 1}}});
    lookupTable("Department", "tEcrPrgCasio8500Dept",
                {{{"DeptNumber", 1}, {"Description", "DRINKS"}}, {{"DeptNumber", 3}, {"Description", "HOT"}}});
    const QByteArray first = hex("0000100000" "0000003000" "0000000150" "f000000300" "0000000000") +
                             hex("fe02" "020000" "fe03" "0250" "fe0f") + QByteArray(25, '\0');
    const QByteArray second = hex("0000001200" "0000000000" "0000000450") + QByteArray(55, '\0') +
                              hex("fe46") + QByteArray(30, '\0') + hex("0000000100") + QByteArray(35, '\0');
    const QByteArray stream = first + QByteArray(64, '\x11') + second;
    tEcrRptCasio8500Plu plu;
    ASSERT_TRUE(poll(plu, stream, 3, 100));
    EXPECT_EQ(rows(plu.GetTableName(), {"PLUCode", "Description", "Quantity", "Amount", "WasteAmount", "RefundAmount",
                                        "Amount2", "Amount4", "Amount8"}),
              (Rows{{1, "COFFEE", 10.0, 30.0, 1.5, -3.0, 12.0, 4.5, 0.0},
                    {2, "TEA", 2.0, 2.5, 0.0, 0.0, 0.0, 0.0, 0.0},
                    {3, "Undefined", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}}));

    tEcrRptCasio8500PLUByDept byDept;
    ASSERT_TRUE(poll(byDept, stream, 3, 64));
    const Rows byDeptRows = rows(byDept.GetTableName(), {"DeptNumber", "DeptName", "PLUCode", "Description", "Amount", "Amount8"});
    EXPECT_EQ(byDeptRows, (Rows{{0, QVariant(), 3, "Undefined", 0.0, 1.0}, {1, "DRINKS", 2, "TEA", 2.5, 0.0},
                                {3, "HOT", 1, "COFFEE", 30.0, 0.0}}))
        << RowTextsOf(byDeptRows);

    QString why;
    EXPECT_FALSE(poll(plu, first + QByteArray(63, '\0'), 3, 0, &why));
    EXPECT_TRUE(why.contains("inside the 64 bytes between its sections")) << why.toStdString();
    EXPECT_FALSE(poll(plu, first + QByteArray(64, '\0') + second.left(100), 3, 0, &why));
    EXPECT_TRUE(why.contains("PLU, record 6: the report ends inside it")) << why.toStdString();
}

// The print's price levels: the ones that sold, from the first slot down without gaps.
TEST(Casio8500PluLevels, LevelsThatSoldTakeTheSlotsInOrder)
{
    using casio8500::LayOutPluLevels;
    const auto onlyFour = LayOutPluLevels({0, 0, 4.5, 0, 0, 0, 0});
    EXPECT_TRUE(onlyFour.captions);
    EXPECT_DOUBLE_EQ(onlyFour.levelTop[2], 0.45);
    EXPECT_LT(onlyFour.levelTop[0], 0);
    EXPECT_DOUBLE_EQ(onlyFour.closingRuleTop, 0.65);
    EXPECT_DOUBLE_EQ(onlyFour.bandHeight, 0.71);

    const auto none = LayOutPluLevels({});
    EXPECT_FALSE(none.captions);
    EXPECT_DOUBLE_EQ(none.closingRuleTop, 0.22);
    EXPECT_DOUBLE_EQ(none.bandHeight, 0.25);

    const auto all = LayOutPluLevels({1, 1, 1, 1, 1, 1, -1});
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(all.levelTop[i], 0.45 + 0.2 * double(i), 1e-9) << i;
    EXPECT_NEAR(all.closingRuleTop, 1.85, 1e-9);

    const auto twoAndEight = LayOutPluLevels({2, 0, 0, 0, 0, 0, 8});
    EXPECT_DOUBLE_EQ(twoAndEight.levelTop[0], 0.45);
    EXPECT_NEAR(twoAndEight.levelTop[6], 0.65, 1e-9);
    EXPECT_NEAR(twoAndEight.bandHeight, 0.91, 1e-9);
}
