/*
 * Tests how a declared record layout moves values between a row and its bytes, and how faulty
 * declarations are refused. Most codec tests share one 18-byte layout, a reference record and the
 * values it stands for, and go through two small helpers that decode into a fresh row or encode
 * into a prefilled buffer. Further layouts cover fields with their own reader and writer
 * functions, and a byte shared by several fields. The later tests check table definitions, the
 * exact messages for bad layouts, registration of file and report classes, and rows that view
 * values stored elsewhere.
 */
#include "engine/recordlayout.h"

#include "engine/ecrerrors.h"
#include "engine/ecrregistry.h"
#include "engine/testing/recordgolden.h"
#include "engine/testing/testprg.h"

#include <gtest/gtest.h>

namespace {

// Every codec of the generic record codec, over the test family's field codec (binary
// little-endian numbers, blank-padded text).
constexpr FieldSpec kAllFields[] = {
    field::Number("Number", 0, 2).key(),
    field::Signed("Price", 2, 3).cents(),
    field::Hex("Hex", 5, 1),
    field::Bits("Mode", 6, 1, 0, 3),
    field::Flag("Taxable", 6, 1, 3),
    field::Flag("Hidden", 6, 1, 7),
    field::Text("Name", 7, 4, 20),
    field::Time("Opens", 11, 2),
    field::Zeros(13, 2),
    field::Number("Stamp", 15, 1).receiveOnly(),
    field::Number("Sent", 16, 1).sendOnly(),
    field::Custom("Quirk", FieldType::Integer, 17, 1),
    field::PcOnly("Memo", FieldType::String, 30),
};
// The primary index has an empty name, while the second is named and leaves its options empty.
constexpr IndexSpec kAllIndexes[] = {{"", "Number", IndexOption::Primary}, {"ByName", "Name", {}}};
// The record ends after byte 17, the custom field; the PC-only column takes no bytes. Byte 6 holds
// Mode in bits 0 to 2, Taxable in bit 3 and Hidden in bit 7, which leaves bits 4 to 6 undeclared.
constexpr RecordLayout kAll{kAllFields, kAllIndexes, 18};

// Decodes into a newly built row, so a column the decoder skips is seen as empty and not as a
// value from an earlier call.
RecordRow decode(const QByteArray& bytes, int offset = 0)
{
    RecordRow row(kAll);
    DecodeFields(kAll, TestFieldCodec(), bytes, offset, row);
    return row;
}

// Encodes over a buffer filled with one byte value. Bytes and bits the encoder doesn't touch keep
// that fill, which lets a test tell "left alone" from "written as zero". Columns missing from the
// values stay empty in the row.
QByteArray encode(const ColumnValues& values, char fill)
{
    QByteArray bytes(kAll.size, fill);
    EncodeFields(kAll, TestFieldCodec(), RowOf(RecordRow(kAll), values), bytes, 0);
    return bytes;
}

// Grouped by field. 3412 is 0x1234 with the low byte first, 6affff is -150 hundredths, and a203 is
// 0x03a2 = 930, or 9:30. 8d is 1000 1101 in binary: Mode 5 in the low three bits, with Taxable and
// Hidden set.
const QByteArray kRecord = QByteArray::fromHex("3412" "6affff" "ab" "8d" "54656120" "a203" "0000" "07" "09" "ee");
// Leaves out Stamp, Sent and Quirk, which behave differently when decoding and encoding; each test
// adds what it needs of them.
const ColumnValues kValues = {{"Number", 0x1234}, {"Price", -1.5},     {"Hex", 0xab},
                              {"Mode", 5},        {"Taxable", true},   {"Hidden", true},
                              {"Name", "Tea"},    {"Opens", QTime(9, 30)}};

}  // namespace

