/*
 * Checks the three time-keeping files (employees, job codes and schedules) at two levels. The
 * plain tests compare single records with hand-written bytes, most of them both ways, and try
 * values that must be refused. The fixture tests run whole saves and sends through tables, where
 * the order of the schedule rows, the count in the descriptor and the bytes in front of the
 * records come into play. Cases marked DecodeOnly or EncodeOnly are those whose bytes and values
 * do not lead back to each other.
 */
#include "registers/casio8500/programming/timekeeping.h"

#include "registers/casio8500/testing/casio8500files.h"

using namespace casio8500test;

namespace {

// A text field keeps its padding when it is read, so an empty name comes back as 16 blanks and not
// as an empty string.
const QString kBlank16(16, ' ');

// An employee's columns as a record of zeros and a blank name gives them, with those in set
// replaced. RecNumber is missing because it has no bytes in the record.
ColumnValues employee(ColumnValues set)
{
    ColumnValues row = {{"EmployeeNumber", 0}, {"Name", kBlank16}, {"EmployeeID", 0}, {"SpecifyJob", 0},
                        {"MinorEmp", 0}, {"UseJCWindow", 0}, {"IgnoreSchedule", 0}, {"ClockInWithoutJC", 0},
                        {"Job1", 0}, {"Job2", 0}, {"Job3", 0}, {"Job4", 0}, {"ClerkNumber", 0},
                        {"Work1", 0}, {"Work2", 0}, {"Work3", 0}};
    // A column the row does not hold is passed over, so a new field must first join the list
    // above.
    for (const auto& [column, value] : set)
        for (auto& entry : row)
            if (entry.first == column)
                entry.second = value;
    return row;
}

}  // namespace

