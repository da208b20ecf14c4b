/*
 * Maps the five currencies' amount pairs to bytes in two encodings that share column names, index
 * and default-filling code. They differ in how a byte is read and in which value means unset. The
 * shared FillDefaults asks the concrete class for that value through UnsetValue(), so a default
 * row uses the unset value of its own encoding.
 */
#include "registers/tec1595/programming/fcrounding.h"

#include "registers/tec1595/programming/numberedrows.h"

namespace {

QVariant readBcdByte(const QByteArray& block, int pos, const FieldSpec&)
{
    // The codec takes each half-byte as a digit without rejecting 15, so 0xFF becomes 15 * 10 + 15
    // = 165.
    return tec1595::kCodec.readNumber(block, pos, 1, false);   // 0xFF reads 165
}

// 165 (unset) as 0xFF; any other value as two BCD digits.
void writeBcdOrUnset(QByteArray& block, int pos, const FieldSpec&, const QVariant& value)
{
    const qint64 v = recordcodec::integerValue(value);
    // 165 has to be caught before the range check below, which would refuse it. A null never goes
    // out as 0xFF, whatever integerValue makes of it.
    if (!value.isNull() && v == tEcrPrgTEC1595FCRounding2::kUnset) {
        tec1595::kCodec.writeHex(block, pos, 1, 0xFF);
        return;
    }
    // 100 to 164 and anything above 165 fail here, since two decimal digits cannot hold them.
    if (v > 99)
        throw tec::TecRangeError(QStringLiteral("not between 0 and 99, nor %1 (unset)").arg(tEcrPrgTEC1595FCRounding2::kUnset));
    tec1595::kCodec.writeNumber(block, pos, 1, v, false);
}

// Pair k takes bytes 2(k - 1) and 2(k - 1) + 1: pair 3 is bytes 4 and 5, and pair 10 ends at byte
// 19, filling the 20-byte record. #k makes the digit part of the column name, as in "AmountSubj3".
#define PAIR(k) field::Hex("AmountSubj" #k, 2 * (k - 1), 1), field::Hex("AmountRound" #k, 2 * (k - 1) + 1, 1)
constexpr FieldSpec kBinaryFields[] = {
    field::PcOnly("CurNumber", FieldType::Integer),
    PAIR(1), PAIR(2), PAIR(3), PAIR(4), PAIR(5), PAIR(6), PAIR(7), PAIR(8), PAIR(9), PAIR(10),
};
#undef PAIR
// The same names and offsets as the binary table, with the hooks in place of the plain byte. The
// first PAIR must be undefined before this one, because a macro cannot be redefined with a
// different body.
#define PAIR(k)                                                                                                \
    field::Hook("AmountSubj" #k, FieldType::Integer, 2 * (k - 1), 1, readBcdByte, writeBcdOrUnset),             \
        field::Hook("AmountRound" #k, FieldType::Integer, 2 * (k - 1) + 1, 1, readBcdByte, writeBcdOrUnset)
constexpr FieldSpec kBcdFields[] = {
    field::PcOnly("CurNumber", FieldType::Integer),
    PAIR(1), PAIR(2), PAIR(3), PAIR(4), PAIR(5), PAIR(6), PAIR(7), PAIR(8), PAIR(9), PAIR(10),
};
#undef PAIR

constexpr IndexSpec kRoundingIndexes[] = {{"", "CurNumber", IndexOption::Primary}};

constexpr FileSpec kRounding1{.className = "tEcrPrgTEC1595FCRounding1",
                              .prgName = "Foreign Currency Rounding 1",
                              .layout = {kBinaryFields, kRoundingIndexes, 20},
                              .recordsPerBlock = 5,
                              .defaultsPerRecord = false};
constexpr FileSpec kRounding2{.className = "tEcrPrgTEC1595FCRounding2",
                              .prgName = "Foreign Currency Rounding 2",
                              .layout = {kBcdFields, kRoundingIndexes, 20},
                              .recordsPerBlock = 5,
                              .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgTEC1595FCRounding1::Spec() const { return &kRounding1; }
const FileSpec* tEcrPrgTEC1595FCRounding2::Spec() const { return &kRounding2; }

void tEcrPrgTEC1595FCRounding::FillDefaults(platform::Table& table)
{
    const int unset = UnsetValue();
    // Each of the five rows gets all twenty amounts set to unset; leaving them at 0 would state a
    // rounding of 0. The column names built here must match those PAIR makes.
    tec1595::InsertNumberedRows(table, "CurNumber", kCurrencies, [unset](platform::Table& t, int) {
        for (int k = 1; k <= kPairs; ++k) {
            t.setValue(tec1595::NumberedColumn("AmountSubj", k), unset);
            t.setValue(tec1595::NumberedColumn("AmountRound", k), unset);
        }
    });
}
