// The Sharp 410 reports: the Sharp report codecs and block splitter, the 410 block rule, the
// Z counter a poll stamps, and the Daily Net records, against received blocks as the
// protocol module stores them (start character and sequence digit ahead, check and CR behind).
#include "registers/sharp410/reports/daily.h"
#include "registers/sharp410/testing/sharp410reportbed.h"

#include "engine/ecrerrors.h"
#include "engine/machine.h"

namespace sharp410reportstest {

using namespace sharp410reportbed;

// Makes a 22-character Daily Net record: the date as yymmdd, nine digits of cents, their sign
// character, five digits of count and a fixed 0 in the place of the count's sign. day(25, 3, 1,
// 100, 1) gives 2503010000001000000010. Cents alone can turn the sign to D, so the count has to be
// zero or more.
QByteArray day(int yy, int mm, int dd, int cents, int count)
{
    return QByteArray::number(yy).rightJustified(2, '0') + QByteArray::number(mm).rightJustified(2, '0')
         + QByteArray::number(dd).rightJustified(2, '0') + QByteArray::number(std::abs(cents)).rightJustified(9, '0')
         + (cents < 0 ? "D" : "0") + QByteArray::number(count).rightJustified(5, '0') + "0";
}

// A report of 20-character records, for the block rule.
constexpr FieldSpec kTwentyFields[] = {field::PcOnly("PollId", FieldType::Integer), field::Number("Code", 0, 20)};
// Code is part of the primary key, so the records of one poll need codes that differ.
constexpr IndexSpec kTwentyIndexes[] = {{"", "PollId;Code", IndexOption::Primary}};
// The 20 is the record length: 50 records make a block of 1000 characters, and a 51st is too many.
constexpr ReportSpec kTwenty{.className = "tEcrRptSharp410Twenty", .reportName = "Twenty",
                             .layout = {kTwentyFields, kTwentyIndexes, 20}};
class tEcrRptSharp410Twenty : public tEcrRptSharp410 {
public:
    const ReportSpec* Spec() const override { return &kTwenty; }
};

}  // namespace sharp410reportstest

using namespace sharp410reportstest;
using namespace sharp410reportbed;

TEST(Sharp410ReportCodecs, ReadTheRegistersCharacters)
{
    const tEcrRptSharp410Daily r;
    EXPECT_EQ(r.ReadDecimal("000012345D", 0, 10, true), -12345);
    EXPECT_EQ(r.ReadDecimal("000012345C", 0, 10, true), 12345);
    // Without the sign flag D counts as 13: 12345 * 10 + 13 = 123463. With it the last character
    // is split off first and D makes the value negative.
    EXPECT_EQ(r.ReadDecimal("000012345D", 0, 10, false), 123463) << "the sign counts as a digit";
    // Hex letters keep their value in a decimal read: 1 * 10 + 10 = 20.
    EXPECT_EQ(r.ReadDecimal("1A", 0, 2), 20);
    EXPECT_EQ(r.ReadHex("0x", 0, 2), 0);
    EXPECT_EQ(r.ReadHex("ff", 0, 2), 255);
    EXPECT_EQ(r.ReadText("414243FD20FF", 0, 12), QStringLiteral("ABC~ ") + QChar(0xFF)) << "reports map only FD";
    // 5C is 0101 1100: without its two low bits 10111 is left, whose three low bits are 7. Bits
    // count from the lowest, so bit 6 is set and bit 0 is clear.
    EXPECT_EQ(r.ReadBits("5C", 0, 2, 3), 7);
    EXPECT_TRUE(r.TestBit("5C", 0, 6));
    EXPECT_FALSE(r.TestBit("5C", 0, 0));
    // The buffer's last position is 4095, and eight characters from 4090 would run to 4097.
    EXPECT_THROW(r.ReadDecimal(QByteArray(4096, '0'), 4090, 8), sharp::SharpRangeError) << "past 4095";
}

TEST(Sharp410ReportCodecs, DailyNetRecords)
{
    tEcrRptSharp410Daily daily;
    // The day number is not in the record: it follows from BlockCount, where the header is block
    // 1, and from the record's place in its block. With 2 here, each record below decodes as day
    // 1.
    daily.BlockCount = 2;   // the first data block
    // In the first record 000123456 with sign 0 is 1234.56, and 00037 is 37. The two D signs of
    // the second make amount and quantity negative. A date that does not exist becomes 1 January
    // 2000 and the record is still taken.
    ExpectGoldenRecords(daily, {
        {"a day", "2503140001234560000370", {{"Day", 1}, {"Date", QDate(2025, 3, 14)}, {"Amount", 1234.56}, {"Quantity", 37}}},
        {"refunds", "251231000000050D00002D", {{"Day", 1}, {"Date", QDate(2025, 12, 31)}, {"Amount", -0.5}, {"Quantity", -2}}},
        {"30 February", "2502300000001000000010", {{"Day", 1}, {"Date", QDate(2000, 1, 1)}, {"Amount", 1.0}, {"Quantity", 1}}},
    });
}

