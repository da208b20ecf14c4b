// The Sharp 600 report base and its first reports: the codecs of both encodings, records
// worked by hand in binary and as their text form, the block loops, the poll's AllPolls row,
// and the department, group, markdown, daily net, hourly and server reports stored as polls.
#include "registers/sharp600/reports/daily.h"
#include "registers/sharp600/reports/dept.h"
#include "registers/sharp600/reports/server.h"
#include "registers/sharp600/testing/sharp600reportbed.h"

#include "engine/ecrregistry.h"
#include "engine/machine.h"

using namespace sharp600reportbed;

namespace {

// Takes its argument by value because replace() edits the array in place. The spaces only make the
// records below easier to read.
QByteArray hex(QByteArray spaced)
{
    return QByteArray::fromHex(spaced.replace(' ', ""));
}

// The record's text form: its bytes as upper-case hex.
QByteArray text(const QByteArray& binary)
{
    return binary.toHex().toUpper();
}

// Golden cases of a record in both encodings (text: the upper-case hex of the bytes).
void ExpectBothModes(tEcrRptSharp600& rpt, const char* name, const QByteArray& binary, const ColumnValues& row)
{
    rpt.TransferMode = 2;
    ExpectGoldenRecords(rpt, {{name, binary, row, GoldenWay::DecodeOnly}});
    rpt.TransferMode = 0;
    ExpectGoldenRecords(rpt, {{name, text(binary), row, GoldenWay::DecodeOnly}});
}

// Department 1, then eight characters of name, then 00 00 01 00 0C, whose digits 000001000 with
// the plus sign C are 1000 cents or 10.00, then quantity 3 and four bytes of zero: 1 + 8 + 5 + 4 +
// 4 = 22 bytes.
const QByteArray kGrocery = hex("01 47 52 4F 43 45 52 59 20 00 00 01 00 0C 00 00 00 3C 00 00 00 00");
// Period 2, 12345 cents, quantity 7 and guest count 2. Both counts take three bytes here, not four
// as in the department record.
const QByteArray kHalfPastMidnight = hex("02 00 00 12 34 5C 00 00 7C 00 00 2C");
// Year, month and day take one byte each, then come 500000 cents (5000.00) and the count 42.
const QByteArray kSeventhOfMarch = hex("05 03 07 00 05 00 00 0C 00 04 2C");
// The sign nibble D makes both values negative: -123.45 and -3.
const QByteArray kMarkdown = hex("05 00 00 12 34 5D 00 00 3D");

}  // namespace

TEST(Sharp600ReportCodecs, PackedDecimalSignsAndBadNibbles)
{
    using sharp600::ReadBCD;
    // With a sign, the last nibble is no digit: D and B mean minus, C and F plus. Three bytes
    // therefore hold five digits, while an unsigned byte holds two.
    EXPECT_EQ(ReadBCD(hex("12 34 5D"), 0, 3, true), -12345);
    EXPECT_EQ(ReadBCD(hex("12 34 5B"), 0, 3, true), -12345);
    EXPECT_EQ(ReadBCD(hex("12 34 5C"), 0, 3, true), 12345);
    EXPECT_EQ(ReadBCD(hex("12 34 5F"), 0, 3, true), 12345);
    EXPECT_EQ(ReadBCD(hex("99"), 0, 1, false), 99);
    EXPECT_THROW(ReadBCD(hex("12 34 AD"), 0, 3, true), sharp::SharpRangeError) << "a digit nibble above 9";
    EXPECT_THROW(ReadBCD(hex("1A"), 0, 1, false), sharp::SharpRangeError);
    // Two bytes from place 1 would end at 3 in a block of 2. The range is checked before a nibble
    // is used.
    EXPECT_THROW(ReadBCD(hex("12 34"), 1, 2, false), sharp::SharpRangeError) << "past the block";

    const sharp600::TextReportCodec t;
    // Read as signed, the final D is the minus of 123. Read as unsigned, it counts as 13 in the
    // units place, 1230 + 13 = 1243, where the binary reader throws on such a nibble.
    EXPECT_EQ(t.readNumber("000123D", 0, 7, true), -123);
    EXPECT_EQ(t.readNumber("000123D", 0, 7, false), 1243);
    // In text form each character takes two hex digits, so six characters of input give three of
    // text. The codes FD and FF have to map to the same characters in both codecs.
    EXPECT_EQ(t.readText("41FDFF", 0, 6), QStringLiteral("A~`"));
    EXPECT_EQ(sharp600::BinaryReportCodec().readText(hex("41 FD FF"), 0, 3), QStringLiteral("A~`"));
    EXPECT_EQ(sharp600::BinaryReportCodec().readHex(hex("10 01"), 0, 2), 0x1001);
}

