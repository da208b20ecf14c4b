// The simulated Sharp 600/700 on TCP/IP: its answers frame by frame, from the same fixture
// as the serial dialect, whatever the cut of the PC's bytes.
#include "tools/simulator/sharptcpregister.h"

#include "tools/simulator/fixture.h"

#include <gtest/gtest.h>

namespace {

using sim::SharpTcpRegister;

QByteArray pcFrame(quint8 type, const QByteArray& body, quint8 seq = 0)
{
    return SharpTcpRegister::frame(7, seq, type, body);
}

// File 180 of 3-byte records (fields of 1 and 2 bytes).
QByteArray tareHeader()
{
    return "/HDR1/B405000900000001" "01" "0102" + QByteArray(156, '0');
}

struct Rig {
    sim::Fixture fixture;
    QStringList commands;
    SharpTcpRegister reg{fixture, commands};

    // The types and bodies of what the register answers `bytes`, fed a byte at a time.
    QList<QByteArray> answer(const QByteArray& bytes)
    {
        QList<QByteArray> out;
        for (char c : bytes)
            out += reg.take(QByteArray(1, c));
        return out;
    }
};

TEST(SharpTcpRegister, AnswersACommandFrameByFrame)
{
    Rig rig;
    rig.fixture.setBlocks("file-B4", {tareHeader(), "00000201" "010035" "020120"});
    rig.fixture.setBlocks("file-alloc", {tareHeader(), tareHeader()});
    rig.reg.setStatus(5);

    QList<QByteArray> out = rig.answer(pcFrame(0x00, "/20-00/B4/"));
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0], SharpTcpRegister::frame(7, 0, 0x01, {}));
    EXPECT_EQ(out[1], SharpTcpRegister::frame(7, 0, 'C', "/HDR1/" + QByteArray::fromHex(tareHeader().replace(10, 4, "0002").mid(6))));
    EXPECT_EQ(out[2], SharpTcpRegister::frame(7, 1, 'D', QByteArray::fromHex("00000002" "010035" "020120")));

    // the allocation: one 'C', entries 102 bytes apart once kept at offset 6
    out = rig.answer(pcFrame(0x00, "/90-00/", 1));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].at(4), 'C');
    EXPECT_EQ(out[1].size() - 7 + 6, 2 * 102);
    EXPECT_EQ(out[1].mid(6 + 102, 6), "/HDR1/");

    out = rig.answer(pcFrame(0x00, "/99-00/", 2));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0], SharpTcpRegister::frame(7, 2, 0x87, QByteArray(4, '\0') + "0005"));

    out = rig.answer(pcFrame(0x00, "/31-00/4100////00/"));
    EXPECT_EQ(out, QList<QByteArray>{SharpTcpRegister::frame(7, 0, 0x81, {})});
    EXPECT_EQ(rig.commands.size(), 4);

    // a file it lacks, a busy register, a frame with a bad check: 0x82 with the code
    out = rig.answer(pcFrame(0x00, "/20-00/11/"));
    EXPECT_EQ(out, QList<QByteArray>{SharpTcpRegister::frame(7, 0, 0x82, {}, 2)});
    rig.reg.setBusy(1);
    EXPECT_EQ(rig.answer(pcFrame(0x00, "/20-00/B4/")), QList<QByteArray>{SharpTcpRegister::frame(7, 0, 0x82, {}, 1)});
    QByteArray bad = pcFrame(0x00, "/99-00/");
    bad.back() = char(bad.back() ^ 1);
    EXPECT_EQ(rig.answer(bad).value(0).at(4), char(0x82));
}

TEST(SharpTcpRegister, KeepsABurstAsTheSerialDialectKeepsItsBlocks)
{
    Rig rig;
    QByteArray stream = pcFrame(0x00, "/10-01/");
    stream += pcFrame(0x03, "/HDR1/" + QByteArray::fromHex(tareHeader().mid(6)));
    stream += pcFrame(0x04, QByteArray::fromHex("00000001" "010035"), 1);
    stream += pcFrame('D', QByteArray::fromHex("00000001" "020120"), 2);
    const QList<QByteArray> out = rig.reg.take(stream);
    EXPECT_EQ(out, (QList<QByteArray>{SharpTcpRegister::frame(7, 0, 0x01, {}), SharpTcpRegister::frame(7, 0, 0x01, {})}));
    const QList<QByteArray> held = rig.fixture.blocks("file-B4");
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(held[1], "00000201" "010035" "020120");
}

} // namespace
