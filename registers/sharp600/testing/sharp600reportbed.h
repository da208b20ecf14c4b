#pragma once
// Sharp 600 report blocks as the protocol modules store them, built by the simulator's block
// builder from binary records (the text form is their upper-case hex), and a bed that stores
// them as a poll of machine REG1.
#include "protocols/sharp/testing/sharpreceivedblock.h"
#include "registers/sharp/testing/sharpreportbed.h"
#include "registers/sharp600/reports/tecrrptsharp600.h"
#include "tools/simulator/sharp600reportblocks.h"

void RegisterSharp600Family();

namespace sharp600reportbed {

using Widths = sim::sharp600::Widths;

inline Widths widths(std::initializer_list<std::pair<int, int>> set)
{
    Widths w{};
    for (const auto& [i, v] : set)
        w[size_t(i)] = quint8(v);
    return w;
}

inline QByteArray textHeader(const Widths& w)
{
    return SharpReceivedBlock(sim::sharp600::headerText(w));
}

inline QByteArray textData(const QList<QByteArray>& records, bool last = true)
{
    return SharpReceivedBlock(sim::sharp600::dataText(records, last));
}

// Binary form: the 6 bytes of the 'C' frame's head (length, address, sequence, type, code),
// then the header body; a data block is the records and nothing else.
inline QByteArray binaryHeader(const Widths& w)
{
    const QByteArray body = sim::sharp600::headerBody(w);
    const int length = int(body.size()) + 4;
    return QByteArray(1, char(length >> 8)) + char(length & 0xFF) + "\x03\x01" "C" + QByteArray(1, '\0') + body;
}

// Packed decimal of `bytes` bytes, high digit first; signed: the last nibble is the sign
// (C positive, D negative).
inline QByteArray bcd(qint64 value, int bytes, bool isSigned = true)
{
    const int digits = isSigned ? 2 * bytes - 1 : 2 * bytes;
    QByteArray text = QByteArray::number(value < 0 ? -value : value).rightJustified(digits, '0');
    if (isSigned)
        text += value < 0 ? 'D' : 'C';
    return QByteArray::fromHex(text);
}

// The text of a block without its frame (STX and sequence ahead, check and CR after), as a
// simulated register keeps it.
inline QByteArray unframed(const QByteArray& frame)
{
    return frame.mid(2, frame.size() - 5);
}

inline QByteArray binaryData(const QList<QByteArray>& records)
{
    QByteArray block;
    for (const QByteArray& r : records)
        block += r;
    return block;
}

class Sharp600ReportTest : public SharpReportBed {
protected:
    void SetUp() override
    {
        SharpReportBed::SetUp();
        RegisterSharp600Family();
    }

    // Stores `blocks` as a poll of `rpt` from REG1 (binary when `binary`); false (and the
    // message) when it fails.
    bool poll(tEcrRptSharp600& rpt, const QList<QByteArray>& blocks, bool binary, QString* why = nullptr)
    {
        return pollWith(
            rpt, blocks,
            [&] {
                if (binary)
                    rpt.LoadSavedFile(*work, rpt.GetTableName());
                else
                    rpt.RptFlToTbl(*work, rpt.GetTableName());
            },
            why);
    }
};

}  // namespace sharp600reportbed