TEST(Sharp600ReportCodecs, RecordsInBothModes)
{
    tEcrRptSharp600Dept dept;
    // In a poll the header supplies the widths. A record decoded directly has no header, so the
    // width of the description has to be set by hand, or the amount would be read from the wrong
    // place.
    dept.FieldWidthBytes[4] = 8;
    ExpectBothModes(dept, "department", kGrocery,
                    {{"Department", 1}, {"Description", "GROCERY "}, {"Amount", 10.0}, {"Quantity", 3}, {"OIL", 0}});

    tEcrRptSharp600Hourly hourly;
    // Periods are half hours counted from 1, so period 2 starts at 0:30.
    ExpectBothModes(hourly, "half past midnight", kHalfPastMidnight,
                    {{"Period", 2}, {"Hour", QTime(0, 30)}, {"Amount", 123.45}, {"Quantity", 7}, {"GuestCount", 2}});

    tEcrRptSharp600Daily daily;
    ExpectBothModes(daily, "7 March 2005", kSeventhOfMarch, {{"Date", "03/07/2005"}, {"Amount", 5000.0}, {"Quantity", 42}});
    // ExpectBothModes left the report in text mode, and this record is binary. The two-digit year
    // is always taken as 20xx here: 99 gives 2099, not 1999.
    daily.TransferMode = 2;
    ExpectGoldenRecords(daily, {{"year 99", hex("99 12 31 00 00 00 00 0C 00 00 0C"),
                                 {{"Date", "12/31/2099"}, {"Amount", 0.0}, {"Quantity", 0}}, GoldenWay::DecodeOnly}});

    tEcrRptSharp600DeptMarkDown markdown;
    markdown.FieldWidthBytes[0] = 1;
    // The key and description stay 0 and empty because they come from the block number, and a
    // record decoded on its own belongs to no block.
    ExpectBothModes(markdown, "markdown", kMarkdown, {{"MarkdownId", 0}, {"Department", 5}, {"Description", ""}, {"Amount", -123.45}, {"Quantity", -3}});
}

TEST(Sharp600ReportCodecs, RecordSizesFollowTheHeaderAndTheMode)
{
    tEcrRptSharp600Dept dept;
    dept.FieldWidthBytes[4] = 8;
    // The 22 bytes of a department record become 44 characters in text mode, two for each byte.
    // The width a header gives stays in bytes, which is why it is 8 and not 16 further down.
    EXPECT_EQ(dept.GetRecordSize(), 44);
    EXPECT_EQ(dept.RecordsPerBlock(), 22);
    dept.TransferMode = 2;
    EXPECT_EQ(dept.GetRecordSize(), 22);
    EXPECT_EQ(dept.FieldWidth(4), 8);
    EXPECT_EQ(dept.RequestParamLength(), 20);

    tEcrRptSharp600Server server;
    // The server record has 11 bytes at fixed places and needs no header widths; text mode, the
    // mode of a new report, doubles it to 22.
    EXPECT_EQ(server.GetRecordSize(), 22);
    // Thirteen is the size of a block without records and is a valid end of data. One less is a
    // broken block and throws.
    EXPECT_EQ(server.GetRecordCount(13, 22, 45), 0) << "an empty block";
    EXPECT_THROW(server.GetRecordCount(12, 22, 45), ERecMismatch);
    // Thrown a second time to check the wording as well as the type. The expected 990 is 22
    // characters times 45 records.
    try {
        server.GetRecordCount(12, 22, 45);
    } catch (const ERecMismatch& e) {
        EXPECT_STREQ(e.what(), "Block Size Mismatch, got: 9999  expecting: 990");
    }
}

