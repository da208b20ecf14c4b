// The TEC 1595's option, limit, rounding, link, preset, report-text and key files: records
// against bytes worked out by hand from their record tables, the values a record cannot
// hold (refused at the post and the send), and what a save does to the table.
#include "registers/tec1595/programming/fcrounding.h"
#include "registers/tec1595/programming/keys.h"
#include "registers/tec1595/programming/limits.h"
#include "registers/tec1595/programming/misc.h"
#include "registers/tec1595/programming/plulinks.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/programming/reporttext.h"
#include "engine/plusalefile.h"
#include "registers/tec1595/testing/tec1595filebed.h"
#include "platform/testing/scopedtimezone.h"

#include "platform/table/tablefiles.h"

#include <QDateTime>
#include <functional>

namespace optionrecords {

// Two hex digits make one byte, so "1821" becomes the bytes 0x18 0x21 and a decimal field can be
// read straight off the literal. Where a record is written as several literals, the compiler joins
// them first; the breaks just show where fields end. QByteArray::fromHex skips characters that are
// not hex digits, so a mistyped digit shortens the record instead of raising an error.
QByteArray bytesOf(const char* text) { return QByteArray::fromHex(text); }

// `text` blank-padded to `width` bytes, as the register's text fields hold it.
QByteArray padded(const char* text, int width) { return QByteArray(text).leftJustified(width, ' '); }

// Both ends are included: numbered("Tare", 2, 8, 0.0) gives the seven columns Tare2 to Tare8, and
// a `last` below `first` gives an empty list. The tests use it for the columns that share one
// value, then add the remarkable ones, so the order of the list is not the order of the record.
ColumnValues numbered(const char* prefix, int first, int last, const QVariant& value)
{
    ColumnValues values;
    for (int k = first; k <= last; ++k)
        values.append({QLatin1String(prefix) + QString::number(k), value});
    return values;
}

}  // namespace optionrecords

using namespace optionrecords;

// These files hold one record, so no case needs an entry number. The values are chosen at the
// edges of the field widths, because a wrong width or a wrong number base shows there first.
TEST(Tec1595OptionRecords, OneRecordOptionFiles)
{
    tEcrPrgTEC1595AgeLimit age;
    // An age is one byte of two decimal digits: 18 goes out as 0x18, not as the binary 0x12. That
    // is why 99, sent as 0x99, is the highest age the record takes.
    ExpectGoldenRecords(age, {{"tobacco 18, liquor 21", bytesOf("1821"), {{"TobaccoAge", 18}, {"LiqourAge", 21}}},
                              {"both at their most", bytesOf("9999"), {{"TobaccoAge", 99}, {"LiqourAge", 99}}}});
    tEcrPrgTEC1595CanadianExTax exempt;
    // The amount is sent in cents as four decimal digits in two bytes, and the quantity as two
    // digits in one: 12.34 is 1234, so 12 34, followed by 05. Four digits of cents end at 99.99.
    ExpectGoldenRecords(exempt, {{"12.34 and 5", bytesOf("123405"), {{"ExAmt", 12.34}, {"ExQty", 5}}},
                                 {"99.99 and 99", bytesOf("999999"), {{"ExAmt", 99.99}, {"ExQty", 99}}}});
    tEcrPrgTEC1595DateTime dateTime;
    // The record is ten bytes of decimal digits: era (2), year (2), month, day, weekday (1 each),
    // then hour, minute and second. The weekday sits between the date and the time and has its own
    // column, so it is given here next to the date.
    ExpectGoldenRecords(dateTime, {{"era 1, 2026-12-14 a Monday, 09:05:07", bytesOf("0001" "2026" "12" "14" "01" "090507"),
                                    {{"EraName", 1}, {"Date", QDate(2026, 12, 14)}, {"Weekday", 1},
                                     {"Time", QTime(9, 5, 7)}}},
                                   {"the last second of 1999, a Friday", bytesOf("0001" "1999" "12" "31" "05" "235959"),
                                    {{"EraName", 1}, {"Date", QDate(1999, 12, 31)}, {"Weekday", 5},
                                     {"Time", QTime(23, 59, 59)}}}});
    {
        // The register's clock knows no summer time: 2:30 on the night New York's clocks skip
        // it is read and sent as its digits (a Sunday, 0).
        platform::testing::ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
        // In this zone the clocks jump from 2:00 to 3:00 on the second Sunday of March, which is 8
        // March in 2026. Date and time must therefore stay two separate values: joined into one
        // local moment, 2:30 would not exist and could come back shifted or invalid.
        ExpectGoldenRecords(dateTime, {{"2026-03-08 02:30:00, a time the PC's clock skipped",
                                        bytesOf("0001" "2026" "03" "08" "00" "023000"),
                                        {{"EraName", 1}, {"Date", QDate(2026, 3, 8)}, {"Weekday", 0},
                                         {"Time", QTime(2, 30)}}}});
    }
    tEcrPrgTEC1595DrawerWarningTime drawer;
    ExpectGoldenRecords(drawer, {{"15 seconds", bytesOf("15"), {{"WarningTime", 15}}}});

    // The record by hand: four pay lines of 32 bytes, four timers, the pinpad selection, 25 bytes
    // of telephone number, eight digits of id as text, the dialling system and a 32-byte title,
    // 199 bytes together. The timers are binary, unlike the ages above: 30 is 0x1E, 90 is 0x5A, 65
    // is 0x41 and 255 is 0xFF.
    const QByteArray eft = padded("    X______________________", 32) + padded("    I AGREE TO PAY ABOVE", 32) +
                           padded("    TOTAL AMOUNT ACCORDING", 32) + padded("    TO ISSUERS AGREEMENT", 32) +
                           bytesOf("1E5A41FF" "04") + padded("5551234", 25) + QByteArray("00012345") + bytesOf("01") +
                           padded("MERCHANT COPY", 32);
    tEcrPrgTEC1595EFTInfo eftInfo;
    // The columns are written with their trailing blanks because reading keeps the full width of a
    // text field. The id is text, not a number; as a number 00012345 would lose its three zeros.
    ExpectGoldenRecords(eftInfo, {{"the pay lines keep their blanks; the id its leading zeros", eft,
                                   {{"PayLine1", "    X______________________     "},
                                    {"PayLine2", "    I AGREE TO PAY ABOVE        "},
                                    {"PayLine3", "    TOTAL AMOUNT ACCORDING      "},
                                    {"PayLine4", "    TO ISSUERS AGREEMENT        "}, {"MSRTimer", 30},
                                    {"ApprovalTimer", 90}, {"PinpadTimer", 65}, {"DebitTimer", 255}, {"PinpadSel", 4},
                                    {"PhoneNumber", "5551234                  "}, {"IDNumber", "00012345"},
                                    {"DialingSystem", 1}, {"ReceiptTitle", "MERCHANT COPY                   "}}}});

    tEcrPrgTEC1595EndorsementMsg endorsement;
    // The bytes are padded before "~" is replaced, and one character turns into one byte, 0x0E, so
    // the line stays 30 bytes wide. The case is encode-only because the columns hold the short
    // texts as typed, while the record holds them padded.
    ExpectGoldenRecords(endorsement,
                        {{"three lines and 4 line feeds",
                          padded("FOR DEPOSIT ONLY", 30) + padded("~A~C~M~E", 30).replace("~", "\x0E") +
                              padded("", 30) + bytesOf("04"),
                          {{"Line1", "FOR DEPOSIT ONLY"}, {"Line2", "~A~C~M~E"}, {"Line3", ""}, {"LineFeed", 4}},
                          GoldenWay::EncodeOnly}});

    tEcrPrgTEC1595ListingCap listing;
    // MediaKey2 to MediaKey9 are zero so that the two filled keys stand at the ends of the run,
    // where a shift by one key would show.
    ColumnValues capacities = numbered("MediaKey", 2, 9, 0.0);
    capacities << QPair<QString, QVariant>{"MediaKey1", 1234.56} << QPair<QString, QVariant>{"MediaKey10", 999999.99}
               << QPair<QString, QVariant>{"DeptHalo", 1.0} << QPair<QString, QVariant>{"DeptLalo", 5.0};
    // A media key is eight decimal digits of cents in four bytes: 1234.56 becomes 00 12 34 56, and
    // 999999.99 fills the field with nines. The two lock-outs take one byte each and follow their
    // own coding, so their bytes must not be read as cents.
    ExpectGoldenRecords(listing, {{"media keys in cents, lock-outs 1.00 as 0x03 and 5.00 as 0x43",
                                   bytesOf("00123456" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000"
                                       "00000000" "00000000" "99999999" "03" "43"),
                                   capacities}});

    tEcrPrgTEC1595LANSocket lan;
    // The record mixes number bases. Timers, socket count and socket number are decimal digits, so
    // 300 is 03 00 and 99 is 0x99, while port and time-out are binary with the high byte first:
    // 49153 is C0 01 and 64 is 00 40. A socket takes six bytes: number, protocol, port, time-out.
    // The second case puts 65535 into both binary fields, which fills them as FF FF, and 9999 into
    // a timer, which fills its four digits.
    ExpectGoldenRecords(lan, {{"the default sockets: port 49153 is C0 01",
                               bytesOf("00000000" "0100" "0300" "0300" "0000" "0000" "0000" "0004"
                                   "0000C001000A" "0100C002000A" "0200C0030040" "0300C0040040"),
                               {{"IRTTimer", 100}, {"BatchTimer", 300}, {"PCTimer", 300}, {"UDPTimer", 0},
                                {"TCPTimer", 0}, {"SocketCount", 4}, {"SocketNum", 0}, {"ProtocolType", 0},
                                {"PortNum", 49153}, {"TimeOutCtr", 10}, {"SocketNum2", 1}, {"ProtocolType2", 0},
                                {"PortNum2", 49154}, {"TimeOutCtr2", 10}, {"SocketNum3", 2}, {"ProtocolType3", 0},
                                {"PortNum3", 49155}, {"TimeOutCtr3", 64}, {"SocketNum4", 3}, {"ProtocolType4", 0},
                                {"PortNum4", 49156}, {"TimeOutCtr4", 64}}},
                              {"the widest port and count", bytesOf("00000000" "9999" "0000" "0000" "0000" "0000" "0000" "0099"
                                                                "9901FFFFFFFF" "000000000000" "000000000000" "000000000000"),
                               {{"IRTTimer", 9999}, {"BatchTimer", 0}, {"PCTimer", 0}, {"UDPTimer", 0}, {"TCPTimer", 0},
                                {"SocketCount", 99}, {"SocketNum", 99}, {"ProtocolType", 1}, {"PortNum", 65535},
                                {"TimeOutCtr", 65535}, {"SocketNum2", 0}, {"ProtocolType2", 0}, {"PortNum2", 0},
                                {"TimeOutCtr2", 0}, {"SocketNum3", 0}, {"ProtocolType3", 0}, {"PortNum3", 0},
                                {"TimeOutCtr3", 0}, {"SocketNum4", 0}, {"ProtocolType4", 0}, {"PortNum4", 0},
                                {"TimeOutCtr4", 0}}}});

    tEcrPrgTEC1595TareGenWt tare;
    // Tare2 to Tare8 are zero, so Tare1 and Tare9 mark the two ends of the run.
    ColumnValues tares = numbered("Tare", 2, 8, 0.0);
    tares << QPair<QString, QVariant>{"Tare1", 1234.0} << QPair<QString, QVariant>{"Tare9", 9999.0}
          << QPair<QString, QVariant>{"WeightCode", 1};
    // A tare is a whole number of four decimal digits in two bytes, without decimals: 1234 goes
    // out as 12 34, not as 123400. Nine tares and the one-byte weight code make 19 bytes.
    ExpectGoldenRecords(tare, {{"tare 1 of 1234, tare 9 of 9999, weight code 1",
                                bytesOf("1234" "0000" "0000" "0000" "0000" "0000" "0000" "0000" "9999" "01"), tares}});
}

