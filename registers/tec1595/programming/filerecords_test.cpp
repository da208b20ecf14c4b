// TEC 1595 records against the bytes worked out by hand from the files' record tables, and
// the values a record cannot hold, refused at the post and the send.
#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/names.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/testing/tec1595filebed.h"

#include <functional>

namespace tecrecords {

// QByteArray::fromHex skips characters that are not hex digits, so a mistyped digit shortens the
// record instead of raising an error. Literals written side by side join into one, which lets the
// records below be split at their fields.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// `values` over every column `defaults` names.
ColumnValues withDefaults(ColumnValues row, const ColumnValues& values)
{
    for (const auto& [column, value] : values) {
        bool found = false;
        for (auto& [c, v] : row)
            if (c == column) {
                // Overwriting in place keeps each column in the list once, so an expected row
                // never holds both the default and the test's value.
                v = value;
                found = true;
            }
        if (!found)
            row.append({column, value});
    }
    return row;
}

// A received department: every column its record fills (not the number: that is the place).
ColumnValues deptRow(const ColumnValues& values)
{
    // The value types follow the layout: amounts are doubles, field::Flag columns are booleans,
    // and field::Bits columns are the integers 0 or 1, which is why the single-bit columns are
    // split over two loops.
    ColumnValues row = {{"LinkedMajorGroup", 0}, {"LinkedMinorGroup", 0}, {"Description", ""}, {"PresetPrice", 0.0},
                        {"PriceStatus", 0}, {"HALO", 0.0}, {"LALO", 0.0}, {"LinkedDept", 0}};
    for (const char* flag : {"SingleItem", "FoodStamp", "GasDept", "SelItem1", "SelItem2", "PrintTaxSymbol", "Tax1",
                             "Tax2", "Tax3", "Tax4"})
        row.append({flag, false});
    for (const char* bit : {"Hash", "Sign", "ScaleEntry", "Tare3Entry", "CanadaNonTaxQty", "AlcoholAgeLimit",
                            "CigaretteAgeLimit"})
        row.append({bit, 0});
    return withDefaults(row, values);
}

// Nineteen names in the order of their bits, starting at byte 27. They match the bits set in FF FB
// 0F, which number 8 + 7 + 4.
const char* const kPluFlags[] = {"QtyEntry",       "NetToSI1",        "NetToSI2",          "FoodStamp",   "ScaleEntry",
                                 "HiCone",         "LockStatus",      "DeleteStatus",      "PricePrint",  "Tare3Entry",
                                 "PrintTaxSymbol", "CanadaNonTaxQty", "AlcoholAgeLimit",   "CigaretteAgeLimit",
                                 "PresetPrice",    "Tax1",            "Tax2",              "Tax3",        "Tax4"};

// A received PLU: every column its record fills.
ColumnValues pluRow(const ColumnValues& values, bool flags = false)
{
    // The description defaults to sixteen spaces, not to an empty string, because a PLU's text is
    // read back with its padding. `flags` gives all nineteen status columns one value, which
    // `values` can then override one by one.
    ColumnValues row = {{"PLUCode", 0}, {"Description", QString(16, ' ')}, {"DeptNumber", 0}, {"Price1", 0.0},
                        {"UnitPrice", 0.0}, {"WholeQty", 0}, {"GroupNumber", 0}, {"LinkPLU", 0}, {"MixMatch", 0},
                        {"TareTable", 0}, {"WeightUnit", 0}, {"DollarDisc", 0}, {"Tare2Rate", 0.0}};
    for (const char* flag : kPluFlags)
        row.append({flag, flags});
    return withDefaults(row, values);
}

// An empty PLU's record with `bytes` at `at`.
QByteArray pluBytes(int at, const char* bytes)
{
    // Code 7, text 16 and the rest 30 bytes make a record of 53. The price starts at byte 24 and
    // the status bits at byte 27, the two offsets the tests patch. Replacing as many bytes as are
    // inserted keeps the length at 53.
    QByteArray record = hex("00000000000000") + QByteArray(16, ' ') + QByteArray(30, '\0');
    const QByteArray part = hex(bytes);
    return record.replace(at, part.size(), part);
}

// The byte 0E in the text stands for the "~" of the description, so FROZEN~FOODS takes exactly
// twelve bytes and four spaces fill the rest. 25 is single item, sign and gas (1 + 4 + 32), 42 is
// the second item flag and the cigarette limit (2 + 64), and 0A is taxes 2 and 4 (2 + 8).
const QByteArray kFrozenFoods = hex("120215" "46524F5A454E0E464F4F4453" "20202020" "999999" "2542" "80" "0A" "15" "00"
                                    "000000" "99");
// The price field holds 000249, the sale price of 2.49. In 11 82 04, the first byte is quantity
// and scale entry (1 + 16), the second is tare entry and preset price (2 + 128), and the third is
// tax 3. The final ten bytes are zero.
const QByteArray kSoda = hex("12345678901234" "0E530E4F0E440E41" "2020202020202020" "15" "000249" "118204" "000038"
                             "12" "05" "07" "99" "03" "10" "00" "001250" "00000000000000000000");

}  // namespace tecrecords

