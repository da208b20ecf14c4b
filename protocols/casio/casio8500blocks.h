#pragma once
// The Casio 8500's blocks on a serial line (8N1), in the manner of XMODEM-1K with CRC: a
// block is SOH (128-byte payload) or STX (1,024), its number, 255 minus the number, the
// payload and a CRC-16/XMODEM of the payload, high byte first. A payload is L (little-endian:
// the bytes after it up to the padding), the kind (01 command, 02 data), 00, the position
// (81 only, 01 first, 00 middle, 80 last), the command text or data, then SUB up to its size.
//
// Choices where the register's documentation leaves room, made here once and followed by
// the simulator (tools/simulator/casio8500dialect.h):
//   - Padding runs to the payload's size (1,024 or 128 bytes): a 300-byte send block is
//     L = 303 and 719 SUB bytes.
//   - A received block's data end where its L says (DataLength), not at the first SUB SUB
//     pair: data ending in 1A, a run FE 1A before the padding, or data holding 1A 1A stay
//     whole. An L that does not fit its block makes the block bad, as a bad CRC does.
//   - A send counts its payloads from the work file's bytes (CountPayloadBlocks), so its
//     position bytes follow the payloads actually framed, whatever the header size or the
//     length of the work-file blocks.
//   - Data blocks are numbered from 1 in both directions (the opener is a command block,
//     always number 1). A received block equal to the last stored one (number and bytes) is
//     the register's repeat: acknowledged, not stored.
#include "engine/datablockstore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace casio8500 {

constexpr char SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x0F, SUB = 0x1A, READY = 'C';
constexpr char kCommandKind = 0x01, kDataKind = 0x02;
constexpr quint8 kOnly = 0x81, kFirst = 0x01, kMiddle = 0x00, kLast = 0x80;

constexpr int kSmallPayload = 128;
constexpr int kPayload = 1024;
constexpr int kSmallBlockSize = kSmallPayload + 5;   // 133
constexpr int kBlockSize = kPayload + 5;             // 1,029
// Data bytes a send block carries.
constexpr int kChunk = kBlockSize - 10;              // 1,019
// Bytes in front of the data of every block: start, number, complement, L, kind, 00, position.
constexpr int kBlockHeader = 8;
// The longest work-file block a send takes: the store is topped up while it holds less than
// a chunk, so a block must fit the room left then.
constexpr int kMaxWorkBlock = tDataBlockStore::kCapacity - (kChunk - 1);   // 1,022

// CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection ("123456789" gives 0x31C3).
quint16 CasioCrc16(QByteArrayView bytes);

// A whole block: `start` (SOH or STX) sizes the payload; `text` after the payload header.
QByteArray Block(char start, quint8 number, char kind, quint8 position, QByteArrayView text);
// The SOH command blocks (number 1, position 81): "c:P" + file code + ":" 00 FF asks for a
// programming file, "c:X" + report code + ":" 00 FF for a report, "n:S0000:" 00 9C opens a send.
QByteArray ProgramCommand(const QString& fileCode);
QByteArray ReportCommand(const QString& reportCode);
QByteArray SendOpener();

// A block as it came off the line, checked.
struct ReceivedBlock {
    enum class Status { Good, BadCrc, BadLength };
    Status status = Status::Good;
    quint8 number = 0;
    int dataEnd = 0;     // offset in the block behind its last data byte
};
// Checks a whole SOH or STX block; anything else is BadLength.
ReceivedBlock CheckBlock(const QByteArray& block);
// Offset behind the data of the block: 5 + L; -1 when L does not fit the block (shorter
// than its own header, or running into the CRC).
int DataLength(const QByteArray& block);

// STX blocks a send of `dataBytes` work-file bytes takes: one per 1,019 begun.
int CountPayloadBlocks(qint64 dataBytes);
// The position byte of send block `index` (from 0) of `count`.
quint8 PayloadPosition(int index, int count);

// The next STX block of a send: `store` is topped up from `readWorkBlock` (false at the end
// of the work file) while it holds less than a chunk, then a chunk is taken from it. Empty
// when nothing is left. std::length_error for a work-file block the store has no room for.
// `onWorkBlock` sees each work-file block taken (for the block trace).
QByteArray FrameNextPayload(tDataBlockStore& store, const std::function<bool(QByteArray&)>& readWorkBlock,
                            quint8 number, int index, int count,
                            const std::function<void(const QByteArray&)>& onWorkBlock = {});

}  // namespace casio8500