// From here on some files hold many entries. An entry's number is not in its bytes, so a row to be
// sent needs its number column, while a decoded record is compared without one.
TEST(Tec1595OptionRecords, LimitFlagAndHourlyFiles)
{
    tEcrPrgTEC1595NegAmtLimit negative;
    // Four limits of three bytes each, in cents: 12.34 is 00 12 34 and 0.01 is 00 00 01. The six
    // zero bytes at the end belong to no column but are part of the record, which is 18 bytes
    // long.
    ExpectGoldenRecords(negative, {{"12.34, 0, 9999.99, 0.01 and six zero bytes",
                                    bytesOf("001234" "000000" "999999" "000001" "000000000000"),
                                    {{"VCPNAmt", 12.34}, {"SCPNAmt", 0.0}, {"BRTNAmt", 9999.99}, {"DISCAmt", 0.01}}}});
    tEcrPrgTEC1595MediaPickUp media;
    // The amount is eight decimal digits of cents, so 150.00 is 15000 and goes out as 00 01 50 00.
    ExpectGoldenRecords(media, {{"150.00", bytesOf("00015000"), {{"Amount", 150.0}}},
                                {"999999.99", bytesOf("99999999"), {{"Amount", 999999.99}}}});
    tEcrPrgTEC1595EFTKeyStatus eftKeys;
    // 0x81 is 1000 0001: bit 0 is Bit1 and bit 7 is Bit8. The sent row leaves Bit2 to Bit7
    // unfilled, and they go out as cleared bits; reading gives an explicit false for them, which
    // is why the two directions list different columns.
    ExpectGoldenRecords(eftKeys, {{"Bit1 and Bit8 sent", bytesOf("81"), {{"KeyNumber", 1}, {"Bit1", true}, {"Bit8", true}},
                                   GoldenWay::EncodeOnly},
                                  {"0x81 read", bytesOf("81"),
                                   {{"Bit1", true}, {"Bit2", false}, {"Bit3", false}, {"Bit4", false}, {"Bit5", false},
                                    {"Bit6", false}, {"Bit7", false}, {"Bit8", true}},
                                   GoldenWay::DecodeOnly}});
    tEcrPrgTEC1595BarcodeFlag barcode;
    // The columns count from 0, not from 1: FlagValue0 to FlagValue29 are thirty flags of one
    // byte, here 01, 28 zero bytes and 99.
    ColumnValues flags = numbered("FlagValue", 1, 28, 0);
    flags << QPair<QString, QVariant>{"FlagValue0", 1} << QPair<QString, QVariant>{"FlagValue29", 99};
    ExpectGoldenRecords(barcode, {{"flag 0 is 1, flag 29 is 99", bytesOf("01") + QByteArray(28, '\0') + bytesOf("99"), flags,
                                   GoldenWay::DecodeOnly}});
    tEcrPrgTEC1595HourlyReport hourly;
    // Hour and minute are one byte of decimal digits each, and 0xFF, which holds no decimal
    // digits, reads as 0. The bytes are judged separately: 08 FF keeps the hour 8 and loses just
    // the minute. These cases are decode-only because the row then holds a plain 0, which no
    // longer tells that 0xFF came in.
    ExpectGoldenRecords(hourly, {{"8:30 sent", bytesOf("0830"), {{"Number", 1}, {"Hour", 8}, {"Minute", 30}}, GoldenWay::EncodeOnly},
                                 {"8:30 read", bytesOf("0830"), {{"Hour", 8}, {"Minute", 30}}, GoldenWay::DecodeOnly},
                                 {"08 FF reads 8:00", bytesOf("08FF"), {{"Hour", 8}, {"Minute", 0}}, GoldenWay::DecodeOnly},
                                 {"FF FF reads 0:00", bytesOf("FFFF"), {{"Hour", 0}, {"Minute", 0}}, GoldenWay::DecodeOnly}});
}