using namespace tecrecords;

// Sending and reading are checked apart because they are not mirror images: a sent row supplies
// DeptNumber for byte 0, while the record read back yields no number, so the expected row leaves
// it out.
TEST(Tec1595Records, Departments)
{
    tEcrPrgTEC1595Dept dept;
    const ColumnValues frozen = {{"DeptNumber", 12}, {"LinkedMajorGroup", 2}, {"LinkedMinorGroup", 15},
                                 {"Description", "FROZEN~FOODS"}, {"PresetPrice", 9999.99}, {"SingleItem", true},
                                 {"Sign", 1}, {"GasDept", true}, {"SelItem2", true}, {"CigaretteAgeLimit", 1},
                                 {"PriceStatus", 80}, {"Tax2", true}, {"Tax4", true}, {"HALO", 200.0}, {"LinkedDept", 99}};
    // In the second sent record, 0A is hash plus food stamp (2 + 8) and 01 is tax 1. The lock-out
    // bytes 43 and 03 stand for 5.00 and 1.00, as 15 stands for 200.00 in the first. The
    // sixteen-letter text runs from A to P, and reading stops after L.
    ExpectGoldenRecords(dept, {
        {"department 12 sent", kFrozenFoods, frozen, GoldenWay::EncodeOnly},
        // the number comes from the record's place in the file; the lock-out keeps its leading digit
        {"department 12 read", kFrozenFoods,
         deptRow({{"LinkedMajorGroup", 2}, {"LinkedMinorGroup", 15}, {"Description", "FROZEN~FOODS"},
                  {"PresetPrice", 9999.99}, {"SingleItem", true}, {"Sign", 1}, {"GasDept", true}, {"SelItem2", true},
                  {"CigaretteAgeLimit", 1}, {"PriceStatus", 80}, {"Tax2", true}, {"Tax4", true}, {"HALO", 200.0},
                  {"LinkedDept", 99}}),
         GoldenWay::DecodeOnly},
        {"hash and food stamp, lock-outs 5.00 and 1.00",
         hex("070103" "47524F43455259" "202020202020202020" "001234" "0A0000" "01" "43" "03" "000000" "00"),
         {{"DeptNumber", 7}, {"LinkedMajorGroup", 1}, {"LinkedMinorGroup", 3}, {"Description", "GROCERY"},
          {"PresetPrice", 12.34}, {"Hash", 1}, {"FoodStamp", true}, {"Tax1", true}, {"HALO", 5.0}, {"LALO", 1.0}},
         GoldenWay::EncodeOnly},
        {"a text of 16 keeps 12", hex("010000" "4142434445464748494A4B4C4D4E4F50" "000000" "00000000000000000000"),
         deptRow({{"Description", "ABCDEFGHIJKL"}}), GoldenWay::DecodeOnly},
    });

    // Checked in the sending direction alone, since the file's capabilities do not include
    // receiving.
    tEcrPrgTEC1595DeptPresetPrice preset;
    ExpectGoldenRecords(preset, {{"preset 7", hex("0700123480"), {{"DeptCode", 7}, {"Price", 12.34}, {"PresetInfo", 80}},
                                  GoldenWay::EncodeOnly}});
}