TEST(Sharp600ReportCodecs, DailyNetAsksForTheMastersFileWhenTerminalOneIsFlagged)
{
    tEcrRptSharp600Daily daily;
    EXPECT_EQ(daily.GetFileNumber(), 121);
    EXPECT_EQ(daily.GetRequestParam(), "001000000000");
    // Flagging register 1 switches both the file number and the request parameter. The two have to
    // change together, since they go into the same request.
    daily.SetConsolidateFlag(1, 1);
    EXPECT_EQ(daily.GetFileNumber(), 113);
    EXPECT_EQ(daily.GetRequestParam(), "010000000000");
    EXPECT_EQ(tEcrRptSharp600Hourly::PeriodStart(1), QTime(0, 0));
    // Period n starts (n - 1) * 30 minutes after midnight: 23 * 30 = 690 minutes is 11:30, and 47
    // * 30 = 1410 is 23:30.
    EXPECT_EQ(tEcrRptSharp600Hourly::PeriodStart(24), QTime(11, 30));
    EXPECT_EQ(tEcrRptSharp600Hourly::PeriodStart(48), QTime(23, 30));
}

TEST(Sharp600ReportPoll, ZCounterFieldsAndRegistersRead)
{
    struct Case {
        const char* report;
        int area;
        const char* field;
    };
    // A counter belongs to a report and an area. Department has one for each area and Daily Net
    // one for area 1 only. A null field means that no rule exists and the poll has no counter to
    // take.
    for (const Case& c : {Case{"Department", 1, "DeptZ2"}, Case{"Department", 0, "DeptZ1"}, Case{"PLU/UPC", 0, "Plu"},
                          Case{"Daily Net", 0, nullptr}, Case{"Daily Net", 1, "Daily"}, Case{"Hourly", 1, nullptr},
                          Case{"Server", 0, "Server"}, Case{"Department Group", 0, nullptr}}) {
        const auto* rule = tEcrRptSharp::ZCounterRuleFor(tEcrRptSharp600::ZCounterRuleTable(), c.report, c.area);
        const char* field = rule ? rule->field : nullptr;
        EXPECT_EQ(QString::fromLatin1(field), QString::fromLatin1(c.field)) << c.report << " " << c.area;
    }
    const auto flags = [](std::initializer_list<int> set) {
        // The copy captured here is only a handle to the numbers, not the numbers themselves. It
        // is valid while the cases array lives, so the predicate must not be kept beyond this
        // test.
        return [set](int n) { return std::find(set.begin(), set.end(), n) != set.end(); };
    };
    // Names while they fit Data2's 32 characters; past them every register by its number in
    // the register list (TM 1 .. TM 16), never a list cut short.
    const struct {
        std::initializer_list<int> flags;
        const char* read;
    } cases[] = {
        {{1, 3, 5}, "Master/Stand Alone,Master,Sat3"},
        {{}, ""},
        {{2, 16}, "All Registers,Sat14"},
        {{1, 2}, "Master/Stand Alone,All Registers"},   // 32: kept
        {{1, 3, 5, 6}, "TM 1, 3, 5, 6"},                    // "...,Sat4" would be 35
        {{3, 4, 5, 6, 7, 8, 9, 10}, "TM 3-10"},
        {{1, 2, 3, 5, 6, 9, 10, 11, 12, 16}, "TM 1-3, 5, 6, 9-12, 16"},
        {{1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16}, "TM 1,2,4,5,7,8,10,11,13,14,16"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "TM 1-16"},
    };
    // Names win up to exactly 32 characters: 18 + 1 + 13 for flags 1 and 2. In the number form
    // three or more in a row become a range, while a pair such as 5, 6 stays as it is. The spaces
    // after the commas go when they would break the limit: eleven numbers take 39 characters with
    // them and 29 without.
    for (const auto& c : cases)
        EXPECT_EQ(tEcrRptSharp600::RegistersRead(flags(c.flags)), QString::fromLatin1(c.read));
}