// Two files hold the same twenty bytes a currency, ten pairs of AmountSubj and AmountRound, but
// read them in different bases. The unset byte 0xFF therefore has a different value in the table
// of each.
TEST(Tec1595OptionRecords, ForeignCurrencyRounding)
{
    tEcrPrgTEC1595FCRounding1 binary;
    // In the binary file a byte is its own value, so the unset 0xFF is 255 in the table. Pairs 2
    // to 10 are the 18 bytes of 0xFF that follow the first pair.
    ColumnValues unset1 = numbered("AmountSubj", 2, 10, 255) + numbered("AmountRound", 2, 10, 255);
    ExpectGoldenRecords(binary, {{"5 and 10 read, the rest unset", bytesOf("050A") + QByteArray(18, '\xFF'),
                                  unset1 + ColumnValues{{"AmountSubj1", 5}, {"AmountRound1", 10}}, GoldenWay::DecodeOnly},
                                 {"sent back as they came", bytesOf("050A") + QByteArray(18, '\xFF'),
                                  unset1 + ColumnValues{{"CurNumber", 1}, {"AmountSubj1", 5}, {"AmountRound1", 10}},
                                  GoldenWay::EncodeOnly}});
    tEcrPrgTEC1595FCRounding2 bcd;
    // In the decimal file 0xFF is read digit by digit, 15 * 10 + 15, which gives 165. The table
    // holds that number for an unset pair, although a set value ends at 99.
    ColumnValues unset2 = numbered("AmountSubj", 2, 10, 165) + numbered("AmountRound", 2, 10, 165);
    // The unset mark has to survive a save followed by a send. If 165 were cut to two digits or
    // turned into 0, the currency would come back with a rounding of 0 that nobody entered; the
    // last case shows that a real 0 is the byte 0x00 and stays distinct from 0xFF.
    ExpectGoldenRecords(bcd, {{"25 and 99 read, 0xFF reads 165", bytesOf("2599") + QByteArray(18, '\xFF'),
                               unset2 + ColumnValues{{"AmountSubj1", 25}, {"AmountRound1", 99}}, GoldenWay::DecodeOnly},
                              {"165 goes back as 0xFF, not as a rounding of 0", bytesOf("2599") + QByteArray(18, '\xFF'),
                               unset2 + ColumnValues{{"CurNumber", 5}, {"AmountSubj1", 25}, {"AmountRound1", 99}},
                               GoldenWay::EncodeOnly},
                              {"0 is 0x00", bytesOf("0000") + QByteArray(18, '\xFF'),
                               unset2 + ColumnValues{{"CurNumber", 2}, {"AmountSubj1", 0}, {"AmountRound1", 0}},
                               GoldenWay::EncodeOnly}});
}

class Tec1595OptionFiles : public Tec1595FileBed {
protected:
    // `prg`'s table holding its whole default table, closed.
    std::unique_ptr<platform::Table> withDefaults(tEcrPrg& prg)
    {
        // With no columns and no rows given, tableOf supplies an empty table, and InsertDefaults
        // then adds the rows itself. A file whose InsertDefaults fills a row that the caller has
        // appended, such as the sale or the template, cannot use this helper.
        std::unique_ptr<platform::Table> table = tableOf(prg, {}, {});
        table->open();
        prg.InsertDefaults(*table);
        table->close();
        return table;
    }

};

// Each value is refused at the post and fails the send before a block, naming row and field.
TEST_F(Tec1595OptionFiles, ValuesTheRecordCannotHold)
{
    // A case holds a name, a maker for a fresh file object, the columns of the bad row, the text
    // the refusal must contain and the number of the row it must name. One-record files use row 1;
    // numbered files use the number in the row, even when that number is itself what is refused,
    // as with EFT key 16. A bad field value is quoted in the text, a bad entry number is not.
    const TecRefusal cases[] = {
        {"an age of 100", [] { return std::make_unique<tEcrPrgTEC1595AgeLimit>(); }, {{"TobaccoAge", 100}},
         R"(TobaccoAge "100" is not between 0 and 99)", 1},
        {"an exempt amount of 100.00", [] { return std::make_unique<tEcrPrgTEC1595CanadianExTax>(); },
         {{"ExAmt", 100.0}}, R"(ExAmt "100" is not between 0.00 and 99.99)", 1},
        {"no date", [] { return std::make_unique<tEcrPrgTEC1595DateTime>(); }, {{"Time", QTime(9, 0)}}, "Date", 1},
        {"an EFT timer of 256", [] { return std::make_unique<tEcrPrgTEC1595EFTInfo>(); }, {{"MSRTimer", 256}},
         R"(MSRTimer "256" is not between 0 and 255)", 1},
        // the register dials the number as it stands: a "." or "-" would go out in it
        {"a telephone number of other signs", [] { return std::make_unique<tEcrPrgTEC1595EFTInfo>(); },
         {{"PhoneNumber", "555-1234"}}, R"(PhoneNumber "555-1234": the register dials digits, "W", ";" and "," only)", 1},
        {"an endorsement line outside Latin-1", [] { return std::make_unique<tEcrPrgTEC1595EndorsementMsg>(); },
         {{"Line1", QStringLiteral("PAY \u20AC")}}, "Line1 \"PAY \u20AC\"", 1},
        {"a media key of 1000000.00", [] { return std::make_unique<tEcrPrgTEC1595ListingCap>(); },
         {{"MediaKey1", 1000000.0}}, R"(MediaKey1 "1000000" is not between 0.00 and 999999.99)", 1},
        {"port 65536", [] { return std::make_unique<tEcrPrgTEC1595LANSocket>(); }, {{"PortNum", 65536}},
         R"(PortNum "65536" is not between 0 and 65535)", 1},
        {"a tare of 10000", [] { return std::make_unique<tEcrPrgTEC1595TareGenWt>(); }, {{"Tare1", 10000.0}},
         R"(Tare1 "10000" is not between 0 and 9999)", 1},
        {"a negative-amount limit of 10000.00", [] { return std::make_unique<tEcrPrgTEC1595NegAmtLimit>(); },
         {{"Number", 1}, {"VCPNAmt", 10000.0}}, R"(VCPNAmt "10000" is not between 0.00 and 9999.99)", 1},
        {"a pick-up amount below 0", [] { return std::make_unique<tEcrPrgTEC1595MediaPickUp>(); },
         {{"MediaNumber", 1}, {"Amount", -1.0}}, R"(Amount "-1" is not between 0.00 and 999999.99)", 1},
        {"EFT key 16", [] { return std::make_unique<tEcrPrgTEC1595EFTKeyStatus>(); }, {{"KeyNumber", 16}},
         "KeyNumber 16 is not between 1 and 15", 16},
        {"hourly range 25", [] { return std::make_unique<tEcrPrgTEC1595HourlyReport>(); }, {{"Number", 25}},
         "Number 25 is not between 1 and 24", 25},
        {"an hour of 24", [] { return std::make_unique<tEcrPrgTEC1595HourlyReport>(); }, {{"Number", 3}, {"Hour", 24}},
         R"(Hour "24" is not between 0 and 23)", 3},
        {"a minute of 60", [] { return std::make_unique<tEcrPrgTEC1595HourlyReport>(); }, {{"Number", 4}, {"Minute", 60}},
         R"(Minute "60" is not between 0 and 59)", 4},
        {"a binary rounding of 256", [] { return std::make_unique<tEcrPrgTEC1595FCRounding1>(); },
         {{"CurNumber", 2}, {"AmountSubj1", 256}}, R"(AmountSubj1 "256" is not between 0 and 255)", 2},
        {"a BCD rounding of 100", [] { return std::make_unique<tEcrPrgTEC1595FCRounding2>(); },
         {{"CurNumber", 1}, {"AmountRound3", 100}}, R"(AmountRound3 "100": not between 0 and 99, nor 165 (unset))", 1},
        {"currency 6", [] { return std::make_unique<tEcrPrgTEC1595FCRounding2>(); }, {{"CurNumber", 6}},
         "CurNumber 6 is not between 1 and 5", 6},
    };
    expectRefused({std::begin(cases), std::end(cases)});
}