TEST(RecordLayout, EveryCodecDecodesItsBytesAndLeavesTheOthersEmpty)
{
    // Send-only, custom and PC-only columns stay empty; a record anywhere in a block.
    const RecordRow expected = RowOf(RecordRow(kAll), ColumnValues(kValues) << qMakePair(QString("Stamp"), QVariant(7)));
    // The second pass puts five foreign bytes in front, so a reader that ignored the record's
    // offset would fail.
    for (const int offset : {0, 5}) {
        const RecordRow row = decode(QByteArray(offset, 'x') + kRecord, offset);
        EXPECT_TRUE(row == expected) << row.toString().toStdString();
    }
    // The stored hundredths reach the row as a double, even though the record holds an integer.
    EXPECT_EQ(decode(kRecord).value(u"Price").typeId(), QMetaType::Double);
}

TEST(RecordLayout, EveryCodecEncodesItsRowAndLeavesTheOtherBytesAlone)
{
    // Receive-only and custom bytes keep what the buffer held; bit fields keep the bits
    // no field declares; an empty value is 0, blanks or false.
    const ColumnValues values = ColumnValues(kValues) << qMakePair(QString("Stamp"), QVariant(3))
                                                      << qMakePair(QString("Sent"), QVariant(9))
                                                      << qMakePair(QString("Quirk"), QVariant(5));
    // Starting from 0xff shows what was skipped: Stamp and Quirk stay ff although the row gives
    // them 3 and 5, while the filler is forced to 0000. Byte 6 is 8d with the undeclared bits 4 to
    // 6 still set, 0x8d | 0x70 = 0xfd.
    EXPECT_EQ(encode(values, char(0xff)).toHex().toStdString(), "34126affffabfd54656120a2030000ff09ff");
    // With an empty row, the Name field becomes four blanks (20) and the other bytes are zero,
    // including those of Opens.
    EXPECT_EQ(encode({}, '\0').toHex().toStdString(), "00000000000000" "20202020" "00000000000000");
}

// A scaled value goes as the hundredths it holds, a double's own last bits aside (1.15 is
// 114.99999999999999 hundredths); one finer than the field keeps is refused, never rounded.
TEST(RecordLayout, ScaledValuesGoAsTheyAreAndFinerOnesAreRefused)
{
    // Expected bytes are the hundredths in three bytes, low byte first: 19.99 is 1999 = 0x07cf,
    // and -0.12 is -12, which ends in ff bytes.
    const struct {
        double price;
        const char* bytes;
    } cases[] = {{0.12, "0c0000"}, {0.38, "260000"}, {-0.12, "f4ffff"}, {19.99, "cf0700"}, {1.15, "730000"}};
    for (const auto& c : cases)
        EXPECT_EQ(encode({{"Price", c.price}}, '\0').mid(2, 3).toHex().toStdString(), c.bytes) << c.price;
    // These are exact in binary (0.125 is 1/8), so the extra half hundredth is truly in the value
    // and can't be taken for a double's rounding noise.
    for (const double finer : {0.125, 0.375, -0.125}) {
        try {
            encode({{"Price", finer}}, '\0');
            ADD_FAILURE() << finer << " went out";
        } catch (const EConvertError& e) {
            // The message names the column, the value as ShownValue prints it and the number of
            // decimals kept.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral(R"(Price: "%1" has more decimals than the register keeps (2))").arg(ShownValue(finer)));
        }
    }
}