// --- polls stored through the block loops ---------------------------------------------------------

namespace {

// A report whose record is as long as all the header's widths together (as the PLU family's).
constexpr FieldSpec kWideFields[] = {field::PcOnly("PollId", FieldType::Integer), field::Number("Code", 0, 1)};
constexpr IndexSpec kWideIndexes[] = {{"", "PollId;Code", IndexOption::Primary}};
// The layout's own length of 1 is not what counts for this report, because RecordBytes is
// overridden below.
constexpr ReportSpec kWide{.className = "tEcrRptSharp600Wide", .reportName = "Wide", .layout = {kWideFields, kWideIndexes, 1}};
class tEcrRptSharp600Wide : public tEcrRptSharp600 {
public:
    const ReportSpec* Spec() const override { return &kWide; }
    // Makes the record length depend entirely on the header, which lets a test reach sizes that
    // the fixed reports cannot have, such as 0 or 993 bytes.
    int RecordBytes() const override
    {
        int sum = 0;
        for (quint8 w : FieldWidthBytes)
            sum += w;
        return sum;
    }
};

// Position 0 is the department number in one byte and position 4 the description in eight. The
// amount, quantity and last field have fixed lengths and need no entry.
const Widths kDeptWidths = widths({{0, 1}, {4, 8}});

QByteArray deptRecord(int dept, const char* name8, const char* amount5, const char* qty4)
{
    // The number is written as two decimal digits, so it must stay below 100. The name has to be
    // exactly eight characters and the amount and quantity five and four bytes, otherwise every
    // later field of the block shifts.
    return hex(QByteArray::number(dept).rightJustified(2, '0')) + QByteArray(name8) + hex(amount5) + hex(qty4) + hex("00 00 00 00");
}

class Sharp600ReportPollTest : public Sharp600ReportTest {
protected:
    QVariantList pollRow(const QStringList& columns)
    {
        const Rows all = rows("AllPolls", columns);
        // A test may store several polls in turn, and the last row is the one just written. With
        // no poll stored the list is empty rather than an error.
        return all.isEmpty() ? QVariantList() : all.last();
    }

    // Machine REG1's function texts as the programming file declares the table (saved from
    // the register), one row a (FunctionNumber, Label, Description); a null Label is left empty.
    void functionTexts(const QList<std::tuple<int, QVariant, const char*>>& texts)
    {
        const std::unique_ptr<tEcrPrg> file = EcrPrgClasses().create("tEcrPrgSharp600FunctionText");
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on and fails on its own expectations.
        ASSERT_NE(file, nullptr);
        const QString name = lookupTableName("Function Text", "tEcrPrgSharp600FunctionText");
        // Built from the declared fields and indexes, so the report is tested against the real
        // column types and key order and not against a table shaped for the test.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), file->GetFieldDefs(), file->GetIndexDefs(), name));
        platform::Table t(dataFolder(), name);
        t.open();
        for (const auto& [number, label, description] : texts) {
            t.append();
            t.setValue("FunctionNumber", number);
            // The column is left unset instead of being given 0, since 0 is itself a code that a
            // record can carry.
            if (!label.isNull())
                t.setValue("Label", label);
            t.setValue("Description", description);
            t.post();
        }
    }

    // The Label and Description of each Server line a binary poll of `labels` (hex) stores.
    Rows serverTexts(const QList<const char*>& labels)
    {
        QList<QByteArray> records;
        // Each line gets amount 1.00 and quantity 1; only the label matters to the callers.
        for (const char* label : labels)
            records << hex(label) + hex("00 00 00 10 0C 00 00 00 1C");
        tEcrRptSharp600Server server;
        QString why;
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded by
        // hand and the empty result then fails the caller's comparison.
        if (!poll(server, {binaryHeader({}), binaryData(records)}, true, &why)) {
            ADD_FAILURE() << why.toStdString();
            return {};
        }
        return rows(server.GetTableName(), {"Label", "Description"});
    }
};

}  // namespace