// A member file's save edits its own columns of the one row and no other; into an empty
// table it makes the row; a reply that is not one record leaves the row as it was.
TEST_F(Tec1595OptionFiles, AnOptionFileSaveEditsOnlyItsOwnColumns)
{
    tEcrPrgTEC1595DrawerWarningTime drawer;
    // WarningTime is this file's own column; MSRTimer and PhoneNumber belong to the EFT file and
    // LiqourAge to the age file. They stand in one table because the option files share a single
    // row, so a save that rewrote the whole row would wipe out the settings of the others.
    const QStringList columns = {"WarningTime", "MSRTimer", "PhoneNumber", "LiqourAge"};
    tableOf(drawer, columns, {{15, 30, "5551234", 21}});
    // The byte 0x20 is the decimal 20. The other three columns must come through with the values
    // put in above.
    receive(drawer, {TecReplyBlock(bytesOf("20"), 1, true, 1)});
    EXPECT_EQ(rowsOf(drawer, columns), (Rows{{20, 30, "5551234", 21}}));

    // The record is one byte long and this reply has two. Its first byte alone would read as 25,
    // so a row still at 20 shows that the length is checked before the table is touched.
    EXPECT_ANY_THROW(receive(drawer, {TecReplyBlock(bytesOf("2500"), 1, true, 1)}));
    EXPECT_EQ(rowsOf(drawer, columns), (Rows{{20, 30, "5551234", 21}})) << "a failed save changes nothing";

    // a row of an older layout (fewer columns) keeps what it holds
    {
        const QString name = drawer.GetTableName();
        // The file is removed first, so that the table below is created with two columns from the
        // start instead of being restructured from the full one.
        platform::tablefiles::remove(dataFolder(), name);
        // The older layout is picked from the current field definitions, so its two columns keep
        // the types they have today and only the number of columns differs.
        FieldDefs older;
        for (const platform::FieldDef& f : drawer.GetFieldDefs())
            if (f.name == QLatin1String("WarningTime") || f.name == QLatin1String("MSRTimer"))
                older.push_back(f);
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), older, {}, name));
        platform::Table table(dataFolder(), name);
        table.open();
        table.append();
        table.setValue("WarningTime", 15);
        table.setValue("MSRTimer", 33);
        table.post();
        table.close();
    }
    // The value 33 differs from the 30 used earlier, so it cannot be left over from the first
    // table. LiqourAge, which the older layout did not have, can be read after the save and is
    // null: a column that is added gets no default value.
    receive(drawer, {TecReplyBlock(bytesOf("30"), 1, true, 1)});
    EXPECT_EQ(rowsOf(drawer, {"WarningTime", "MSRTimer", "LiqourAge"}), (Rows{{30, 33, QVariant()}}));

    // The table is empty here, so there is no row to edit and the save has to append one. The
    // columns of the other files stay null; they are not filled with the defaults that
    // InsertDefaults would give.
    tableOf(drawer, columns, {});
    receive(drawer, {TecReplyBlock(bytesOf("45"), 1, true, 1)});
    const Rows made = rowsOf(drawer, columns);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0].toInt(), 45);
    EXPECT_TRUE(made[0][1].isNull() && made[0][2].isNull() && made[0][3].isNull()) << RowTexts(made);
}

