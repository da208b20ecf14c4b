#pragma once
#include "platform/line/packetreader.h"
#include "tools/simulator/dialect.h"

#include <QByteArray>
#include <optional>

namespace sim {

// A trivial acknowledged protocol, for the simulator's own tests, for a test protocol module
// and for demos.
//
// Frame: STX, payload (text without STX or ETX), ETX, BCC = XOR of the payload bytes and ETX.
// The register answers each frame it reads:
//   "GET <name>"         ACK, each block of fixture list <name> as a frame, then EOT
//   "PUT <name> <data>"  <data> stored under <name> in the fixture; ACK
//   anything else        ACK, then the same payload as a frame (the echo)
// A frame failing its check is answered NAK, and so is a good one while the fault plan
// still asks for refusals. Each ACK, NAK, frame and EOT is one reply.
class EchoDialect final : public Dialect {
public:
    static constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15;

    static QByteArray frame(const QByteArray& payload);
    // The payload of a whole frame; none when it is no frame or its check fails.
    static std::optional<QByteArray> payloadOf(const QByteArray& frame);
    // A packet that cuts frames out of a line (STX to ETX and the check byte).
    static platform::PacketSpec framePacket();
    // Readies a reader on the PC's end to hand every reply (frame, ACK, NAK, EOT) to `onReply`.
    static void watchReplies(platform::PacketReader& reader, const platform::PacketReader::PacketHandler& onReply);

    QString name() const override { return QStringLiteral("echo"); }
    void begin(Link& link) override;

private:
    void answer(Link& link, const QByteArray& frame);
};

} // namespace sim