TEST_F(Sharp600ReportPollTest, EachRecordGivesOneRowInBothModesAndAHeaderLeavesNone)
{
    const QList<QByteArray> records = {kGrocery, deptRecord(2, "DAIRY   ", "00 00 00 25 0C", "00 00 00 1C")};
    const Rows expected = {{1, "GROCERY ", 10.0, 3.0}, {2, "DAIRY   ", 2.5, 1.0}};
    const QStringList columns = {"Department", "Description", "Amount", "Quantity"};
    struct Case {
        const char* name;
        QList<QByteArray> blocks;
        bool binary;
    };
    // The repeated header checks that a header is recognised by itself and not by being first. If
    // it were taken for data, its bytes would turn into rows or stop the poll.
    for (const Case& c : {Case{"text", {textHeader(kDeptWidths), textData(records)}, false},
                          Case{"text, a header again as block 2", {textHeader(kDeptWidths), textHeader(kDeptWidths), textData(records)}, false},
                          Case{"binary", {binaryHeader(kDeptWidths), binaryData(records)}, true}}) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp600Dept dept;
        QString why;
        ASSERT_TRUE(poll(dept, c.blocks, c.binary, &why)) << why.toStdString();
        platform::Table t(reportFolder(), dept.GetTableName());
        t.open();
        // The three cases store into the same table, so each looks only at its own poll.
        t.setFilter(platform::Filter::eq("PollId", dept.PollId));
        EXPECT_EQ(ReadRows(t, columns), expected) << RowTextsOf(ReadRows(t, columns));
    }
}

TEST_F(Sharp600ReportPollTest, ABrokenBlockOrAHeaderThatSizesNoRecordStoresNothing)
{
    struct Case {
        const char* name;
        QList<QByteArray> blocks;
        bool binary;
        const char* message;
    };
    // A width is one byte and cannot exceed 255, so it takes four of them to reach 255 * 3 + 228 =
    // 993.
    const Widths wide993 = widths({{0, 255}, {1, 255}, {2, 255}, {3, 228}});
    const QByteArray badAmount = hex("01 47 52 4F 43 45 52 59 20 00 00 01 00 AD 00 00 00 3C 00 00 00 00");
    // The first record of the binary case is good and only the second has the nibble A among its
    // digits. The good one must not be stored either: a poll is kept whole or not at all.
    for (const Case& c : {Case{"bad packed decimal", {binaryHeader(kDeptWidths), binaryData({kGrocery, badAmount})}, true, "packed decimal"},
                          Case{"text block of 12", {textHeader(kDeptWidths), SharpReceivedBlock("123456789")}, false, "Block Size Mismatch"}}) {
        SCOPED_TRACE(c.name);
        tEcrRptSharp600Dept dept;
        QString why;
        EXPECT_FALSE(poll(dept, c.blocks, c.binary, &why));
        EXPECT_TRUE(why.contains(c.message)) << why.toStdString();
        EXPECT_TRUE(rows(dept.GetTableName(), {"Department"}).isEmpty());
        // The poll list is checked too, because an entry there without its rows would show up as
        // an empty poll.
        EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
    }
    // One header adds up to a record of 0 bytes, which would never move through a block, and the
    // other to 993. Both have to be refused with a message that names the width.
    for (const auto& [name, w, binary] : {std::tuple{"size 0", Widths{}, true}, std::tuple{"size 993", wide993, true}}) {
        SCOPED_TRACE(name);
        tEcrRptSharp600Wide wide;
        QString why;
        EXPECT_FALSE(poll(wide, {binaryHeader(w), QByteArray(4, '\0')}, binary, &why));
        EXPECT_TRUE(why.contains("field width 0 is")) << why.toStdString();
    }
}

