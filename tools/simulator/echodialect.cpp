/*
 * Plays the register's end of a simple framed protocol and offers the same framing to a PC-side
 * reader. Frames cut from the line are checked, then possibly refused, then answered by their
 * first word. Replies go out through the link one by one, so faults counted in replies can hit a
 * single frame or control byte.
 */
#include "tools/simulator/echodialect.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/link.h"

namespace sim {

namespace {

char checkOf(const QByteArray& payload)
{
    // Starting from ETX covers the terminator too: for "A" it is 03 ^ 41 = 42, and for an empty
    // payload just 03.
    char check = EchoDialect::ETX;
    for (char c : payload)
        check = static_cast<char>(check ^ c);
    return check;
}

} // namespace

QByteArray EchoDialect::frame(const QByteArray& payload)
{
    return STX + payload + ETX + checkOf(payload);
}

std::optional<QByteArray> EchoDialect::payloadOf(const QByteArray& frame)
{
    // Three bytes is the smallest frame, an empty payload: 02 03 03.
    if (frame.size() < 3 || frame.front() != STX || frame[frame.size() - 2] != ETX)
        return std::nullopt;
    const QByteArray payload = frame.mid(1, frame.size() - 3);
    if (payload.contains(STX) || payload.contains(ETX) || checkOf(payload) != frame.back())
        return std::nullopt;
    return payload;
}

platform::PacketSpec EchoDialect::framePacket()
{
    platform::PacketSpec spec;
    spec.start = QByteArray(1, STX);
    // The '?' takes in the check byte after ETX, whose value varies with the payload.
    spec.end = QByteArray(1, ETX) + '?';
    return spec;
}

void EchoDialect::watchReplies(platform::PacketReader& reader, const platform::PacketReader::PacketHandler& onReply)
{
    platform::PacketSpec frames = framePacket();
    frames.autoEnable = true;
    reader.add(frames, onReply);
    for (char control : {ACK, NAK, EOT}) {
        platform::PacketSpec single;
        single.start = QByteArray(1, control);
        single.autoEnable = true;
        reader.add(single, onReply);
    }
}

void EchoDialect::begin(Link& link)
{
    platform::PacketSpec spec = framePacket();
    spec.autoEnable = true;
    link.reader().add(spec, [this, &link](const QByteArray& frame) { answer(link, frame); });
}

void EchoDialect::answer(Link& link, const QByteArray& frame)
{
    const std::optional<QByteArray> payload = payloadOf(frame);
    if (!payload) {
        link.log(QStringLiteral("Bad frame"));
        link.send(QByteArray(1, NAK));
        return;
    }
    // Asked only after the check passes, so a bad frame uses up none of the planned refusals.
    if (link.takeNak()) {
        link.send(QByteArray(1, NAK));
        return;
    }
    const QList<QByteArray> words = payload->split(' ');
    if (words[0] == "GET" && words.size() == 2) {
        link.send(QByteArray(1, ACK));
        // An unknown name yields an empty list, so the PC gets ACK and then EOT at once.
        for (const QByteArray& block : link.fixture().blocks(QString::fromLatin1(words[1])))
            link.send(this->frame(block));
        link.send(QByteArray(1, EOT));
    } else if (words[0] == "PUT" && words.size() >= 3) {
        // Cuts the data from the payload, not from the words, so its blanks survive: "PUT R1 A B"
        // gives 3 + 2 + 2 = 7, leaving "A B".
        const qsizetype dataAt = words[0].size() + words[1].size() + 2;
        link.fixture().store(QString::fromLatin1(words[1]), payload->mid(dataAt));
        link.send(QByteArray(1, ACK));
    } else {
        link.send(QByteArray(1, ACK));
        link.send(this->frame(*payload));
    }
}

} // namespace sim