TEST_F(Tec1595OptionFiles, TheDefaultRowAndTheClockOfTheDateFile)
{
    // This file stands for the whole shared row: its defaults cover the columns of the member
    // files, and the checks below pick values from the EFT, socket, age, tare and date files.
    tEcrPrgTEC1595Miscellaneous misc;
    const std::unique_ptr<platform::Table> table = tableOf(misc, {}, {});
    table->open();
    misc.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 1);
    table->first();
    EXPECT_EQ(table->value("PayLine2").toString(), "    I AGREE TO PAY ABOVE");
    EXPECT_EQ(table->value("PortNum4").toInt(), 49156);
    EXPECT_EQ(table->value("TimeOutCtr3").toInt(), 64);
    EXPECT_EQ(table->value("LiqourAge").toInt(), 21);
    EXPECT_EQ(table->value("WeightCode").toInt(), 1);
    // QDate counts Monday as 1 to Sunday as 7. The remainder by 7 leaves 1 to 6 as they are and
    // turns 7 into 0.
    EXPECT_EQ(table->value("Weekday").toInt(), QDate::currentDate().dayOfWeek() % 7) << "Sunday is 0, as the list has it";
    // An empty text means that no member file objects. A default outside a field's range would
    // otherwise be found only when the user posts or sends an untouched row.
    EXPECT_EQ(misc.CheckTableRow(*table), "") << "the default row goes to the register as it is";
    // the screen of the whole row is told what any of its files cannot hold
    table->edit();
    table->setValue("TimeOutCtr2", 70000);
    // The text ends with the title of the member file in brackets, since the row is checked for
    // several files at once and the field name alone would not tell which of them refuses it.
    EXPECT_EQ(misc.CheckTableRow(*table), R"(TimeOutCtr2 "70000" is not between 0 and 65535 (In-Line/LAN Socket))");
    // The bad value is dropped instead of posted, so the row in the table stays the default one.
    table->cancel();
    table->close();

    // With UseSysDate the PC's clock goes out, whatever the row holds.
    tEcrPrgTEC1595DateTime dateTime;
    const QStringList columns = {"Date", "Time", "EraName", "Weekday", "UseSysDate"};
    // With the switch off, the ten bytes are the row's own values: era 0001, 2001, 02, 03, weekday
    // 06, then 04 05 06.
    const QList<QByteArray> own = sent(dateTime, columns, {{QDate(2001, 2, 3), QTime(4, 5, 6), 1, 6, false}});
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].toHex().toStdString(), "00012001020306040506");
    const QList<QByteArray> clock = sent(dateTime, columns, {{QDate(2001, 2, 3), QTime(4, 5, 6), 1, 6, true}});
    ASSERT_EQ(clock.size(), 1);
    // Reading the year's decimal digits as hex gives the two bytes of the record, for example 20
    // 26 for 2026.
    const QByteArray year = bytesOf(QByteArray::number(QDate::currentDate().year()).constData());
    // The year is enough to tell the two sources apart, because the row says 2001. Month, day and
    // time are not compared, as the clock runs on between the send and the check. In the record
    // the era is bytes 0 and 1, the year bytes 2 and 3, and the weekday byte 6.
    EXPECT_EQ(clock[0].mid(2, 2).toHex().toStdString(), year.toHex().toStdString());
    EXPECT_EQ(clock[0].mid(0, 2).toHex().toStdString(), "0001") << "the era comes from the row";
    EXPECT_EQ(clock[0].mid(6, 1).toHex().toStdString(), "06") << "the weekday comes from the row";
}

TEST_F(Tec1595OptionFiles, NumberedFilesTakeTheirNumbersFromTheirPlace)
{
    tEcrPrgTEC1595MediaPickUp media;
    QList<QByteArray> amounts;
    for (int n = 1; n <= 11; ++n)
        amounts << bytesOf("00000100");
    // The records carry no numbers, so the count must go on across blocks: the first block gives
    // entries 1 to 10 and the single record of the second becomes entry 11. A count that restarted
    // with the block would overwrite entry 1.
    receive(media, {TecReplyBlock(amounts.mid(0, 10).join(), 10, true, 11), TecReplyBlock(amounts[10], 1, false, 0)});
    const Rows rows = rowsOf(media, {"MediaNumber", "Description", "Amount"});
    ASSERT_EQ(rows.size(), 11) << RowTexts(rows);
    // The register sends amounts only, so a save takes the descriptions from a list on the PC.
    // That list writes "Chg", while the defaults further down write "CHG"; the two spellings are
    // separate texts and must not be merged unnoticed.
    EXPECT_EQ(rows[2], (QVariantList{3, "Chg", 1.0}));
    EXPECT_EQ(rows[9][1], "FSTL TEND");
    // The list has ten names, but an eleventh record is still kept, with an empty description, and
    // not dropped.
    EXPECT_EQ(rows[10], (QVariantList{11, "", 1.0})) << "the eleventh is unnamed";

    // The defaults name entry 3 "CHG"; the EFT keys' defaults; the rounding defaults.
    const std::unique_ptr<platform::Table> table = tableOf(media, {}, {});
    table->open();
    media.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 10);
    table->close();
    EXPECT_EQ(rowsOf(media, {"Description"})[2][0], "CHG");

    tEcrPrgTEC1595EFTKeyStatus keys;
    const std::unique_ptr<platform::Table> keyTable = withDefaults(keys);
    const QList<QByteArray> keyBlocks = sendTable(keys, *keyTable);
    ASSERT_EQ(keyBlocks.size(), 1);
    // One byte a key for 15 keys: keys 4, 5 and 9 hold 0x18 (Bit4 and Bit5), keys 6 to 8 hold 0x08
    // (Bit4), and the others hold 0.
    EXPECT_EQ(keyBlocks[0].toHex().toStdString(), "000000" "18" "18" "08" "08" "08" "18" "000000000000");

    tEcrPrgTEC1595FCRounding2 rounding;
    const std::unique_ptr<platform::Table> roundTable = withDefaults(rounding);
    const QList<QByteArray> roundBlocks = sendTable(rounding, *roundTable);
    ASSERT_EQ(roundBlocks.size(), 1);
    // Five currencies of twenty bytes make 100. The defaults hold the unset value 165, which is
    // sent as 0xFF.
    EXPECT_EQ(roundBlocks[0], QByteArray(100, '\xFF')) << "five unset currencies";
}

// The PC-only sale and template files: their defaults, and one items table under the name
// the sale screen gives it and the one the sale scheduler asks for.
TEST_F(Tec1595OptionFiles, SaleAndTemplateDefaultsAndTheItemsTable)
{
    tEcrPrgTEC1595PLUSale sale;
    EXPECT_EQ(sale.GetCapabilities(), 52);
    EXPECT_TRUE(sale.CommandBytes().isEmpty());
    // The new sale takes its number from this member, so it is set before InsertDefaults; the 7
    // then appears in both SaleNumber and the description.
    sale.LastSaleNumber = 7;
    const std::unique_ptr<platform::Table> sales = tableOf(sale, {}, {});
    sales->open();
    const QDateTime before = QDateTime::currentDateTime();
    // For the sale file the caller appends and posts, and InsertDefaults fills the row in between.
    // In the numbered files InsertDefaults makes the rows itself.
    sales->append();
    sale.InsertDefaults(*sales);
    sales->post();
    sales->first();
    EXPECT_EQ(sales->value("SaleNumber").toInt(), 7);
    EXPECT_EQ(sales->value("Description").toString(), "Sale #7");
    EXPECT_EQ(sales->value("EndDate").toDate(), sales->value("StartDate").toDate().addDays(1));
    EXPECT_EQ(sales->value("EndTime").toTime(), sales->value("StartTime").toTime());
    // The sale starts at the moment it is made, so its start must not lie before the time noted
    // ahead of the call. One second of slack allows for a stored time that lost its fraction.
    EXPECT_GE(QDateTime(sales->value("StartDate").toDate(), sales->value("StartTime").toTime()).toSecsSinceEpoch(),
              before.toSecsSinceEpoch() - 1);
    sales->close();

    const QString items = sale.GetDetailTableName();
    EXPECT_TRUE(items.endsWith(".tEcrPrgTEC1595PluSaleItems.dat")) << items.toStdString();
    // The items are in a second table beside the sales, with fields and indexes of its own, and
    // the test creates it under the name the sale file gives.
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), items));
    {
        platform::Table written(dataFolder(), items);
        written.open();
        written.append();
        written.setValue("SaleNumber", 7);
        written.setValue("PluCode", 1.0);
        written.setValue("SalePrice", 0.45);
        written.post();
        written.close();
    }
    const QString scheduled = plusale::ItemsTableName(sale);
    // The row above was written under one spelling of the name and is read below under the other.
    // This check makes sure the spellings really differ; were they equal, the read would prove
    // nothing about finding the same file on a system that tells upper from lower case.
    EXPECT_NE(scheduled, items) << "the names differ in case only";
    platform::Table read(dataFolder(), scheduled);
    EXPECT_EQ(ReadRows(read, {"SaleNumber", "SalePrice"}), (Rows{{7, 0.45}}));

    tEcrPrgTEC1595PLUTemplate templates;
    EXPECT_EQ(templates.GetCapabilities(), 52);
    const FieldDefs defs = templates.GetFieldDefs();
    // The positions matter as well as the count, so a few columns are checked by index at the
    // start, in the middle and near the end of the list.
    ASSERT_EQ(defs.size(), 41) << "the PLU's 44 columns less the change mark and the sale state";
    EXPECT_EQ(defs[0].name, "TemplateCode");
    EXPECT_EQ(defs[3].name, "Price1");
    EXPECT_EQ(defs[37].name, "UserGroup3");
    EXPECT_EQ(defs[38].name, "UserGroup1Desc");
    // The counter is static, shared by all objects of the class, so the test sets it instead of
    // relying on its current value. Each InsertDefaults takes the number and moves it on: rows 12
    // and 13 leave it at 14.
    tEcrPrgTEC1595PLUTemplate::NextTemplateCode = 12;
    const std::unique_ptr<platform::Table> table = tableOf(templates, {}, {});
    table->open();
    for (int i = 0; i < 2; ++i) {
        table->append();
        templates.InsertDefaults(*table);
        table->post();
    }
    table->close();
    EXPECT_EQ(tEcrPrgTEC1595PLUTemplate::NextTemplateCode, 14);
    EXPECT_EQ(rowsOf(templates, {"TemplateCode", "Description", "DeptNumber", "PresetPrice", "Tax1", "Price1"}),
              (Rows{{12, "Template #12", 1, true, false, 0.0}, {13, "Template #13", 1, true, false, 0.0}}));
}