TEST(Sharp410ReportCodecs, DailyNetIsDeclaredAsTheRegisterAsksForIt)
{
    const tEcrRptSharp410Daily daily;
    EXPECT_EQ(daily.GetFileNumber(), 113);
    // 45 records of 22 characters make 990. The day numbers of later blocks build on this count as
    // well.
    EXPECT_EQ(daily.RecordsPerBlock(), 45);
    EXPECT_EQ(daily.RequestParamLength(), 4);
    EXPECT_EQ(daily.GetRequestParam(), "0100");
    EXPECT_EQ(daily.GetReportJobCode(), "70");
    EXPECT_EQ(daily.GetReportOptions(), 7650u);
    EXPECT_EQ(daily.GetTableName(), "tEcrRptSharp410Daily.dat");
}

TEST_F(Sharp410ReportTest, TheBrowserFindsDailyNetByItsStoredNameOnBothRoms)
{
    for (const int rom : {0, 2}) {
        // A cast of a null pointer gives null, so a name that is not found fails the check below
        // and does not crash it.
        const std::unique_ptr<tEcrRpt> report = tMachine::CreateReportByName(kSharpMfg, 0, "Daily Net", rom);
        EXPECT_NE(dynamic_cast<tEcrRptSharp410Daily*>(report.get()), nullptr) << rom;
        EXPECT_EQ(tEcrSharp410(rom).CreateReport(1)->ClassName(), "tEcrRptSharp410Daily");
    }
}

TEST_F(Sharp410ReportTest, TheSplitterFillsTheHeadersRowThenAddsRows)
{
    tEcrRptSharp410Daily daily;
    const QList<QByteArray> days1 = {day(25, 3, 1, 100, 1), day(25, 3, 2, 200, 2)};
    // The header makes a row and the first record fills it, so three days give three rows and not
    // four. The third block starts at day 45 + 1 = 46, although the second brought two days.
    ASSERT_TRUE(poll(daily, {kHeader, dataBlock(days1, false), dataBlock({day(25, 3, 3, 300, 3)}), kHeader}));
    const int id = daily.PollId;
    EXPECT_EQ(rows("tEcrRptSharp410Daily", {"PollId", "Day", "Date", "Amount"}),
              (Rows{{id, 1, QDate(2025, 3, 1), 1.0}, {id, 2, QDate(2025, 3, 2), 2.0}, {id, 46, QDate(2025, 3, 3), 3.0}}))
        << "the second data block starts at day 46 however short the first; a '/' block adds no row";

    tEcrRptSharp410Daily headerOnly;
    ASSERT_TRUE(poll(headerOnly, {kHeader, SharpReceivedBlock("00000001")}));
    // The three rows of the first poll are still in the table, hence last() below.
    const Rows all = rows("tEcrRptSharp410Daily", {"PollId", "Day", "Amount"});
    EXPECT_EQ(all.last(), (QVariantList{headerOnly.PollId, QVariant(), QVariant()}))
        << "a header and a data block of 13 characters leave one row with only the poll";
}

