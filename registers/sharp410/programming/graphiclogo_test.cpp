// The graphic logos against the register's stream: dot lines at their edges, a whole logo cut
// into blocks as the register reads them, and the streams a save refuses.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/graphiclogo.h"

#include "registers/sharp410/testing/sharp410filebed.h"

namespace graphiclogotest {

// The 22 zeros ahead of the dots, spelled out here so that the expected text does not depend on
// the constant in the code under test.
const QByteArray kLead(22, '0');

// Builds one dot line from (byte index, value) pairs; bytes not named stay white. An index must
// lie between 0 and 35.
QByteArray dots(std::initializer_list<std::pair<int, char>> set)
{
    QByteArray data(36, '\0');
    for (const auto& [at, value] : set)
        data[at] = value;
    return data;
}

class GraphicLogoTest : public Sharp410FileBed {};

} // namespace graphiclogotest

using namespace graphiclogotest;

TEST_F(GraphicLogoTest, DotLinesAtTheirEdges)
{
    tEcrPrgSharp410GraphicLogo1 logo;
    // The first and last dots pin down the bit order and both ends of the hex area: 0x80 in byte 0
    // lands at character 22, 0x01 in byte 35 ends at character 93. The last case goes one way
    // because its margins hold other digits, which encoding would replace with zeros.
    ExpectGoldenRecords(logo, {
        {"white", QByteArray(96, '0'), {{"Data", dots({})}}},
        {"the leftmost dot", kLead + "80" + QByteArray(70, '0') + "00", {{"Data", dots({{0, char(0x80)}})}}},
        {"the rightmost dot", kLead + QByteArray(70, '0') + "01" + "00", {{"Data", dots({{35, char(0x01)}})}}},
        {"all black", kLead + QByteArray("FF").repeated(36) + "00", {{"Data", QByteArray(36, char(0xFF))}}},
        {"the register's own zeros are not read", "1234567890ABCDEF123456" "0F" + QByteArray(70, '0') + "99",
         {{"Data", dots({{0, char(0x0F)}})}}, GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(logo.GetRecordSize(), 1);
    EXPECT_EQ(logo.GetRecordsPerBlock(), 990);
    tEcrPrgSharp410GraphicLogo2 second;
    EXPECT_EQ((QList<int>{logo.GetFileNumber(), logo.GetPrgNumber(), second.GetFileNumber(), second.GetPrgNumber()}),
              (QList<int>{224, 9, 239, 10}));
    EXPECT_EQ(second.GetPrgName(), "Graphic Logo 2");
}

TEST_F(GraphicLogoTest, AWholeLogoTravelsAsFourteenBlocks)
{
    tEcrPrgSharp410GraphicLogo1 logo;
    // a black dot at the top left and one at the bottom right; no other line in the table
    const QList<QByteArray> blocks =
        sent(logo, {"Line", "Data"}, {{1, dots({{0, char(0x80)}})}, {140, dots({{35, char(0x01)}})}});
    // The header and 14 data blocks: 140 lines x 96 = 13440 characters, which is 13 full blocks of
    // 990 and one of 570.
    ASSERT_EQ(blocks.size(), 15);
    EXPECT_EQ(blocks[0], "/HDR1/00E0" + QByteArray(46, '0'));
    QByteArray stream;
    for (int k = 1; k <= 14; ++k) {
        const int chars = k < 14 ? 990 : 570;
        // A block head gives offset and length in bytes, two characters to a byte. The last block
        // starts at 495 x 13 = 6435, written 1923, holds 285 bytes, written 011D, and carries the
        // end mark 01.
        EXPECT_EQ(blocks[k].left(10), QByteArray::number(495 * (k - 1), 16).toUpper().rightJustified(4, '0') +
                                          QByteArray::number(chars / 2, 16).toUpper().rightJustified(4, '0') +
                                          (k < 14 ? "00" : "01"));
        EXPECT_EQ(blocks[k].size(), 10 + chars);
        // The blocks are joined before the lines are looked at, since 990 is no multiple of 96 and
        // a line can run across two blocks.
        stream += blocks[k].mid(10);
    }
    ASSERT_EQ(stream.size(), 13440);
    EXPECT_EQ(stream.mid(0, 96), kLead + "80" + QByteArray(72, '0'));
    EXPECT_EQ(stream.mid(96, 96 * 138), QByteArray(96 * 138, '0')) << "the lines the table lacks go out white";
    EXPECT_EQ(stream.mid(96 * 139), kLead + QByteArray(70, '0') + "0100");

    // saved back: all 140 lines
    receive(logo, blocks);
    // Two rows went out and 140 come back, because the lines filled in white on the send return as
    // rows of their own.
    const Rows back = rowsOf(logo, {"Line", "Data"});
    ASSERT_EQ(back.size(), 140);
    EXPECT_EQ(back[0], (QVariantList{1, dots({{0, char(0x80)}})}));
    EXPECT_EQ(back[70], (QVariantList{71, dots({})}));
    EXPECT_EQ(back[139], (QVariantList{140, dots({{35, char(0x01)}})}));

    // a white logo is 13440 zeros
    QByteArray white;
    // The row has a line number and no Data, so this also shows that a null Data encodes as white.
    for (const QByteArray& b : sent(logo, {"Line"}, {{1}}).mid(1))
        white += b.mid(10);
    EXPECT_EQ(white, QByteArray(13440, '0'));
}

TEST_F(GraphicLogoTest, WhatNoLogoIsIsRefused)
{
    tEcrPrgSharp410GraphicLogo1 logo;
    expectRefused({
        {&logo, {"Line", "Data"}, {{1, QByteArray(37, 'x')}}, "Graphic Logo 1, dot line 1: Data holds 37 bytes; a dot line is 36"},
        {&logo, {"Line"}, {{141}}, "Graphic Logo 1, dot line 141: Line 141 is not between 1 and 140"},
        {&logo, {"Line"}, {{0}}, "Graphic Logo 1, dot line 0: Line 0 is not between 1 and 140"},
    });

    const QByteArray header = "/HDR1/00E0" + QByteArray(46, '0');
    // One complete line, 0030 = 48 bytes = 96 characters, is a valid save and leaves one row. It
    // is the state the refused streams below must not disturb.
    receive(logo, {header, "0000" "0030" "01" + kLead + "80" + QByteArray(72, '0')});
    ASSERT_EQ(rowsOf(logo, {"Line"}), (Rows{{1}}));
    // In the last stream the first block covers bytes 0000 to 002F, so the second should start at
    // 0030; it claims 0040.
    const QList<QByteArray> bad[] = {
        {header, "0000" "0018" "01" + QByteArray(48, '0')},                              // half a line
        {header, "0000" "0030" "01" + kLead + "G0" + QByteArray(72, '0')},              // no hex dots
        {header, "0000" "0030" "00" + QByteArray(96, '0'), "0040" "0030" "01" + QByteArray(96, '0')},   // a gap
    };
    for (const QList<QByteArray>& blocks : bad) {
        SCOPED_TRACE(blocks.value(1).left(12).constData());
        EXPECT_THROW(receive(logo, blocks), ERecMismatch);
        EXPECT_EQ(rowsOf(logo, {"Line"}), (Rows{{1}})) << "the table stays as it was";
    }
}
