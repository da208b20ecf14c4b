// The Casio 6500 department file: its table, its record character by character at the edges
// of each field, and the values its record cannot hold refused by name.
#include "registers/casio6500/programming/dept.h"

#include "engine/testing/recordgolden.h"
#include "registers/casio/testing/casiofiles.h"

namespace casio6500depttest {

// Every column the record holds, at `set` and the others clear.
ColumnValues recordColumns(const ColumnValues& set)
{
    // Overlay replaces values only in columns already listed, so a column missing here would be
    // dropped from a case without notice.
    ColumnValues row = {{"DeptNumber", 0}, {"Price1", 0}, {"Group1", 0}, {"Taxable1", 0}, {"Taxable2", 0},
                        {"Taxable3", 0}, {"Taxable4", 0}, {"FoodStamp", 0}, {"ScaleEntry", 0}, {"HALO", 0}, {"LALO", 0}};
    return casiotest::Overlay(row, set);
}

// Pins the table's shape, including the order of its columns, which follows the order of kFields.
TEST(Casio6500Dept, DeclaresTheDepartmentTable)
{
    tEcrPrgCasio6500Dept dept;
    EXPECT_EQ(dept.GetPrgName(), "Department");
    EXPECT_EQ(dept.GetPrgNumber(), 6);
    EXPECT_EQ(dept.GetFileNumber(), 1);
    EXPECT_EQ(dept.GetCapabilities(), 4);
    EXPECT_EQ(dept.GetReportTemplate(), "");
    const FieldDefs fields = dept.GetFieldDefs();
    // This counts columns and only happens to equal the record's 38 characters; the Zeros entries
    // add no column.
    ASSERT_EQ(fields.size(), 38);
    QStringList names;
    for (const TSamFieldDef& f : fields)
        names << f.name;
    EXPECT_EQ(names.join(','), "DeptNumber,Description,Price1,Group1,RF_RegMode,Reg2Mode,Reg1Mode,Taxable1,Taxable2,"
                               "Taxable3,Taxable4,FoodStamp,ZeroPrice1,NegativePrice,Hash,ScaleEntry,HALO,LALO,"
                               "MultipleValidate,PrintSavings,OpenPLU,Commission1,Commission2,DeptLink,UnitQuantity,"
                               "BonReceipt,NumberOrder,PrintColor,PrintTo1,PrintTo2,PrintTo3,PrepCount,ReceiptType,"
                               "ItemType,DtModified,DtDeleted,DtAdded,Changed");
    EXPECT_EQ(fields[1].type, FieldType::String);
    EXPECT_EQ(fields[1].size, 16);
    EXPECT_EQ(fields[2].type, FieldType::Currency);
    // The positions refer to the name list above: 24 is UnitQuantity, 34 is DtModified and 37 is
    // Changed.
    EXPECT_EQ(fields[24].type, FieldType::Float);
    EXPECT_EQ(fields[34].type, FieldType::DateTime);
    EXPECT_EQ(fields[37].type, FieldType::Boolean);
    for (const TSamFieldDef& f : fields)
        EXPECT_FALSE(f.required) << f.name.toStdString();
    const IndexDefs indexes = dept.GetIndexDefs();
    ASSERT_EQ(indexes.size(), 3);
    EXPECT_EQ(indexes[1].name, "Description");
    EXPECT_EQ(indexes[2].name, "Order");
    EXPECT_EQ(indexes[2].fields, QStringList{"NumberOrder"});
    // The two index options, Descending and CaseInsensitive, combined into one number.
    EXPECT_EQ(int(indexes[2].options), 12);
}

// Characters as the register keeps them: 0-1 number, 4 scale entry (bits 4-5 of a byte as two
// hex characters), 10 the flags, 12 HALO, 14 LALO, 18 group, 32 price in hundredths.
TEST(Casio6500Dept, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio6500Dept dept;
    // Each string is one record split at its fields. In the second case "30" is scale entry 3 in
    // bits 4-5, and "15" is hex for 1 + 4 + 16, so Taxable1, Taxable3 and FoodStamp are set. The
    // price 1234.56 is held as 123456 hundredths. In the third case "1F" sets all five flags, and
    // in the last "08" is Taxable4 alone.
    ExpectGoldenRecords(dept, {
        {"all clear", "00" "00" "00" "0000" "00" "00" "00" "00" "00" "000000000000" "000000", recordColumns({})},
        {"a department",
         "12" "00" "30" "0000" "15" "99" "05" "00" "07" "000000000000" "123456",
         recordColumns({{"DeptNumber", 12}, {"ScaleEntry", 3}, {"Taxable1", 1}, {"Taxable3", 4}, {"FoodStamp", 16},
                        {"HALO", 99}, {"LALO", 5}, {"Group1", 7}, {"Price1", 1234.56}})},
        {"every field at its top",
         "99" "00" "30" "0000" "1F" "99" "99" "00" "99" "000000000000" "999999",
         recordColumns({{"DeptNumber", 99}, {"ScaleEntry", 3}, {"Taxable1", 1}, {"Taxable2", 2}, {"Taxable3", 4},
                        {"Taxable4", 8}, {"FoodStamp", 16}, {"HALO", 99}, {"LALO", 99}, {"Group1", 99},
                        {"Price1", 9999.99}})},
        {"one flag, one scale bit, a cent",
         "01" "00" "10" "0000" "08" "00" "00" "00" "01" "000000000000" "000001",
         recordColumns({{"DeptNumber", 1}, {"ScaleEntry", 1}, {"Taxable4", 8}, {"Group1", 1}, {"Price1", 0.01}})},
    });
}

// Each value lies just outside what its field can hold. 100 needs three digits where there are
// two, 10000.00 is 1000000 hundredths where six digits fit, and scale entry 4 needs a third bit.
// The flags fail for another reason: 1 and 4 are neither 0 nor the values of their own bits, 4 for
// Taxable3 and 16 for FoodStamp.
TEST(Casio6500Dept, ValuesTheRecordCannotHoldAreRefusedByName)
{
    tEcrPrgCasio6500Dept dept;
    const struct {
        const char* column;
        QVariant value;
    } refused[] = {
        {"DeptNumber", 100}, {"HALO", 100}, {"LALO", -1}, {"Group1", 100}, {"Price1", 10000.00},
        {"Taxable3", 1}, {"FoodStamp", 4}, {"ScaleEntry", 4},
    };
    for (const auto& r : refused) {
        // One column is wrong at a time and the record's other columns are 0, so the message can
        // only be about that column. NewRow supplies the columns the record does not hold.
        RecordRow row = RowOf(dept.NewRow(), recordColumns({{r.column, r.value}}));
        const QString why = dept.CheckRow(row);
        EXPECT_TRUE(why.contains(QLatin1String(r.column))) << r.column << ": " << why.toStdString();
    }
    // The largest number and price still pass, with an empty message meaning the row is accepted.
    // This shows that the refusals above begin right after the limits.
    EXPECT_EQ(dept.CheckRow(RowOf(dept.NewRow(), recordColumns({{"DeptNumber", 99}, {"Price1", 9999.99}}))), "");
    // a flag's own words say the values it takes, once
    EXPECT_EQ(dept.CheckRow(RowOf(dept.NewRow(), recordColumns({{"Taxable3", 1}}))).toStdString(),
              R"(Taxable3 "1" is not kept: it takes 4 (set) or 0 (clear) only)");
}

}  // namespace casio6500depttest