TEST(Tec1595OptionRecords, LinkPresetPriceAndDiscountFiles)
{
    tEcrPrgTEC1595LinkPLU link;
    // A PLU code is 14 decimal digits in seven bytes, so the 13 digits of 4006381333931 get a
    // leading zero. The slot number is not sent. The column is a floating-point number, and even
    // 99999999999999 is held exactly, as it is far below 2^53.
    ExpectGoldenRecords(link, {{"slot 1 sent", bytesOf("04006381333931"), {{"Number", 1}, {"PLUCode", 4006381333931.0}},
                                GoldenWay::EncodeOnly},
                               {"fourteen digits read", bytesOf("99999999999999"), {{"PLUCode", 99999999999999LL}},
                                GoldenWay::DecodeOnly}});
    tEcrPrgTEC1595PLUPreset1 keys;
    // The key number decides the place in the file and is not part of the seven bytes, which hold
    // the PLU code alone.
    ExpectGoldenRecords(keys, {{"key 250 rings PLU 130", bytesOf("00000000000130"), {{"KeyNumber", 250}, {"PLUCode", 130.0}},
                                GoldenWay::EncodeOnly}});
    tEcrPrgTEC1595PLUPrice price;
    // Unlike the key and link files, this record names its PLU: seven bytes of code, three of
    // price in cents, and one each for PresetInfo and WholePkgQty, twelve bytes together. 0.38 is
    // 00 00 38.
    ExpectGoldenRecords(price, {{"0.38 sent", bytesOf("00000000000001" "000038" "00" "00"),
                                 {{"PLUCode", 1.0}, {"Price", 0.38}, {"PresetInfo", 0}, {"WholePkgQty", 0}},
                                 GoldenWay::EncodeOnly},
                                {"every field at its most", bytesOf("99999999999999" "999999" "99" "99"),
                                 {{"PLUCode", 99999999999999.0}, {"Price", 9999.99}, {"PresetInfo", 99}, {"WholePkgQty", 99}},
                                 GoldenWay::EncodeOnly}});
    tEcrPrgTEC1595PLUDiscMarkup disc;
    // The amount is packed decimal: seven digits of cents, with the sign in the last half byte, C
    // for plus and D for minus. -1.25 is 0000125 followed by D. Seven digits end at 99999.99 in
    // either direction.
    ExpectGoldenRecords(disc, {{"-1.25 sent", bytesOf("0000125D"), {{"Number", 1}, {"PriceChange", -1.25}}, GoldenWay::EncodeOnly},
                               {"-1.25 read", bytesOf("0000125D"), {{"PriceChange", -1.25}}, GoldenWay::DecodeOnly},
                               {"1.25 read", bytesOf("0000125C"), {{"PriceChange", 1.25}}, GoldenWay::DecodeOnly},
                               {"-99999.99 sent", bytesOf("9999999D"), {{"Number", 99}, {"PriceChange", -99999.99}},
                                GoldenWay::EncodeOnly}});
}