TEST(Tec1595Records, Plus)
{
    tEcrPrgTEC1595PLU plu;
    // Price1 is 3.99 but the item is on sale at 2.49, and the record has room for one price. The
    // row read back therefore has 2.49 in Price1 and expects nothing for OnSale or SalePrice: the
    // regular price does not survive a round trip.
    const ColumnValues soda = {{"PLUCode", 12345678901234.0}, {"Description", "~S~O~D~A"}, {"DeptNumber", 15},
                               {"Price1", 3.99}, {"OnSale", true}, {"SalePrice", 2.49}, {"QtyEntry", true},
                               {"ScaleEntry", true}, {"Tare3Entry", true}, {"PresetPrice", true}, {"Tax3", true},
                               {"UnitPrice", 0.38}, {"WholeQty", 12}, {"GroupNumber", 5}, {"LinkPLU", 7},
                               {"MixMatch", 99}, {"TareTable", 3}, {"WeightUnit", 10}, {"Tare2Rate", 12.5}};
    // Off sale, the 1.50 sale price is ignored and 2.00 goes out. The last two cases show the
    // spare bits: FF FF FF is accepted on reading, but the same row is written as FF FB 0F,
    // leaving bit 2 of the second byte and the upper four bits of the tax byte at 0.
    ExpectGoldenRecords(plu, {
        {"on sale: the sale price goes out", kSoda, soda, GoldenWay::EncodeOnly},
        {"read back", kSoda,
         pluRow({{"PLUCode", 12345678901234LL}, {"Description", "~S~O~D~A        "}, {"DeptNumber", 15}, {"Price1", 2.49},
                 {"QtyEntry", true}, {"ScaleEntry", true}, {"Tare3Entry", true}, {"PresetPrice", true}, {"Tax3", true},
                 {"UnitPrice", 0.38}, {"WholeQty", 12}, {"GroupNumber", 5}, {"LinkPLU", 7}, {"MixMatch", 99},
                 {"TareTable", 3}, {"WeightUnit", 10}, {"Tare2Rate", 12.5}}),
         GoldenWay::DecodeOnly},
        // (a price finer than cents is refused, never cut or rounded: see the refusals)
        {"off sale: Price1", pluBytes(24, "000200"), {{"Price1", 2.0}, {"SalePrice", 1.5}, {"OnSale", false}},
         GoldenWay::EncodeOnly},
        {"every status and tax bit set", pluBytes(27, "FFFFFF"), pluRow({}, true), GoldenWay::DecodeOnly},
        {"the unused bits stay clear", pluBytes(27, "FFFB0F"), pluRow({}, true), GoldenWay::EncodeOnly},
    });

    // The same row must give the same 53 bytes and then one zero, 54 in all, so a change to the
    // PLU layout has to keep both files in step.
    tEcrPrgTEC1595PLUChangesOnly changes;
    ExpectGoldenRecords(changes, {{"one zero byte more", kSoda + QByteArray(1, '\0'), soda, GoldenWay::EncodeOnly}});
}

TEST(Tec1595Records, Lists)
{
    // Number 2 appears nowhere in the bytes: it is the row's place, while 42 is the code the
    // record carries. The name is padded to twelve bytes when sent and keeps those spaces when
    // read.
    tEcrPrgTEC1595Salesperson salesperson;
    ExpectGoldenRecords(salesperson, {
        {"salesperson 42", hex("42" "0E530E50" "3035" "202020202020"),
         {{"Number", 2}, {"SalesPersonCode", 42}, {"Name", "~S~P05"}}, GoldenWay::EncodeOnly},
        {"read", hex("42" "0E530E50" "3035" "202020202020"), {{"SalesPersonCode", 42}, {"Name", "~S~P05      "}},
         GoldenWay::DecodeOnly},
    });
    // The number 7 is again absent from the record; the 07 in the text belongs to the default name
    // "~G~P07".
    tEcrPrgTEC1595Group group;
    ExpectGoldenRecords(group, {{"default group 7", hex("0E470E503037202020202020"),
                                 {{"Number", 7}, {"Description", "~G~P07"}}, GoldenWay::EncodeOnly}});
    tEcrPrgTEC1595StoreMsg message;
    // A text that is too long is shortened without complaint, unlike a number that is too large,
    // which the refusal cases below expect to fail.
    QByteArray cut(32, 'X');
    ExpectGoldenRecords(message, {{"a 40-character line is cut to 32", cut,
                                   {{"Number", 1}, {"Description", QString(40, 'X')}}, GoldenWay::EncodeOnly}});
}

// Adds nothing to the bed; the name groups the refusal tests as a suite of their own.
class Tec1595Refusals : public Tec1595FileBed {};