// A number finer than its field of the record keeps is named, never rounded away unseen; a
// double's own last bits are no finer part.
TEST(RecordLayout, ANumberFinerThanItsFieldIsNamed)
{
    const struct {
        ColumnValues values;
        const char* says;   // empty: it goes as it is
    } cases[] = {
        {{{"Price", 2.255}}, R"(Price: "2.255" has more decimals than the register keeps (2))"},
        {{{"Price", -0.001}}, R"(Price: "-0.001" has more decimals than the register keeps (2))"},
        {{{"Number", 12.5}}, R"(Number: "12.5" is not a whole number)"},
        {{{"Hex", 0.5}}, R"(Hex: "0.5" is not a whole number)"},
        {{{"Price", 1.15}}, ""},      // 114.99999999999999 hundredths
        {{{"Price", 0.29}}, ""},
        {{{"Price", 9999.99}}, ""},
        {{{"Number", 30000000000001.0}}, ""},
        {{{"Number", 7}, {"Price", QVariant()}}, ""},
        {{{"Stamp", 0.5}}, ""},       // the register's own, never sent
    };
    for (const auto& c : cases) {
        // Unlike the encoder, this check reports through its return value: a message for a value
        // that is too fine, or an empty string. It looks at fractions and not at range, so
        // 30000000000001 passes for the two-byte Number, and an empty Price passes too.
        const QString said = FinerThanRecord(RowOf(RecordRow(kAll), c.values));
        EXPECT_EQ(said, QLatin1String(c.says)) << said.toStdString();
    }
}

TEST(RecordLayout, IntegerValuesReadAsToLongLongReadsThem)
{
    // Covers the edges of the conversion: unsigned values above the signed range, fractions of
    // both signs, a double far too large for 64 bits, text that is no number, a null int and an
    // invalid variant.
    const QVariant cases[] = {QVariant(true), QVariant(false), QVariant(-7), QVariant(2147483647),
                              QVariant(qlonglong(-9000000000)), QVariant(uint(4000000000u)),
                              QVariant(qulonglong(18000000000000000000ull)), QVariant(2.5), QVariant(-2.5),
                              QVariant(1e30), QVariant(QStringLiteral("42")), QVariant(QStringLiteral("x")),
                              QVariant(QMetaType::fromType<int>()), QVariant()};
    // QVariant's own conversion supplies the expected result, so the cases need no second column.
    for (const QVariant& v : cases)
        EXPECT_EQ(recordcodec::integerValue(v), v.toLongLong()) << v.typeName() << " " << v.toString().toStdString();
}

namespace {
// A quirk: a two-digit decimal text whose "99" means "no limit" (empty).
QVariant readLimit(const QByteArray& b, int pos, const FieldSpec& f)
{
    // Position and width come from the call and the field, so the same reader serves the two-byte
    // Limit and the one-byte Seen.
    const QByteArray digits = b.mid(pos, f.width);
    return digits == "99" ? QVariant() : QVariant(digits.toInt());
}
// The inverse of readLimit: empty becomes "99" and 5 becomes "05". The number must fit the field's
// width, because the padding doesn't shorten a longer one, and 99 itself would be read back as
// empty.
void writeLimit(QByteArray& b, int pos, const FieldSpec& f, const QVariant& v)
{
    b.replace(pos, f.width, v.isNull() ? QByteArray("99") : QByteArray::number(v.toInt()).rightJustified(f.width, '0'));
}
// Limit has both functions; Seen has a reader and no writer, so it can be decoded but not encoded.
constexpr FieldSpec kHooked[] = {field::Number("Code", 0, 1),
                                 field::Hook("Limit", FieldType::Integer, 1, 2, readLimit, writeLimit),
                                 field::Hook("Seen", FieldType::Integer, 3, 1, readLimit, nullptr)};
constexpr RecordLayout kHookedLayout{kHooked, {}, 4};
}  // namespace

TEST(RecordLayout, HookedFieldsMoveThroughTheirOwnReaderAndWriter)
{
    const struct {
        QByteArray bytes;
        QVariant limit;
    } cases[] = {{QByteArray::fromHex("07") + "05" + "x", 5}, {QByteArray::fromHex("07") + "99" + "x", QVariant()}};
    for (const auto& c : cases) {
        RecordRow row(kHookedLayout);
        DecodeFields(kHookedLayout, TestFieldCodec(), c.bytes, 0, row);
        EXPECT_EQ(row.value(u"Limit"), c.limit);
        // Filled with 'x' to match the last byte of each case, so the whole record compares equal
        // only if the byte of Seen is left untouched.
        QByteArray bytes(4, 'x');
        EncodeFields(kHookedLayout, TestFieldCodec(), row, bytes, 0);
        EXPECT_EQ(bytes, c.bytes);   // "Seen" has no writer: its byte stays
    }
}

