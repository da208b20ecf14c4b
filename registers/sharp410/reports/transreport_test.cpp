// The Sharp 410's transaction report against the register's records: each totaliser's name
// from the machine's transaction texts or the register's own list, and the four grand-total
// rows ahead of the first record, empty when this session's Current GT save did not come in.
#include "registers/sharp410/reports/trans.h"
#include "registers/sharp410/testing/sharp410reportbed.h"

namespace transreporttest {

using namespace sharp410reportbed;

// Drives the report through the bed with a Current GT table and a save-ahead answer chosen by the
// test, so the two things a grand total depends on, the file and the word that it was saved, can
// vary separately.
class TransReportTest : public Sharp410ReportTest {
protected:
    // REG1's Current GT as a save leaves it.
    void grandTotals(const QVariantList& values)
    {
        auto table = tMachineContext("REG1").OpenPrgTable(tEcrPrgSharp410CurrentGT());
        table->emptyTable();
        table->append();
        const QStringList columns{"GT1", "GT2", "GT3", "TrainGT", "BalanceGT"};
        // Values fill the columns from the left; the report reads the first four and not
        // BalanceGT.
        for (int i = 0; i < values.size(); ++i)
            table->setValue(columns[i], values[i]);
        table->post();
    }

    static std::function<QString(const QString&)> savedAhead(const QString& why)
    {
        // The reason is captured by value because the returned function outlives this call. An
        // empty answer means the save came in; classes other than the Current GT's get that answer
        // too.
        return [why](const QString& prgClass) { return prgClass == "tEcrPrgSharp410CurrentGT" ? why : QString(); };
    }

    Rows stored() { return rows("tEcrRptSharp410Trans", {"Label", "Description", "Amount", "Quantity"}); }
};

}  // namespace transreporttest

using namespace transreporttest;

TEST_F(TransReportTest, RecordsAreNamedByTheMachinesTextsElseByTheRegistersOwnNames)
{
    tEcrRptSharp410Trans trans;
    trans.MachineId = "REG1";
    // Signed fields end in a sign character: "000000500D" is 500 cents and negative, so -5.00, and
    // "000010" is a count of 1.
    ExpectGoldenRecords(trans, {
        {"a listed code", "3001" "0000012345" "00012D",
         {{"Label", 12289}, {"Description", "NET1"}, {"Amount", 12.34}, {"Quantity", -12}}},
        {"a code the register does not list", "0F0F" "000000500D" "000010",
         {{"Label", 0x0F0F}, {"Description", "Unkown"}, {"Amount", -5.0}, {"Quantity", 1}}},
        {"a name cut to 16", "7200" "0001300000" "000000",
         {{"Label", 0x7200}, {"Description", "CASH+CHECK IN DR"}, {"Amount", 1300.0}, {"Quantity", 0}}},
        {"hex digits of either case", "2f01" "0000000100" "000000",
         {{"Label", 0x2F01}, {"Description", "EXEMPT TAX1"}, {"Amount", 0.1}, {"Quantity", 0}}},
    });

    // The machine's texts, matched by number: its own text wins, an empty one stays empty,
    // a code it lacks keeps the register's name.
    lookupTable("Transaction Text", "tEcrPrgSharp410TransText",
                {{{"Number", 1}, {"Label", "12289"}, {"Description", "MY NET"}},
                 {{"Number", 2}, {"Label", " 16385"}, {"Description", ""}},
                 {{"Number", 3}, {"Label", "12289"}, {"Description", "SECOND"}}});
    // Labels are decimal text: "12289" is 0x3001 and " 16385", leading blank included, is 0x4001.
    // Two rows carry 12289 and the first one's text is expected. A fresh report is used because
    // lookups, once opened, are kept.
    tEcrRptSharp410Trans named;
    named.MachineId = "REG1";
    const auto line = [](int code, const char* description) {
        return ColumnValues{{"Label", code}, {"Description", description}, {"Amount", 0.0}, {"Quantity", 0}};
    };
    ExpectGoldenRecords(named, {
        {"the machine's text", "3001" "0000000000" "000000", line(0x3001, "MY NET")},
        {"an empty text", "4001" "0000000000" "000000", line(0x4001, "")},
        {"no text for the code", "7001" "0000000000" "000000", line(0x7001, "CASH")},
    });
}

