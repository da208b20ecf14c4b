// The Sharp 600/700 departments and groups: a department record worked out by hand in both
// modes, the stamps of a save, the values the register cannot hold, allocations the record
// does not fit, the defaults, and what each variant sends and stamps.
#include "registers/sharp600/programming/dept.h"

#include "platform/clock/wallclock.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

// Department 12 with every field set (the name takes 5 of its 16 bytes):
//   12  99 = open entry, type BR, SICS, item VP   2B = tare 11, scale compulsory   00 00
//   95 = taxes 1 and 3, food stamp, negative   17 HALO   05 LALO   02 server group   03 group
//   35 = KP1 3, KP2 5   92 = KP3 9, modified output   00   02 = group discount 2   21 age
//   42 key data   00 12 34 the price   "BREAD" and zeros
const QByteArray kFixed = QByteArray::fromHex("12992B00009517050203359200022142001234");
// 5 letters and 11 zeros make the 16 bytes allocated in the tests below. The padding is part of
// the expected image, so it is spelled out.
const QByteArray kName16 = QByteArray("BREAD") + QByteArray(11, '\0');

// The column values that belong to kFixed; change one and the other has to follow. The price
// travels as cents, so 12.34 is the digits 001234. Tare 11 and scale entry 2 share a byte, B in
// the low half and 2 in the high one.
const ColumnValues kBread{
    {"DeptNumber", 12},   {"Description", "BREAD"}, {"Price1", 12.34},    {"Group1", 3},       {"ServerGroup", 2},
    {"HALO", 17},         {"LALO", 5},              {"AmtEntry", 1},      {"DeptType", 2},     {"RegistrationType", 1},
    {"ItemVP", true},     {"Taxable1", true},       {"Taxable2", false},  {"Taxable3", true},  {"Taxable4", false},
    {"FoodStamp", true},  {"Sign", 1},              {"TareTable", 11},    {"ScaleEntry", 2},   {"AgeLimit", 21},
    {"OutputKP1", 3},     {"OutputKP2", 5},         {"OutputKP3", 9},     {"ModifiedOutput", true},
    {"PrtOnReceipt", false}, {"GroupDisc1", false}, {"GroupDisc2", true}, {"GroupDisc3", false}, {"KeyData", 42},
};

// Works on a copy, so kBread stays as it is for the next check. The extra columns are appended,
// not merged by name.
ColumnValues with(ColumnValues values, const ColumnValues& more)
{
    for (const auto& v : more)
        values.push_back(v);
    return values;
}

class Sharp600DeptTest : public Sharp600FileBed {};

TEST_F(Sharp600DeptTest, ADepartmentInBothModes)
{
    // The 10 seconds are there to show the rounding: a minute earlier is 14:04:10, and the stamp
    // expected below is 14:04.
    platform::FakeWallClock clock(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 10)));
    tEcrPrgSharp600Dept dept;
    dept.SetWallClock(clock);
    dept.TransferMode = 2;
    // Set by hand in place of a register's allocation. Index 4 is kNameField, and 19 + 16 gives
    // the 35 checked next.
    dept.FieldSizes[4] = 16;
    EXPECT_EQ(dept.GetRecordSize(), 35);
    ExpectGoldenRecords(dept, {{"binary: no stamps", kFixed + kName16, kBread}});

    const QDateTime stamp(QDate(2026, 3, 2), QTime(14, 4));
    dept.TransferMode = 3;
    // In text form a byte is two hex characters, so the same 16-byte name is allocated 32 and the
    // record doubles to 70. The expected image is the binary one spelled in upper-case hex, so one
    // record worked out by hand serves both modes.
    dept.FieldSizes[4] = 32;
    EXPECT_EQ(dept.GetRecordSize(), 70);
    ExpectGoldenRecords(dept, {{"ascii: stamped a minute before, to the minute", (kFixed + kName16).toHex().toUpper(),
                                with(kBread, {{"DtModified", stamp}, {"DtAdded", stamp}})}});

    // the Sharp 700's 12-byte names
    tEcrPrgSharp700Dept seven;
    seven.SetWallClock(clock);
    seven.TransferMode = 2;
    seven.FieldSizes[4] = 12;
    // 5 letters and 7 zeros fill the 12 bytes, for a record of 31; the fixed bytes are those of
    // the 600.
    ExpectGoldenRecords(seven, {{"binary, 12-byte name", kFixed + QByteArray("BREAD") + QByteArray(7, '\0'), kBread}});

    // Half a minute past midnight, so going back a minute has to change the date as well as the
    // time: 23:59 on 1 March, not on 2 March.
    platform::FakeWallClock midnight(QDateTime(QDate(2026, 3, 2), QTime(0, 0, 30)));
    dept.SetWallClock(midnight);
    EXPECT_EQ(dept.ReceiveStamp(), QDateTime(QDate(2026, 3, 1), QTime(23, 59)));
}

