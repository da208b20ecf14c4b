#pragma once
// The blocks of a Sharp 600/700 report, built from its records as the register keeps them
// (binary bytes: packed decimal numbers, big-endian codes, raw text). The simulator answers
// reads with them and the report tests feed them to the decoders, so both see one form.
//   serial (text)  a header "/HDR1/" <file, 2 hex> <table, 2> <records, 4> "000000" <first
//                  block, 2> <last block, 2> <the 80 field widths, 2 hex each> (184
//                  characters), then data blocks "0000" <records, 2 hex> <last "01"/"00">
//                  and the records as upper-case hex, at most 992 characters of them a block
//   TCP/IP         the same header with everything after "/HDR1/" as bytes (95 bytes), then
//                  data bodies 00 00 <records, BE16> and the records, at most 992 bytes a body
// Texts here are what follows the block's sequence digit, without check and CR.
#include <QByteArray>
#include <QList>

#include <array>

namespace sim::sharp600 {

constexpr int kWidthCount = 80;
// Bytes of records in a block at most (characters in text form).
constexpr int kBlockRecordSpace = 992;

using Widths = std::array<quint8, kWidthCount>;

QByteArray headerText(const Widths& widths, int file = 1, int records = 0, int dataBlocks = 1);
QByteArray headerBody(const Widths& widths, int file = 1, int records = 0, int dataBlocks = 1);
// One data block of `records`; `last` marks the report's last block.
QByteArray dataText(const QList<QByteArray>& records, bool last = true);
QByteArray dataBody(const QList<QByteArray>& records);

// `records` cut into the blocks that carry them: as many whole records as 992 bytes hold
// (992 characters, so half the bytes, in text form), and one empty group when there are none.
QList<QList<QByteArray>> blockGroups(const QList<QByteArray>& records, bool text);

}  // namespace sim::sharp600