TEST_F(TransReportTest, TheGrandTotalsOfThisSessionComeFirstOnce)
{
    grandTotals({123456.78, 23456.0, 0.0, 50.0, 1.0});
    tEcrRptSharp410Trans trans;
    trans.SavesAheadFault = savedAhead({});
    // The first data block is marked as not the last, so the second record arrives in a block of
    // its own, where the totals must not be written again.
    ASSERT_TRUE(poll(trans, {kHeader, dataBlock({"3001" "0000012345" "000420"}, false), dataBlock({"7001" "0000010000" "000030"})}));
    // Total rows have no Quantity, hence the null QVariant, while a total of 0.0 is a real amount
    // and differs from an empty one.
    EXPECT_EQ(stored(), (Rows{{1.0, "Current GT 1", 123456.78, QVariant()},
                              {2.0, "Current GT 2", 23456.0, QVariant()},
                              {3.0, "Current GT 3", 0.0, QVariant()},
                              {4.0, "Current Training", 50.0, QVariant()},
                              {12289.0, "NET1", 12.34, 42.0},
                              {28673.0, "CASH", 10.0, 3.0}}))
        << "whatever the first record's code; the second block adds none";
    EXPECT_TRUE(trans.PollNotes.isEmpty()) << trans.PollNotes.join('\n').toStdString();
    EXPECT_EQ(rows("AllPolls", {"ReportName", "EcrClass"}), (Rows{{"Transaction", "N/A"}}));
}

// Grand totals the session did not bring in would pass for this poll's: they stay empty.
TEST_F(TransReportTest, WithoutThisSessionsGrandTotalsTheirAmountsStayEmpty)
{
    // The file holds real figures, so an empty amount below shows that the report refused them,
    // not that there were none.
    grandTotals({123456.78, 23456.0, 0.0, 50.0, 1.0});
    const struct {
        const char* name;
        std::function<QString(const QString&)> savesAhead;
        bool noted;
    } cases[] = {
        {"the save failed", savedAhead("Current GT was not saved"), true},
        {"no save ran ahead", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp410Trans trans;
        // A null function stands for a session with no save ahead and counts as a fault as well.
        trans.SavesAheadFault = c.savesAhead;
        ASSERT_TRUE(poll(trans, {kHeader, dataBlock({"3001" "0000012345" "000420"})}));
        // Both cases store into the same table, so the rows of the latest poll are the last five:
        // four totals and one record.
        const Rows totals = stored().mid(stored().size() - 5, 4);
        for (const QVariantList& row : totals)
            EXPECT_EQ(row[2], QVariant()) << row[1].toString().toStdString();
        EXPECT_EQ(!trans.PollNotes.isEmpty(), c.noted);
        EXPECT_TRUE(trans.PollNotes.value(0).contains("Grand totals")) << trans.PollNotes.join('\n').toStdString();
    }

    // An empty Current GT table after a good save: empty amounts, nothing to tell.
    tMachineContext("REG1").OpenPrgTable(tEcrPrgSharp410CurrentGT())->emptyTable();
    // Here the save is good but the table has no first row, so the report returns early with null
    // amounts and adds nothing to PollNotes.
    tEcrRptSharp410Trans empty;
    empty.SavesAheadFault = savedAhead({});
    ASSERT_TRUE(poll(empty, {kHeader, dataBlock({"3001" "0000012345" "000420"})}));
    EXPECT_EQ(stored().mid(stored().size() - 5, 1), (Rows{{1.0, "Current GT 1", QVariant(), QVariant()}}));
    EXPECT_TRUE(empty.PollNotes.isEmpty());
}

TEST_F(TransReportTest, BuiltInNamesCoverTheRegistersTotalisers)
{
    const struct {
        int code;
        const char* name;
    } names[] = {{0x1201, "(-)1"}, {0x2F04, "EXEMPT TAX4"}, {0x2900, "NON GST SUBTOTAL"}, {0x3003, "NET3 (SALES)"},
                 {0xC100, "FS IN DRAWER"}, {0x9205, "REFUND CHARGE5"}, {0x3509, "COMMISSION SALE9"}, {0x3600, "NON COM."},
                 {0x0001, "Unkown"}, {0xFFFF, "Unkown"}};
    // 0x0001 is a grand total's Label but no totaliser code, so it gets "Unkown" just as 0xFFFF
    // does.
    for (const auto& n : names)
        EXPECT_EQ(tEcrRptSharp410Trans::BuiltInName(n.code), n.name) << n.code;
    EXPECT_TRUE(tEcrRptSharp410Trans::IsGrandTotal("Current Training"));
    EXPECT_FALSE(tEcrRptSharp410Trans::IsGrandTotal("Current Training GT"));
}