TEST_F(Tec1595OptionFiles, LinkAndPresetKeyBlocks)
{
    // received in blocks of 67 and 32, numbered 1 to 99 by their place
    tEcrPrgTEC1595LinkPLU link;
    QList<QByteArray> links;
    // Record n holds PLU code n, so a row is right when its number and its code agree; a lost,
    // doubled or shifted record would show as a difference.
    for (int n = 1; n <= 99; ++n)
        links << bytesOf(QByteArray::number(n).rightJustified(14, '0').constData());
    receive(link, TecReplyBlocks(links, 67));
    const Rows rows = rowsOf(link, {"Number", "PLUCode"});
    ASSERT_EQ(rows.size(), 99);
    // Row index 67 is the first record of the second block. It must be numbered 68, going on from
    // the 67 records of the first.
    EXPECT_EQ(rows[67], (QVariantList{68, 68.0}));
    EXPECT_EQ(rows[98], (QVariantList{99, 99.0}));
    // sent as 64 and 35 records (448 and 245 bytes)
    const std::unique_ptr<platform::Table> linkTable = withDefaults(link);
    const QList<QByteArray> linkBlocks = sendTable(link, *linkTable);
    // The block sizes differ by direction: the register sent 67 at a time, the PC sends 64. 64 * 7
    // is 448 bytes and the remaining 35 * 7 is 245.
    ASSERT_EQ(linkBlocks.size(), 2);
    EXPECT_EQ(linkBlocks[0].size(), 448);
    EXPECT_EQ(linkBlocks[1].size(), 245);

    // the 250 default keys go as six blocks of 40 and one of 10
    tEcrPrgTEC1595PLUPreset1 keys;
    const std::unique_ptr<platform::Table> keyTable = tableOf(keys, {}, {});
    keyTable->open();
    keys.InsertDefaults(*keyTable);
    // This file does not return to its first row the way InsertNumberedRows does, so code that
    // goes on with the table after the defaults has to move to the row it wants.
    EXPECT_EQ(keyTable->value("KeyNumber").toInt(), 250) << "left on the last key";
    keyTable->close();
    const QList<QByteArray> keyBlocks = sendTable(keys, *keyTable);
    QList<int> sizes;
    for (const QByteArray& block : keyBlocks)
        sizes << int(block.size()) / 7;
    EXPECT_EQ(sizes, (QList<int>{40, 40, 40, 40, 40, 40, 10}));
    // Three blocks of 40 cover keys 1 to 120, so the fourth begins with key 121. Its default is
    // PLU 1 again: the defaults start over after 120 keys and do not run on to PLU 121.
    EXPECT_EQ(keyBlocks[3].mid(0, 7).toHex().toStdString(), "00000000000001") << "key 121 rings PLU 1";

    // Two kinds of limit are met here: the number of entries a file has (99 links, 250 keys) and
    // the digits of a field. 123456789012345 has one digit more than the 14 that seven bytes hold.
    expectRefused({
        {"link slot 100", [] { return std::make_unique<tEcrPrgTEC1595LinkPLU>(); }, {{"Number", 100}, {"PLUCode", 1.0}},
         "Number 100 is not between 1 and 99", 100},
        {"a code of 15 digits", [] { return std::make_unique<tEcrPrgTEC1595LinkPLU>(); },
         {{"Number", 2}, {"PLUCode", 123456789012345.0}}, R"(PLUCode "123456789012345" is not between 0 and 99999999999999)", 2},
        {"key 251", [] { return std::make_unique<tEcrPrgTEC1595PLUPreset1>(); }, {{"KeyNumber", 251}},
         "KeyNumber 251 is not between 1 and 250", 251},
        {"a price change of 10000.00", [] { return std::make_unique<tEcrPrgTEC1595PLUPrice>(); },
         {{"PLUCode", 1.0}, {"Price", 10000.0}}, R"(Price "10000" is not between 0.00 and 9999.99)", 1},
        // never rounded to 0.38
        {"a price change finer than cents", [] { return std::make_unique<tEcrPrgTEC1595PLUPrice>(); },
         {{"PLUCode", 1.0}, {"Price", 0.375}}, R"(Price: "0.375" has more decimals than the register keeps (2))", 1},
        {"a package quantity of 100", [] { return std::make_unique<tEcrPrgTEC1595PLUPrice>(); },
         {{"PLUCode", 1.0}, {"WholePkgQty", 100}}, R"(WholePkgQty "100" is not between 0 and 99)", 1},
        {"a markup of 100000.00", [] { return std::make_unique<tEcrPrgTEC1595PLUDiscMarkup>(); },
         {{"Number", 4}, {"PriceChange", 100000.0}}, R"(PriceChange "100000" is not between -99999.99 and 99999.99)", 4},
    });
}

TEST(Tec1595OptionRecords, ReportTextAndPrintFiles)
{
    tEcrPrgTEC1595PrintLineItem lines;
    // A description is twelve bytes of Latin-1. Sending pads the seven characters with five blanks
    // and reading keeps those blanks, so the two directions have different texts and are separate
    // cases. In the last case "~" becomes 0x0E, one byte for one character, which leaves six bytes
    // of padding.
    ExpectGoldenRecords(lines, {{"the register's own characters go as they are", bytesOf("6C62F96720F824" "2020202020"),
                                 {{"Number", 10}, {"Description", QString::fromLatin1("\x6C\x62\xF9\x67\x20\xF8\x24")}},
                                 GoldenWay::EncodeOnly},
                                {"and come back so", bytesOf("6C62F96720F824" "2020202020"),
                                 {{"Description", QString::fromLatin1("\x6C\x62\xF9\x67\x20\xF8\x24     ")}},
                                 GoldenWay::DecodeOnly},
                                {"~ is 0x0E", bytesOf("0E500E420E2B" "202020202020"), {{"Number", 11}, {"Description", "~P~B~+"}},
                                 GoldenWay::EncodeOnly}});
    tEcrPrgTEC1595ReadResetReport names;
    // The name has eleven characters, and the column is given with its one blank of padding, so
    // the same text fits both directions.
    ExpectGoldenRecords(names, {{"X_FINANCIAL", QByteArray("X_FINANCIAL "), {{"Description", "X_FINANCIAL "}}}});
    tEcrPrgTEC1595ReportItemPrint items;
    // The flag is turned round: 01 means not printed, and the other values tried, 00, 02 and 99,
    // read as printed. Sending uses just 00 and 01, so a register's 02 or 99 goes back as 00.
    ExpectGoldenRecords(items, {{"01 is not printed", bytesOf("01"), {{"Print", false}}, GoldenWay::DecodeOnly},
                                {"00 is printed", bytesOf("00"), {{"Print", true}}, GoldenWay::DecodeOnly},
                                {"02 is printed", bytesOf("02"), {{"Print", true}}, GoldenWay::DecodeOnly},
                                {"99 is printed", bytesOf("99"), {{"Print", true}}, GoldenWay::DecodeOnly},
                                {"printed sent as 00", bytesOf("00"), {{"Number", 1}, {"Print", true}}, GoldenWay::EncodeOnly},
                                {"not printed sent as 01", bytesOf("01"), {{"Number", 120}, {"Print", false}},
                                 GoldenWay::EncodeOnly}});
}

TEST_F(Tec1595OptionFiles, ReportTextBlocksAndNames)
{
    tEcrPrgTEC1595PrintLineItem lines;
    const std::unique_ptr<platform::Table> lineTable = withDefaults(lines);
    QList<int> sizes;
    for (const QByteArray& block : sendTable(lines, *lineTable))
        sizes << int(block.size()) / 12;
    // One hundred items of twelve bytes go as 37 + 37 + 26.
    EXPECT_EQ(sizes, (QList<int>{37, 37, 26}));
    // The text is compared as Latin-1 bytes in hex because its last character, 0xF3, lies outside
    // ASCII and would depend on the encoding of the source file.
    EXPECT_EQ(rowsOf(lines, {"Description"})[13][0].toString().toLatin1().toHex().toStdString(), "434f525220f3");

    // 39 and 24 names received are titles 1 to 63, whatever the default numbers were
    tEcrPrgTEC1595ReadResetReport names;
    const std::unique_ptr<platform::Table> nameTable = withDefaults(names);
    const Rows defaults = rowsOf(names, {"Number", "Description"});
    ASSERT_EQ(defaults.size(), 63);
    // The default numbers have gaps: the fifteenth title is numbered 17. What goes to the register
    // is nevertheless 63 records in a row, without numbers.
    EXPECT_EQ(defaults[14], (QVariantList{17, "X_CREDIT"}));
    const QList<QByteArray> sent = sendTable(names, *nameTable);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].size(), 26 * 12);
    // The records just sent are cut up again into blocks of 39 and 24, as the register would
    // return them, although the PC sent 37 and 26. The result must not depend on where the blocks
    // break.
    receive(names, TecReplyBlocks(TecRecordsOf(sent, 12), 39));
    const Rows received = rowsOf(names, {"Number", "Description"});
    ASSERT_EQ(received.size(), 63);
    // X_CREDIT was number 17 among the defaults and is 15 after the save, since a received title
    // is numbered by its place. It also has its four blanks of padding now, up to twelve
    // characters.
    EXPECT_EQ(received[14], (QVariantList{15, "X_CREDIT    "}));
    EXPECT_EQ(received[62][0], 63);

    // 120 flags go in one block; a save names the items from the PC's list
    tEcrPrgTEC1595ReportItemPrint items;
    const std::unique_ptr<platform::Table> itemTable = withDefaults(items);
    const Rows itemDefaults = rowsOf(items, {"Description"});
    EXPECT_EQ(itemDefaults[5][0], "NS (W/0 TAX)");
    EXPECT_EQ(itemDefaults[97][0], "Not Used");
    const QList<QByteArray> flags = sendTable(items, *itemTable);
    ASSERT_EQ(flags.size(), 1);
    // Zero means printed, so a block of zero bytes is a default table with every item printed.
    EXPECT_EQ(flags[0], QByteArray(120, '\0'));
    QByteArray received120(120, '\0');
    // Index 2 is the third item. After the save it alone is not printed among the rows checked
    // below, which shows that the place and the reversed flag are both read correctly.
    received120[2] = 1;
    receive(items, {TecReplyBlock(received120, 120, true, 120)});
    const Rows itemRows = rowsOf(items, {"Number", "Description", "Print"});
    ASSERT_EQ(itemRows.size(), 120);
    EXPECT_EQ(itemRows[2], (QVariantList{3, "GS", false}));
    // The names given by a save come from another list than the defaults: item 6 is "NS (w/o TAX)"
    // here and "NS (W/0 TAX)" among the defaults above.
    EXPECT_EQ(itemRows[5], (QVariantList{6, "NS (w/o TAX)", true}));
    EXPECT_EQ(itemRows[97], (QVariantList{98, "Not Used", true}));

    expectRefused({
        {"line item 101", [] { return std::make_unique<tEcrPrgTEC1595PrintLineItem>(); },
         {{"Number", 101}, {"Description", "X"}}, "Number 101 is not between 1 and 100", 101},
        {"a title outside Latin-1", [] { return std::make_unique<tEcrPrgTEC1595ReadResetReport>(); },
         {{"Number", 1}, {"Description", QStringLiteral("X \u20AC")}}, "Description \"X \u20AC\"", 1},
        {"report item 121", [] { return std::make_unique<tEcrPrgTEC1595ReportItemPrint>(); },
         {{"Number", 121}, {"Print", true}}, "Number 121 is not between 1 and 120", 121},
    });
}