TEST_F(Sharp600ReportPollTest, DepartmentsSumIntoTheirGroups)
{
    // Departments 1 and 2 share group 5, and department 3 is in group 7, which has no name in the
    // group table. Department 9 is left out of both tables on purpose.
    lookupTable("Department", "tEcrPrgSharp600Dept",
                {{{"DeptNumber", 1}, {"Group1", 5}}, {{"DeptNumber", 2}, {"Group1", 5}}, {{"DeptNumber", 3}, {"Group1", 7}}});
    lookupTable("Department Group", "tEcrPrgSharp600DeptGroup", {{{"DeptNumber", 5}, {"Description", "FOOD"}}});
    const QList<QByteArray> records = {kGrocery, deptRecord(2, "DAIRY   ", "00 00 00 25 0C", "00 00 00 1C"),
                                       deptRecord(3, "TOYS    ", "00 00 00 40 0C", "00 00 00 2C"),
                                       deptRecord(9, "NO GROUP", "00 00 00 99 0C", "00 00 00 1C")};
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        tEcrRptSharp600DeptGrp groups;
        const QList<QByteArray> blocks = binary ? QList<QByteArray>{binaryHeader(kDeptWidths), binaryData(records)}
                                                : QList<QByteArray>{textHeader(kDeptWidths), textData(records)};
        QString why;
        ASSERT_TRUE(poll(groups, blocks, binary, &why)) << why.toStdString();
        platform::Table t(reportFolder(), groups.GetTableName());
        t.open();
        t.setFilter(platform::Filter::eq("PollId", groups.PollId));
        const Rows got = ReadRows(t, {"DeptGroupNum", "DeptGroupName", "Amount", "Quantity", "Index"});
        // Index is the place of a group's first record, counted from 1 in binary and from 0 in
        // text. Group 5 takes it from record 0, and record 1 only adds to its sums, so group 7 has
        // first + 2.
        const int first = binary ? 1 : 0;
        // Department 9 is in no table: its own group, kept under its number.
        EXPECT_EQ(got, (Rows{{5, "FOOD", 12.5, 4.0, first}, {7, "DPT GR-7", 4.0, 2.0, first + 2}, {9, "DPT GR-9", 9.9, 1.0, first + 3}}))
            << RowTextsOf(got);
    }
}

TEST_F(Sharp600ReportPollTest, MarkdownKeysComeFromTheBlockNumber)
{
    const Widths w = widths({{0, 1}});
    QList<QByteArray> text = {textHeader(w)}, binary = {binaryHeader(w)};
    for (int key = 1; key <= 10; ++key) {
        const QByteArray record = hex(QByteArray::number(key).rightJustified(2, '0')) + hex("00 00 00 10 0C 00 00 1C");
        // In text mode a header follows each data block, in binary only one header opens the poll.
        // Key k is therefore the 2k-th block in text but block k + 1 in binary, and both have to
        // lead to the same key.
        text << textData({record}) << textHeader(w);
        binary << binaryData({record});
    }
    // Guards the test's own input, since the keys depend on the place of each block and a missing
    // one would shift all that follow.
    ASSERT_EQ(text.size(), 21);
    ASSERT_EQ(binary.size(), 11);
    for (const bool isBinary : {false, true}) {
        SCOPED_TRACE(isBinary ? "binary" : "text");
        tEcrRptSharp600DeptMarkDown markdown;
        QString why;
        ASSERT_TRUE(poll(markdown, isBinary ? binary : text, isBinary, &why)) << why.toStdString();
        platform::Table t(reportFolder(), markdown.GetTableName());
        t.open();
        t.setFilter(platform::Filter::eq("PollId", markdown.PollId));
        const Rows got = ReadRows(t, {"MarkdownId", "Department", "Description"});
        ASSERT_EQ(got.size(), 10) << RowTextsOf(got);
        // Numbering starts again at the sixth key: key 1 is "Item (-) 1", key 6 is "Item % 1" and
        // key 10 is "Item % 5".
        EXPECT_EQ(got[0], (QVariantList{1, 1, "Item (-) 1"}));
        EXPECT_EQ(got[5], (QVariantList{6, 6, "Item % 1"}));
        EXPECT_EQ(got[9], (QVariantList{10, 10, "Item % 5"}));
    }
}

