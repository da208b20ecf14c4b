// The six register option files against the register's bytes: each factory row as the
// register's factory record, every option at its bit and each number at its edges, the
// scaled time keeping values, and the values the records cannot hold refused naming row and
// field.
#include "registers/sam4s7000/programming/registeroptions.h"

#include "platform/table/tableerror.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sregisteroptionstest {

// Every column of `prg`'s record off and 0, Number 1 (a saved row), with `changes` over them.
ColumnValues optionRow(const tEcrPrg& prg, const ColumnValues& changes)
{
    // `Number` is added by hand because the loop takes only columns that are in the record, and
    // this one is kept on the PC.
    ColumnValues values{{"Number", 1}};
    // Zero padding has no column and is skipped too. Flags start as a boolean false and numbers as
    // an integer 0, so that the values have the type of their column.
    for (const FieldSpec& f : prg.Spec()->layout.fields)
        if (f.inRecord() && f.column)
            values.append({f.name(), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0)});
    // A change replaces the value already in the list, so a column appears once. Name only columns
    // the loop above has added, or `Number`.
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// `head` and zeros up to `size` bytes.
QByteArray rec(const char* head, int size)
{
    // `head` may be split into several literals for reading, since the compiler joins them. It
    // must not be longer than `size` bytes: `rec("0600", 32)` is 06, 00 and thirty zeros.
    QByteArray bytes = QByteArray::fromHex(head);
    return bytes + QByteArray(size - bytes.size(), '\0');
}

// Googletest builds a new fixture for each test, so the six file objects below start afresh every
// time.
class Sam4sRegisterOptionsTest : public Sam4sFileBed {
protected:
    // The factory row of `prg` in a new table, sent: the one block's record; the row's Number.
    QByteArray factoryRecord(tEcrPrg& prg, int* number)
    {
        // The table starts without rows, so whatever is sent later comes from the defaults alone.
        auto table = tableOf(prg, {"Number"}, {});
        table->open();
        prg.InsertDefaults(*table);
        // The second call is deliberate: a file that already has its row must not get another. If
        // it did, the count would be 2 and `*number` would become -1, which the caller's check for
        // 0 rejects.
        prg.InsertDefaults(*table);
        *number = table->recordCount() == 1 ? table->value("Number").toInt() : -1;
        table->close();
        const QList<QByteArray> blocks = sent(prg, *table);
        // Seven bytes stand ahead of the record in a block and are cut off. More or fewer blocks
        // than one give an empty array, which matches none of the expected records.
        return blocks.size() == 1 ? blocks[0].mid(7) : QByteArray();
    }

    tEcrPrgSam4s7000ReportOption report;
    tEcrPrgSam4s7000ReportPrintOption reportPrint;
    tEcrPrgSam4s7000TKOption timeKeeping;
    tEcrPrgSam4s7000TrackingFileOption tracking;
    tEcrPrgSam4s7000TrainingOptions training;
    tEcrPrgSam4s7000ValidOptions valid;
};

}  // namespace sam4sregisteroptionstest

using namespace sam4sregisteroptionstest;

TEST_F(Sam4sRegisterOptionsTest, EachFileIsOneRecordOfItsSize)
{
    // `columns` counts `Number` but not the zero padding. The validation file has six flags, a
    // port and one more flag, and so nine columns with `Number`.
    const struct {
        tEcrPrg* prg;
        int file, size, columns;
    } files[] = {{&report, 13, 34, 24}, {&reportPrint, 12, 32, 16}, {&timeKeeping, 14, 37, 9},
                 {&tracking, 8, 74, 21}, {&training, 6, 35, 9},     {&valid, 10, 32, 9}};
    for (const auto& f : files) {
        // The trace adds the class name to a failure, since the checks in the loop are the same
        // lines for all six files.
        SCOPED_TRACE(f.prg->ClassName().toStdString());
        EXPECT_EQ(f.prg->GetFileNumber(), f.file);
        EXPECT_EQ(f.prg->GetRecordSize(), f.size);
        EXPECT_EQ(f.prg->GetRecordsPerBlock(), 1);
        EXPECT_EQ(f.prg->GetCapabilities(), 55);
        EXPECT_EQ(f.prg->GetGroupName(), "N/A");
        EXPECT_FALSE(f.prg->DefaultsPerRecord());
        EXPECT_EQ(f.prg->GetFieldDefs().size(), f.columns);
    }
}

