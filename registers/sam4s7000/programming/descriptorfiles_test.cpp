// The system descriptor and validation message files against the register's bytes: texts at
// their edges, the control bytes of the factory descriptors, the 200 factory descriptors in
// four blocks, the validation lines with their justification, and what the records cannot
// hold refused naming row and field.
#include "registers/sam4s7000/programming/descriptorfiles.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sdescriptorfilestest {

// `text` (Latin-1) and zeros up to `width` bytes.
QByteArray text(const char* text, int width)
{
    // `text` must not be longer than `width`: the padding would then be empty and the expected
    // bytes longer than the field.
    QByteArray bytes(text);
    return bytes + QByteArray(width - bytes.size(), '\0');
}

// GoogleTest builds a new fixture for each test, so these file objects carry nothing over from one
// test to the next.
class Sam4sDescriptorFilesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000SysDescription descriptors;
    tEcrPrgSam4s7000ValidationMsg validation;
};

}  // namespace sam4sdescriptorfilestest

using namespace sam4sdescriptorfilestest;

TEST_F(Sam4sDescriptorFilesTest, ADescriptorIsTwentyFiveBytesOfText)
{
    // The one-way cases are those where the bytes do not lead back to the value: a cut tail is
    // lost, and an empty text is stored as a blank, which is read as " " and not as "".
    ExpectGoldenRecords(descriptors, {
        {"a word", text("DATE", 25), {{"Number", 1}, {"Description", "DATE"}}},
        {"the display's control bytes travel as they are", text("\x18\x19\x1B\x18 ENT DONE", 25),
         {{"Number", 1}, {"Description", QStringLiteral("\x18\x19\x1B\x18 ENT DONE")}}},
        {"a tilde as FD", text("TIP\xFD", 25), {{"Number", 1}, {"Description", "TIP~"}}},
        {"25 characters fill the field", QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY"),
         {{"Number", 1}, {"Description", "ABCDEFGHIJKLMNOPQRSTUVWXY"}}},
        {"30 characters go cut to 25", QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY"),
         {{"Number", 1}, {"Description", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"}}, GoldenWay::EncodeOnly},
        {"an empty descriptor goes out as a blank", text(" ", 25), {{"Number", 1}, {"Description", ""}},
         GoldenWay::EncodeOnly},
        {"and comes back as one", text(" ", 25), {{"Number", 1}, {"Description", " "}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(descriptors.GetRecordSize(), 25);
    EXPECT_EQ(descriptors.GetRecordsPerBlock(), 52);
    EXPECT_EQ(descriptors.GetFileNumber(), 19);
    EXPECT_EQ(descriptors.GetCapabilities(), 55);
    EXPECT_FALSE(descriptors.DefaultsPerRecord());
    // Number counts as a column here although the record has no bytes for it.
    EXPECT_EQ(descriptors.GetFieldDefs().size(), 2);
}

TEST_F(Sam4sDescriptorFilesTest, TheFactoryDescriptorsTravelInFourBlocks)
{
    const QStringList columns{"Number", "Description"};
    auto table = tableOf(descriptors, columns, {});
    table->open();
    descriptors.InsertDefaults(*table);
    // The second call has to find the rows of the first and add nothing, or the count below would
    // be 400.
    descriptors.InsertDefaults(*table);
    const Rows rows = ReadRows(*table, columns);
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows[0], (QVariantList{1, "SUN"}));
    // The same text stands at 13 and 14; a descriptor is known by its place and not by its
    // wording, so repeated texts have to stay.
    EXPECT_EQ(rows[12], (QVariantList{13, "DATE"}));
    EXPECT_EQ(rows[13], (QVariantList{14, "DATE"}));
    EXPECT_EQ(rows[35], (QVariantList{36, QStringLiteral("\x18\x19\x1B\x18 ENT")}));
    EXPECT_EQ(rows[38], (QVariantList{39, QStringLiteral("\x18\x19\x1B\x18 ENT DONE X/TM")}));
    EXPECT_EQ(rows[122], (QVariantList{123, "GETTING PIN"}));
    // The first row past the 123 texts: its Description was never set, so it reads as a null
    // QVariant and not as an empty string.
    EXPECT_EQ(rows[123], (QVariantList{124, QVariant()}));
    EXPECT_EQ(rows[199], (QVariantList{200, QVariant()}));
    table->close();

    const QList<QByteArray> blocks = sent(descriptors, *table);
    // 200 records at 52 a block make three full blocks, 156 records, and a last one of 44.
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0].size(), 7 + 52 * 25);
    EXPECT_EQ(blocks[3].size(), 7 + 44 * 25);
    // Seven bytes precede the records. The first counts the blocks from 1, 13 hex is file 19, and
    // the last four are the first and last record index, from 0 and low byte first: 0 to 51 (33
    // hex) in block 1, 52 to 103 (34 to 67) in block 2, 156 to 199 (9C to C7) in block 4.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 13 00 00 33 00");
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "02 00 13 34 00 67 00");
    EXPECT_EQ(blocks[3].left(7).toHex(' '), "04 00 13 9c 00 c7 00");
    // Descriptor 36 is record 35 counted from 0, so 35 records of 25 bytes are skipped after the
    // seven header bytes.
    EXPECT_EQ(blocks[0].mid(7 + 35 * 25, 25).toHex(' '), text("\x18\x19\x1B\x18 ENT", 25).toHex(' '));
    EXPECT_EQ(blocks[1].mid(7, 25).toHex(' '), text("INPUT QTY", 25).toHex(' ')) << "descriptor 53";
    EXPECT_EQ(blocks[2].mid(7, 25).toHex(' '), text("GAS CNT", 25).toHex(' ')) << "descriptor 105";
    EXPECT_EQ(blocks[3].mid(7, 25).toHex(' '), text(" ", 25).toHex(' ')) << "descriptor 157, empty";

    QList<QByteArray> frames;
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    // A new table, so the rows compared below can only come from the frames. Their numbers are
    // worked out from the place: the first record of the third block is 2 x 52 + 1 = 105.
    table = tableOf(descriptors, columns, {});
    receive(descriptors, *table, frames);
    const Rows back = ReadRows(*table, columns);
    ASSERT_EQ(back.size(), 200);
    EXPECT_EQ(back[104], (QVariantList{105, "GAS CNT"}));
    EXPECT_EQ(back[199], (QVariantList{200, " "})) << "an empty descriptor comes back as a blank";
}

TEST_F(Sam4sDescriptorFilesTest, TheValidationMessageIsThreeLinesAndTheirJustification)
{
    // In bits 5..6 a justification of 2 is 40 hex and 1 is 20 hex. DF is 1101 1111, whose bits 6
    // and 5 are 1 and 0, so it reads as 2 as well; that case only decodes because writing 2 gives
    // 40. The zero byte is passed with its length, as QByteArray would otherwise take it for the
    // end of the string.
    ExpectGoldenRecords(validation, {
        {"right justified A, B and C", QByteArray("\x40") + text("A", 32) + text("B", 32) + text("C", 32),
         {{"Number", 1}, {"Justification", 2}, {"Line1", "A"}, {"Line2", "B"}, {"Line3", "C"}}},
        {"left justified, full lines",
         QByteArray("\x20") + QByteArray(32, 'X') + QByteArray(31, 'Y') + "\xFD" + QByteArray(32, 'Z'),
         {{"Number", 1}, {"Justification", 1}, {"Line1", QString(32, 'X')}, {"Line2", QString(31, 'Y') + "~"},
          {"Line3", QString(32, 'Z')}}},
        {"centred, empty lines go out as blanks", QByteArray("\x00", 1) + text(" ", 32) + text(" ", 32) + text(" ", 32),
         {{"Number", 1}, {"Justification", 0}}, GoldenWay::EncodeOnly},
        {"bits 7 and 0 to 4 ignored", QByteArray("\xDF") + text("A", 32) + text("B", 32) + text("C", 32),
         {{"Number", 1}, {"Justification", 2}, {"Line1", "A"}, {"Line2", "B"}, {"Line3", "C"}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(validation.GetRecordSize(), 97);
    EXPECT_EQ(validation.GetRecordsPerBlock(), 1);
    EXPECT_EQ(validation.GetFileNumber(), 24);
    EXPECT_FALSE(validation.DefaultsPerRecord());

    const QStringList columns{"Number", "Justification", "Line1", "Line2", "Line3"};
    auto table = tableOf(validation, columns, {});
    table->open();
    validation.InsertDefaults(*table);
    EXPECT_EQ(ReadRows(*table, columns), (Rows{{0, 0, QVariant(), QVariant(), QVariant()}}))
        << "the factory row is numbered 0, a saved one 1";
}

TEST_F(Sam4sDescriptorFilesTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // The euro sign is U+20AC, beyond FF, the highest code one byte can hold. The last item of a
    // case is the field the refusal has to name.
    expectRefused(descriptors, {"Number", "Description"}, {
        {"a character beyond one byte", {1, QStringLiteral("\u20AC 5")}, "Description"},
    });
    // Two bits hold 0 to 3. Masked instead of refused, 4 would go out as 0, centred, and -1 as 3,
    // which is none of the three justifications.
    expectRefused(validation, {"Number", "Justification", "Line1", "Line2", "Line3"}, {
        {"a justification of 4 (not its two low bits, 0)", {1, 4, "A", "B", "C"}, "Justification"},
        {"a negative justification", {1, -1, "A", "B", "C"}, "Justification"},
        {"a character beyond one byte", {1, 0, "A", QStringLiteral("\u20AC"), "C"}, "Line2"},
    });
}
