/*
 * Runs one six-byte record through a minimal Casio 8500 declaration in which two fields throw on
 * reading, and checks the row, the offset and the notes that result.
 */
#include "protocols/casio/casiofaces.h"

#include <gtest/gtest.h>

namespace {

QVariant unreadable(const QByteArray&, int, const FieldSpec&)
{
    throw std::runtime_error("no value here");
}

// Odd and Since share byte 2, between Count (bytes 0 and 1) and Name (3 to 5); their column types
// differ to cover both fallbacks, 0 and null.
constexpr FieldSpec kFields[] = {
    field::PcOnly("RecNumber", FieldType::Integer),
    field::Number("Count", 0, 2),
    field::Hook("Odd", FieldType::Integer, 2, 1, unreadable, nullptr),
    field::Hook("Since", FieldType::Time, 2, 1, unreadable, nullptr),
    field::Text("Name", 3, 3),
};
// As the sole primary index column, an Integer the record does not hold, RecNumber is filled from
// the record's place.
constexpr IndexSpec kIndexes[] = {{"", "RecNumber", IndexOption::Primary}};
constexpr Casio8500FileSpec kSpec{.file = {.className = "tEcrPrgCasio8500FacesTest",
                                           .prgName = "Faces Test",
                                           .layout = {kFields, kIndexes, 6}},
                                  .fileCode = "0099",
                                  .descriptor = {},
                                  .runLength = false};

class tEcrPrgCasio8500FacesTest : public tEcrPrgCasio8500 {
public:
    const Casio8500FileSpec* CasioSpec() const override { return &kSpec; }
};

}  // namespace

// A field that cannot be read fails neither the record nor the save: it reads 0 (empty when
// its column holds no number), the others their values, and a note names it.
TEST(Casio8500Records, AFieldThatCannotBeReadReadsZero)
{
    tEcrPrgCasio8500FacesTest prg;
    RecordRow row = prg.NewRow();
    int offset = 0;
    // 01 23 is packed BCD for 123 and 41 42 43 is ABC; index 7 returns as RecNumber and in both
    // notes.
    prg.DecodeRecord(row, QByteArray::fromHex("0123" "00" "414243"), offset, 7);
    EXPECT_EQ(offset, 6);
    EXPECT_EQ(row.value("RecNumber"), 7);
    EXPECT_EQ(row.value("Count"), 123);
    EXPECT_EQ(row.value("Odd"), 0);
    EXPECT_TRUE(row.value("Since").isNull());
    EXPECT_EQ(row.value("Name"), "ABC");
    EXPECT_EQ(prg.ReceiveNotes, (QStringList{"Faces Test, record 7, Odd: no value here; read as 0",
                                             "Faces Test, record 7, Since: no value here; read as empty"}));
}
