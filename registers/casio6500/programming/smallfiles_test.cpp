// The five small Casio 6500 files: names and numbers, their records character by character
// at the edges of their fields, and the values their records cannot hold refused.
#include "registers/casio6500/programming/smallfiles.h"

#include "engine/testing/recordgolden.h"
#include "registers/casio6500/testing/casio6500files.h"

namespace casio6500smallfilestest {

QByteArray zeros(int n)
{
    return QByteArray(n, '0');
}

// Auto Key number `number` with keys set as given and every other key 0.
ColumnValues autoKey(int number, const QMap<int, int>& keys)
{
    // All 50 keys are listed, including those the caller left out, so a decoded record is compared
    // on every key and not just on the interesting ones.
    ColumnValues row{{"AutoKeyNumber", number}};
    for (int n = 1; n <= 50; ++n)
        row.append({QStringLiteral("Key%1").arg(n), keys.value(n, 0)});
    return row;
}

TEST(Casio6500SmallFiles, NamesNumbersAndSizes)
{
    tEcrPrgCasio6500AtCommand autoKeys;
    tEcrPrgCasio6500BatchXZ capture;
    tEcrPrgCasio6500Clerk combo;
    tEcrPrgCasio6500ClerkDetailLink condiment;
    tEcrPrgCasio6500CharKeyTable totals;
    // After the name come the program number, file number, record size, records per block, number
    // of fields and capabilities. Auto Key has 51 fields, its number and 50 keys; the capture file
    // has 1 + 4 * 5 = 21.
    casio6500test::ExpectFileFacts({
        {autoKeys, "Auto Key", 0, 181, 204, 4, 51, 4},
        {capture, "Capture Job Preset", 1, 168, 130, 7, 21, 4},
        {combo, "Combo Meal Table", 2, 172, 0, 0, 40, 0},
        {condiment, "Condiment Table", 3, 20, 216, 4, 19, 4},
        {totals, "Grand Totals, Current", 4, 196, 70, 14, 5, 4},
    });
    // The condiment table is the one spec of the five that sets keepSavedCopy to false.
    EXPECT_FALSE(condiment.KeepSavedCopy());
    EXPECT_TRUE(autoKeys.GetFieldDefs()[0].required) << "AutoKeyNumber";
}

TEST(Casio6500SmallFiles, AutoKeyRecordsHoldEmptyKeysAsFFFF)
{
    tEcrPrgCasio6500AtCommand autoKeys;
    QByteArray empty = "0001";
    for (int n = 1; n <= 50; ++n)
        empty += "FFFF";
    // Number 9999, Key1 "0012" (18), Key2 empty and Key3 "FFFE", the largest key that can be kept.
    // The loop adds keys 4 to 49, so the "0001" after it lands on Key50, the last four characters
    // of the record.
    QByteArray some = "9999" "0012" "FFFF" "FFFE";
    for (int n = 4; n <= 49; ++n)
        some += "FFFF";
    some += "0001";
    QByteArray zeroKey = empty;
    zeroKey.replace(4 + 4 * 2, 4, "0000");   // key 3 as 0000: read as 0, written back FFFF
    ExpectGoldenRecords(autoKeys, {
        {"every key empty", empty, autoKey(1, {})},
        {"keys at their edges", some, autoKey(9999, {{1, 0x12}, {3, 0xFFFE}, {50, 1}})},
        {"a key written 0000", zeroKey, autoKey(1, {}), GoldenWay::DecodeOnly},
    });
}

TEST(Casio6500SmallFiles, CaptureRecordsHoldADigitAFlagLimitsAndText)
{
    tEcrPrgCasio6500BatchXZ capture;
    // Texts keep their trailing blanks when read, so an unused text is expected as 26 blanks and
    // not as an empty string.
    const QString blank(26, ' ');
    // In "30" the 3 is the entry digit and the 0 has bit 2 clear, so PrintCapture1 is true; in
    // "94" the 4 has that bit set, so PrintCapture2 is false. The 52 blanks are Text2 and Text3,
    // and the alphabet fills Text4 to its full 26 characters.
    const QByteArray record = QByteArray("07") + "30" "99" "01" + "94" "00" "00" + "00" "00" "00" + "04" "10" "99"
                              + QByteArray("SIGN HERE").leftJustified(26, ' ') + QByteArray(52, ' ')
                              + QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ExpectGoldenRecords(capture, {
        {"four captures", record,
         {{"CaptureNumber", 7},
          {"DataEntry1", 3}, {"PrintCapture1", true}, {"Max1", 99}, {"Min1", 1}, {"Text1", QString("SIGN HERE").leftJustified(26)},
          {"DataEntry2", 9}, {"PrintCapture2", false}, {"Max2", 0}, {"Min2", 0}, {"Text2", blank},
          {"DataEntry3", 0}, {"PrintCapture3", true}, {"Max3", 0}, {"Min3", 0}, {"Text3", blank},
          {"DataEntry4", 0}, {"PrintCapture4", false}, {"Max4", 10}, {"Min4", 99}, {"Text4", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}}},
    });
}

TEST(Casio6500SmallFiles, CondimentAndGrandTotalRecords)
{
    tEcrPrgCasio6500ClerkDetailLink condiment;
    ColumnValues plus{{"TableNumber", 5}, {"NextTableNum", 6}, {"Repeat", 99}};
    // The first and the last code carry values and the 13 between them are zero, so a shifted
    // offset at either end would show. The last one is the largest number 14 digits can hold.
    for (int n = 1; n <= 15; ++n)
        plus.append({QStringLiteral("PLU%1").arg(n), n == 1 ? 12345.0 : n == 15 ? 99999999999999.0 : 0.0});
    ExpectGoldenRecords(condiment, {
        {"a table", QByteArray("05") + "00000000012345" + zeros(13 * 14) + "99999999999999" + "06" + "99", plus},
    });

    tEcrPrgCasio6500CharKeyTable totals;
    // The final character of each group is the sign, not a digit: "00000000123450" is 12345
    // hundredths with sign "0", or 123.45, and "00000000000010" is 0.01. The record with sign "B"
    // is only decoded, since encoding 123.45 ends it in "0".
    ExpectGoldenRecords(totals, {
        {"totals", QByteArray("0000000012345D") + "00000000123450" + "99999999999990" + "00000000000000" + "00000000000010",
         {{"GT1", -123.45}, {"GT2", 123.45}, {"GT3", 99999999999.99}, {"TrainGT", 0}, {"BalanceGT", 0.01}}},
        {"a sign of B", QByteArray("0000000012345B") + zeros(56),
         {{"GT1", 123.45}, {"GT2", 0}, {"GT3", 0}, {"TrainGT", 0}, {"BalanceGT", 0}}, GoldenWay::DecodeOnly},
    });
}

TEST(Casio6500SmallFiles, ValuesTheRecordsCannotHoldAreRefusedByName)
{
    tEcrPrgCasio6500AtCommand autoKeys;
    tEcrPrgCasio6500BatchXZ capture;
    tEcrPrgCasio6500ClerkDetailLink condiment;
    tEcrPrgCasio6500CharKeyTable totals;
    // Most values are one step past what the field can hold: 10 for one digit, 100 for two, 1e14
    // for fourteen. The totals of 100000000000.0 are 10^13 hundredths, one digit more than the 13
    // available. 0xFFFF does fit four hex digits and is refused because it marks an empty key.
    casio6500test::ExpectRefusedByName({
        {autoKeys, "Key1", {{"Key1", 0xFFFF}}},
        {autoKeys, "Key50", {{"Key50", -1}}},
        {autoKeys, "AutoKeyNumber", {{"AutoKeyNumber", 10000}}},
        {capture, "DataEntry2", {{"DataEntry2", 10}}},
        {capture, "Max4", {{"Max4", 100}}},
        {capture, "CaptureNumber", {{"CaptureNumber", 100}}},
        {condiment, "PLU15", {{"PLU15", 1e14}}},
        {condiment, "Repeat", {{"Repeat", 100}}},
        {totals, "GT1", {{"GT1", 100000000000.0}}},
        {totals, "BalanceGT", {{"BalanceGT", -100000000000.0}}},
    });
}

}  // namespace casio6500smallfilestest
