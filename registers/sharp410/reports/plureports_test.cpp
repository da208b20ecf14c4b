// The Sharp 410's PLU sales reports of both ROMs against the register's records: what each
// asks the register for, the second ROM's typed codes, quantities in thousandths, the price
// levels and what a poll stores.
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"
#include "registers/sharp410/reports/trans.h"
#include "engine/ecrrptoptions.h"
#include "protocols/sharp/sharprequests.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/testing/sharp410reportbed.h"

namespace plureportstest {

using namespace sharp410reportbed;

// Text as the register sends it: two hex digits a character, blank-padded to 16.
QByteArray text16(const QByteArray& text)
{
    // "COLA" gives 434F4C41 and twelve times 20, 32 characters in all. Text over 16 characters is
    // not cut and would shift the fields after it.
    return text.leftJustified(16, ' ').toHex().toUpper();
}

class PluReportTest : public Sharp410ReportTest {};

}  // namespace plureportstest

using namespace plureportstest;

// What each report asks the register for; a range goes out wherever the option screen
// offers one (not for the stock, whose fixed parameter leaves no place for it).
TEST_F(PluReportTest, EachAsksTheRegisterForItsOwnReport)
{
    // The objects live for the whole test because the table below holds their addresses and some
    // are asked again after the loop.
    tEcrRptSharp410PLU plu;
    tEcrRptSharp410PLUPriceCat priceCat;
    tEcrRptSharp410PLUZero zero;
    tEcrRptSharp410PLUStock stock;
    tEcrRptSharp410PLU2A plu2A;
    tEcrRptSharp410PLUPriceCat2A priceCat2A;
    tEcrRptSharp410PLUZero2A zero2A;
    tEcrRptSharp410PLUStock2A stock2A;
    tEcrRptSharp410PLUByDept byDept;
    tEcrRptSharp410PLUByDept2A byDept2A;
    tEcrRptSharp410Trans trans;
    const struct {
        tEcrRptSharp410* report;
        const char* name;
        const char* job;
        int file;
        int size;
        const char* templateName;
        quint32 options;
        const char* range;     // the request's range field for items 100 to 200, where offered
        const char* param;     // the request's parameter field (with the zero-sales field)
        const char* program;   // nullptr: none
    } cases[] = {
        {&plu, "PLU", "20", 17, 74, "Sharp410PLU.rtm", 15843, "000100-000200", "1100", "tEcrPrgSharp410PLU"},
        {&priceCat, "PLU Price Category", "29", 17, 74, "Sharp410PLUPriceCat.rtm", 1507, "", "1100", "tEcrPrgSharp410PLU"},
        {&zero, "PLU Zero Sales", "27", 17, 74, "Sharp410PLUZero.rtm", 13795, "000100-000200", "1100/0100",
         "tEcrPrgSharp410PLU"},
        {&stock, "PLU Stock", "24", 17, 46, "Sharp410PLUStock.rtm", 5601, "", "1400", "tEcrPrgSharp410PLU"},
        {&plu2A, "PLU", "20", 17, 82, "Sharp410PLU.rtm", 7651, "", "1100", "tEcrPrgSharp410PLU2A"},
        {&priceCat2A, "PLU Price Category", "29", 17, 82, "Sharp410PLUPriceCat.rtm", 7651, "", "1100", "tEcrPrgSharp410PLU2A"},
        {&zero2A, "PLU Zero Sales", "27", 17, 82, "Sharp410PLUZero.rtm", 13795, "100-200", "1100/0100", "tEcrPrgSharp410PLU2A"},
        {&stock2A, "PLU Stock", "24", 17, 54, "Sharp410PLUStock.rtm", 5601, "", "1400", "tEcrPrgSharp410PLU2A"},
        {&byDept, "PLU By Department", "20", 17, 74, "Sharp410PLUbyDept.rtm", 7651, "", "1100", "tEcrPrgSharp410Dept"},
        {&byDept2A, "PLU By Department", "20", 17, 82, "Sharp410PLUbyDept.rtm", 7651, "", "1100", "tEcrPrgSharp410Dept2A"},
        {&trans, "Transaction", "30", 49, 20, "Sharp410Trans.rtm", 5603, "", "1100", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report->ClassName().toStdString());
        EXPECT_EQ(c.report->GetReportName(), c.name);
        EXPECT_EQ(c.report->GetReportJobCode(), c.job);
        EXPECT_EQ(c.report->GetFileNumber(), c.file);
        EXPECT_EQ(c.report->GetRecordSize(), c.size);
        // A block holds as many whole records as fit in 1000 characters: 13 of 74, 12 of 82, 21 of
        // 46, 18 of 54 and 50 of 20.
        EXPECT_EQ(c.report->RecordsPerBlock(), 1000 / c.size);
        EXPECT_EQ(c.report->GetTemplateName(), c.templateName);
        EXPECT_EQ(c.report->GetReportOptions(), c.options);
        // The limits are set just where the report's own mask has the custom range bit, so the
        // empty range of the others is checked with nothing set.
        if (c.options & (1u << RptOptBit::Custom)) {
            c.report->SetOption(ReportOption::CustomType, 1);
            c.report->SetRangeValue(0, 100);
            c.report->SetRangeValue(1, 200);
        }
        const sharp::Request request = sharp::reportRequest(*c.report, {});
        // The fields are indexed up to 3 below; a shorter request ends the test here instead of
        // reading past the end.
        ASSERT_GE(request.fields.size(), 4);
        // The file number goes out in hexadecimal: 17 as 11, 49 as 31.
        EXPECT_EQ(request.fields[0], QByteArray::number(c.file, 16).toUpper());
        // Padding follows the range digits: PLU Zero Sales sends 000100-000200 on the first ROM
        // and 100-200 on the second, whose spec has 0 digits.
        EXPECT_EQ(request.fields[2], c.range);
        EXPECT_EQ(request.fields[3], c.param);
        const std::unique_ptr<tEcrPrg> program = c.report->CreateProgramObject();
        // A report without a program object must give a null pointer, which is compared as an
        // empty name.
        EXPECT_EQ(program ? program->ClassName() : QString(), c.program ? c.program : "");
    }
    // The order counts too: the second level's fields come first. Price Category names none in its
    // spec, and its sum fields are expected instead.
    EXPECT_EQ(plu.GetZeroSkipFields(), (QStringList{"L2Amount", "L2Quantity", "Amount", "Quantity"}));
    EXPECT_EQ(priceCat.GetZeroSkipFields(), (QStringList{"Amount", "Quantity"}));
    EXPECT_EQ(stock2A.GetZeroSkipFields(), QStringList{"Stock"});
}

