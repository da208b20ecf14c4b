// The general function options file: the record against the register's bytes with each
// field at its edges, the quantity limit in thousandths (a finer one refused), the values the record cannot
// hold refused naming the field, and the factory row sent and saved back as Number 1.
#include "registers/sam4s7000/programming/generalfunction.h"

#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sgeneralfunctiontest {

// Builds complete rows from a few named values, so that a case lists just the columns it is about
// and the rest stay at zero.
class Sam4sGeneralFunctionTest : public Sam4sFileBed {
protected:
    // Every column as a received record gives it when its bytes are zero, then `set`.
    ColumnValues options(const ColumnValues& set)
    {
        ColumnValues all;
        // Walking the layout itself keeps this in step with the field table: a new column turns up
        // here with its zero value and needs no edit in the cases.
        for (const FieldSpec& f : prg.NewRow().layout()->fields) {
            if (!f.column)
                continue;
            const QString name = f.name();
            // Number has no bytes in the record. A received row takes it from its place, and the
            // only record of this file is the first, hence 1 and not 0.
            if (name == "Number")
                all << qMakePair(name, QVariant(1));
            else if (f.type == FieldType::Boolean)
                all << qMakePair(name, QVariant(false));
            else if (f.type == FieldType::Float || f.type == FieldType::Currency)
                all << qMakePair(name, QVariant(0.0));
            else
                all << qMakePair(name, QVariant(0));
        }
        // Overwrites in place, so the columns keep their layout order. A name in `set` that
        // matches no column changes nothing.
        for (const auto& [column, value] : set)
            for (auto& [name, v] : all)
                if (name == column)
                    v = value;
        return all;
    }

    // Gives the message CheckRow has for a row with these values, empty when the row is accepted.
    // It is a std::string so that a failed expectation prints it readably.
    std::string refusal(const ColumnValues& values)
    {
        return prg.CheckRow(RowOf(prg.NewRow(), options(values))).toStdString();
    }

    tEcrPrgSam4s7000GeneralFunction prg;
};

// Written out by hand and not taken from FillDefaults, so the golden bytes check these values
// independently. A changed factory option has to be changed in both places.
const ColumnValues kFactory{{"SplitRounding", 2}, {"AlphaCode", true},      {"ErrorCondition", true},
                            {"LikeItems", true},  {"EmployeeKey1", 1},      {"DirectMultiMax", 1},
                            {"ReceiptStatus", true}, {"StockItems", true}, {"DOBCompulsor", true},
                            {"CheckDigit", true}};

}  // namespace sam4sgeneralfunctiontest

using namespace sam4sgeneralfunctiontest;