TEST_F(Sam4sRegisterOptionsTest, TheFactoryRowsAreTheRegistersFactoryRecords)
{
    // These bytes are written out by hand and not derived from the field tables, so a wrong bit or
    // offset there shows up here. In the tracking record, 03 is `GuestChk` and `Recall`, 40 is
    // `Warn`, and the four ones are the start numbers; the limits stay 0.
    const struct {
        tEcrPrg* prg;
        QByteArray record;
    } files[] = {
        {&report, rec("2002004000", 34)},
        {&reportPrint, rec("776020", 32)},
        {&timeKeeping, rec("40000815000015", 37)},
        {&tracking, rec("03400000" "0000000001" "0000000001" "0000000001" "0000000001", 74)},
        {&training, rec("0100000000", 35)},
        {&valid, rec("0600", 32)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.prg->ClassName().toStdString());
        int number = -1;
        // Comparing as spaced hex makes a failure readable byte by byte.
        EXPECT_EQ(factoryRecord(*f.prg, &number).toHex(' '), f.record.toHex(' '));
        EXPECT_EQ(number, 0) << "the factory row is numbered 0, a saved one 1";
    }
}

TEST_F(Sam4sRegisterOptionsTest, TheRecordsAreTheRegistersBytes)
{
    // Mostly the options the factory row leaves off. Byte 0 is `ProdMix` 40, `CashDec` 10,
    // `BeforeZ` 02 and `EntryX` 01, together 53. In the last case 88 is bits 7 and 3, which no
    // option uses, so every option must read as off; it runs in the decoding direction only,
    // because a send writes those bits as 0.
    ExpectGoldenRecords(report, {
        {"the other options", rec("5357573440", 34),
         optionRow(report, {{"ProdMix", true}, {"CashDec", true}, {"BeforeZ", true}, {"EntryX", true},
                            {"ResetItem", true}, {"TimeKeep", true}, {"OmitTax", true}, {"OpenChk", true},
                            {"Confirm", true}, {"Gross", true}, {"Negative", true}, {"ZCounter", true},
                            {"ConsecNum", true}, {"OrderNum", true}, {"OpenOrders", true}, {"ZStockRpt", true},
                            {"Z1TimeKeep", true}, {"ZDisplay", true}})},
        {"reset inventory alone leaves the item reset off", rec("0020000000", 34),
         optionRow(report, {{"ResetInv", true}})},
        {"bits 3 and 7, the unused bits and bytes ignored", rec("888888888BFF", 34).replace(20, 1, "\xFF"),
         optionRow(report, {}), GoldenWay::DecodeOnly},
    });
    // Byte 1 is 10 + 04 + 02 + 01 = 17 and byte 2 is 40 + 20 + 10 = 70.
    ExpectGoldenRecords(reportPrint, {
        {"the other options", rec("001770", 32),
         optionRow(reportPrint, {{"Promo", true}, {"IndieItem", true}, {"Count", true}, {"FnctKey", true},
                                 {"MinStock", true}, {"GrandTtl", true}, {"GroupsPrnt", true}})},
    });
    // The first case fills each number with nines, the largest its digits can hold: 9999 hours,
    // 99.9999 as 999999 and 9.9 as 99. The 2.3 case guards the decimal scaling, since the binary
    // product of 2.3 and 10 may fall just under 23 and would then be cut to 22.
    ExpectGoldenRecords(timeKeeping, {
        {"the other options, numbers at their tops", rec("369999999999" "99", 37),
         optionRow(timeKeeping, {{"XOpen", true}, {"ZOpen", true}, {"ClerkTime", true}, {"OverTime", true},
                                 {"Hours", 9999}, {"Tip", 99.9999}, {"OTFactor", 9.9}})},
        // (a tip finer than the register's four decimals is refused, never rounded)
        {"a tip of 12.3457 % goes as typed", rec("00" "0000" "123457" "00", 37),
         optionRow(timeKeeping, {{"Tip", 12.3457}}), GoldenWay::EncodeOnly},
        {"and comes back as 12.3457", rec("00" "0000" "123457" "00", 37), optionRow(timeKeeping, {{"Tip", 12.3457}}),
         GoldenWay::DecodeOnly},
        // (a factor finer than tenths, 1.55, is refused, never cut to 1.5)
        {"a factor of 1.5 is 15", rec("00" "0000" "000000" "15", 37), optionRow(timeKeeping, {{"OTFactor", 1.5}})},
        {"a factor of 2.3 is 23, whatever its binary product", rec("00" "0000" "000000" "23", 37),
         optionRow(timeKeeping, {{"OTFactor", 2.3}})},
    });
    // Bytes 1 and 2 show choices sharing a byte. Byte 1 is `Track2` 20, `Track4` 10 and choice 2
    // at bit 1, which is 04, so 34. Byte 2 is choice 1 at bit 5, 20, with choice 2 at bit 1, 04,
    // so 24. The second case sets all the choices to 3 to show that none spills into its
    // neighbour.
    ExpectGoldenRecords(tracking, {
        {"the other options, reset choices 2, 1, 2, 1, a check number at the top of its column",
         rec("34" "34" "24" "20" "0099999999" "0000000001" "0000000002" "2147483647"
             "0099999999" "0000000003" "0000000004" "0000000005", 74),
         optionRow(tracking, {{"Automatic", true}, {"Transfer", true}, {"Stub", true}, {"Track2", true},
                              {"Track4", true}, {"ResetChk1", 2}, {"ResetChk2", 1}, {"ResetChk3", 2}, {"ResetChk4", 1},
                              {"StartChk1", 99999999}, {"StartChk2", 1}, {"StartChk3", 2},
                              {"StartChk4", 2147483647}, {"Limit1", 99999999}, {"Limit2", 3}, {"Limit3", 4},
                              {"Limit4", 5}})},
        {"reset choices 3 fill their bits", rec("0006" "66" "60", 74),
         optionRow(tracking, {{"ResetChk1", 3}, {"ResetChk2", 3}, {"ResetChk3", 3}, {"ResetChk4", 3}})},
    });
    // The flags add up to 40 + 20 + 10 + 04 + 02 = 76. Both numbers are at 9999, so a swapped pair
    // would go unnoticed in this case.
    ExpectGoldenRecords(training, {
        {"the other options, password and file number at their tops", rec("76" "9999" "9999", 35),
         optionRow(training, {{"OpenDrawer", true}, {"RearDisp", true}, {"SendOrders", true}, {"TrainJrnl", true},
                              {"Receipt", true}, {"Password", 9999}, {"FileNum", 9999}})},
    });
    // Port 7 is 70 hex and the running total 04, together 74. With port 5 the same byte is 54,
    // which shows that the two do not disturb each other.
    ExpectGoldenRecords(valid, {
        {"the other options, port 7", rec("71" "74", 32),
         optionRow(valid, {{"ValidAmt", true}, {"ChkValidAmt", true}, {"Sensor", true}, {"Subtotal", true},
                           {"Port", 7}, {"RunningTtl", true}})},
        {"port 5 beside the running subtotal", rec("00" "54", 32),
         optionRow(valid, {{"Port", 5}, {"RunningTtl", true}})},
    });
}