TEST_F(PluReportTest, FirstRomRecordsWithWholeAndFractionalQuantities)
{
    // code 123, "COLA", -123.45 and 1500 (1.5 counted in thousandths), level 2 1234.50 and 2
    const QByteArray record = "000123" + text16("COLA") + "000012345D" + "00015000" + "0001234500" + "00000020";
    // Both settings decode the same bytes. New report objects in each pass keep anything read
    // under one setting out of the other.
    for (const bool fractional : {false, true}) {
        SCOPED_TRACE(fractional);
        srv("tEcrPrgSharp410SrvParameters", fractional);
        tEcrRptSharp410PLU plu;
        plu.MachineId = "REG1";
        // The last character of a signed field is its sign: 000012345D is 12345 cents with a
        // minus, and 00015000 is 1500. Level 2's 00000020 is 2, or 0.002 when counted in
        // thousandths.
        ExpectGoldenRecords(plu, {{"COLA", record,
                                   {{"PLUCode", 123}, {"Description", "COLA            "}, {"Amount", -123.45},
                                    {"Quantity", fractional ? 1.5 : 1500.0}, {"L2Amount", 1234.5},
                                    {"L2Quantity", fractional ? 0.002 : 2.0}}}});
        tEcrRptSharp410PLUPriceCat priceCat;
        priceCat.MachineId = "REG1";
        ExpectGoldenRecords(priceCat, {{"one row despite level-2 sales", record,
                                        {{"PLUCode", 123}, {"Description", "COLA            "}, {"Amount", -123.45},
                                         {"Quantity", fractional ? 1.5 : 1500.0}, {"Category", "Level 1"}}}});
        tEcrRptSharp410PLUStock stock;
        stock.MachineId = "REG1";
        // A stock record is shorter, 6 + 32 + 8 = 46 characters, with the count where a sales
        // record starts its amount.
        ExpectGoldenRecords(stock, {{"stock", "000123" + text16("COLA") + "00015000",
                                     {{"PLUCode", 123}, {"Description", "COLA            "},
                                      {"Stock", fractional ? 1.5 : 1500.0}}}});
    }
}