TEST_F(Sam4sGeneralFunctionTest, TheOptionsAreTheRegistersEightyNineBytes)
{
    // The filler at bytes 61 to 88, which has no column.
    const QByteArray zeros28(28, '\0');
    // Digits are packed two to a byte, so the hex reads as the number: QtyLimit 1.5 is 1500
    // thousandths, 001500, and GuestChkHALO 99999.99 is 9999999 cents, 0009999999. Switches add up
    // by bit: in the second case byte 0 is NegativeSales 0x40 plus DefDestination 2, giving 42,
    // and byte 1 is PercentRounding 1 << 5 plus SplitRounding 2 << 1, giving 24.
    ExpectGoldenRecords(prg, {
        {"the factory options",
         QByteArray::fromHex("00 04 00 00 00 40 00 41 0000 000000 0001 000000000000000000000000000000000000 "
                             "0000000000 01 00000000 00000000 00000000 00000000 00000000 00 56") + zeros28,
         options(kFactory)},
        {"a register as programmed",
         QByteArray::fromHex("42 24 40 00 70 40 02 41 0025 001500 0001 00000000000000000000000000000000 0123 "
                             "0009999999 02 01090005 00000000 00000000 00000000 10990045 15 52") + zeros28,
         options({{"NegativeSales", true}, {"DefDestination", 2}, {"PercentRounding", 1}, {"SplitRounding", 2},
                  {"HashGross", true}, {"EntryLimit", 7}, {"AlphaCode", true}, {"Employee2", 2},
                  {"ErrorCondition", true}, {"LikeItems", true}, {"OpenTransactions", 25}, {"QtyLimit", 1.5},
                  {"EmployeeKey1", 1}, {"EmployeeKey10", 123}, {"GuestChkHALO", 99999.99}, {"DirectMultiMax", 2},
                  {"StartRange1", 1}, {"EndRange1", 9}, {"ValueRange1", 5}, {"StartRange5", 10}, {"EndRange5", 99},
                  {"ValueRange5", 45}, {"ScreenSaver", 15}, {"ReceiptStatus", true}, {"StockItems", true},
                  {"CheckDigit", true}})},
        {"every field at its top",
         QByteArray::fromHex("77 77 77 77 77 77 77 77 9999 999999 "
                             "9999999999999999999999999999999999999999 9999999999 99 "
                             "99999999 99999999 99999999 99999999 99999999 99 76") + zeros28,
         [this] {
             // Starts from the zero row and raises each column to the largest value its bytes or
             // bits can hold. Flag bytes come out as 77 because no field uses bit 3 or 7; byte 60
             // leaves bit 0 free as well and gives 76.
             ColumnValues all = options({});
             for (auto& [name, v] : all) {
                 // Switches are recognised by the type options() gave them, which also keeps
                 // Employee1 out of the name tests. Two bytes hold four digits, 9999, and one byte
                 // holds 99.
                 if (v.typeId() == QMetaType::Bool)
                     v = true;
                 else if (name.startsWith("EmployeeKey") || name.startsWith("ValueRange") || name == "OpenTransactions")
                     v = 9999;
                 else if (name.startsWith("StartRange") || name.startsWith("EndRange") || name == "DirectMultiMax" ||
                          name == "ScreenSaver")
                     v = 99;
             }
             // The columns with limits of their own: two bits reach 3 and three bits 7. The
             // quantity limit fills three bytes as 999999 thousandths, the balance limit five
             // bytes as 9999999999 cents.
             for (auto& [name, v] : all) {
                 if (name == "DefDestination" || name == "PercentRounding" || name == "SplitRounding")
                     v = 3;
                 else if (name == "EntryLimit" || name == "Employee2")
                     v = 7;
                 else if (name == "QtyLimit")
                     v = 999.999;
                 else if (name == "GuestChkHALO")
                     v = 99999999.99;
                 else if (name == "Number")
                     v = 1;
             }
             return all;
         }()},
        // 0.29 x 1000 is 289.99... in binary: the limit is cut on its decimal digits
        {"a quantity limit of 0.29", QByteArray(10, '\0') + QByteArray::fromHex("000290") + QByteArray(76, '\0'),
         options({{"QtyLimit", 0.29}})},
        // (a limit finer than thousandths, 0.2999, is refused, never cut: see the refusals)
        {"a quantity limit of 0.299", QByteArray(10, '\0') + QByteArray::fromHex("000299") + QByteArray(76, '\0'),
         options({{"QtyLimit", 0.299}})},
    });
    EXPECT_EQ(prg.GetFileNumber(), 3);
    EXPECT_EQ(prg.GetRecordSize(), 89);
    EXPECT_EQ(prg.GetRecordsPerBlock(), 1);
    EXPECT_EQ(prg.GetCapabilities(), 55);
    EXPECT_FALSE(prg.DefaultsPerRecord());
}

