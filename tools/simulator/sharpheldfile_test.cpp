// A Sharp 600/700 file as the simulated register keeps it: the 184-character header's 80
// field sizes give the record, blocks hold what 992 characters take, records merge by field 0.
#include "tools/simulator/sharpheldfile.h"

#include <gtest/gtest.h>

namespace {

// File 17 of 10-byte records: field 0 of 7 bytes (the key), field 36 of 3.
QByteArray header600()
{
    QByteArray sizes(160, '0');
    sizes.replace(0, 2, "07");
    sizes.replace(72, 2, "03");
    return "/HDR1/1102000200000001" "01" + sizes;
}

QByteArray record(const char* key, const char* rest)
{
    return QByteArray(key).rightJustified(14, '0') + rest;
}

TEST(SharpHeldFile, A600HeaderSizesTheRecordByAllEightyFields)
{
    ASSERT_EQ(header600().size(), 184);
    const auto file = sim::SharpHeldFile::fromBlocks(
        {header600(), "00000201" + record("12", "AAAAAA") + record("13", "BBBBBB")});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->number(), 17);
    EXPECT_EQ(file->recordCount(), 2);

    auto merged = *file;   // a changes-only send: the record of key 13 replaced, 14 added
    ASSERT_TRUE(merged.merge({header600(), "00000201" + record("13", "CCCCCC") + record("14", "DDDDDD")}));
    const QList<QByteArray> blocks = merged.blocks();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].size(), 184);
    EXPECT_EQ(blocks[0].mid(10, 4), "0003");
    EXPECT_EQ(blocks[1], "00000301" + record("12", "AAAAAA") + record("13", "CCCCCC") + record("14", "DDDDDD"));
}

TEST(SharpHeldFile, A600FileIsCutAsThe600CutsIt)
{
    QList<QByteArray> sent{header600()};
    QByteArray data;
    for (int i = 0; i < 60; ++i)
        data += record(QByteArray::number(100 + i).constData(), "EEEEEE");
    sent << "00003C01" + data;
    const auto file = sim::SharpHeldFile::fromBlocks(sent);
    ASSERT_TRUE(file);
    const QList<QByteArray> blocks = file->blocks();   // 992 div 20 = 49 records a block
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[1].left(8), "00003100");
    EXPECT_EQ(blocks[2].left(8), "00000B01");
}

// Over TCP/IP the same file travels in bytes: the header's characters from 6 on as bytes,
// data frames of 00 00 <count BE16> <records>, as many records as 1,493 bytes hold. What is
// sent on one line reads back equal on the other.
TEST(SharpHeldFile, TheSameFileAsTcpIpFrames)
{
    QList<QByteArray> sent{header600()};
    QByteArray data;
    for (int i = 0; i < 160; ++i)
        data += record(QByteArray::number(100 + i).constData(), "EEEEEE");
    sent << "00004901" + data.left(73 * 20) << "00004901" + data.mid(73 * 20, 73 * 20) << "00000E01" + data.mid(146 * 20);
    const auto file = sim::SharpHeldFile::fromBlocks(sent);
    ASSERT_TRUE(file);
    const QList<QByteArray> frames = file->frames();   // 1493 div 10 = 149 records a frame
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0], "/HDR1/" + QByteArray::fromHex(header600().replace(10, 4, "00A0").mid(6)));   // its count
    EXPECT_EQ(frames[0].size(), 95);
    EXPECT_EQ(frames[1].left(4), QByteArray::fromHex("00000095"));
    EXPECT_EQ(frames[1].mid(4, 10), QByteArray::fromHex(record("100", "EEEEEE")));
    EXPECT_EQ(frames[2].left(4), QByteArray::fromHex("0000000B"));

    const auto back = sim::SharpHeldFile::fromFrames(frames);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->blocks(), file->blocks());
    QString why;
    EXPECT_FALSE(sim::SharpHeldFile::fromFrames({frames[0], frames[1].chopped(1)}, &why));
    EXPECT_TRUE(why.contains("whole number")) << why.toStdString();
}

} // namespace