namespace {
// One byte: an inverted flag in bit 7, a level stored plus one in bits 0-2, and a reader of
// the whole byte that writes nothing.
QVariant readPlusOne(const QByteArray& b, int pos, const FieldSpec& f)
{
    // Takes the bit range from the field, so a stored 1 is level 0.
    return TestFieldCodec().readBits(b, pos, f.width, f.bit, f.bits) - 1;
}
// Adds the one that readPlusOne takes off. Three bits hold up to 7, so levels 0 to 6 fit.
void writePlusOne(QByteArray& b, int pos, const FieldSpec& f, const QVariant& v)
{
    TestFieldCodec().writeBits(b, pos, f.width, f.bit, f.bits, v.toLongLong() + 1);
}
QVariant readByte(const QByteArray& b, int pos, const FieldSpec& f)
{
    return TestFieldCodec().readNumber(b, pos, f.width, false);
}
// Raw covers the bits of the other two fields and the layout is still valid. Bits 3 to 6 belong to
// Raw alone, so no writer sets them.
constexpr FieldSpec kShared[] = {field::Flag("Open", 0, 1, 7).inverted(),
                                 field::BitHook("Level", FieldType::Integer, 0, 1, 0, 3, readPlusOne, writePlusOne),
                                 field::Hook("Raw", FieldType::Integer, 0, 1, readByte, nullptr)};
constexpr RecordLayout kSharedLayout{kShared, {}, 1};
}  // namespace

TEST(RecordLayout, AByteSharedByAnInvertedFlagABitHookAndAReader)
{
    EXPECT_NO_THROW(kSharedLayout.validate("tShared"));
    // An open flag is stored as a cleared bit 7. Open with level 0 gives 0x01; closed with level 5
    // sets bit 7 and stores 6, giving 0x80 | 0x06 = 0x86.
    const struct {
        bool open;
        int level;
        quint8 byte;
    } cases[] = {{true, 0, 0x01}, {false, 5, 0x86}};
    for (const auto& c : cases) {
        RecordRow row(kSharedLayout);
        row.setValue(u"Open", c.open);
        row.setValue(u"Level", c.level);
        QByteArray bytes(1, '\0');
        EncodeFields(kSharedLayout, TestFieldCodec(), row, bytes, 0);
        EXPECT_EQ(quint8(bytes[0]), c.byte);
        RecordRow back(kSharedLayout);
        DecodeFields(kSharedLayout, TestFieldCodec(), bytes, 0, back);
        EXPECT_EQ(back.value(u"Open"), c.open);
        EXPECT_EQ(back.value(u"Level"), c.level);
        // Raw wasn't set in the row that was encoded; it gets its value from the byte the other
        // two fields produced.
        EXPECT_EQ(back.value(u"Raw"), c.byte);
    }
}

TEST(RecordLayout, BadRecordsAreRefused)
{
    // One byte short of the 18 the layout needs. The next case has all 18 but starts at 1, so it
    // runs one byte past the end.
    EXPECT_THROW(decode(kRecord.left(17)), std::out_of_range);
    EXPECT_THROW(decode(kRecord, 1), std::out_of_range);
    QByteArray late = kRecord;
    // As hours and minutes this is 24:60, which is no time of day, and the decoder throws instead
    // of returning an invalid time.
    late.replace(11, 2, QByteArray::fromHex("9c09"));   // 2460
    EXPECT_THROW(decode(late), EConvertError);
    // The encoder doesn't grow a buffer that is too small; the caller must provide room for the
    // whole record.
    QByteArray shortBuffer(10, '\0');
    EXPECT_THROW(EncodeFields(kAll, TestFieldCodec(), RecordRow(kAll), shortBuffer, 0), std::out_of_range);
}