TEST_F(Sam4sGeneralFunctionTest, AValueTheRecordCannotHoldIsRefusedNamingItsField)
{
    // Most upper cases lie one step past the top: 8 needs a fourth bit, 10000 a fifth digit, and
    // 1000.0 is 1000000 thousandths, seven digits where three bytes hold six. Where `starts` goes
    // on after the column name, the reason is checked too.
    const struct {
        const char* name;
        ColumnValues values;
        const char* starts;
    } refused[] = {
        {"destination 4", {{"DefDestination", 4}}, "DefDestination: "},
        {"entry limit 8", {{"EntryLimit", 8}}, "EntryLimit: "},
        {"sign-on 8", {{"Employee2", 8}}, "Employee2: "},
        {"10000 open transactions", {{"OpenTransactions", 10000}}, "OpenTransactions: "},
        {"a quantity limit of 1000", {{"QtyLimit", 1000.0}}, "QtyLimit: "},
        {"a negative quantity limit", {{"QtyLimit", -0.5}}, "QtyLimit: -0.5 is below 0"},
        {"a quantity limit finer than thousandths", {{"QtyLimit", 0.2999}},
         R"(QtyLimit: "0.2999" has more decimals than the register keeps (3))"},
        {"employee 10000 on key 10", {{"EmployeeKey10", 10000}}, "EmployeeKey10: "},
        {"a balance limit of 100 million", {{"GuestChkHALO", 100000000.0}}, "GuestChkHALO: "},
        {"a negative balance limit", {{"GuestChkHALO", -0.01}}, "GuestChkHALO: -0.01 is below 0"},
        {"a saver of 100 minutes", {{"ScreenSaver", 100}}, "ScreenSaver: "},
        {"a negative range value", {{"ValueRange5", -1}}, "ValueRange5: -1 is below 0"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string fault = refusal(c.values);
        // rfind with position 0 can match only at the start, so this tests for a prefix: the
        // message may go on, but the field name must lead it.
        EXPECT_EQ(fault.rfind(c.starts, 0), 0u) << fault;
    }
    // The largest quantity limit passes, and an empty string is what acceptance looks like.
    EXPECT_EQ(refusal({{"QtyLimit", 999.999}}), "");

    // a send fails before its first block, naming row and field
    auto table = tableOf(prg, {"Number", "EntryLimit"}, {{0, 9}});
    // EntryLimit 9 does not fit its three bits. The message says row 1 although Number is 0,
    // because it counts rows from one and does not quote the column.
    try {
        sent(prg, *table);
        FAIL() << "the send went out";
    } catch (const sam4s::RangeError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Got Exception Converting Data, Aborting: General Function Option, row 1, "
                                              "EntryLimit: ",
                                              0),
                  0u)
            << e.what();
    }
}

TEST_F(Sam4sGeneralFunctionTest, TheFactoryRowGoesOutAndComesBackAsNumberOne)
{
    auto table = tableOf(prg, {"Number"}, {});
    table->open();
    prg.InsertDefaults(*table);
    prg.InsertDefaults(*table);   // a table with its row gets no second
    ASSERT_EQ(table->recordCount(), 1);
    EXPECT_EQ(table->value("Number"), 0);
    table->close();
    const QList<QByteArray> blocks = sent(prg, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Block number 1 in two bytes, low byte first, then file 3, then the first and last record of
    // the block, both 0 as there is just one.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 03 00 00 00 00");
    EXPECT_EQ(blocks[0].size(), 7 + 89);

    auto saved = tableOf(prg, {"Number"}, {});
    // The block that was sent is wrapped as the register would return it, so this checks that
    // writing and reading agree with each other.
    receive(prg, *saved, {RegisterFrame(blocks[0])});
    const QStringList columns{"Number", "SplitRounding", "AlphaCode", "EmployeeKey1", "DirectMultiMax", "CheckDigit",
                              "QtyLimit", "HashSale"};
    // Number went out as 0 and returns as 1, its place in the file. The other columns show a
    // selector, switches both on and off, plain numbers and the scaled limit surviving the trip.
    EXPECT_EQ(ReadRows(*saved, columns), (Rows{{1, 2, true, 1, 1, true, 0.0, false}}));
}