TEST_F(Sam4sRegisterOptionsTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // The values in each row follow the order of the column list, and the last string is the
    // column the refusal has to name. The limits lie just past the tops tested above: a tip of 100
    // would need 1000000, seven digits in a field of six, and a factor of 10 would need 100, three
    // digits in a field of two.
    expectRefused(timeKeeping, {"Number", "Hours", "Tip", "OTFactor"}, {
        {"an overtime start of five digits", {0, 10000, 0, 0}, "Hours"},
        {"a tip of 100 %", {0, 0, 100.0, 0}, "Tip"},
        {"a negative tip", {0, 0, -0.5, 0}, "Tip"},
        {"an overtime factor of 10", {0, 0, 0, 10.0}, "OTFactor"},
        {"a negative overtime factor", {0, 0, 0, -1.5}, "OTFactor"},
        // never rounded or cut into another figure
        {"a tip finer than the register's four decimals", {0, 0, 12.34567, 0}, "Tip"},
        {"an overtime factor finer than tenths", {0, 0, 0, 1.55}, "OTFactor"},
    });
    // Two bits hold 0 to 3, so 4 is the first choice that does not fit. The negative limit stands
    // for fields that have no place for a sign.
    expectRefused(tracking, {"Number", "ResetChk2", "StartChk3", "Limit4"}, {
        {"a reset choice of 4 (not its two low bits, 0)", {0, 4, 0, 0}, "ResetChk2"},
        {"a negative limit", {0, 0, 0, -1}, "Limit4"},
    });
    // 10000 is the first number that needs a fifth digit.
    expectRefused(training, {"Number", "Password", "FileNum"}, {
        {"a password of five digits", {0, 10000, 0}, "Password"},
        {"a negative file number", {0, 0, -1}, "FileNum"},
    });
    // Three bits hold 0 to 7, so 8 is the first port that does not fit.
    expectRefused(valid, {"Number", "Port"}, {
        {"port 8 (not its three low bits, 0)", {0, 8}, "Port"},
        {"a negative port", {0, -1}, "Port"},
    });
}

