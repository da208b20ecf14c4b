/*
 * Builds outgoing frames and takes received ones apart, with no state kept between calls. Command
 * text is framed by dataBlock, while the log-on frame does its own framing; both take their check
 * from SharpBlockChecksum. parseBlock runs that same checksum over what arrives, so both
 * directions share one rule.
 */
#include "protocols/sharp/sharpframe.h"

namespace sharp {

QByteArray SharpBlockChecksum(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    quint64 sum = 0;
    for (const char c : text)
        sum += quint8(c);
    // Stops at the first power of two above the sum: 294 ends at k = 9, and 512 - 294 = 218 gives
    // "DA".
    int k = 0;
    while ((quint64(1) << k) <= sum)
        ++k;
    const quint8 check = quint8(((quint64(1) << k) - sum) & 0xFF);
    return QByteArray::number(check, 16).rightJustified(2, '0').toUpper();
}

QByteArray commandFrame(int seqDigit, const QByteArray& cmd, const QByteArray& sub, const QList<QByteArray>& fields)
{
    QByteArray text = QByteArray::number(seqDigit % 10) + '/' + cmd + '-' + sub + '/';
    // Stays -1 when no field has text, so the frame then ends after the sub code's slash.
    int last = -1;
    for (int i = 0; i < fields.size() && i < 5; ++i)
        if (!fields[i].isEmpty())
            last = i;
    for (int i = 0; i <= last; ++i)
        text += fields[i] + '/';
    return dataBlock(text);
}

std::optional<QByteArray> logOnFrame(int machineNumber)
{
    if (machineNumber < 0 || machineNumber > 999999)
        return std::nullopt;
    QByteArray body = QByteArray(3, EOT) + QByteArray::number(machineNumber).rightJustified(6, '0') + ENQ;
    return STX + body + SharpBlockChecksum(body) + CR;
}

QByteArray dataBlock(const QByteArray& text)
{
    return STX + text + SharpBlockChecksum(text) + CR;
}

ReceivedBlock parseBlock(const QByteArray& packet)
{
    ReceivedBlock block;
    const int n = int(packet.size());
    if (n > kMaxBlockSize) {
        block.problem = QStringLiteral("Block of %1 bytes exceeds the %2-byte buffer").arg(n).arg(kMaxBlockSize);
        return block;
    }
    // The length test comes first because front() and back() need a non-empty packet.
    if (n < 5 || packet.front() != STX || packet.back() != CR) {
        block.problem = QStringLiteral("Block of %1 bytes is not framed by STX and CR").arg(n);
        return block;
    }
    block.body = packet.mid(1, n - 4);
    const QByteArray received = packet.mid(n - 3, 2);
    // The body stays filled even when the check fails.
    block.status = SharpBlockChecksum(block.body) == received ? ReceivedBlock::Status::Good
                                                              : ReceivedBlock::Status::BadCheck;
    return block;
}

}  // namespace sharp