TEST_F(PluReportTest, SecondRomCodesSplitByTheirTypePrefix)
{
    // The leading digit selects the form but is not itself the type: 1 gives 1 and 2 gives 2, yet
    // 5 gives 3 and 6 gives 4. With a leading 0, 912345 comes out as 12345, so the 9 is dropped;
    // the row starting with 3 also ends as type 0.
    const struct {
        const char* digits;
        qint64 code;
        int type;
    } codes[] = {
        {"00000000012345", 12345, 0},         {"00000000912345", 12345, 0},         {"14901234567894", 4901234567894, 1},
        {"20000012345678", 12345678, 2},      {"50123456789012", 123456789012, 3}, {"60000000012345", 12345, 4},
        {"30000000000042", 42, 0},
    };
    tEcrRptSharp410PLU2A plu;
    for (const auto& c : codes) {
        SCOPED_TRACE(c.digits);
        RecordRow row = plu.NewRow();
        int offset = 0;
        // The 36 zeros fill both price levels, 10 + 8 + 10 + 8, making 14 + 32 + 36 = 82
        // characters.
        plu.DecodeRecord(row, c.digits + text16("X") + QByteArray(36, '0'), offset, 0);
        // Reading the code from its saved start must not move offset a second time.
        EXPECT_EQ(offset, 82);
        EXPECT_EQ(row.value("PLUCode").toLongLong(), c.code);
        EXPECT_EQ(row.value("Type").toInt(), c.type);
    }
}

