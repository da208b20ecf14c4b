// The financial and employee report message files: the text against the register's bytes,
// the standard line names by place, the default lines, and a file of 180 lines in blocks of
// 76 and back.
#include "registers/sam4s7000/programming/reportmessages.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sreportmessagestest {

// The order of these columns is the order of the values in each row compared below.
const QStringList kMessageColumns{"Number", "DefDescription", "Description"};

// The two files share their record layout and differ in names, file number and group, so one
// fixture serves both.
class Sam4sReportMessageTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000FinancialMsg financial;
    tEcrPrgSam4s7000EmployeeMsg employee;
};

}  // namespace sam4sreportmessagestest

using namespace sam4sreportmessagestest;

TEST_F(Sam4sReportMessageTest, TheTextIsTheRegistersSeventeenBytesAndTheNameComesFromThePlace)
{
    ExpectGoldenRecords(financial, {
        {"a line's text", QByteArray::fromHex("2B504C55204C564C312054544C00000000"),
         {{"Number", 1}, {"DefDescription", "+PLU LVL1 TTL"}, {"Description", "+PLU LVL1 TTL"}}},
        {"seventeen characters whole", QByteArray("ABCDEFGHIJKLMNOPQ"),
         {{"Number", 1}, {"DefDescription", "+PLU LVL1 TTL"}, {"Description", "ABCDEFGHIJKLMNOPQ"}}},
        {"an empty text goes as a blank", QByteArray(" ") + QByteArray(16, '\0'),
         {{"Number", 1}, {"DefDescription", "+PLU LVL1 TTL"}, {"Description", " "}}},
    });
    EXPECT_EQ(financial.GetFileNumber(), 21);
    EXPECT_EQ(financial.GetRecordSize(), 17);
    EXPECT_EQ(financial.GetRecordsPerBlock(), 76);
    EXPECT_EQ(employee.GetFileNumber(), 22);
    EXPECT_EQ(employee.GetGroupName(), "Employee");
    EXPECT_FALSE(employee.DefaultsPerRecord());

    // The lines are picked at the joints of the lists, where a missing or extra name would show:
    // 40 and 41 at the end of the PLU levels, 101 and 102 around the end of the employee names,
    // 161 and 162 around the end of the financial ones.
    const struct {
        int line;
        const char* financialName;
        const char* employeeName;
    } names[] = {
        {1, "+PLU LVL1 TTL", "NET SALES"},   {40, "-PLU LVL20 TTL", "FOOD STMP CREDIT"}, {41, "ADJST TTL", "MDSE RETURN"},
        {57, "XMPTAX3 SALES", "P/O 4"},      {74, "NET SALES", "MISC TEND 10"},      {83, "ERROR CORRECT", "FOREIGN 3"},
        {101, "AUDACTION", "TRANSFER OUT"}, {102, "NO SALE/NON-ADD#", ""},           {139, "CASH DEC AMT", ""},
        {157, "MISC16 DEC AMT", ""},         {161, "TRANSFER TTL", ""},              {162, "", ""},
    };
    for (const auto& n : names) {
        EXPECT_EQ(Sam4sFinancialLineName(n.line), n.financialName) << n.line;
        EXPECT_EQ(Sam4sEmployeeLineName(n.line), n.employeeName) << n.line;
    }
}

TEST_F(Sam4sReportMessageTest, TheDefaultsAreTheNamedLinesAndNotUsedAfterThem)
{
    auto fin = tableOf(financial, kMessageColumns, {});
    fin->open();
    financial.InsertDefaults(*fin);
    ASSERT_TRUE(fin->locate({"Number"}, {74}));
    fin->edit();
    fin->setValue("Description", "NET");
    fin->post();
    ASSERT_TRUE(fin->locate({"Number"}, {75}));
    fin->remove();
    financial.InsertDefaults(*fin);   // only the missing line comes back
    const Rows f = ReadRows(*fin, kMessageColumns);
    ASSERT_EQ(f.size(), 180);
    // The edited text survives beside the untouched standard name, which shows that the row was
    // kept and not written again.
    EXPECT_EQ(f[73], (QVariantList{74, "NET SALES", "NET"}));
    EXPECT_EQ(f[74], (QVariantList{75, "CREDIT TAX1", "CREDIT TAX1"}));
    EXPECT_EQ(f[160], (QVariantList{161, "TRANSFER TTL", "TRANSFER TTL"}));
    EXPECT_EQ(f[161], (QVariantList{162, "Not Used", "Not Used"}));

    auto emp = tableOf(employee, kMessageColumns, {});
    emp->open();
    employee.InsertDefaults(*emp);
    const Rows e = ReadRows(*emp, kMessageColumns);
    ASSERT_EQ(e.size(), 118);
    EXPECT_EQ(e[100], (QVariantList{101, "TRANSFER OUT", "TRANSFER OUT"}));
    EXPECT_EQ(e[109], (QVariantList{110, "NOT USED", QVariant()}));
}

// Sends the employee defaults, wraps the sent blocks as register frames and receives them into a
// new table, so the rows at the end have been through both encoding and decoding.
TEST_F(Sam4sReportMessageTest, ASavedLineBeyondTheNamesReadsNotUsed)
{
    auto table = tableOf(employee, kMessageColumns, {});
    table->open();
    employee.InsertDefaults(*table);
    table->close();
    QList<QByteArray> frames;
    for (const QByteArray& block : sent(employee, *table))
        frames << RegisterFrame(block);
    // 76 lines fill the first block and the other 42 go in the second.
    ASSERT_EQ(frames.size(), 2) << "118 lines in blocks of 76";
    // A fresh table makes sure the rows read below come from the frames and not from the defaults
    // inserted above.
    table = tableOf(employee, kMessageColumns, {});
    receive(employee, *table, frames);
    const Rows rows = ReadRows(*table, kMessageColumns);
    ASSERT_EQ(rows.size(), 118);
    EXPECT_EQ(rows[76], (QVariantList{77, "MISC TEND 13", "MISC TEND 13"})) << "record 0 of block 2 is line 77";
    // Two columns change on the way: the null text was sent as a blank and comes back as one
    // space, and the name is set anew from the line's place.
    EXPECT_EQ(rows[109], (QVariantList{110, "Not Used", " "})) << "the register's own word, not the defaults'";
}
