// The staff files against the register's bytes: each field of an employee at its place (the
// schema pairs job codes and pay rates, the record does not), the card format's track bit,
// employee groups, job codes, the 43 permissions of an authority level and the pay rates in
// cents; positions across blocks, the factory rows, and what a record cannot hold refused
// naming row and field (a rate finer than cents among it, never cut).
#include "registers/sam4s7000/programming/staff.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sstafftest {

// Written out apart from the field list in staff.cpp, so a permission renamed or dropped there
// shows up here. The order is that of the record, from bit 6 of byte 12 to bit 5 of byte 19.
const QStringList kPermissions{
    "ClockInEntry", "ClockInBefore", "ClockOut",     "GuestChk",      "GuestNum",   "PaymentOwn",   "PaymentAll",
    "Transfer",     "Voiding",       "Cancel",       "MCR",           "SignIn",     "EditSoftCheck", "Destination",
    "CombineOwn",   "CombineAll",    "TableNum",     "PLUOverride",   "SetDate",    "TimeClock",    "CashDeclare",
    "Keyboard",     "EmployeeFile",  "ResetEJ",      "JobCode",       "PayRate",    "InventoryX",   "InventoryP",
    "Authority",    "SeatNum",       "Training",     "WLU",           "NoSale",     "Interrupt",    "CCBatch",
    "CCEntry",      "Breaks",        "JobCodeEntry", "MgrClockIn",    "Tip",        "JobCodeChange", "PLUPrice",
    "PLUStockInX"};

// Level 1 named `name` with the permissions in `set` on and the others off.
ColumnValues level(const char* name, const QStringList& set)
{
    // Permissions that are off are listed too, as false, so a bit set by mistake is caught as well
    // as one missing. The loop walks kPermissions, so a misspelt name in `set` would be dropped
    // without a word.
    ColumnValues values{{"Number", 1}, {"Description", name}};
    for (const QString& p : kPermissions)
        values.append({p, set.contains(p)});
    return values;
}

// Employee 1 in groups `groups` (1 to 30, zero for the rest).
ColumnValues inGroups(const QList<int>& groups)
{
    // Groups past the end of the list become 0, which lets a test give just the first few; entries
    // beyond the thirtieth are ignored.
    ColumnValues values{{"EmpNumber", 1}};
    for (int n = 1; n <= 30; ++n)
        values.append({QStringLiteral("GroupNumber%1").arg(n), n <= groups.size() ? groups[n - 1] : 0});
    return values;
}

// The order must match the values employees() puts in a row, since they are paired by position.
const QStringList kEmployeeColumns{"EmpNumber", "Description", "AuthLevel", "JobCode1", "PayRate1", "Training"};

// The remainders keep the values within two digits and make neighbouring rows differ, so a record
// decoded into the wrong row is noticed. Row 31 is "EMP31", level 5, job code 11, pay rate 31,
// training off.
Rows employees(int count)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        rows << QVariantList{n, QStringLiteral("EMP%1").arg(n), n % 9 + 1, n % 20, n % 50, n % 2 == 0};
    return rows;
}

// GoogleTest builds a new fixture for each test, so no test sees a file object another has used.
class Sam4sStaffTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000Employee employee;
    tEcrPrgSam4s7000EmployeeCard card;
    tEcrPrgSam4s7000EmployeeGroup groups;
    tEcrPrgSam4s7000JobCode jobs;
    tEcrPrgSam4s7000AuthLevels levels;
    tEcrPrgSam4s7000PayRate payRates;
};

}  // namespace sam4sstafftest

using namespace sam4sstafftest;