TEST_F(Sharp600DeptTest, WhatTheRegisterCannotHoldIsRefusedNamingTheField)
{
    tEcrPrgSharp600Dept dept;
    // Mostly pairs on either side of a limit, and the limits have three sources. Digits bound
    // DeptNumber (two, 99) and Price1 (six of cents, 9999.99); bits bound TareTable (four, 15) and
    // Sign (one, 1); the rest come from kDeptLimits, such as HALO 98, which two digits could hold.
    const struct {
        const char* column;
        QVariant value;
        bool refused;
    } cases[] = {
        {"DeptNumber", 99, false}, {"DeptNumber", 100, true},   {"Price1", 9999.99, false}, {"Price1", 10000.0, true},
        {"HALO", 97, false},       {"HALO", 98, true},          {"LALO", 98, true},         {"Group1", 9, false},
        {"Group1", 10, true},      {"ServerGroup", 10, true},   {"OutputKP1", 10, true},    {"OutputKP2", 10, true},
        {"OutputKP3", 9, false},   {"OutputKP3", 10, true},     {"TareTable", 15, false},   {"TareTable", 16, true},
        {"Sign", 1, false},        {"Sign", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        // Department 1 makes the rest of the row good, so a fault can only come from the column
        // under test. The DeptNumber cases count on the later value replacing the 1.
        const QString fault = dept.CheckRow(RowOf(dept.NewRow(), {{"DeptNumber", 1}, {c.column, c.value}}));
        EXPECT_EQ(!fault.isEmpty(), c.refused) << fault.toStdString();
        if (c.refused) {
            // A refusal for some other reason would also give a message, so the column's name is
            // looked for in it.
            EXPECT_TRUE(fault.contains(QLatin1String(c.column))) << fault.toStdString();
        }
    }

    // a send names the row
    dept.TransferMode = 2;
    dept.FieldSizes[4] = 16;
    QByteArray record(35, '\0');
    int offset = 0;
    try {
        // Record index 2 counts from 0, so the message has to say row 3.
        dept.EncodeRecord(record, RowOf(dept.NewRow(), {{"DeptNumber", 1}, {"HALO", 98}}), offset, 2);
        // Without this the test would pass when nothing is thrown.
        ADD_FAILURE() << "HALO 98 was sent";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("row 3")) << e.what();
    }
}

