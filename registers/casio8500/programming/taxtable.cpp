/*
 * Describes the register's 74-byte tax table record and lays down the rows of an empty table. The
 * field table says which column sits at which byte, and one spec gathers it with the key, the
 * descriptor and the file's numbers for CasioSpec to hand out. Only the rounding byte needs code
 * of its own: a pair of hooks turns the register's code into a rule from 0 to 3 and back.
 * FillDefaults walks the same field table, so a column added there gets its starting value too.
 */
#include "registers/casio8500/programming/taxtable.h"

#include "platform/table/table.h"

#include <iterator>
#include <stdexcept>

namespace {

// The rounding byte's codes: cut off, round off, round up, round up to two places.
constexpr int kRoundingCodes[] = {0x00, 0x50, 0x90, 0x99};
// A rule is its code's place in the array above, and that place is what the Rounding column
// stores. Reordering the codes would change the meaning of rows already saved.
constexpr int kRoundingRules = int(std::size(kRoundingCodes));

// A rounding byte the register gave that is none of the four codes stays as it came (its
// value as two digits), and goes back out unchanged.
QVariant readRounding(const QByteArray& buffer, int pos, const FieldSpec&)
{
    // The cast matters where char is signed: 0x90 would become -112 and match none of the codes.
    const int code = quint8(buffer[pos]);
    for (int rule = 0; rule < kRoundingRules; ++rule)
        if (kRoundingCodes[rule] == code)
            return rule;
    // Example: 0x25 matches no code and comes back as 25, its two packed digits.
    return casio::readBcd(buffer, pos, 1);
}

// The mirror of readRounding: 2 goes out as 0x90, and 25 as the packed byte 0x25. 50 is refused,
// because 0x50 would read back as rule 1. A null value converts to 0 and so goes out as 0x00.
void writeRounding(QByteArray& buffer, int pos, const FieldSpec&, const QVariant& value)
{
    const qint64 v = value.toLongLong();
    if (v >= 0 && v < kRoundingRules) {
        buffer[pos] = char(kRoundingCodes[v]);
        return;
    }
    // a kept byte must read back as itself: not one of the codes, two digits
    if (v < 0 || v > 99 || v == 50 || v == 90 || v == 99)
        throw std::invalid_argument("the rounding is 0 to 3, or a byte the register gave");
    // Here v lies between 4 and 98, so it fits the two digits of one byte.
    casio::writeBcd(buffer, pos, 1, v);
}

// Apart from Number, which has no place in the record, the fields cover bytes 0 to 73 without a
// gap. Numbers are packed two digits to a byte, so a field of n bytes holds 2n digits: a Rate of
// 8.25 with its four decimals is 00082500. Singapore and Type share byte 7, where 0x42 means the
// flag is set and the type is 2.
constexpr FieldSpec kTaxFields[] = {
    field::PcOnly("Number", FieldType::Integer).key(),
    field::Number("Rate", 0, 4).scaled(4),
    field::Number("MaxTableAmount", 4, 2).scaled(2),
    field::Hook("Rounding", FieldType::Integer, 6, 1, readRounding, writeRounding),
    // Singapore rounding: the tens digit 4 of the type's byte
    casio8500::TensDigitFlag<4>("Singapore", 7),
    casio8500::Digits("Type", 7, 1, 0, 1),
    field::Number("SumCyclic", 8, 2),
    field::Number("NumCyclic", 10, 2),
    field::Number("SumNonCyclic", 12, 2),
    field::Number("ActualValues1", 14, 1),
    field::Number("ActualValues2", 15, 1),
    field::Number("ActualValues3", 16, 1),
    field::Number("ActualValues4", 17, 1),
    field::Number("ActualValues5", 18, 1),
    field::Number("ActualValues6", 19, 1),
    field::Number("ActualValues7", 20, 1),
    field::Number("ActualValues8", 21, 1),
    field::Number("ActualValues9", 22, 1),
    field::Number("ActualValues10", 23, 1),
    field::Number("ActualValues11", 24, 1),
    field::Number("ActualValues12", 25, 1),
    field::Number("ActualValues13", 26, 1),
    field::Number("ActualValues14", 27, 1),
    field::Number("ActualValues15", 28, 1),
    field::Number("ActualValues16", 29, 1),
    field::Number("ActualValues17", 30, 1),
    field::Number("ActualValues18", 31, 1),
    field::Number("ActualValues19", 32, 1),
    field::Number("ActualValues20", 33, 1),
    field::Number("ActualValues21", 34, 1),
    field::Number("ActualValues22", 35, 1),
    field::Number("ActualValues23", 36, 1),
    field::Number("ActualValues24", 37, 1),
    field::Number("ActualValues25", 38, 1),
    field::Number("ActualValues26", 39, 1),
    field::Number("ActualValues27", 40, 1),
    field::Number("ActualValues28", 41, 1),
    field::Number("ActualValues29", 42, 1),
    field::Number("ActualValues30", 43, 1),
    field::Number("ActualValues31", 44, 1),
    field::Number("ActualValues32", 45, 1),
    field::Number("ActualValues33", 46, 1),
    field::Number("ActualValues34", 47, 1),
    field::Number("ActualValues35", 48, 1),
    field::Number("ActualValues36", 49, 1),
    field::Number("ActualValues37", 50, 1),
    field::Number("ActualValues38", 51, 1),
    field::Number("ActualValues39", 52, 1),
    field::Number("ActualValues40", 53, 1),
    field::Number("ActualValues41", 54, 1),
    field::Number("ActualValues42", 55, 1),
    field::Number("ActualValues43", 56, 1),
    field::Number("ActualValues44", 57, 1),
    field::Number("ActualValues45", 58, 1),
    field::Number("ActualValues46", 59, 1),
    field::Number("ActualValues47", 60, 1),
    field::Number("ActualValues48", 61, 1),
    field::Number("ActualValues49", 62, 1),
    field::Number("ActualValues50", 63, 1),
    field::Number("ActualValues51", 64, 1),
    field::Number("ActualValues52", 65, 1),
    field::Number("ActualValues53", 66, 1),
    field::Number("ActualValues54", 67, 1),
    field::Number("ActualValues55", 68, 1),
    field::Number("ActualValues56", 69, 1),
    field::Number("ActualValues57", 70, 1),
    field::Number("ActualValues58", 71, 1),
    field::Number("ActualValues59", 72, 1),
    field::Number("ActualValues60", 73, 1),
};
constexpr IndexSpec kTaxIndexes[] = {{"", "Number", IndexOption::Primary}};

// 46 bytes that go out between the common header and the records. They must agree with the field
// table above, since the register reads the records by them.
constexpr quint8 kTaxDescriptor[] = {0x21, 0x00, 0x19, 0x00, 0x0D, 0x0D, 0x00, 0x00, 0x5E, 0x04, 0x5F, 0x02,
                                     0x60, 0x01, 0x61, 0x01, 0x62, 0x02, 0x63, 0x02, 0x64, 0x02, 0x65, 0x0A,
                                     0x66, 0x0A, 0x67, 0x0A, 0x68, 0x0A, 0x69, 0x0A, 0x6A, 0x0A, 0x46, 0x00,
                                     0x19, 0x01, 0x00, 0x01, 0x00, 0x4A, 0x00, 0x01, 0x00, 0x05};

// The record size of 74 is the end of the last field, ActualValues60 at byte 73. Adding or
// widening a field moves it.
constexpr Casio8500FileSpec kTaxTable{.file = {.className = "tEcrPrgCasio8500TaxTable",
                                               .prgName = "Tax Table",
                                               .layout = {kTaxFields, kTaxIndexes, 74},
                                               .prgNumber = 25,
                                               .capabilities = 55,
                                               .defaultsPerRecord = false},
                                      .fileCode = "0025",
                                      .headerSize = 71,
                                      .descriptor = kTaxDescriptor};

}  // namespace

// The spec is a constant of static storage, so the pointer stays valid for the whole run and
// callers do not own it.
const Casio8500FileSpec* tEcrPrgCasio8500TaxTable::CasioSpec() const { return &kTaxTable; }

void tEcrPrgCasio8500TaxTable::FillDefaults(platform::Table& table)
{
    // One row is enough to stop here, so a table holding two of the five is not filled up.
    if (table.recordCount() > 0)
        return;
    const RecordLayout& layout = kTaxTable.file.layout;
    for (int number = 1; number <= kTables; ++number) {
        table.append();
        // Gives each column a value of its own kind, false for a flag and 0 for the rest, so that
        // no column is left null.
        for (const FieldSpec& f : layout.fields)
            table.setValue(QLatin1String(f.column), f.type == FieldType::Boolean ? QVariant(false) : QVariant(0));
        // Must follow the loop, which has just set Number to 0 along with the other columns. Set
        // earlier, it would be wiped and all five rows would share one primary key.
        table.setValue(QStringLiteral("Number"), number);
        table.post();
    }
}