TEST(Casio8500Employee, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500Employee employees;
    // The option byte is the one to watch. 13 is SpecifyJob (10) with MinorEmp (1) and
    // IgnoreSchedule (2), and 70 is 10 + 20 + 40. The last two cases only decode: 75 loses its
    // units digit and 83 its tens digit, so encoding their columns would give 70 and 03. The
    // identification numbers are 64-bit constants because ten nines do not fit 32 bits.
    ExpectGoldenRecords(employees, {
        {"every field at its top", hex("999999" "414e4e41" "202020202020202020202020" "9999999999" "13" "99999999" "99"
                                       "9999" "9999" "9999"),
         employee({{"EmployeeNumber", 999999}, {"Name", QString("ANNA").leftJustified(16)},
                   {"EmployeeID", Q_INT64_C(9999999999)}, {"MinorEmp", 1}, {"IgnoreSchedule", 2}, {"SpecifyJob", 10},
                   {"Job1", 99}, {"Job2", 99}, {"Job3", 99}, {"Job4", 99}, {"ClerkNumber", 99}, {"Work1", 9999},
                   {"Work2", 9999}, {"Work3", 9999}})},
        {"small values", hex("000001" "20202020202020202020202020202020" "0000000001" "70" "01020304" "05" "0001"
                             "0020" "0300"),
         employee({{"EmployeeNumber", 1}, {"EmployeeID", 1}, {"SpecifyJob", 10}, {"ClockInWithoutJC", 20},
                   {"UseJCWindow", 40}, {"Job1", 1}, {"Job2", 2}, {"Job3", 3}, {"Job4", 4}, {"ClerkNumber", 5},
                   {"Work1", 1}, {"Work2", 20}, {"Work3", 300}})},
        // a units digit of 5 is no sum of its options (1 and 2): none of them, as the register reads it
        {"option byte 75", hex("000000" "20202020202020202020202020202020" "0000000000" "75" "00000000" "00" "0000"
                               "0000" "0000"),
         employee({{"SpecifyJob", 10}, {"ClockInWithoutJC", 20}, {"UseJCWindow", 40}}), GoldenWay::DecodeOnly},
        {"tens digit 8", hex("000000" "20202020202020202020202020202020" "0000000000" "83" "00000000" "00" "0000"
                             "0000" "0000"),
         employee({{"MinorEmp", 1}, {"IgnoreSchedule", 2}}), GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(employees.GetFileCodeText(), "0801");
    EXPECT_EQ(employees.GetPrgNumber(), 801);
    EXPECT_EQ(employees.GetHeaderSize(), 69);
    EXPECT_EQ(employees.GetCapabilities(), kCapSend | kCapSave | kCapMaintainList);
    EXPECT_EQ(employees.GetFileDescriptor(),
              hex("1f0321000c0c0000df03" "0610e0050701e201e301e401e501fa01e602e702e802" "460321010001" "0024" "0001000a"));
    // Each option column takes 0 or its own weight and nothing else, so UseJCWindow refuses 20
    // although that is the weight of ClockInWithoutJC. The other values are negative or one digit
    // too long, such as 1000000 for the six digits of EmployeeNumber.
    ExpectRefused(employees, {{{"EmployeeNumber", 1000000}}, {{"EmployeeID", Q_INT64_C(10000000000)}},
                              {{"EmployeeID", -1}}, {{"SpecifyJob", 1}}, {{"MinorEmp", 10}}, {{"UseJCWindow", 20}},
                              {{"IgnoreSchedule", 3}}, {{"ClockInWithoutJC", 40}}, {{"Job1", 100}}, {{"Job4", -1}},
                              {{"ClerkNumber", 100}}, {{"Work1", 10000}}, {{"Work3", 10000}}});
}

TEST(Casio8500JobCode, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500JobCode jobs;
    // Pay rates are stored in cents, so 7.25 is 000725, and the ratio has two decimals, so 1.5 is
    // 0150. The second description fills all 16 bytes and leaves no padding between it and the tip
    // byte. The last two cases only decode, because a flag is written as 00 or 10 and never as 01
    // or 19.
    ExpectGoldenRecords(jobs, {
        {"7.25, 1.5, tips", hex("434f4f4b" "202020202020202020202020" "10" "000725" "0150"),
         {{"Description", QString("COOK").leftJustified(16)}, {"TipDeclare", true}, {"PayRate", 7.25},
          {"OvertimeRatio", 1.5}}},
        {"at the top", hex("534552564552" "534552564552" "53455256" "00" "999999" "9999"),
         {{"Description", "SERVERSERVERSERV"}, {"TipDeclare", false}, {"PayRate", 9999.99}, {"OvertimeRatio", 99.99}}},
        // the tens digit is the flag: a units digit 1 sets nothing, 19 sets it
        {"units digit", hex("20202020202020202020202020202020" "01" "000000" "0000"),
         {{"Description", kBlank16}, {"TipDeclare", false}, {"PayRate", 0}, {"OvertimeRatio", 0}}, GoldenWay::DecodeOnly},
        {"19", hex("20202020202020202020202020202020" "19" "000000" "0000"),
         {{"Description", kBlank16}, {"TipDeclare", true}, {"PayRate", 0}, {"OvertimeRatio", 0}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(jobs.GetFileCodeText(), "0802");
    EXPECT_EQ(jobs.GetPrgNumber(), 802);
    EXPECT_EQ(jobs.GetHeaderSize(), 53);
    // 27 bytes, the record size (16) in one byte
    EXPECT_EQ(jobs.GetFileDescriptor(), hex("0f0322000404000006100701e903ea02" "460322010001" "16" "00010005"));
    // In cents 10000.0 is 1000000, seven digits for a field of six; a ratio of 100.0 becomes
    // 10000, five digits for four.
    ExpectRefused(jobs, {{{"PayRate", 10000.0}}, {{"PayRate", -0.01}}, {{"OvertimeRatio", 100.0}}});
}

TEST(Casio8500Schedule, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500Schedule schedule;
    // What a record without a job reads as: empty values, not zeros, in the seven columns that
    // DecodeRecord clears when the job code is 0.
    const ColumnValues idle = {{"JobCode", 0}, {"StartTime", QVariant()}, {"EndTime", QVariant()},
                               {"BreakTime", QVariant()}, {"GraceBeforeSt", QVariant()}, {"GraceAfterSt", QVariant()},
                               {"GraceBeforeEnd", QVariant()}, {"GraceAfterEnd", QVariant()}};
    // The idle record goes both ways, as its empty values are written as zeros. The last case only
    // encodes: EncodeRecord blanks the three times but leaves the graces, and reading those bytes
    // again would empty the graces too.
    ExpectGoldenRecords(schedule, {
        {"a day shift", hex("05" "0830" "1700" "0030" "05" "05" "00" "00"),
         {{"JobCode", 5}, {"StartTime", QTime(8, 30)}, {"EndTime", QTime(17, 0)}, {"BreakTime", QTime(0, 30)},
          {"GraceBeforeSt", 5}, {"GraceAfterSt", 5}, {"GraceBeforeEnd", 0}, {"GraceAfterEnd", 0}}},
        {"at the edges", hex("99" "1215" "2359" "0015" "99" "01" "02" "99"),
         {{"JobCode", 99}, {"StartTime", QTime(12, 15)}, {"EndTime", QTime(23, 59)}, {"BreakTime", QTime(0, 15)},
          {"GraceBeforeSt", 99}, {"GraceAfterSt", 1}, {"GraceBeforeEnd", 2}, {"GraceAfterEnd", 99}}},
        {"no job", hex("0000000000000000000000"), idle},
        // a shift without a job has no times: they go out 0, its graces as they are
        {"no job, times left", hex("00" "0000" "0000" "0000" "05" "06" "07" "08"),
         {{"JobCode", 0}, {"StartTime", QTime(8, 0)}, {"EndTime", QTime(9, 0)}, {"BreakTime", QTime(0, 10)},
          {"GraceBeforeSt", 5}, {"GraceAfterSt", 6}, {"GraceBeforeEnd", 7}, {"GraceAfterEnd", 8}},
         GoldenWay::EncodeOnly},
    });
    EXPECT_EQ(schedule.GetFileCodeText(), "0803");
    EXPECT_EQ(schedule.GetPrgNumber(), 803);
    EXPECT_EQ(schedule.GetHeaderSize(), 61);
    EXPECT_EQ(schedule.GetFileDescriptor(),
              hex("1703230008080000" "e101dc02dd02eb02ec01ed01ee01ef01" "460323010001" "000b" "000100d2"));
    // Job codes and graces have one byte each, so 99 is their top.
    ExpectRefused(schedule, {{{"JobCode", 100}}, {{"GraceBeforeSt", 100}}, {{"GraceAfterEnd", -1}}});

    // An hour the clock does not have reads empty, and the log names the record and the field.
    RecordRow row = schedule.NewRow();
    int offset = 0;
    // The job code must not be 0 here: DecodeRecord would then clear StartTime whatever its bytes
    // were, and the check would prove nothing. The 25 in the hour spoils only its own field, and
    // EndTime is still read.
    schedule.DecodeRecord(row, hex("05" "2500" "1700" "0030" "00" "00" "00" "00"), offset, 1);
    EXPECT_FALSE(row.value("StartTime").isValid());
    EXPECT_EQ(row.value("EndTime").toTime(), QTime(17, 0));
    EXPECT_TRUE(schedule.ReceiveNotes.join('\n').contains("record 1, StartTime")) << schedule.ReceiveNotes.join('\n').toStdString();
}

// The tests that need a data folder and real tables; the name differs from the suites above
// because GoogleTest does not let TEST and TEST_F share one.
class Casio8500TimeKeeping : public EcrTestBed {};

// Record n of a save is employee (n - 1) div 21 + 1's day and shift; a send goes out in that
// order and refuses a table that leaves a place out.
TEST_F(Casio8500TimeKeeping, SchedulesAreKeyedByEmployeeDayAndShift)
{
    tEcrPrgCasio8500Schedule schedule;
    const QStringList columns{"RecNumber", "WeekDay", "Shift", "JobCode"};
    QByteArray block;
    // 24 records are the 21 of the first employee and three of the second, enough to see the
    // employee number change.
    for (int i = 1; i <= 24; ++i)
        block += hex("fe0b");   // 24 idle shifts, packed
    const Rows rows = receiveBlocks(schedule, dataFolder(), columns, {block});
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(rows[0], (QVariantList{1, 1, 1, 0}));
    EXPECT_EQ(rows[2], (QVariantList{1, 1, 3, 0}));
    // Record 4, index 3 from zero: 3 % 21 / 3 + 1 is day 2 and 3 % 3 + 1 is shift 1.
    EXPECT_EQ(rows[3], (QVariantList{1, 2, 1, 0}));
    EXPECT_EQ(rows[20], (QVariantList{1, 7, 3, 0}));
    // Record 22 is index 21, where 21 / 21 + 1 gives employee 2 and the day and shift start again
    // at 1.
    EXPECT_EQ(rows[21], (QVariantList{2, 1, 1, 0}));
    EXPECT_EQ(rows[23], (QVariantList{2, 1, 3, 0}));

    const QList<QByteArray> sent = sendRows(schedule, dataFolder(), columns, {{1, 1, 1, 4}, {1, 1, 2, 0}});
    ASSERT_EQ(sent.size(), 1);
    // Skips the 18 bytes of common header and the 36 of the descriptor. What is left is two
    // records of 11 bytes; the columns not given go out as zeros, even for the row with job 4.
    EXPECT_EQ(sent[0].mid(18 + 36).toHex().toStdString(), "0400000000000000000000" "0000000000000000000000");
    // The descriptor's last two bytes. The constant has 00D2 there, and the send puts the number
    // of records in its place.
    EXPECT_EQ(sent[0].mid(18 + 34, 2).toHex(), "0002");

    try {
        // The second row stands at place 2, which PlaceOf gives as shift 2, but it says shift 3.
        // CheckPlace answers with the text looked for below.
        sendRows(schedule, dataFolder(), columns, {{1, 1, 1, 4}, {1, 1, 3, 0}});
        ADD_FAILURE() << "a gap went out";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("row 2: employee 1, day 1, shift 3")) << e.what();
    }
}

// A send of two job codes: the common header, the descriptor's 27 bytes with the count in its
// last two, then the records, each byte where a register reading the descriptor takes it.
TEST_F(Casio8500TimeKeeping, AJobCodeSendCarriesItsDescriptorByteForByte)
{
    tEcrPrgCasio8500JobCode jobs;
    const QList<QByteArray> out =
        sendRows(jobs, dataFolder(), {"RecNumber", "Description", "PayRate", "OvertimeRatio", "TipDeclare"},
                 {{1, "WAITER", 7.25, 1.5, true}, {2, "COOK", 10.0, 2.0, false}});
    ASSERT_EQ(out.size(), 1);
    // 18 bytes of common header, 27 of descriptor and two records of 22, so 89 in all. The
    // constant ends in 0005, which the count 0002 replaces here. The size byte 16 is hexadecimal
    // for 22.
    const QByteArray expected = hex("4820" "0000000000000000000000" "020000" "4900")        // "H", blank, 11 zeros, 02 00 00 "I" 00
                                + hex("0f" "0322" "0004" "04" "00" "00" "0610" "0701" "e903" "ea02"  // L, file, pairs
                                      "46" "0322" "010001" "16" "0001" "0002")                     // "F", size 22, count 2
                                + hex("574149544552" "20202020202020202020" "10" "000725" "0150")  // WAITER, tips, 7.25, 1.5
                                + hex("434f4f4b" "202020202020202020202020" "00" "001000" "0200"); // COOK, 10.00, 2.00
    // Compared as hex text, so a failure prints bytes that can be read against the lines above.
    EXPECT_EQ(out[0].toHex().toStdString(), expected.toHex().toStdString());
}

TEST_F(Casio8500TimeKeeping, EveryFileThatSendsComesBackAsItWent)
{
    tEcrPrgCasio8500Employee employees;
    tEcrPrgCasio8500JobCode jobs;
    // prg only points at the objects above, which therefore have to be declared before the cases
    // and outlive them.
    struct Case { tEcrPrgCasio8500* prg; QStringList columns; Rows rows; };
    // Texts are padded to 16 here because they come back that way; a bare ANNA would not compare
    // equal. The first EmployeeID is beyond 32 bits, which tests the Float column through a real
    // table.
    const Case cases[] = {
        {&employees, {"RecNumber", "EmployeeNumber", "Name", "EmployeeID", "SpecifyJob", "UseJCWindow", "Work2"},
         {{1, 7, QString("ANNA").leftJustified(16), Q_INT64_C(9876543210), 10, 0, 12},
          {2, 8, QString("BEN").leftJustified(16), 0, 0, 40, 0}}},
        {&jobs, {"RecNumber", "Description", "PayRate", "OvertimeRatio", "TipDeclare"},
         {{1, QString("COOK").leftJustified(16), 7.25, 1.5, true}, {2, QString("SERVER").leftJustified(16), 5.0, 2.0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prg->ClassName().toStdString());
        QList<QByteArray> out = sendRows(*c.prg, dataFolder(), c.columns, c.rows);
        // The descriptors differ in length, 44 bytes for employees and 27 for job codes, so the
        // cut is taken from each file's own. Only the records are fed back.
        out[0] = out[0].mid(18 + c.prg->GetFileDescriptor().size());
        // RecNumber is not in the bytes sent, so this also shows that a save numbers the records
        // in the order they arrive.
        EXPECT_EQ(receiveBlocks(*c.prg, dataFolder(), c.columns, out), c.rows);
    }
}