TEST_F(Sharp410ReportTest, ADataBlockIsThirteenCharactersAndWholeRecords)
{
    QByteArray fifty;
    // Codes 1 to 50 keep the primary key unique.
    for (int code = 1; code <= 50; ++code)
        fifty += QByteArray::number(code).rightJustified(20, '0');
    // The rule is broken in two ways: whole records but too many (1020 characters), and lengths
    // that 20 does not divide (1001 and 1).
    const struct {
        const char* name;
        QByteArray records;
        bool stores;
    } cases[] = {
        {"50 records", fifty, true},
        {"51 records", fifty + QByteArray(20, '9'), false},
        {"a character over", fifty + "1", false},
        {"one character", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp410Twenty twenty;
        QString why;
        EXPECT_EQ(poll(twenty, {kHeader, SharpReceivedBlock("00000001" + c.records)}, &why), c.stores) << why.toStdString();
        if (!c.stores) {
            EXPECT_TRUE(why.startsWith("Block Size Mismatch, got: ")) << why.toStdString();
        }
    }
    EXPECT_EQ(rows("AllPolls", {"ReportName"}).size(), 1) << "a failed poll leaves no AllPolls row";
    // The first record reuses the header's row, so there are 50 rows and not 51.
    EXPECT_EQ(rows("tEcrRptSharp410Twenty", {"PollId"}).size(), 50);
}

TEST_F(Sharp410ReportTest, ABadHeaderOrRecordStoresNothing)
{
    QByteArray bigHeader = "/HDR1/" + QByteArray(50, '0');
    // Storing puts two characters in front, which moves position 10 to 12. The number is read as
    // hex: 8000 is 32768.
    bigHeader.replace(10, 4, "8000");   // received at 12
    const struct {
        const char* name;
        QList<QByteArray> blocks;
        const char* why;
    } cases[] = {
        {"8000 hex records", {SharpReceivedBlock(bigHeader)}, "announces 32768"},
        {"a partial record", {kHeader, dataBlock({day(25, 3, 1, 1, 1), "2503"})}, "Block Size Mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp410Daily daily;
        QString why;
        EXPECT_FALSE(poll(daily, c.blocks, &why));
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
    }
    // Checked once for both polls. The second got as far as a good header and one whole record,
    // and neither may leave a row.
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
    EXPECT_TRUE(rows("tEcrRptSharp410Daily", {"PollId"}).isEmpty());
}

TEST(Sharp410ZCounter, ByReportNameAreaAndMode)
{
    // Values ten apart show which counter was taken and whether one was added. A field name not
    // listed gives -1, so a rule that asks for a wrong one misses the expected number.
    const auto counters = [](const QString& field) -> qint64 {
        static const QHash<QString, qint64> values{{"GeneralZ1", 10}, {"HourlyZ1", 20}, {"PluZ", 30}, {"CashierZ", 40},
                                                   {"PBLUZ1", 50},    {"GeneralZ2", 60}, {"DailyZ2", 70}};
        return values.value(field, -1);
    };
    // An empty optional means that no counter applies, which differs from a counter of 0. The area
    // picks the field: Dept/Trans Z gives 10 + 1 = 11 in area 0 and 60 + 1 = 61 in area 1. PLU and
    // Cashier in area 1 take their area 0 counter without adding one: 30 and 40.
    const struct {
        const char* report;
        int mode, area;
        std::optional<qint64> counter;
    } cases[] = {
        {"Daily Net", 1, 1, 71},     {"Daily Net", 1, 0, {}},    {"Daily Net", 0, 1, {}},
        {"Dept/Trans Z", 1, 0, 11},  {"Dept/Trans Z", 1, 1, 61}, {"Hourly", 1, 0, 21},
        {"Hourly", 1, 1, {}},        {"PLU", 1, 0, 31},          {"PLU", 1, 1, 30},
        {"Cashier", 1, 0, 41},       {"Cashier", 1, 1, 40},      {"PBLU", 1, 0, 51},
        {"Department", 1, 0, {}},    {"Cashier", 2, 0, {}},      {"Cashier", 1, 2, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tEcrRptSharp::ZCounterFor(tEcrRptSharp410::ZCounterRuleTable(), c.report, c.mode, c.area, counters), c.counter)
            << c.report << " mode " << c.mode << " area " << c.area;
}

TEST_F(Sharp410ReportTest, APollsRowIsTypedByModeAndStampedOnlyWithThisSessionsCounters)
{
    // A Z poll is stamped with the saved counter plus one, here 7.
    setCounters({{"DailyZ2", 6}});
    const struct {
        const char* name;
        int mode;
        // Takes the class name of a programming table and returns why it was not saved, or an
        // empty text if it was. With no function set, a Z poll gets no counter either.
        std::function<QString(const QString&)> savesAhead;
        QVariantList row;   // PollType, PollArea, ZCounter
        bool noted;
    } cases[] = {
        {"X", 0, [](const QString&) { return QString(); }, {"X", 2, 0}, false},
        {"Z", 1, [](const QString&) { return QString(); }, {"Z", 2, 7}, false},
        {"Z after a failed save", 1,
         [](const QString& prgClass) {
             return prgClass == "tEcrPrgSharp410CurrentZ" ? QStringLiteral("Current Z Counters was not saved") : QString();
         },
         {"Z", 2, QVariant()}, true},
        {"Z with no save ahead", 1, nullptr, {"Z", 2, QVariant()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp410Daily daily;
        daily.SetOption(ReportOption::Mode, c.mode);
        // Area 1 in the options is stored as PollArea 2.
        daily.SetOption(ReportOption::AreaToPoll, 1);
        daily.SavesAheadFault = c.savesAhead;
        ASSERT_TRUE(poll(daily, {kHeader}));
        // The cases add to one table, so this poll's row is the last. An X row holds counter 0,
        // while a Z row without a fresh save holds null and the poll leaves a note.
        EXPECT_EQ(rows("AllPolls", {"PollType", "PollArea", "ZCounter"}).last(), c.row);
        EXPECT_EQ(!daily.PollNotes.isEmpty(), c.noted) << daily.PollNotes.join('\n').toStdString();
    }
}