TEST(Tec1595OptionRecords, FunctionKeyAndSwitchFiles)
{
    tEcrPrgTEC1595FunctionKeys keys;
    // Key4 to Key10 are 0, so the three steps stand at the front of the ten and the rest of the
    // record is zero bytes.
    ColumnValues steps = numbered("Key", 4, 10, 0);
    steps << QPair<QString, QVariant>{"Key1", 12} << QPair<QString, QVariant>{"Key2", 120}
          << QPair<QString, QVariant>{"Key3", 255};
    // A step is one binary byte: 12 is 0x0C, 120 is 0x78 and 255 is 0xFF, the highest value it can
    // hold.
    ExpectGoldenRecords(keys, {{"steps 12, 120 and 255", bytesOf("0C78FF00000000000000"),
                                steps + ColumnValues{{"KeyNumber", 1}}, GoldenWay::EncodeOnly},
                               {"read", bytesOf("0C78FF00000000000000"), steps, GoldenWay::DecodeOnly}});
    tEcrPrgTEC1595SystemOptions options;
    // The case covers reading alone, in keeping with the capabilities of this file, which is saved
    // from the register and not sent to it.
    ExpectGoldenRecords(options, {{"0x81 sets Bit1 and Bit8 only", bytesOf("81"),
                                   {{"Bit1", true}, {"Bit2", false}, {"Bit3", false}, {"Bit4", false}, {"Bit5", false},
                                    {"Bit6", false}, {"Bit7", false}, {"Bit8", true}},
                                   GoldenWay::DecodeOnly}});
    tEcrPrgTEC1595KeyStatus status;
    // 0x7C is 0111 1100, so bits 2 to 6 are set, and those are Bit3 to Bit7. The pattern is clear
    // at both ends, which would expose bits taken in reverse order: reversed it would be 0x3E.
    ExpectGoldenRecords(status, {{"Bit3 to Bit7", bytesOf("7C"),
                                  {{"Bit1", false}, {"Bit2", false}, {"Bit3", true}, {"Bit4", true}, {"Bit5", true},
                                   {"Bit6", true}, {"Bit7", true}, {"Bit8", false}}}});
}

TEST_F(Tec1595OptionFiles, KeyStatusAndOptionDefaultsAndNumbering)
{
    tEcrPrgTEC1595KeyStatus status;
    const std::unique_ptr<platform::Table> statusTable = withDefaults(status);
    const QList<QByteArray> statusBlocks = sendTable(status, *statusTable);
    ASSERT_EQ(statusBlocks.size(), 1);
    ASSERT_EQ(statusBlocks[0].size(), 50);
    // Byte 22 belongs to key 23, as the bytes count from 0 and the keys from 1. The cast to quint8
    // is needed where char is signed: 0x92 would otherwise compare as a negative number.
    EXPECT_EQ(quint8(statusBlocks[0][22]), 0x7C) << "key 23";
    EXPECT_EQ(quint8(statusBlocks[0][16]), 0x92) << "key 17";

    tEcrPrgTEC1595SystemOptions options;
    const std::unique_ptr<platform::Table> optionTable = withDefaults(options);
    // The file cannot be sent by the user, but encoding its default table is a compact way to
    // check the defaults: 0x08 is Bit4, 0x1C is Bit3 to Bit5, and 0x30 is Bit5 and Bit6.
    const QList<QByteArray> optionBlocks = sendTable(options, *optionTable);
    ASSERT_EQ(optionBlocks.size(), 1);
    EXPECT_EQ(quint8(optionBlocks[0][0]), 0x08) << "option 1";
    EXPECT_EQ(quint8(optionBlocks[0][43]), 0x1C) << "option 44";
    EXPECT_EQ(quint8(optionBlocks[0][45]), 0x30) << "option 46";
    EXPECT_EQ(options.GetCapabilities(), kCapSave | kCapMaintainList) << "saved and shown, never sent";
    EXPECT_EQ(status.GetCapabilities(), kCapSend | kCapSave | kCapMaintainList);

    // one block of 50 is keys 1 to 50; a second goes on at 51
    receive(status, {TecReplyBlock(QByteArray(50, '\x01'), 50, true, 51), TecReplyBlock(bytesOf("80"), 1, false, 0)});
    const Rows rows = rowsOf(status, {"KeyNumber", "Bit1", "Bit8"});
    ASSERT_EQ(rows.size(), 51);
    EXPECT_EQ(rows[49], (QVariantList{50, true, false}));
    EXPECT_EQ(rows[50], (QVariantList{51, false, true}));

    // A step is one byte, so 300 does not fit; cut to its low byte it would become 44, a different
    // step, which is why it is refused and not shortened.
    expectRefused({
        {"a step of 300", [] { return std::make_unique<tEcrPrgTEC1595FunctionKeys>(); },
         {{"KeyNumber", 2}, {"Key5", 300}}, R"(Key5 "300" is not between 0 and 255)", 2},
        {"function key 11", [] { return std::make_unique<tEcrPrgTEC1595FunctionKeys>(); }, {{"KeyNumber", 11}},
         "KeyNumber 11 is not between 1 and 10", 11},
    });
}