TEST_F(Sharp600DeptTest, AnAllocationWhoseFixedFieldsAreNot19BytesFailsTheSendAndSave)
{
    tEcrPrgSharp600Dept dept;
    dept.TransferMode = 2;
    // Four fields of 1 byte, so field 5 decides the sum: 4 + 15 = 19 fits, 4 + 16 = 20 does not.
    for (int i : {0, 1, 2, 3})
        dept.FieldSizes[size_t(i)] = 1;
    dept.FieldSizes[4] = 16;
    dept.FieldSizes[5] = 15;   // 19 besides the name
    EXPECT_EQ(dept.CheckFieldSizes(true), QString());
    EXPECT_EQ(dept.CheckFieldSizes(false), QString());
    dept.FieldSizes[5] = 16;
    EXPECT_TRUE(dept.CheckFieldSizes(true).contains("20 bytes besides the name")) << dept.CheckFieldSizes(true).toStdString();

    // through a send: nothing goes out
    allocate({{1, 1, 100, {{0, 1}, {1, 2}, {2, 16}, {4, 16}, {6, 1}}}});   // 20 bytes besides the name
    // Fields 0, 1, 2 and 6 add up to 1 + 2 + 16 + 1 = 20; field 4 is the name and is left out of
    // the sum.
    EXPECT_TRUE(sendError(dept, {"DeptNumber"}, {{1}}).contains("20 bytes besides the name"));
    // in either mode
    dept.TransferMode = 3;
    EXPECT_TRUE(sendError(dept, {"DeptNumber"}, {{1}}).contains("20 bytes besides the name"));
}

TEST_F(Sharp600DeptTest, DefaultsGroupsAndVariants)
{
    tEcrPrgSharp600Dept dept;
    {
        // The braces end this table's life before the group table is made under the same name.
        auto table = tableOf(dept, {"DeptNumber"}, {});
        table->open();
        table->append();
        // The department's defaults fill the row being added, so the call stands between append
        // and post. The group call further down adds its rows itself and needs neither.
        dept.InsertDefaults(*table);
        table->post();
        EXPECT_EQ(ReadRows(*table, {"DeptNumber", "Description", "Price1", "AmtEntry", "HALO", "LALO", "ItemVP", "KeyData"}),
                  (Rows{{0, "Dept ", 0.0, 1, 17, 0, false, 0}}));
    }

    tEcrPrgSharp700DeptGroup groups;
    auto table = tableOf(groups, {"DeptNumber"}, {});
    table->open();
    groups.InsertDefaults(*table);
    groups.InsertDefaults(*table);   // a second call adds nothing
    const Rows rows = ReadRows(*table, {"DeptNumber", "Description"});
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows.first(), (QVariantList{1, "DPT GR-1"}));
    EXPECT_EQ(rows.last(), (QVariantList{9, "DPT GR-9"}));
    // 10 would fit the field's two digits and is stopped by kGroupLimits alone; 0 tries the lower
    // end.
    EXPECT_FALSE(groups.CheckRow(RowOf(groups.NewRow(), {{"DeptNumber", 10}})).isEmpty());
    EXPECT_FALSE(groups.CheckRow(RowOf(groups.NewRow(), {{"DeptNumber", 0}})).isEmpty());
    groups.TransferMode = 2;
    // One byte for the number and 8 characters of name, 9 bytes without padding.
    ExpectGoldenRecords(groups, {{"group 3", QByteArray::fromHex("03") + "DPT GR-3", {{"DeptNumber", 3}, {"Description", "DPT GR-3"}}}});

    // One variant of each kind, from different models, so that the parent's name is seen to follow
    // the model.
    const tEcrPrgSharp600DeptAppend append;
    const tEcrPrgSharp700DeptChangesOnly changes;
    EXPECT_EQ(append.ParentClassName(), "tEcrPrgSharp600Dept");
    EXPECT_EQ(append.GetPartialSend(), tEcrPrg::PartialSend::Append);
    EXPECT_FALSE(append.StampsParentWhenSent());
    EXPECT_EQ(changes.ParentClassName(), "tEcrPrgSharp700Dept");
    EXPECT_EQ(changes.GetPartialSend(), tEcrPrg::PartialSend::ChangesOnly);
    EXPECT_TRUE(changes.StampsParentWhenSent());
    EXPECT_EQ(dept.GetFileCodeText(), "4100");
    EXPECT_EQ(changes.GetFileCodeText(), "5100");
    EXPECT_EQ(append.GetCapabilities(), 9);
    EXPECT_EQ(dept.GetReportTemplate(), "tEcrPrgSharp600Dept.rtm");   // its own screen's words
}

} // namespace