TEST(RecordLayout, TableDefinitionsComeFromTheColumns)
{
    const FieldDefs fields = kAll.fieldDefs();
    QStringList names;
    for (const auto& f : fields)
        names << f.name;
    // The filler has no column, so the 13 declared fields give 12 definitions, and those after it
    // move up by one: Memo is 11 here but 12 in the layout.
    EXPECT_EQ(names, QStringList({"Number", "Price", "Hex", "Mode", "Taxable", "Hidden", "Name", "Opens", "Stamp",
                                  "Sent", "Quirk", "Memo"}));
    // The last member is true for the key column and false for the ordinary ones checked below.
    EXPECT_EQ(fields[0], (TSamFieldDef{"Number", FieldType::Integer, 0, true}));
    EXPECT_EQ(fields[1].type, FieldType::Currency);
    EXPECT_EQ(fields[4].type, FieldType::Boolean);
    // The table column is 20 wide although the record keeps only 4 bytes: the field declares the
    // two widths separately.
    EXPECT_EQ(fields[6], (TSamFieldDef{"Name", FieldType::String, 20, false}));
    EXPECT_EQ(fields[7].type, FieldType::Time);
    EXPECT_EQ(fields[11], (TSamFieldDef{"Memo", FieldType::String, 30, false}));
    const IndexDefs indexes = kAll.indexDefs();
    ASSERT_EQ(indexes.size(), 2u);
    EXPECT_TRUE(indexes[0].isPrimary());
    EXPECT_EQ(indexes[1].fields, QStringList({"Name"}));
}