TEST_F(Sharp600ReportPollTest, ServerSectionsAreNumberedAndNamed)
{
    // Three names for four sections, the first longer than the eight characters the report keeps.
    lookupTable("Server", "tEcrPrgSharp600Server",
                {{{"CashierNumber", 1}, {"Name", "ALEXANDRA-J"}}, {{"CashierNumber", 2}, {"Name", "BOB"}}, {{"CashierNumber", 3}, {"Name", "CY"}}});
    lookupTable("Function Text", "tEcrPrgSharp600FunctionText",
                {{{"FunctionNumber", 1}, {"Label", 0x1001}, {"Description", "SERVER"}},
                 {{"FunctionNumber", 2}, {"Label", 0x20}, {"Description", "NET SALES OF THE DAY"}}});
    QList<QByteArray> records;
    for (const int label : {0x1001, 0x20, 0x21, 0x1001, 0x20, 0x1001, 0x1001, 0x21})
        records << hex(QByteArray::number(label, 16).rightJustified(4, '0')) + hex("00 00 00 10 0C 00 00 00 1C");
    tEcrRptSharp600Server server;
    QString why;
    ASSERT_TRUE(poll(server, {textHeader({}), textData(records)}, false, &why)) << why.toStdString();
    const Rows got = rows(server.GetTableName(), {"Cashier", "CashierName", "Label", "Description", "RecNum"});
    // The third server has nothing but its opening record and still gets a row. The fourth has no
    // name and shows "4". The long text is cut to 16 characters, and label 0x21, which is in no
    // table, reads "Undefined".
    EXPECT_EQ(got, (Rows{{1, "ALEXANDR", 0x1001, "SERVER", 1}, {1, "ALEXANDR", 0x20, "NET SALES OF THE", 2},
                         {1, "ALEXANDR", 0x21, "Undefined", 3}, {2, "BOB", 0x1001, "SERVER", 4}, {2, "BOB", 0x20, "NET SALES OF THE", 5},
                         {3, "CY", 0x1001, "SERVER", 6}, {4, "4", 0x1001, "SERVER", 7}, {4, "4", 0x21, "Undefined", 8}}))
        << RowTextsOf(got);
}

// The function texts as the programming file declares its table (saved from the register,
// its Sharp 700 twin on a Sharp 700) name the server report's lines.
TEST_F(Sharp600ReportPollTest, ServerLinesTakeTheirTextsFromTheDeclaredFunctionTextTable)
{
    functionTexts({{1, 0x1001, "SERVER"}, {2, 0x2101, "TAX1"}, {3, 0x2101, "LATER"}});
    // Code 0x2101 appears twice in the table, and the earlier row keeps its text.
    EXPECT_EQ(serverTexts({"1001", "2101", "2102"}), (Rows{{0x1001, "SERVER"}, {0x2101, "TAX1"}, {0x2102, "Undefined"}}))
        << "the first text of a code names it";
}

// A function text whose Label was left empty (a row added on the screen) names no function:
// a line the register sends with code 0 is "Undefined", not that row's text.
TEST_F(Sharp600ReportPollTest, AFunctionTextWithoutALabelNamesNoLine)
{
    functionTexts({{1, QVariant(), "NO CODE"}, {2, 0x1001, "SERVER"}});
    const Rows got = serverTexts({"0000", "1001"});
    EXPECT_EQ(got, (Rows{{0, "Undefined"}, {0x1001, "SERVER"}})) << RowTextsOf(got);
}