// Each value is refused at the post and fails the send before a block, naming row and field.
TEST_F(Tec1595Refusals, ValuesTheRecordCannotHold)
{
    // The cases hold functions that make a file object, not the objects themselves. The two types
    // used repeatedly get a name here, and the others are written inline.
    const auto dept = [] { return std::make_unique<tEcrPrgTEC1595Dept>(); };
    const auto plu = [] { return std::make_unique<tEcrPrgTEC1595PLU>(); };
    // Most limits follow from the bytes available: a three-byte price ends at 9999.99, so 10000.00
    // would need a seventh digit, a one-byte number ends at 99 and a seven-byte code at fourteen
    // nines. Group and major group numbers are not in the record, so their limit is the 99 places
    // of the list. The sale price case has a valid Price1 of 1.00, which proves that the price
    // actually sent is the one checked.
    const TecRefusal cases[] = {
        {"department 100", dept, {{"DeptNumber", 100}}, R"(DeptNumber "100" is not between 0 and 99)", 1},
        {"preset price 10000.00", dept, {{"DeptNumber", 1}, {"PresetPrice", 10000.0}}, R"(PresetPrice "10000" is not between 0.00 and 9999.99)", 1},
        {"a one-bit column of 2", dept, {{"DeptNumber", 1}, {"Hash", 2}}, R"(Hash "2" is not between 0 and 1)", 1},
        {"a lock-out past the scaled byte", dept, {{"DeptNumber", 1}, {"HALO", 10000000.0}}, R"(HALO "10000000" is not between 0.00 and 9000000.00)", 1},
        // the scaled byte keeps the leading digit alone: 250.00 would reach the register as 200.00
        {"a lock-out of two digits", dept, {{"DeptNumber", 1}, {"LALO", 250.0}},
         R"(LALO "250": the register keeps one digit followed by zeros, such as 5.00, 30.00 or 400.00)", 1},
        {"a character outside Latin-1", dept, {{"DeptNumber", 1}, {"Description", QStringLiteral("FROZEN \u20AC")}},
         "Description \"FROZEN \u20AC\"", 1},
        {"PLU price 10000.00", plu, {{"PLUCode", 1}, {"Price1", 10000.0}}, R"(Price1 "10000" is not between 0.00 and 9999.99)", 1},
        {"a negative price", plu, {{"PLUCode", 1}, {"Price1", -1.0}}, R"(Price1 "-1" is not between 0.00 and 9999.99)", 1},
        {"sale price 10000.00 while on sale", plu, {{"PLUCode", 1}, {"Price1", 1.0}, {"OnSale", true}, {"SalePrice", 10000.0}},
         R"(SalePrice "10000" is not between 0.00 and 9999.99)", 1},
        // never cut to 12.34 or rounded to 0.38
        {"a price finer than cents", plu, {{"PLUCode", 1}, {"Price1", 12.3499}},
         R"(Price1: "12.3499" has more decimals than the register keeps (2))", 1},
        {"a unit price finer than cents", plu, {{"PLUCode", 1}, {"UnitPrice", 0.375}},
         R"(UnitPrice: "0.375" has more decimals than the register keeps (2))", 1},
        {"mix and match 150", plu, {{"PLUCode", 1}, {"MixMatch", 150}}, R"(MixMatch "150" is not between 0 and 99)", 1},
        {"a code of 15 digits", plu, {{"PLUCode", 123456789012345.0}}, R"(PLUCode "123456789012345" is not between 0 and 99999999999999)", 1},
        {"group 100", [] { return std::make_unique<tEcrPrgTEC1595Group>(); }, {{"Number", 100}, {"Description", "X"}},
         "Number 100 is not between 1 and 99", 100},
        {"major group 100", [] { return std::make_unique<tEcrPrgTEC1595MajorGroupName>(); },
         {{"Number", 100}, {"Description", "X"}}, "Number 100 is not between 1 and 99", 100},
        {"salesperson code 100", [] { return std::make_unique<tEcrPrgTEC1595Salesperson>(); },
         {{"Number", 3}, {"SalesPersonCode", 100}}, R"(SalesPersonCode "100" is not between 0 and 99)", 3},
        {"preset change 10000.00", [] { return std::make_unique<tEcrPrgTEC1595DeptPresetPrice>(); },
         {{"DeptCode", 5}, {"Price", 10000.0}}, R"(Price "10000" is not between 0.00 and 9999.99)", 1},
    };
    // The braces build the argument from the array's begin and end, so a case added above is
    // picked up without a count to update.
    expectRefused({std::begin(cases), std::end(cases)});
}