TEST_F(Sam4sStaffTest, AnEmployeeRecordHoldsSixJobCodesThenSixPayRates)
{
    // The values alternate job code and pay rate, but the bytes do not: 01 02 03 04 05 20 are the
    // six codes and 50 01 00 00 00 99 the six rates. Before them come 123456789 as 01 23 45 67 89,
    // 1234 as 00 00 00 12 34, and level 09; after them drawer 02 and 40 for Training. The last
    // case sets each bit of byte 41 except bit 6 (BF hex), and can only be decoded, because
    // encoding Training off does not give BF back.
    ExpectGoldenRecords(employee, {
        {"every field set",
         QByteArray::fromHex("414E4E4100000000000000000123456789000000123499999999990901020304052050010000009902"
                             "40"),
         {{"EmpNumber", 1}, {"Description", "ANNA"}, {"SSN", 123456789}, {"SecretCode", 1234.0},
          {"TimeInCode", 9999999999.0}, {"AuthLevel", 9}, {"JobCode1", 1}, {"PayRate1", 50}, {"JobCode2", 2},
          {"PayRate2", 1}, {"JobCode3", 3}, {"PayRate3", 0}, {"JobCode4", 4}, {"PayRate4", 0}, {"JobCode5", 5},
          {"PayRate5", 0}, {"JobCode6", 20}, {"PayRate6", 99}, {"LinkedDrawer", 2}, {"Training", true}}},
        {"a name of 12, the largest nine-digit number, nothing else",
         QByteArray::fromHex("454D504C4F59454531323334" "0999999999") + QByteArray(25, '\0'),
         {{"EmpNumber", 1}, {"Description", "EMPLOYEE1234"}, {"SSN", 999999999}, {"SecretCode", 0}, {"TimeInCode", 0},
          {"AuthLevel", 0}, {"JobCode1", 0}, {"PayRate1", 0}, {"JobCode2", 0}, {"PayRate2", 0}, {"JobCode3", 0},
          {"PayRate3", 0}, {"JobCode4", 0}, {"PayRate4", 0}, {"JobCode5", 0}, {"PayRate5", 0}, {"JobCode6", 0},
          {"PayRate6", 0}, {"LinkedDrawer", 0}, {"Training", false}}},
        {"the largest ten-digit number",
         QByteArray::fromHex("580000000000000000000000" "9999999999") + QByteArray(25, '\0'),
         {{"EmpNumber", 1}, {"Description", "X"}, {"SSN", Q_INT64_C(9999999999)}, {"SecretCode", 0}, {"TimeInCode", 0},
          {"AuthLevel", 0}, {"JobCode1", 0}, {"PayRate1", 0}, {"JobCode2", 0}, {"PayRate2", 0}, {"JobCode3", 0},
          {"PayRate3", 0}, {"JobCode4", 0}, {"PayRate4", 0}, {"JobCode5", 0}, {"PayRate5", 0}, {"JobCode6", 0},
          {"PayRate6", 0}, {"LinkedDrawer", 0}, {"Training", false}}},
        {"the other bits of byte 41 ignored",
         QByteArray::fromHex("58") + QByteArray(40, '\0') + QByteArray::fromHex("BF"),
         {{"EmpNumber", 1}, {"Description", "X"}, {"SSN", 0}, {"SecretCode", 0}, {"TimeInCode", 0}, {"AuthLevel", 0},
          {"JobCode1", 0}, {"PayRate1", 0}, {"JobCode2", 0}, {"PayRate2", 0}, {"JobCode3", 0}, {"PayRate3", 0},
          {"JobCode4", 0}, {"PayRate4", 0}, {"JobCode5", 0}, {"PayRate5", 0}, {"JobCode6", 0}, {"PayRate6", 0},
          {"LinkedDrawer", 0}, {"Training", false}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(employee.GetFileNumber(), 63);
    EXPECT_EQ(employee.GetRecordSize(), 42);
    EXPECT_EQ(employee.GetRecordsPerBlock(), 30);
    EXPECT_TRUE(employee.DefaultsPerRecord());
    EXPECT_EQ(employee.GetGroupName(), "Employee");
    EXPECT_EQ(employee.GetReportTemplate(), "tEcrPrgSam4s7000Employee.rtm");
    // These two columns are the ones kept out of traces and exports, so losing a .secret() mark in
    // the field list fails here.
    EXPECT_EQ(employee.SecretColumns(), (QStringList{"SecretCode", "TimeInCode"}));
    QStringList columns;
    for (const auto& f : employee.GetFieldDefs())
        columns << f.name;
    // Column 5 is AuthLevel, counted from 0, and the pairs start right after it. This checks the
    // schema order, which the golden bytes above cannot show.
    EXPECT_EQ(columns.mid(5, 4), (QStringList{"AuthLevel", "JobCode1", "PayRate1", "JobCode2"}));
    // Six columns up to AuthLevel, twelve for the jobs, then the drawer and Training.
    EXPECT_EQ(columns.size(), 20);
}

TEST_F(Sam4sStaffTest, TheCardFormatIsTheTrackBitAndFourColumnsBeforeTheCardId)
{
    // QByteArray::fromHex skips the spaces. 60 hex is bit 6 for track 2 plus bit 5 for the check,
    // and column 10 is the byte 10 hex, not 0A, because numbers go out as decimal digits. In the
    // last case 9F sets the bits of byte 0 other than 6 and 5, so both fields must still read as
    // off.
    ExpectGoldenRecords(card, {
        {"track 2, card id checked", QByteArray::fromHex("60 03 04 10 06 1234567890"),
         {{"CardId", 1234567890.0}, {"ReadFrom", 1.0}, {"CheckCardId", true}, {"ColIdStart", 3.0},
          {"ColIdDigit", 4.0}, {"ColNumStart", 10.0}, {"ColNumDigit", 6.0}}},
        {"track 1, the largest columns", QByteArray::fromHex("00 99 99 99 99 9999999999"),
         {{"CardId", 9999999999.0}, {"ReadFrom", 0.0}, {"CheckCardId", false}, {"ColIdStart", 99.0},
          {"ColIdDigit", 99.0}, {"ColNumStart", 99.0}, {"ColNumDigit", 99.0}}},
        {"the other bits of byte 0 ignored", QByteArray::fromHex("9F 00 00 00 00 0000000001"),
         {{"CardId", 1.0}, {"ReadFrom", 0.0}, {"CheckCardId", false}, {"ColIdStart", 0.0}, {"ColIdDigit", 0.0},
          {"ColNumStart", 0.0}, {"ColNumDigit", 0.0}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(card.GetFileNumber(), 53);
    EXPECT_EQ(card.GetRecordSize(), 10);
    EXPECT_EQ(card.GetRecordsPerBlock(), 1);
    EXPECT_FALSE(card.DefaultsPerRecord());

    // the factory row: zeros, the check left unset; it goes out as ten zero bytes
    auto table = tableOf(card, {"CardId"}, {});
    table->open();
    card.InsertDefaults(*table);
    // The second call must not add a row: the file has exactly one card format.
    card.InsertDefaults(*table);
    ASSERT_EQ(table->recordCount(), 1);
    table->first();
    // Unset is not the same as false in the table, yet it is sent as a clear bit, as the ten zero
    // bytes below show.
    EXPECT_TRUE(table->isNull("CheckCardId"));
    EXPECT_EQ(table->value("ReadFrom"), 0.0);
    table->close();
    const QList<QByteArray> blocks = sent(card, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The seven bytes before the data are the block header: block 1, file 35 hex (53), then the
    // first and last record places, both 0 for a single record.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01 00 35 00 00 00 00") + QByteArray(10, '\0')).toHex(' '));
}

TEST_F(Sam4sStaffTest, AnEmployeesGroupsAreThirtyBytesOfTwoDigits)
{
    // Group 1 is the first byte, group 2 the second and group 30 the last; 27 zero bytes between
    // them make up the 30.
    ExpectGoldenRecords(groups, {
        {"first, largest and last", QByteArray::fromHex("0199") + QByteArray(27, '\0') + QByteArray::fromHex("12"),
         inGroups({1, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12})},
    });
    EXPECT_EQ(groups.GetFileNumber(), 69);
    EXPECT_EQ(groups.GetRecordSize(), 30);
    EXPECT_EQ(groups.GetRecordsPerBlock(), 43);
    EXPECT_EQ(groups.GetGroupName(), "Employee");

    // two blocks: employees 1 to 43, then 44 on
    Rows rows;
    // 45 rows fill one block of 43 and leave two for the next.
    for (int n = 1; n <= 45; ++n)
        rows << QVariantList{n, n % 100};
    auto table = tableOf(groups, {"EmpNumber", "GroupNumber1"}, rows);
    const QList<QByteArray> blocks = sent(groups, *table);
    ASSERT_EQ(blocks.size(), 2);
    // Places in the header count from 0: 2a hex is 42, so the first block runs from place 0 to 42,
    // employees 1 to 43. The second runs from 2b to 2c, employees 44 and 45.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 45 00 00 2a 00");
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "02 00 45 2b 00 2c 00");
    // The first data byte after the header is GroupNumber1 of employee 44, whose group is also 44.
    EXPECT_EQ(blocks[1].mid(7, 1).toHex(), "44");
    auto saved = tableOf(groups, {"EmpNumber"}, {});
    receive(groups, *saved, {RegisterFrame(blocks[0]), RegisterFrame(blocks[1])});
    // EmpNumber is not in the records, so matching rows prove that the numbers were rebuilt from
    // the places in both headers.
    EXPECT_EQ(ReadRows(*saved, {"EmpNumber", "GroupNumber1"}), rows);
}

TEST_F(Sam4sStaffTest, JobCodesAndAuthorityLevelsAreANameAndPermissionBits)
{
    ExpectGoldenRecords(jobs, {
        {"a name", QByteArray::fromHex("434F4F4B0000000000000000"), {{"JobCode", 1}, {"Description", "COOK"}}},
    });
    EXPECT_EQ(jobs.GetFileNumber(), 33);
    EXPECT_EQ(jobs.GetRecordSize(), 12);
    EXPECT_EQ(jobs.GetRecordsPerBlock(), 20);

    // Eleven bytes, one short of the name field; the 00 that opens each string below completes the
    // twelfth, so the eight bytes after it are the permission bytes 12 to 19.
    const QByteArray manager = QByteArray::fromHex("4D414E4147455200000000");
    // A full byte is 77 hex: bits 6, 5, 4, 2, 1 and 0. Byte 18 has no bit 4 (67) and byte 19 just
    // bits 6 and 5 (60), which is why its last permission is 20 and not 01. In the ignored-bits
    // case 88 sets bits 7 and 3, 98 adds the unused bit 4 of byte 18, 1F fills the unused low bits
    // of byte 19, and 8A adds bit 1 of byte 16, the one permission expected: "Authority".
    ExpectGoldenRecords(levels, {
        {"every permission", manager + QByteArray::fromHex("00 77 77 77 77 77 77 67 60"),
         level("MANAGER", kPermissions)},
        {"the first of each byte", manager + QByteArray::fromHex("00 40 40 40 40 40 40 40 40"),
         level("MANAGER", {"ClockInEntry", "PaymentAll", "EditSoftCheck", "SetDate", "JobCode", "Training", "Breaks",
                           "PLUPrice"})},
        {"the last of each byte", manager + QByteArray::fromHex("00 01 01 01 01 01 01 01 20"),
         level("MANAGER", {"PaymentOwn", "SignIn", "PLUOverride", "ResetEJ", "SeatNum", "CCEntry", "JobCodeChange",
                           "PLUStockInX"})},
        {"bits 3 and 7 and the unused bits ignored", manager + QByteArray::fromHex("00 88 88 88 88 8A 88 98 1F"),
         level("MANAGER", {"Authority"}), GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(levels.GetFileNumber(), 32);
    EXPECT_EQ(levels.GetRecordSize(), 20);
    EXPECT_EQ(levels.GetRecordsPerBlock(), 9);
    // The number, the name and 43 permissions.
    EXPECT_EQ(levels.GetFieldDefs().size(), 45);
}

TEST_F(Sam4sStaffTest, PayRatesGoOutInCents)
{
    // Two bytes hold four digits, so 99.99 is the top rate. 0.29 is there because a double times
    // 100 gives slightly less than 29, and plain truncation would send 28.
    ExpectGoldenRecords(payRates, {
        {"7.50", QByteArray::fromHex("0750"), {{"PayCode", 1}, {"PayRate", 7.5}}},
        {"the largest", QByteArray::fromHex("9999"), {{"PayCode", 1}, {"PayRate", 99.99}}},
        // (a rate finer than cents, 7.509 or 12.345, is refused, never cut: see the refusals)
        {"12.34", QByteArray::fromHex("1234"), {{"PayCode", 1}, {"PayRate", 12.34}}},
        {"0.29 is 29 cents, not 28", QByteArray::fromHex("0029"), {{"PayCode", 1}, {"PayRate", 0.29}},
         GoldenWay::EncodeOnly},
    });
    EXPECT_EQ(payRates.GetFileNumber(), 34);
    EXPECT_EQ(payRates.GetRecordSize(), 2);
    EXPECT_EQ(payRates.GetRecordsPerBlock(), 50);
    EXPECT_FALSE(payRates.DefaultsPerRecord());
}

TEST_F(Sam4sStaffTest, WhatARecordCannotHoldIsRefusedNamingRowAndField)
{
    // A level has one byte and so runs from 0 to 99; 100 and -1 fall just outside.
    expectRefused(employee, {"EmpNumber", "Description", "AuthLevel"}, {
        {"level of three digits", {1, "A", 100}, "AuthLevel"},
        {"negative level", {1, "A", -1}, "AuthLevel"},
    });
    // Five bytes end at 9999999999, and this code is one more. A fraction must be refused too,
    // because 12.6 sent as 12 or 13 would be a different valid code.
    expectRefused(employee, {"EmpNumber", "Description", "SecretCode"}, {
        {"eleven-digit code", {1, "A", 10000000000.0}, "SecretCode"},
        {"a code with a fraction, never sent rounded as another", {1, "A", 12.6}, "SecretCode"},
    });
    expectRefused(employee, {"EmpNumber", "Description", "PayRate6"}, {{"pay code 100", {1, "A", 100}, "PayRate6"}});
    // The euro sign has no byte in the register's character set, and the name must be refused, not
    // sent with something else in its place.
    expectRefused(employee, {"EmpNumber", "Description"},
                  {{"a character of no byte", {1, "EURO \u20AC"}, "Description"}});
    // Both values are stopped by the check in writeTrack, which accepts nothing but 0 and 1.
    expectRefused(card, {"CardId", "ReadFrom"}, {
        {"track 3", {0.0, 2.0}, "ReadFrom"},
        {"negative track", {0.0, -1.0}, "ReadFrom"},
    });
    expectRefused(card, {"CardId", "ColIdStart"}, {{"column 100", {0.0, 100.0}, "ColIdStart"}});
    expectRefused(groups, {"EmpNumber", "GroupNumber30"}, {{"group 100", {1, 100}, "GroupNumber30"}});
    // 100.00 would be 10000 cents, five digits for four places. The two fine rates hold a fraction
    // of a cent, which must not be lost unnoticed.
    expectRefused(payRates, {"PayCode", "PayRate"}, {
        {"100.00 needs five digits", {1, 100.0}, "PayRate"},
        {"negative rate", {1, -0.01}, "PayRate"},
        {"a rate finer than cents", {1, 7.509}, "PayRate"},
        {"another rate finer than cents", {1, 12.345}, "PayRate"},
    });
}

TEST_F(Sam4sStaffTest, EmployeesAreNumberedByPlaceAcrossBlocks)
{
    // One row more than a block of 30 holds, so the second block carries a single record.
    auto table = tableOf(employee, kEmployeeColumns, employees(31));
    const QList<QByteArray> blocks = sent(employee, *table);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].size(), 7 + 30 * 42);
    // Block 2 of file 3f hex (63); first and last place are both 1e hex, 30 counted from 0, which
    // is employee 31.
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "02 00 3f 1e 00 1e 00");
    EXPECT_EQ(blocks[1].mid(7, 5), QByteArray("EMP31"));
    auto saved = tableOf(employee, {"EmpNumber"}, {});
    receive(employee, *saved, {RegisterFrame(blocks[0]), RegisterFrame(blocks[1])});
    EXPECT_EQ(ReadRows(*saved, kEmployeeColumns), employees(31));

    // a save that does not add up leaves what was stored
    QByteArray broken = RegisterFrame(blocks[0]);
    // One byte too many inside the data makes 1261 bytes, which is no whole number of 42-byte
    // records.
    broken.insert(9 + 42, '\0');
    EXPECT_ANY_THROW(receive(employee, *saved, {broken}));
    // Rows 1 to 31 must still be there as before, so a failed save may neither empty the table nor
    // leave it half replaced.
    EXPECT_EQ(ReadRows(*saved, kEmployeeColumns), employees(31));
}

TEST_F(Sam4sStaffTest, ARowAddedToEmployeesOrTheirGroupsIsNumberedAfterTheHighest)
{
    auto table = tableOf(employee, kEmployeeColumns, employees(7));
    table->open();
    // The row has to be open before InsertDefaults, which for this file sets values but neither
    // appends nor posts.
    table->append();
    employee.InsertDefaults(*table);
    EXPECT_EQ(table->value("EmpNumber"), 8);
    EXPECT_EQ(table->value("Description"), "Employee8");
    EXPECT_EQ(table->value("AuthLevel"), 1);
    EXPECT_EQ(table->value("LinkedDrawer"), 1);
    EXPECT_EQ(table->value("SecretCode"), 0.0);
    EXPECT_EQ(table->value("PayRate6"), 0);
    EXPECT_EQ(table->value("Training"), false);
    // Dropping the unposted row leaves 7 as the highest number for the next step.
    table->cancel();
    table->last();
    table->prior();
    // Six rows remain, so counting them would give 7, a number still in use; the highest plus one
    // gives 8.
    table->remove();   // employee 6 gone: the next is still 8, no second 7
    table->append();
    employee.InsertDefaults(*table);
    EXPECT_EQ(table->value("EmpNumber"), 8);
    table->cancel();
    table->close();

    auto groupTable = tableOf(groups, {"EmpNumber"}, {});
    groupTable->open();
    groupTable->append();
    groups.InsertDefaults(*groupTable);
    EXPECT_EQ(groupTable->value("EmpNumber"), 1);
    EXPECT_EQ(groupTable->value("GroupNumber30"), 0);
    // Posted this time, so that employee 1 counts as the highest and the next row becomes 2.
    groupTable->post();
    groupTable->append();
    groups.InsertDefaults(*groupTable);
    EXPECT_EQ(groupTable->value("EmpNumber"), 2);
    groupTable->cancel();
}

TEST_F(Sam4sStaffTest, TheFactoryTablesOfJobCodesLevelsAndPayRates)
{
    auto jobTable = tableOf(jobs, {"JobCode"}, {});
    jobTable->open();
    jobs.InsertDefaults(*jobTable);
    // Called twice on purpose: the second call finds rows and must leave the 20 as they are.
    jobs.InsertDefaults(*jobTable);
    const Rows jobRows = ReadRows(*jobTable, {"JobCode", "Description"});
    ASSERT_EQ(jobRows.size(), 20);
    EXPECT_EQ(jobRows.first(), (QVariantList{1, "JOB#1"}));
    EXPECT_EQ(jobRows.last(), (QVariantList{20, "JOB#20"}));

    auto levelTable = tableOf(levels, {"Number"}, {});
    levelTable->open();
    levels.InsertDefaults(*levelTable);
    levels.InsertDefaults(*levelTable);
    const Rows levelRows = ReadRows(*levelTable, QStringList{"Number", "Description"} + kPermissions);
    ASSERT_EQ(levelRows.size(), 9);
    for (const QVariantList& row : levelRows) {
        SCOPED_TRACE(row[0].toInt());
        EXPECT_TRUE(row[1].toString().isEmpty());
        QStringList on;
        // The permissions start at index 2 of the row, after Number and Description.
        for (int i = 0; i < kPermissions.size(); ++i)
            if (row[2 + i].toBool())
                on << kPermissions[i];
        EXPECT_EQ(on, row[0].toInt() < 9 ? QStringList{"Authority"} : QStringList{});
    }
    levelTable->close();
    const QList<QByteArray> levelBlocks = sent(levels, *levelTable);
    ASSERT_EQ(levelBlocks.size(), 1);
    // 7 header bytes and 12 of name are skipped, which leaves bytes 12 to 19 of level 1. The 02 is
    // in byte 16, bit 1: "Authority" and nothing else.
    EXPECT_EQ(levelBlocks[0].mid(7 + 12, 8).toHex(' '), "00 00 00 00 02 00 00 00");
    // What sent() returns has no trailer after the data, so the last eight bytes are the
    // permissions of level 9.
    EXPECT_EQ(levelBlocks[0].right(8).toHex(' '), "00 00 00 00 00 00 00 00") << "level 9 permits nothing";

    auto payTable = tableOf(payRates, {"PayCode"}, {});
    payTable->open();
    payRates.InsertDefaults(*payTable);
    payRates.InsertDefaults(*payTable);
    const Rows payRows = ReadRows(*payTable, {"PayCode", "PayRate"});
    ASSERT_EQ(payRows.size(), 50);
    EXPECT_EQ(payRows.last(), (QVariantList{50, 0.0}));
    payTable->close();
    const QList<QByteArray> payBlocks = sent(payRates, *payTable);
    ASSERT_EQ(payBlocks.size(), 1) << "the whole file is one block";
    // File 22 hex is 34 and the last place 31 hex is 49, the fiftieth code; 50 rates of two bytes
    // make the 100 zeros.
    EXPECT_EQ(payBlocks[0].toHex(' '),
              (QByteArray::fromHex("01 00 22 00 00 31 00") + QByteArray(100, '\0')).toHex(' '));
}
