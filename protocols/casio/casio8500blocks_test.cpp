// The Casio 8500's blocks against bytes worked out by hand from the register's rules: the
// CRC, the three command blocks, a department send's one block, the position bytes of longer
// sends and where a received block's data end.
#include "protocols/casio/casio8500blocks.h"

#include <QList>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace casio8500;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A received STX block whose payload holds `data` and says L = `length` + 3.
QByteArray receivedBlock(quint8 number, const QByteArray& data, int length)
{
    QByteArray payload(2, '\0');
    qToLittleEndian<quint16>(quint16(length + 3), payload.data());
    payload += hex("020000") + data;
    payload += QByteArray(kPayload - payload.size(), SUB);
    const quint16 crc = CasioCrc16(payload);
    return QByteArray(1, STX) + char(number) + char(255 - number) + payload + char(crc >> 8) + char(crc & 0xFF);
}

}  // namespace

TEST(Casio8500Blocks, CrcAndCommandBlocksAreTheRegistersBytes)
{
    EXPECT_EQ(CasioCrc16("123456789"), 0x31C3);
    const struct {
        QByteArray block;
        QByteArray text;
        QByteArray crc;
    } cases[] = {
        {ProgramCommand("0005"), QByteArray("c:P0005:") + hex("00FF"), hex("6E3C")},
        {ProgramCommand("0022"), QByteArray("c:P0022:") + hex("00FF"), hex("EC59")},
        {ReportCommand("0011"), QByteArray("c:X0011:") + hex("00FF"), hex("AB6D")},
        {SendOpener(), QByteArray("n:S0000:") + hex("009C"), hex("8241")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_EQ(c.block.size(), 133);
        EXPECT_EQ(c.block.left(8), hex("0101FE0D00010081"));
        EXPECT_EQ(c.block.mid(8, 10), c.text);
        EXPECT_EQ(c.block.mid(18, 113), QByteArray(113, SUB));
        EXPECT_EQ(c.block.right(2).toHex(' '), c.crc.toHex(' '));
    }
}

// One department ("DEPT 1") as the file base writes it: the common header, the descriptor
// with the count 00 01, the 42-byte record; one STX block numbered 1, position 81.
TEST(Casio8500Blocks, ADepartmentSendIsOneBlockPaddedTo1024)
{
    const QByteArray work = hex("482000000000000000000000000200004900"
                                "1F0005000C09000306100707270308033003360137013102380601050205040546000501000100"
                                "2A00010001"
                                "44455054203120202020202020202020001200330000000000070001500000000000000000500012"
                                "3999");
    ASSERT_EQ(work.size(), 104);
    tDataBlockStore store;
    bool given = false;
    auto read = [&](QByteArray& block) {
        if (given)
            return false;
        block = work;
        given = true;
        return true;
    };
    const QByteArray block = FrameNextPayload(store, read, 1, 0, CountPayloadBlocks(work.size()));
    ASSERT_EQ(block.size(), kBlockSize);
    EXPECT_EQ(block.left(8), hex("0201FE6B00020081"));
    EXPECT_EQ(block.mid(8, 104), work);
    EXPECT_EQ(block.mid(112, 1024 + 3 - 112), QByteArray(1024 + 3 - 112, SUB));
    EXPECT_EQ(block.right(2).toHex(' '), "e7 96");
    EXPECT_TRUE(FrameNextPayload(store, read, 2, 1, 1).isEmpty()) << "the send is spent";
}

// 23 departments are 62 + 966 = 1,028 bytes (work blocks of 22 and 1 records): 1,019 then 9;
// 48 are 2,078: 1,019, 1,019, 40.
// A 300-byte work block is L = 303 and 719 SUB bytes. Work blocks of 700 bytes pack across
// payloads; one of 1,022 bytes still fits, one of 1,023 fails the send.
TEST(Casio8500Blocks, PayloadsCarryTheirPositionAndWorkBlocksPackAcrossThem)
{
    const struct {
        const char* what;
        QList<int> workBlocks;
        QList<int> dataBytes;   // of each payload
        QByteArray positions;
    } cases[] = {
        {"23 departments", {62 + 22 * 42, 42}, {1019, 9}, hex("0180")},
        {"48 departments", {62 + 22 * 42, 24 * 42, 2 * 42}, {1019, 1019, 40}, hex("010080")},
        {"one 300-byte block", {300}, {300}, hex("81")},
        {"700-byte blocks", {700, 700, 700}, {1019, 1019, 62}, hex("010080")},
        {"one 1,022-byte block", {1022}, {1019, 3}, hex("0180")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int next = 0;
        qint64 total = 0;
        for (int n : c.workBlocks)
            total += n;
        auto read = [&](QByteArray& block) {
            if (next >= c.workBlocks.size())
                return false;
            block = QByteArray(c.workBlocks[next++], 'A');
            return true;
        };
        tDataBlockStore store;
        const int count = CountPayloadBlocks(total);
        ASSERT_EQ(count, c.dataBytes.size());
        for (int i = 0; i < count; ++i) {
            const QByteArray block = FrameNextPayload(store, read, quint8(i + 1), i, count);
            ASSERT_EQ(block.size(), kBlockSize);
            EXPECT_EQ(quint8(block[1]), i + 1);
            EXPECT_EQ(DataLength(block), 8 + c.dataBytes[i]);
            EXPECT_EQ(block[7], c.positions[i]);
            EXPECT_EQ(block.count(SUB), kPayload - 5 - c.dataBytes[i]);
        }
        EXPECT_TRUE(FrameNextPayload(store, read, 9, count, count).isEmpty());
    }
    tDataBlockStore store;
    bool given = false;
    auto tooLong = [&](QByteArray& block) {
        block = QByteArray(given ? 1023 : 1018, 'A');
        given = true;
        return true;
    };
    // 1,018 bytes leave the store short of a chunk with 1,022 free: 1,023 more do not fit
    EXPECT_THROW(FrameNextPayload(store, tooLong, 1, 0, 3), std::length_error);
}

// The data end where L says: padding after 41 42 is cut, 41 1A 42 stays whole, as do data
// ending in 1A, a run FE 1A before the padding and data holding 1A 1A. An L running into the
// CRC or a bad CRC makes the block bad.
TEST(Casio8500Blocks, ReceivedDataEndWhereTheirLengthSays)
{
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"padding after", hex("4142")},
        {"a lone SUB", hex("411A42")},
        {"ending in SUB", hex("41421A")},
        {"a run FE 1A last", hex("41FE1A")},
        {"SUB SUB inside", hex("411A1A42")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray block = receivedBlock(7, c.data, int(c.data.size()));
        const ReceivedBlock r = CheckBlock(block);
        EXPECT_EQ(r.status, ReceivedBlock::Status::Good);
        EXPECT_EQ(r.number, 7);
        EXPECT_EQ(block.mid(kBlockHeader, r.dataEnd - kBlockHeader), c.data);
    }
    EXPECT_EQ(CheckBlock(receivedBlock(1, hex("41"), 1022)).status, ReceivedBlock::Status::BadLength);
    EXPECT_EQ(CheckBlock(receivedBlock(1, hex("41"), -1)).status, ReceivedBlock::Status::BadLength);
    QByteArray damaged = receivedBlock(1, hex("4142"), 2);
    damaged[20] = 'x';
    EXPECT_EQ(CheckBlock(damaged).status, ReceivedBlock::Status::BadCrc);
    EXPECT_EQ(CheckBlock(damaged.left(500)).status, ReceivedBlock::Status::BadLength);
}