TEST_F(PluReportTest, APollKeepsAPluAndAUpcEOfOneNumberApartAndBothPriceLevels)
{
    // Whole counts are set under the second ROM's own parameter class, so 00000030 means 3: the
    // final 0 is the sign.
    srv("tEcrPrgSharp410SrvParameters2A", false);
    const auto sales = [](const QByteArray& code, const QByteArray& name) {
        return code + text16(name) + "0000012500" + "00000030" + "0000005000" + "00000010";
    };
    // Same number, different leading digit: a key without Type could not hold both rows.
    const QList<QByteArray> records = {sales("00000000012345", "SODA"), sales("60000000012345", "SODA CAN")};

    tEcrRptSharp410PLU2A plu;
    ASSERT_TRUE(poll(plu, {kHeader, dataBlock(records)}));
    EXPECT_EQ(rows("tEcrRptSharp410PLU2A", {"PLUCode", "Type", "Description", "Amount", "Quantity", "L2Amount", "L2Quantity"}),
              (Rows{{12345.0, 0, "SODA            ", 12.5, 3.0, 5.0, 1.0},
                    {12345.0, 4, "SODA CAN        ", 12.5, 3.0, 5.0, 1.0}}));

    // The same two records give four rows here, since each is stored once per price level; the
    // level follows PollId in the key and so decides the order.
    tEcrRptSharp410PLUPriceCat2A priceCat;
    ASSERT_TRUE(poll(priceCat, {kHeader, dataBlock(records)}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUPriceCat2A", {"Category", "PLUCode", "Type", "Amount", "Quantity"}),
              (Rows{{"Level 1", 12345.0, 0, 12.5, 3.0}, {"Level 1", 12345.0, 4, 12.5, 3.0},
                    {"Level 2", 12345.0, 0, 5.0, 1.0}, {"Level 2", 12345.0, 4, 5.0, 1.0}}))
        << "two rows a record, in the table's order of level, code and type";

    const auto stockOf = [](const QByteArray& code, const QByteArray& count) { return code + text16("SODA") + count; };
    tEcrRptSharp410PLUStock2A stock;
    // Here 00000120 is plus 12 and 0000005D is minus 5, so a negative stock must survive the poll.
    ASSERT_TRUE(poll(stock, {kHeader, dataBlock({stockOf("00000000012345", "00000120"), stockOf("60000000012345", "0000005D")})}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUStock2A", {"PLUCode", "Type", "Stock"}), (Rows{{12345.0, 0, 12.0}, {12345.0, 4, -5.0}}));
}

// Each line goes under the department the machine's PLU programming gives its item when the
// poll is stored; the second ROM looks the item up by code and type.
TEST_F(PluReportTest, PluLinesGoUnderTheirProgrammedDepartment)
{
    // The 18 zeros are the second level's amount and count. A 6-digit code makes a 74-character
    // record and a 14-digit one 82, so this serves both ROMs.
    const auto sales = [](const QByteArray& code) { return code + text16("ITEM") + "0000001000" + "00000010" + QByteArray(18, '0'); };
    lookupTable("PLU", "tEcrPrgSharp410PLU", {{{"PLUCode", 123}, {"DeptNumber", 5}}, {{"PLUCode", 7}, {"DeptNumber", 2}}});
    tEcrRptSharp410PLUByDept first;
    EXPECT_EQ(first.GetReportName(), "PLU By Department");
    EXPECT_EQ(first.GetReportOptions(), 7651u);
    EXPECT_EQ(first.GetRangeDigits(), 0);
    EXPECT_EQ(first.CreateProgramObject()->ClassName(), "tEcrPrgSharp410Dept");
    // Sent in the order 123, 999, 7, so the expected department order 0, 2, 5 has to come from the
    // table's key and not from the sequence of the records.
    ASSERT_TRUE(poll(first, {kHeader, dataBlock({sales("000123"), sales("000999"), sales("000007")})}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUByDept", {"DeptNumber", "PLUCode", "Amount"}),
              (Rows{{0, 999.0, 1.0}, {2, 7.0, 1.0}, {5, 123.0, 1.0}}))
        << "an item the programming lacks falls under department 0; rows by department, then code";

    {
        // The block ends the table object's life before the poll below looks up the same
        // programming.
        auto plus = tMachineContext("REG1").OpenPrgTable(tEcrPrgSharp410PLU2A());
        const struct {
            qint64 code;
            int type, dept;
        } programmed[] = {{123456789012, 3, 4}, {4901234567894, 1, 6}, {12345, 0, 8}};
        for (const auto& p : programmed) {
            plus->append();
            plus->setValue("PLUCode", double(p.code));
            plus->setValue("Type", p.type);
            plus->setValue("DeptNumber", p.dept);
            plus->post();
        }
    }
    tEcrRptSharp410PLUByDept2A second;
    EXPECT_EQ(second.CreateProgramObject()->ClassName(), "tEcrPrgSharp410Dept2A");
    // The records arrive with departments 4, 6, 8 and 0, and the 0 must move to the front.
    ASSERT_TRUE(poll(second, {kHeader, dataBlock({sales("50123456789012"), sales("14901234567894"),
                                                  sales("00000000012345"), sales("60000000012345")})}));
    EXPECT_EQ(rows("tEcrRptSharp410PLUByDept2A", {"DeptNumber", "PLUCode", "Type"}),
              (Rows{{0, 12345.0, 4}, {4, 123456789012.0, 3}, {6, 4901234567894.0, 1}, {8, 12345.0, 0}}))
        << "the UPC-E 012345 is no PLU 12345";
}