TEST_F(Sharp600ReportPollTest, ThePollRowCarriesTypeAreaCounterAndRegisters)
{
    lookupTable("Z Counters", "tEcrPrgSharp600CurrentZ", {{{"DeptZ1", 3}, {"DeptZ2", 7}, {"Daily", 40}}});
    const QStringList columns = {"PollType", "PollArea", "ZCounter", "Data2"};
    // Stores a poll without records and returns its AllPolls row as text. The row is written even
    // though no report row exists.
    const auto stored = [&](tEcrRptSharp600& rpt, int mode, int area) {
        rpt.SetOption(ReportOption::Mode, mode);
        rpt.SetOption(ReportOption::AreaToPoll, area);
        // An empty answer means that there is no fault in the saving ahead, which leaves the Z
        // counter usable. The last case below gives a reason instead.
        rpt.SavesAheadFault = [](const QString&) { return QString(); };
        QString why;
        EXPECT_TRUE(poll(rpt, {textHeader(kDeptWidths), textData({})}, false, &why)) << why.toStdString();
        QStringList texts;
        for (const QVariant& v : pollRow(columns))
            texts << v.toString();
        return texts;
    };
    {
        tEcrRptSharp600Dept dept;
        // Mode 1 is stored as Z and area option 1 as area 2. The counter is DeptZ2 plus one, 7 + 1
        // = 8, because this reset comes after the last one recorded in the table.
        EXPECT_EQ(stored(dept, 1, 1), (QStringList{"Z", "2", "8", ""}));
    }
    {
        tEcrRptSharp600Dept dept;
        for (int n = 1; n <= 16; ++n)
            dept.SetConsolidateFlag(n, 1);
        // all sixteen by number: their names cut to 32 characters would name only two
        EXPECT_EQ(stored(dept, 0, 0), (QStringList{"X", "1", "0", "TM 1-16"}));
    }
    {
        tEcrRptSharp600Daily daily;
        EXPECT_EQ(stored(daily, 1, 0), (QStringList{"Z", "1", "0", ""})) << "the daily counter belongs to area 2";
    }
    {
        tEcrRptSharp600Daily daily;
        daily.SavesAheadFault = [](const QString&) { return QStringLiteral("the save failed"); };
        daily.SetOption(ReportOption::Mode, 1);
        daily.SetOption(ReportOption::AreaToPoll, 1);
        QString why;
        // The fault must not cost the user the poll: it is still stored, but its counter is left
        // null instead of being guessed, and the reason goes into the notes.
        ASSERT_TRUE(poll(daily, {textHeader({}), textData({})}, false, &why));
        EXPECT_TRUE(pollRow({"ZCounter"}).value(0).isNull());
        EXPECT_TRUE(daily.PollNotes.join("").contains("the save failed"));
    }
}

TEST_F(Sharp600ReportPollTest, FractionalQuantitiesAndLongDescriptions)
{
    lookupTable("SRV Parameters", "tEcrPrgSharp600SrvParameters", {{{"FractionalQuantity", true}}});
    lookupTable("Department", "tEcrPrgSharp600Dept", {{{"DeptNumber", 1}, {"Group1", 5}}, {{"DeptNumber", 2}, {"Group1", 5}}});
    // A description of 20 bytes: the table keeps 16 characters.
    const Widths w = widths({{0, 1}, {4, 20}});
    // The quantity digits 0001250 are thousandths when fractional quantities are on, which gives
    // 1.25; the second record's 0000500 gives 0.5. All 20 bytes of the name have to be stepped
    // over even though only 16 are kept, or the amount would start four bytes too early.
    const QByteArray longName = hex("01") + "FRESH PRODUCE AISLES" + hex("00 00 00 10 0C") + hex("00 01 25 0C") + hex("00 00 00 00");
    const QByteArray second = hex("02") + "BAKERY              " + hex("00 00 00 10 0C") + hex("00 00 50 0C") + hex("00 00 00 00");
    tEcrRptSharp600Dept dept;
    QString why;
    ASSERT_TRUE(poll(dept, {binaryHeader(w), binaryData({longName, second})}, true, &why)) << why.toStdString();
    EXPECT_EQ(rows(dept.GetTableName(), {"Description", "Quantity"}),
              (Rows{{"FRESH PRODUCE AI", 1.25}, {"BAKERY          ", 0.5}}));

    tEcrRptSharp600DeptGrp groups;
    ASSERT_TRUE(poll(groups, {textHeader(w), textData({longName, second})}, false, &why)) << why.toStdString();
    // The group adds the quantities after scaling, 1.25 + 0.5 = 1.75. Its name is made from the
    // number because this test has no group table.
    EXPECT_EQ(rows(groups.GetTableName(), {"DeptGroupNum", "DeptGroupName", "Quantity"}), (Rows{{5, "DPT GR-5", 1.75}}));
}