TEST_F(Sam4sRegisterOptionsTest, TheFileHoldsOneRecordOnly)
{
    // Both ports are valid by themselves, so the only reason left for refusing is the second row.
    auto table = tableOf(valid, {"Number", "Port"}, {{0, 1}, {1, 2}});
    try {
        sent(valid, *table);
        // Reached only if the send went through. An exception of another type is not caught here
        // and fails the test as well.
        ADD_FAILURE() << "sent";
    } catch (const sam4s::RangeError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("holds one record")) << e.what();
    }
}

// Check numbers and limits are ten digits: the largest, 9999999999, is saved and sent back
// as the register holds it.
TEST_F(Sam4sRegisterOptionsTest, TenDigitCheckNumbersAndLimitsAreSavedAndSentBack)
{
    // byte 0 to 3 options off; StartChk1 at 4, StartChk4 at 19, Limit1 at 24, Limit4 at 39
    const QByteArray record = rec("00000000" "9999999999" "0000000001" "0000000002" "9999999998"
                                  "9999999999" "0000000003" "0000000004" "1234567890", 74);
    // The table starts empty, so the row checked below can only come from the receive.
    auto table = tableOf(tracking, {"Number"}, {});
    // The seven bytes ahead of the record match the seven that `mid(7)` takes off the sent block
    // further down.
    receive(tracking, *table, {RegisterFrame(QByteArray::fromHex("0100080000" "0000") + record)});
    // The values are above 2147483647, so they are written as 64-bit literals. Four different
    // numbers at the first and last place of both groups would expose a shifted offset.
    EXPECT_EQ(ReadRows(*table, {"StartChk1", "StartChk4", "Limit1", "Limit4"}),
              (Rows{{Q_INT64_C(9999999999), Q_INT64_C(9999999998), Q_INT64_C(9999999999), Q_INT64_C(1234567890)}}));
    const QList<QByteArray> blocks = sent(tracking, *table);
    ASSERT_EQ(blocks.size(), 1);
    // Comparing the whole record also covers the second and third start numbers and limits, which
    // the row check above leaves out.
    EXPECT_EQ(blocks[0].mid(7).toHex(' '), record.toHex(' '));
}

// A table written when the numbers were 32-bit columns is widened when it is opened, its rows
// kept, and then holds ten digits.
TEST_F(Sam4sRegisterOptionsTest, ATableOfThirtyTwoBitNumbersIsWidenedWithItsRows)
{
    // The old layout is today's with the eight start and limit columns turned back to 32 bits, so
    // the column types are the only difference between them.
    FieldDefs old = tracking.GetFieldDefs();
    for (TSamFieldDef& f : old)
        if (f.name.startsWith("StartChk") || f.name.startsWith("Limit"))
            f.type = FieldType::Integer;
    // Kept outside the block because the table object has to be gone before its file is
    // restructured, while the folder and name are still needed.
    QString folder, name;
    {
        auto made = tMachineContext::Of("REG1").OpenPrgTable(tracking);
        ASSERT_TRUE(made && made->isOpen());
        folder = made->folder();
        name = made->name();
    }
    // the file as the program wrote it before, its numbers 32-bit columns
    ASSERT_TRUE(CreateOrRestructureTable(folder, old, tracking.GetIndexDefs(), name)) << LastTableError().toStdString();
    {
        // Opened directly by folder and name, because going through `OpenPrgTable` would widen the
        // columns before the old row is written.
        platform::Table t(folder, name);
        t.open();
        t.append();
        t.setValue("Number", 1);
        t.setValue("Recall", true);
        // The largest 32-bit value is the one most likely to show a faulty widening.
        t.setValue("StartChk1", 2147483647);
        t.setValue("Limit2", 500);
        t.post();
        EXPECT_THROW(t.setValue("Limit1", Q_INT64_C(9999999999)), platform::TableError) << "the old column";
    }

    // This is the step under test: opening the table through the machine context is what widens
    // its columns.
    auto table = tMachineContext::Of("REG1").OpenPrgTable(tracking);
    ASSERT_TRUE(table);
    for (const char* column : {"StartChk1", "StartChk4", "Limit1", "Limit4"})
        EXPECT_EQ(table->fieldDef(column).type, FieldType::LargeInt) << column;
    // The old row must come through unchanged, its flag and both numbers included.
    EXPECT_EQ(ReadRows(*table, {"Number", "Recall", "StartChk1", "Limit2"}), (Rows{{1, true, 2147483647, 500}}));
    table->open();
    // The table holds a single row. It has to be the current one and in edit mode before a value
    // can be set.
    table->first();
    table->edit();
    table->setValue("Limit1", Q_INT64_C(9999999999));
    table->post();
    EXPECT_EQ(ReadRows(*table, {"Limit1"}), (Rows{{Q_INT64_C(9999999999)}}));
}
