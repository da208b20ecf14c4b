// The Sharp 410's department, cashier, hourly and PBLU reports: their records against the
// register's bytes, the names and texts they take from the machine's programming tables,
// and what a poll of each stores.
#include "registers/sharp410/reports/cashier.h"
#include "registers/sharp410/reports/dept.h"
#include "registers/sharp410/reports/hourly.h"
#include "registers/sharp410/reports/pblu.h"
#include "registers/sharp410/testing/sharp410reportbed.h"

#include "engine/machine.h"

namespace sharp410salesreportstest {

using namespace sharp410reportbed;

// Text as the register sends it: two hex digits a character, blank-padded to `chars`.
QByteArray hexText(const QByteArray& text, int chars)
{
    // Padding comes before the hex step, so `chars` counts characters and the result has twice as
    // many digits: 16 give 32. Longer text is not cut and would make the record too long.
    return text.leftJustified(chars, ' ').toHex().toUpper();
}

// Makes a 52-character record: 2 for the department, 32 for the name, 10 for the amount and 8 for
// the quantity. The last two are passed as raw text with their sign character, so a test can
// choose C or D itself.
QByteArray deptRecord(int dept, const QByteArray& name, const QByteArray& amount, const QByteArray& quantity)
{
    return QByteArray::number(dept).rightJustified(2, '0') + hexText(name, 16) + amount + quantity;
}

// Makes a 20-character line: a label of four hex digits, ten characters of amount and six of
// count, the last of each being the sign. The default amount 0000001000 is therefore 1.00 and not
// 10.00.
QByteArray cashierLine(const QByteArray& code, const QByteArray& amount = "0000001000", const QByteArray& count = "000010")
{
    return code + amount + count;
}

// Makes an 18-character record. Both signs are fixed at 0, so cents and count have to be zero or
// more.
QByteArray hourRecord(int period, int cents, int count)
{
    return QByteArray::number(period).rightJustified(2, '0') + QByteArray::number(cents).rightJustified(9, '0') + "0"
         + QByteArray::number(count).rightJustified(5, '0') + "0";
}

// A PBLU entry: number, cashier at 8 (and `cashier2A` at 14), status bytes, totals 8..47
// (each total k holding k unless `totals` says otherwise).
QByteArray pbluRecord(int entry, int cashier, int cashier2A, const QByteArray& status, const QByteArray& train,
                      const QHash<int, QByteArray>& totals = {})
{
    // The header part is 20 characters long. 05 at 10 comes back as DiscountFlag 5, and 1A at 12
    // as SlipPrintLine 26, being hex. The status byte is at 16 and the training byte at 18.
    QByteArray r = QByteArray::number(entry).rightJustified(4, '0') + "0000" + QByteArray::number(cashier).rightJustified(2, '0')
                 + "05" + "1A" + QByteArray::number(cashier2A).rightJustified(2, '0') + status + train;
    // Total k starts at 20 + (k - 8) * 10, so the record ends at 420 characters. Amounts are in
    // thousandths: k = 8 is written 0000008000 and reads as 8.
    for (int k = 8; k <= 47; ++k)
        r += totals.value(k, QByteArray::number(k * 1000).rightJustified(10, '0'));
    return r;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Sharp410SalesReportTest : public Sharp410ReportTest {};

}  // namespace sharp410salesreportstest

using namespace sharp410salesreportstest;

TEST_F(Sharp410SalesReportTest, DepartmentQuantitiesAreThousandthsWhenTheRegisterCountsFractions)
{
    // The amount 000012345D is -123.45. The quantity 0001500C is 1500 with a plus sign, which
    // reads as 1.5 or 1500 depending on the SRV table.
    const QByteArray record = deptRecord(5, "SODA", "000012345D", "0001500C");
    // The cases run in order on the same data folder. The last one follows the emptied table, so
    // the setting of the second ROM is the one that could wrongly give 1.5.
    const struct {
        const char* name;
        std::function<void()> srvTable;
        double quantity;
    } cases[] = {
        {"fractional", [&] { srv("tEcrPrgSharp410SrvParameters", true); }, 1.5},
        {"whole", [&] { srv("tEcrPrgSharp410SrvParameters", false); }, 1500},
        {"empty SRV table",
         [&] {
             // Fractions are switched on before the table is emptied, so a result of 1500 can come
             // only from the missing row.
             srv("tEcrPrgSharp410SrvParameters", true);
             platform::Table t(dataFolder(), lookupTableName("SRV Parameters", "tEcrPrgSharp410SrvParameters"));
             t.open();
             t.emptyTable();
         },
         1500},
        {"only the second ROM's fractional", [&] { srv("tEcrPrgSharp410SrvParameters2A", true); }, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.srvTable();
        tEcrRptSharp410Dept dept;
        // Set by hand because no poll runs in this loop, and the SRV table is looked up for a
        // machine.
        dept.MachineId = "REG1";
        // The description keeps its blanks up to 16 characters.
        ExpectGoldenRecords(dept, {{"SODA", record,
                                    {{"Department", 5}, {"Description", "SODA            "}, {"Amount", -123.45},
                                     {"Quantity", c.quantity}}}});
    }
    srv("tEcrPrgSharp410SrvParameters2A", true);
    tEcrRptSharp410Dept2A dept2A;
    ASSERT_TRUE(poll(dept2A, {kHeader, dataBlock({record})}));
    EXPECT_EQ(rows("tEcrRptSharp410Dept2A", {"Department", "Quantity"}), (Rows{{5, 1.5}}))
        << "the second ROM reads its own SRV table into its own report table";
    // One row here also shows that decoding the records above stored no poll. Both ROMs use the
    // same report name, and the class tells them apart.
    EXPECT_EQ(rows("AllPolls", {"EcrRptClass", "ReportName"}), (Rows{{"tEcrRptSharp410Dept2A", "Department"}}));

    // "Dept Zero Sales" is one class for both ROMs: on an RCC2A machine it reads that ROM's table
    srv("tEcrPrgSharp410SrvParameters", false);
    {
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        // Stops the test if the machine is not found, as the edit below works on the row this call
        // selects.
        ASSERT_TRUE(machines.findKey({"REG1"}));
        machines.edit();
        machines.setValue("ROM Version", tEcrSharp410::kSecondRom);
        machines.post();
    }
    // The first ROM's table now says whole counts and the second's says fractions, so 1.5 proves
    // which one was read.
    tEcrRptSharp410DeptZero zero;
    ASSERT_TRUE(poll(zero, {kHeader, dataBlock({record})}));
    EXPECT_EQ(rows("tEcrRptSharp410DeptZero", {"Department", "Quantity"}), (Rows{{5, 1.5}}));
}

TEST_F(Sharp410SalesReportTest, TheBrowserFindsEachReportByItsStoredName)
{
    // Index 1 is left out because Daily Net has it. An index stands for the same report on both
    // ROMs, and where the class differs the ROM decides.
    const struct {
        const char* name;
        const char* firstRom;
        const char* secondRom;
        int listIndex;
    } cases[] = {
        {"Cashier", "tEcrRptSharp410Cashier", "tEcrRptSharp410Cashier", 0},
        {"Department", "tEcrRptSharp410Dept", "tEcrRptSharp410Dept2A", 2},
        {"Dept/Trans Z", "tEcrRptSharp410DeptTransZ", "tEcrRptSharp410DeptTransZ", 3},
        {"Dept Zero Sales", "tEcrRptSharp410DeptZero", "tEcrRptSharp410DeptZero", 4},
        {"Hourly", "tEcrRptSharp410Hourly", "tEcrRptSharp410Hourly2A", 5},
        {"PBLU", "tEcrRptSharp410PBLU", "tEcrRptSharp410PBLU2A", 6},
    };
    for (const auto& c : cases) {
        for (const int rom : {0, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 ROM %2").arg(c.name).arg(rom).toStdString());
            const char* expected = rom == 2 ? c.secondRom : c.firstRom;
            const std::unique_ptr<tEcrRpt> found = tMachine::CreateReportByName(kSharpMfg, 0, c.name, rom);
            // A report that is not found turns into an empty name, so the case fails by comparison
            // and the loop goes on.
            EXPECT_EQ(found ? found->ClassName() : QString(), expected);
            EXPECT_EQ(tEcrSharp410(rom).CreateReport(c.listIndex)->ClassName(), expected);
        }
    }
    // The search goes by the stored name, which for this report is "Dept/Trans Z".
    EXPECT_EQ(tMachine::CreateReportByName(kSharpMfg, 0, "Department/Trans Z Out", 0), nullptr)
        << "the list's caption is no stored name";
}

TEST_F(Sharp410SalesReportTest, DeptTransZKeepsOneRowWhateverTheRegisterSends)
{
    tEcrRptSharp410DeptTransZ transZ;
    // The blocks hold 40 and 41 characters, and no record length above 1 divides both. The poll
    // succeeds only if the block size rule is not applied to this report.
    const QByteArray junk = QByteArray(40, '7');
    ASSERT_TRUE(poll(transZ, {kHeader, SharpReceivedBlock("00000200" + junk), SharpReceivedBlock("00000200" + junk + "1"),
                              kHeader, SharpReceivedBlock("00000201" + junk)}));
    // Neither the data blocks nor the second header add a row: the one left is the first header's.
    EXPECT_EQ(rows("tEcrRptSharp410DeptTransZ", {"PollId"}), (Rows{{transZ.PollId}}));
    EXPECT_EQ(transZ.GetReportOptions(), 2531u);
    EXPECT_EQ(transZ.GetReportJobCode(), "00");
}

TEST_F(Sharp410SalesReportTest, CashiersAreCountedAtEachStartLineAndNamedByRecordNumber)
{
    // Entered out of order on purpose. Sorted by cashier number they are 2, 7 and 9, which makes
    // ALICE record 1, the blank name record 2 and MARGARETHA record 3. The blank one is called
    // "Cshr 2" after its record number, not after its cashier number 7.
    lookupTable("Cashier", "tEcrPrgSharp410Cashier",
                {{{"CashierNumber", 7}, {"Name", "        "}}, {{"CashierNumber", 2}, {"Name", "ALICE   "}},
                 {{"CashierNumber", 9}, {"Name", "MARGARETHA"}}});
    // The table holds labels in decimal and the register sends hex: 12289 is 3001 and 04609 is
    // 1201. The leading zero would spoil a comparison as text.
    lookupTable("Transaction Text", "tEcrPrgSharp410TransText",
                {{{"Label", "12289"}, {"Description", "NET1"}}, {{"Label", "04609"}, {"Description", "(-)1"}}});
    tEcrRptSharp410Cashier cashier;
    // Label 3001 starts a new cashier. The first line comes before any start and so belongs to
    // cashier 0, the lines after it to 1, 1, 2, 2, 3 and 4. Cashiers 0 and 4 have no record in the
    // table and are stored as "Undefined".
    const QList<QByteArray> lines = {cashierLine("1201"), cashierLine("3001", "000012345D"), cashierLine("1201"),
                                     cashierLine("3001"), cashierLine("1201"), cashierLine("3001"), cashierLine("3001")};
    ASSERT_TRUE(poll(cashier, {kHeader, dataBlock(lines)}));
    // Kept because the second poll uses the same object and gives it a new PollId.
    const int first = cashier.PollId;
    // New names between two polls of one object show whether the names or the cashier count are
    // carried over from the first.
    lookupTable("Cashier", "tEcrPrgSharp410Cashier", {{{"CashierNumber", 2}, {"Name", "JOSEPH"}}});
    ASSERT_TRUE(poll(cashier, {kHeader, dataBlock({cashierLine("3001")})}));
    EXPECT_EQ(rows("tEcrRptSharp410Cashier", {"PollId", "Cashier", "Label", "CashierName", "Description", "Amount"}),
              (Rows{{first, 0, 0x1201, "Undefined", "(-)1", 1.0},
                    {first, 1, 0x3001, "ALICE   ", "NET1", -123.45},
                    {first, 1, 0x1201, "ALICE   ", "(-)1", 1.0},
                    {first, 2, 0x3001, "Cshr 2", "NET1", 1.0},
                    {first, 2, 0x1201, "Cshr 2", "(-)1", 1.0},
                    {first, 3, 0x3001, "MARGARET", "NET1", 1.0},
                    {first, 4, 0x3001, "Undefined", "NET1", 1.0},
                    {cashier.PollId, 1, 0x3001, "JOSEPH", "NET1", 1.0}}))
        << "record numbers in cashier-number order; a name as the register pads it, a blank one gives \"Cshr n\", "
           "a long one is cut to 8; "
           "labels match by number; a second poll starts at cashier 1 and reads the tables anew";
}

TEST_F(Sharp410SalesReportTest, CashierLinesWithoutLookupTablesAreStoredUnnamed)
{
    tEcrRptSharp410Cashier cashier;
    // ABCD is no start line, so it stays with cashier 1, and an unknown label is stored with an
    // empty description and does not fail the poll.
    ASSERT_TRUE(poll(cashier, {kHeader, dataBlock({cashierLine("3001"), cashierLine("ABCD")})}));
    EXPECT_EQ(rows("tEcrRptSharp410Cashier", {"Cashier", "CashierName", "Description"}),
              (Rows{{1, "Undefined", ""}, {1, "Undefined", ""}}));
}

TEST(Sharp410HourlyLabels, HalfHoursOnBothClocks)
{
    // Period p starts (p - 1) * 30 minutes after midnight: 26 gives 750 minutes, or 12:30. The
    // 12-hour label has a single AM or PM, taken from the start. Period 24 therefore ends at noon
    // but says AM, and 48 ends at midnight but says PM. On the 24-hour clock the day starts at
    // 0:00 and ends at 24:00.
    const struct {
        int period;
        const char* twentyFour;
        const char* twelve;
    } cases[] = {
        {1, "0:00 - 0:30", "12:00 - 12:30 AM"},   {2, "0:30 - 1:00", "12:30 - 1:00 AM"},
        {3, "1:00 - 1:30", "1:00 - 1:30 AM"},     {24, "11:30 - 12:00", "11:30 - 12:00 AM"},
        {25, "12:00 - 12:30", "12:00 - 12:30 PM"}, {26, "12:30 - 13:00", "12:30 - 1:00 PM"},
        {47, "23:00 - 23:30", "11:00 - 11:30 PM"}, {48, "23:30 - 24:00", "11:30 - 12:00 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tEcrRptSharp410Hourly::PeriodLabel(c.period, false), c.twentyFour) << c.period;
        EXPECT_EQ(tEcrRptSharp410Hourly::PeriodLabel(c.period, true), c.twelve) << c.period;
    }
}

TEST_F(Sharp410SalesReportTest, HourlyLabelsFollowThePresetOptionsOfItsRom)
{
    // The second period has no sales, yet it gets its row too.
    const QList<QByteArray> periods = {hourRecord(1, 2500, 4), hourRecord(26, 0, 0)};
    // Type 1 asks for 12-hour labels. It is set for the second ROM alone, so labels of that kind
    // in the first report would mean it read the wrong table.
    lookupTable("Preset Options", "tEcrPrgSharp410PresetOptions2A", {{{"HourlyReportType", 1}}});
    tEcrRptSharp410Hourly first;
    ASSERT_TRUE(poll(first, {kHeader, dataBlock(periods)}));
    tEcrRptSharp410Hourly2A second;
    ASSERT_TRUE(poll(second, {kHeader, dataBlock(periods)}));
    EXPECT_EQ(rows("tEcrRptSharp410Hourly", {"Hour", "Description", "Amount", "Quantity"}),
              (Rows{{1, "0:00 - 0:30", 25.0, 4.0}, {26, "12:30 - 13:00", 0.0, 0.0}}))
        << "no preset options of the first ROM: 24-hour labels";
    EXPECT_EQ(rows("tEcrRptSharp410Hourly2A", {"Hour", "Description"}),
              (Rows{{1, "12:00 - 12:30 AM"}, {26, "12:30 - 1:00 PM"}}));
}

TEST_F(Sharp410SalesReportTest, APbluEntryGivesItsHeaderAndFortyTotals)
{
    srv("tEcrPrgSharp410SrvParameters", true);
    // PBLU entries find the name by cashier number: 3 is ALICE although she is the first record.
    // The cashier report goes by record number instead.
    lookupTable("Cashier", "tEcrPrgSharp410Cashier",
                {{{"CashierNumber", 3}, {"Name", "ALICE   "}}, {{"CashierNumber", 4}, {"Name", "MARGARETHA"}}});
    tEcrRptSharp410PBLU pblu;
    // Total 8 is an amount and 44 a quantity. The same digits in both show the different scales:
    // 12345 gives 12.345 as an amount and 1234.5 as a quantity with fractions on. Total 47 is zero
    // and has to be stored as 0, not as null.
    const QHash<int, QByteArray> totals{{8, "0000012345"}, {44, "0000012345"}, {47, "0000000000"}};
    ASSERT_TRUE(poll(pblu, {kHeader, dataBlock({pbluRecord(12, 3, 4, "0F", "40", totals), pbluRecord(13, 9, 3, "00", "00")})}));
    const Rows all = rows("tEcrRptSharp410PBLU", {"PBLU", "Number", "Cashier", "CashierName", "DiscountFlag", "SlipPrintLine",
                                                 "TrainMode", "PrintTax", "Final", "ItemEntry", "ReOrder", "Description",
                                                 "Amount", "Quantity"});
    // Two entries of 41 rows: a header row with Number 0, then totals 8 to 47.
    ASSERT_EQ(all.size(), 82);
    // The header row has no description, amount or quantity. 0F and 40 together have five bits
    // set, matching the five flags that are true; the second entry sends 00 for both and has them
    // all false.
    EXPECT_EQ(all[0], (QVariantList{12, 0, 3, "ALICE   ", 5, 26, true, true, true, true, true, QVariant(), QVariant(), QVariant()}));
    // Total k is in row k - 7 of its entry: 8 in row 1, 44 in row 37 and 47 in row 40. The second
    // entry starts at row 41. An amount leaves the quantity null, and a quantity leaves the amount
    // null.
    EXPECT_EQ(all[1], (QVariantList{12, 8, 3, "ALICE   ", 5, 26, true, true, true, true, true, "Previous Balance", 12.345, QVariant()}));
    EXPECT_EQ(all[37], (QVariantList{12, 44, 3, "ALICE   ", 5, 26, true, true, true, true, true, "Sales Qty", QVariant(), 1234.5}));
    EXPECT_EQ(all[38].mid(11), (QVariantList{"DOUGHNUT TAX Qty", QVariant(), 4500.0}));
    EXPECT_EQ(all[40].mid(11), (QVariantList{"Final", 0.0, QVariant()}));
    EXPECT_EQ(all[41].mid(0, 11), (QVariantList{13, 0, 9, "Undefined", 5, 26, false, false, false, false, false}));
    // Cashier 9 is not in the table, so the totals too carry "Undefined".
    EXPECT_EQ(all[81].mid(1, 3), (QVariantList{47, 9, "Undefined"}));

    tEcrRptSharp410PBLU2A pblu2A;
    ASSERT_TRUE(poll(pblu2A, {kHeader, dataBlock({pbluRecord(12, 3, 4, "0F", "40", totals)})}));
    const Rows second = rows("tEcrRptSharp410PBLU2A", {"Cashier", "CashierName", "Quantity"});
    ASSERT_EQ(second.size(), 41);
    EXPECT_EQ(second[0].mid(0, 2), (QVariantList{4, "MARGARET"})) << "the second ROM's cashier at 14; a long name cut";
    // Row 37 is total 44 again. Without fractions the digits are taken as they stand, while the
    // first ROM gave 1234.5.
    EXPECT_EQ(second[37][2], 12345.0) << "no second-ROM SRV table: whole counts";
}

TEST_F(Sharp410SalesReportTest, BrokenRecordsFailThePollAndStoreNothing)
{
    const struct {
        const char* name;
        // Makes a new report for its case, so no state passes from one poll to the next.
        std::function<std::unique_ptr<tEcrRpt>()> make;
        QByteArray record;
    } cases[] = {
        {"PBLU", [] { return std::make_unique<tEcrRptSharp410PBLU>(); }, pbluRecord(1, 1, 1, "00", "00")},
        {"Department", [] { return std::make_unique<tEcrRptSharp410Dept>(); }, deptRecord(1, "A", "0000000000", "00000000")},
        {"Cashier", [] { return std::make_unique<tEcrRptSharp410Cashier>(); }, cashierLine("3001")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<tEcrRpt> rpt = c.make();
        QString why;
        // A whole record is followed by seven characters of another. The block is refused as a
        // whole, and the good record is not stored either.
        EXPECT_FALSE(poll(*rpt, {kHeader, dataBlock({c.record, c.record.left(7)})}, &why));
        EXPECT_TRUE(why.startsWith("Block Size Mismatch")) << why.toStdString();
        // The table name ends in .dat, and the four characters are cut because rows() is given
        // names without it.
        EXPECT_TRUE(rows(rpt->GetTableName().chopped(4), {"PollId"}).isEmpty());
    }
    // The failed polls have to leave no AllPolls row, although each one received a good header
    // first.
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
}