// Each case has one fault and the exact message expected for it. Column names are compared without
// regard to case, so "price" repeats "Price". Where two fields clash, the later one is named
// first. In "bits in wider bytes" the bits themselves don't meet, but a two-byte field and a
// one-byte field over the same byte are still refused. A zero width is reported like a field that
// runs past the record.
TEST(RecordLayout, AFaultyLayoutIsRefusedNamingTheField)
{
    const struct {
        const char* name;
        std::vector<FieldSpec> fields;
        std::vector<IndexSpec> indexes;
        int size;
        const char* message;
    } cases[] = {
        {"column twice", {field::Number("Price", 0, 1), field::Number("price", 1, 1)}, {}, 2,
         "tBad: the column \"price\" is declared twice"},
        {"past the record", {field::Number("A", 0, 1), field::Text("Name", 1, 4)}, {}, 4,
         "tBad: the field \"Name\" (offset 1, width 4) runs past the record of 4"},
        {"overlap", {field::Number("A", 0, 2), field::Signed("B", 1, 2)}, {}, 3, "tBad: the field \"B\" overlaps \"A\""},
        {"bits shared", {field::Bits("Mode", 0, 1, 0, 3), field::Flag("Taxable", 0, 1, 2)}, {}, 1,
         "tBad: the field \"Taxable\" overlaps \"Mode\""},
        {"bits in wider bytes", {field::Bits("Mode", 0, 2, 0, 3), field::Flag("Taxable", 1, 1, 7)}, {}, 2,
         "tBad: the field \"Taxable\" overlaps \"Mode\""},
        {"filler over a field", {field::Number("A", 0, 2), field::Zeros(1, 1)}, {}, 2,
         "tBad: the field the filler at 1 overlaps \"A\""},
        {"no width", {field::Number("A", 0, 0)}, {}, 2, "tBad: the field \"A\" (offset 0, width 0) runs past the record of 2"},
        {"index", {field::Text("Name", 0, 4)}, {{"ByName", "Nmae", {}}}, 4,
         "tBad: the index \"ByName\" names the column \"Nmae\", which it does not declare"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordLayout layout{c.fields, c.indexes, c.size};
        try {
            layout.validate("tBad");
            ADD_FAILURE() << "accepted";
        } catch (const BadLayout& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The counterpart to the faulty cases: a layout with shared bits, a filler and a PC-only
    // column is accepted.
    EXPECT_NO_THROW(kAll.validate("tAll"));
}

namespace {

// Code takes bytes 0 to 3 and Description starts at 2, so they clash although both lie inside the
// 12-byte record.
constexpr FieldSpec kOverlapping[] = {field::Number("Code", 0, 4), field::Text("Description", 2, 10)};
constexpr FileSpec kBadFile{.className = "tEcrPrgTestBadFile", .prgName = "Bad", .layout = {kOverlapping, {}, 12}};
class tEcrPrgTestBadFile : public tEcrPrgTest {
public:
    const FileSpec* Spec() const override { return &kBadFile; }
};
constexpr FieldSpec kCoded[] = {field::Number("Code", 0, 4), field::PcOnly("Note", FieldType::String, 10)};
constexpr IndexSpec kByCodeOnly[] = {{"", "Code", IndexOption::Primary}};
// The layout itself is sound. The fault is in the semicolon-separated list, whose second name,
// "Notes", matches no column.
constexpr FileSpec kBadMerge{.className = "tEcrPrgTestBadMerge", .prgName = "Bad", .layout = {kCoded, kByCodeOnly, 4},
                             .keepSavedCopy = true, .mergeColumns = "Note;Notes"};
class tEcrPrgTestBadMerge : public tEcrPrgTest {
public:
    const FileSpec* Spec() const override { return &kBadMerge; }
};

// PollId exists only in the table and takes no bytes, so the record is 2 + 4 = 6 bytes.
constexpr FieldSpec kSalesFields[] = {field::PcOnly("PollId", FieldType::Integer), field::Number("Code", 0, 2),
                                      field::Signed("Amount", 2, 4)};
// Has PollId, but in second place; kByPoll below has the order a report table needs.
constexpr IndexSpec kByCode[] = {{"", "Code;PollId", IndexOption::Primary}};
constexpr IndexSpec kByPoll[] = {{"", "PollId;Code", IndexOption::Primary}};
constexpr FieldSpec kNoPoll[] = {field::Number("Code", 0, 2)};

// Takes the spec as a template argument, so each faulty spec gets its own class to register
// without a hand-written subclass.
template <const ReportSpec& spec>
class tEcrRptTestBad : public tEcrRpt {
public:
    const ReportSpec* Spec() const override { return &spec; }
};
constexpr ReportSpec kIndexWithoutPoll{.className = "tBadIndex", .reportName = "Bad", .layout = {kSalesFields, kByCode, 6}};
constexpr ReportSpec kWithoutPoll{.className = "tNoPoll", .reportName = "Bad", .layout = {kNoPoll, {}, 2}};
// Uses the good index, so the unknown "Qty" is the only fault left to report.
constexpr ReportSpec kBadSum{.className = "tBadSum", .reportName = "Bad", .layout = {kSalesFields, kByPoll, 6},
                             .sumFields = "Amount;Qty"};

// Tries to register C and returns the refusal's message, or "registered" if it was accepted, so a
// missing refusal fails the caller's comparison with readable text. Only BadLayout counts as a
// refusal; another exception would leave the function.
template <class Registry, class C>
QString refusal(Registry& registry)
{
    try {
        registry.template add<C>();
    } catch (const BadLayout& e) {
        // A refused class must not stay behind in the registry, so the name is looked up after the
        // throw.
        EXPECT_FALSE(registry.contains(C().ClassName()));
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("registered");
}

}  // namespace

TEST(RecordLayout, RegisteringAFaultyDeclarationFails)
{
    ClassRegistry<tEcrPrg> files;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((refusal<ClassRegistry<tEcrPrg>, tEcrPrgTestBadFile>(files)),
              "tEcrPrgTestBadFile: the field \"Description\" overlaps \"Code\"");
    EXPECT_EQ((refusal<ClassRegistry<tEcrPrg>, tEcrPrgTestBadMerge>(files)),
              "tEcrPrgTestBadMerge: its saved-copy columns name the column \"Notes\", which it does not declare");
    // Sound classes go into the same registry after the two refusals, which shows that a refusal
    // doesn't spoil it for later ones.
    files.add<tEcrPrgTestDept>();
    files.add<tEcrPrgTestPlu>();
    EXPECT_TRUE(files.contains("tEcrPrgTestPlu"));

    ClassRegistry<tEcrRpt> reports;
    EXPECT_EQ((refusal<ClassRegistry<tEcrRpt>, tEcrRptTestBad<kIndexWithoutPoll>>(reports)),
              "tBadIndex: the index \"\" does not begin with \"PollId\"");
    EXPECT_EQ((refusal<ClassRegistry<tEcrRpt>, tEcrRptTestBad<kWithoutPoll>>(reports)),
              "tNoPoll: a report table needs the column \"PollId\"");
    EXPECT_EQ((refusal<ClassRegistry<tEcrRpt>, tEcrRptTestBad<kBadSum>>(reports)),
              "tBadSum: its sum fields name the column \"Qty\", which it does not declare");
}

TEST(RecordLayout, RowsAnswerByColumnName)
{
    RecordRow row(kAll);
    // Set as "name" and read as "Name": columns are found without regard to case.
    row.setValue(u"name", "Tea");
    EXPECT_EQ(row.value(u"Name"), "Tea");
    EXPECT_TRUE(row.value(u"Memo").isNull());
    // A misspelled column throws, which keeps it apart from a known column that is merely empty,
    // like Memo above.
    EXPECT_THROW(row.value(u"Nmae"), std::out_of_range);
    EXPECT_FALSE(row == RecordRow(kAll));
    // Rows compare by value and not by stored type, so a 64-bit 3 equals an int 3.
    EXPECT_TRUE(RowOf(RecordRow(kAll), {{"Number", qint64(3)}}) == RowOf(RecordRow(kAll), {{"Number", 3}}));
}

// A check reads the table's row in place; nothing done with the row may reach back into
// the values it views, and a copy must outlive them.
TEST(RecordLayout, AViewingRowReadsInPlaceAndCopiesBeforeAnyChange)
{
    // One value for each declared field, the filler included, in layout order: 0 is Number and 6
    // is Name.
    std::vector<QVariant> stored(kAll.fields.size());
    stored[0] = 7;
    stored[6] = QStringLiteral("Tea");
    std::vector<const QVariant*> places;
    // The loop variable must be a reference, since the row keeps these addresses. The vector must
    // not grow while the view is in use, because that would move its elements.
    for (const QVariant& v : stored)
        places.push_back(&v);
    RecordRow view = RecordRow::viewing(kAll, places);
    EXPECT_EQ(view.size(), int(kAll.fields.size()));
    EXPECT_EQ(view.value(u"Name"), "Tea");
    EXPECT_TRUE(view == RowOf(RecordRow(kAll), {{"Number", 7}, {"Name", "Tea"}}));

    // Copied before the stored name changes, so the two rows can be told apart afterwards.
    const RecordRow copy = view;
    stored[6] = QStringLiteral("Jam");
    EXPECT_EQ(view.value(u"Name"), "Jam") << "read where it stands";
    EXPECT_EQ(copy.value(u"Name"), "Tea") << "a copy holds its own values";

    // The first change gives the row values of its own: it takes over "Jam" as it stands now, and
    // the later "Oat" no longer reaches it.
    view.setValue(u"Number", 8);
    EXPECT_EQ(stored[0], 7) << "a change never reaches the viewed values";
    EXPECT_EQ(view.value(u"Number"), 8);
    EXPECT_EQ(view.value(u"Name"), "Jam");
    stored[6] = QStringLiteral("Oat");
    EXPECT_EQ(view.value(u"Name"), "Jam") << "after a change the row holds its own values";
}
