/*
 * Plays the register end of a length-framed binary protocol. take() gathers the incoming bytes,
 * cuts out whole frames and hands them to onFrame(), which adds a body to the running burst or
 * passes a command to onCommand(). Answers are appended to one list that is passed down through
 * the calls, so the order of appending is the order of sending. Address, sequence, the command's
 * sub-code and the burst live in members, because a file sent by the PC spans several frames and
 * possibly several take() calls.
 */
#include "tools/simulator/sharptcpregister.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpheldfile.h"
#include "tools/simulator/sharpreportstore.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {

constexpr quint8 kCommand = 0x00, kAck = 0x01, kFirst = 0x03, kMore = 0x04, kFirstOfMany = 'C', kLast = 'D',
                 kAckEnd = 0x81, kNakEnd = 0x82, kStatus = 0x87;
// Counts the whole frame: two length bytes, the counted part and the check byte.
constexpr int kMaxFrame = 4096;
constexpr int kServerReport = 82, kServerFile = 81;
constexpr quint16 kNextServer = 0x1001;

} // namespace

quint8 SharpTcpRegister::check(const QByteArray& bytes)
{
    long sum = 0;
    // The cast keeps bytes from 0x80 up from counting as negative where char is signed.
    for (char c : bytes)
        sum += quint8(c);
    // The difference can fall below zero, hence the mask: a sum of 255 gives 0 - 1, sent as 0xFF,
    // and a sum of 600 gives 90 - 2 = 88.
    return quint8(((sum % 255) - (sum / 255)) & 0xFF);
}

QByteArray SharpTcpRegister::frame(quint8 address, quint8 seq, quint8 type, const QByteArray& body, quint8 code)
{
    // The length covers address, sequence, type, code and body, but neither itself nor the check
    // byte. An empty body gives 00 04 and a frame of 7 bytes.
    const int length = int(body.size()) + 4;
    QByteArray out;
    out.reserve(length + 3);
    for (const int byte : {length >> 8, length & 0xFF, int(address), int(seq), int(type), int(code)})
        out += char(byte);
    out += body;
    return out + char(check(out));
}

QByteArray SharpTcpRegister::reply(quint8 type, const QByteArray& body, quint8 code)
{
    // Both values come from onFrame(). Frames inside a burst leave m_pcSeq alone, so the
    // acknowledgement that closes a burst carries the sequence of the last frame handled outside
    // it, normally the "10" command.
    return frame(m_address, m_pcSeq, type, body, code);
}

QList<QByteArray> SharpTcpRegister::take(const QByteArray& bytes)
{
    QList<QByteArray> out;
    m_held += bytes;
    while (m_held.size() >= 2) {
        const int length = (quint8(m_held.at(0)) << 8) | quint8(m_held.at(1));
        // With an impossible length there is no telling where the next frame starts, so everything
        // held is dropped. The largest length taken is 4093, which makes a frame of 4096 bytes.
        if (length < 4 || length + 3 > kMaxFrame) {
            m_log << QStringLiteral("Bad frame length %1: %2 bytes dropped").arg(length).arg(m_held.size());
            m_held.clear();
            m_receiving = false;
            out << reply(kNakEnd, {}, 2);
            break;
        }
        // The rest of the frame is still to come; what is here stays in m_held for the next call.
        if (m_held.size() < length + 3)
            break;
        const QByteArray whole = m_held.left(length + 3);
        m_held.remove(0, length + 3);
        // Here the length was plausible and the frame is already removed, so parsing goes on with
        // the one behind it. A burst is given up, and its later data frames are then answered as
        // out of turn.
        if (check(whole.left(length + 2)) != quint8(whole.at(length + 2))) {
            m_log << QStringLiteral("Bad check byte");
            m_receiving = false;
            out << reply(kNakEnd, {}, 2);
            continue;
        }
        // The body starts at 6, after length, address, sequence, type and code; the code byte of
        // an incoming frame is not passed on.
        onFrame(quint8(whole.at(2)), quint8(whole.at(3)), quint8(whole.at(4)), whole.mid(6, length - 4), out);
    }
    return out;
}

void SharpTcpRegister::onFrame(quint8 address, quint8 seq, quint8 type, const QByteArray& body, QList<QByteArray>& out)
{
    m_address = address;
    // A command is carried out even in the middle of a burst and leaves the burst open.
    if (m_receiving && type != kCommand) {
        // A first frame restarts the collection, so a burst begun again does not carry the earlier
        // bodies.
        if (type == kFirst || type == kFirstOfMany)
            m_incoming.clear();
        m_incoming << body;
        m_fixture.store(QStringLiteral("tcp-frames"), body);
        // Only the last frame is answered, and with the same acknowledgement whether or not
        // keepSentFile() could keep the file; a failure shows in the log.
        if (type == kLast) {
            m_receiving = false;
            keepSentFile();
            out << reply(kAck);
        }
        return;
    }
    m_pcSeq = seq;
    if (type == kAckEnd)
        return;   // the PC's acknowledgement of what we sent
    if (type != kCommand) {
        m_log << QStringLiteral("Frame of type %1 out of turn").arg(type, 2, 16, QLatin1Char('0'));
        out << reply(kNakEnd, {}, 2);
        return;
    }
    onCommand(body, out);
}

void SharpTcpRegister::onCommand(const QByteArray& body, QList<QByteArray>& out)
{
    // "/CC-SS/F1/.../"
    const QList<QByteArray> parts = body.split('/');
    // "/20-00/B4/" splits into "", "20-00", "B4" and "". Three parts are the least a command has,
    // which also keeps the count given to mid() below from going negative.
    if (parts.size() < 3 || !parts[0].isEmpty() || parts[1].size() != 5 || parts[1].at(2) != '-') {
        m_log << QStringLiteral("Unknown command %1").arg(QString::fromLatin1(body));
        out << reply(kNakEnd, {}, 2);
        return;
    }
    // Recorded before the busy test, so a refused command is listed too, but a malformed one is
    // not.
    m_commands << QString::fromLatin1(body);
    if (m_busy > 0) {
        out << reply(kNakEnd, {}, quint8(m_busy));
        return;
    }
    const QByteArray command = parts[1].left(2);
    m_sub = parts[1].mid(3, 2);
    // Leaves out the empty part behind the closing slash: "/20-00/B4/" gives the single field
    // "B4".
    const QList<QByteArray> fields = parts.mid(2, parts.size() - 3);
    // Must come before the plain file read, which has the same command number. value() gives an
    // empty field where the command has fewer than four.
    if (command == "20" && sharpreports::asksForReport(fields.value(3))) {
        const auto report = sharpreports::Sharp600Report::forRead(m_fixture, fields, m_sub, true);
        if (!report) {
            m_log << QStringLiteral("No report of file %1 held").arg(QString::fromLatin1(fields.value(0)));
            out << reply(kNakEnd, {}, 2);
            return;
        }
        out << reply(kAck);
        sendReport(report->file() == kServerReport ? serverBodies(*report) : report->bodies(), out);
    } else if (command == "20") {
        bool hex = false;
        const int number = parts.value(2).toInt(&hex, 16);
        // Text that is not hexadecimal gives number 0, so the result counts only together with the
        // hex flag. "B4" asks for file 180.
        const std::optional<SharpHeldFile> file = heldOrAllocated(number);
        if (!hex || !file) {
            out << reply(kNakEnd, {}, 2);
            return;
        }
        out << reply(kAck);
        sendFile(file->frames(), false, out);
    } else if (command == "90") {
        // An entry takes 6 + 89 + 1 = 96 bytes. Forty of them with 39 gaps of 6 make 4074, or 4081
        // with the framing; one more would pass 4096.
        QList<QByteArray> entries = m_fixture.blocks(QStringLiteral("file-alloc")).mid(0, kMaxAllocationEntries);
        QByteArray all;
        for (const QByteArray& entry : entries) {
            if (!all.isEmpty())
                all += QByteArray(6, '\0');
            all += "/HDR1/" + QByteArray::fromHex(entry.mid(6)).leftJustified(89, '\0', true) + '\0';
        }
        out << reply(kAck);
        sendFile({all}, true, out);
    } else if (command == "10") {
        // From here onFrame() collects frames. m_sub keeps this command's sub-code until
        // keepSentFile() needs it.
        m_receiving = true;
        m_incoming.clear();
        out << reply(kAck);
    } else if (command == "99") {
        out << reply(kStatus, QByteArray(4, '\0') + "00" + QByteArray::number(m_status % 100).rightJustified(2, '0'));
    } else {
        // an RJE or consolidation: the register goes off to do it ("32-30" consolidates;
        // another "32" with mode 1 resets the report)
        if (m_rjeRefusal > 0 && (command == "31" || (command == "32" && m_sub != "30"))) {
            m_log << QStringLiteral("Refusing the RJE %1").arg(QString::fromLatin1(body));
            out << reply(kNakEnd, {}, quint8(m_rjeRefusal));
            return;
        }
        // Both functions are tried for each "32" with the sub-code, and an empty text means there
        // is nothing to log. The answer below is the same in either case, and also for "31" and
        // for command numbers not handled above.
        if (command == "32") {
            if (const QString done = sharpreports::consolidate(m_fixture, m_sub, fields.value(0), fields.value(3)); !done.isEmpty())
                m_log << done;
            if (const QString done = sharpreports::reset(m_fixture, sharpreports::Family::Sharp600, m_sub, fields.value(0));
                !done.isEmpty())
                m_log << done;
        }
        out << reply(kAckEnd);
    }
}

// "Server" over TCP/IP: the header, then a frame for each server the allocation gives file 81
// (its records from one label 1001 to the next; empty for a server with none).
QList<QByteArray> SharpTcpRegister::serverBodies(const sharpreports::Sharp600Report& report) const
{
    QList<QList<QByteArray>> servers;
    for (const QByteArray& record : report.sections().value(0)) {
        // The label is the record's first two bytes, high byte first. Records ahead of the first
        // label still open a server of their own.
        const bool next = record.size() >= 2 && (quint8(record[0]) << 8 | quint8(record[1])) == kNextServer;
        if (next || servers.isEmpty())
            servers.append(QList<QByteArray>{});
        servers.last() << record;
    }
    // The allocation can raise the number of frames but not lower it below the servers found: with
    // "0009" in the entry and two servers with records, nine data frames go out, seven of them
    // built from no records.
    int allocated = int(servers.size());
    for (const QByteArray& entry : m_fixture.blocks(QStringLiteral("file-alloc")))
        if (entry.mid(6, 2).toInt(nullptr, 16) == kServerFile)
            allocated = std::max(allocated, int(entry.mid(10, 4).toInt(nullptr, 16)));
    QList<QByteArray> out{report.bodies().value(0)};
    for (int i = 0; i < allocated; ++i)
        out << sharp600::dataBody(servers.value(i));
    return out;
}

// A header body ("/HDR1/") goes as 'C' (the markdown has one ahead of each key), the last
// body as 'D', the others as 0x04; the data bodies are numbered on from the header's 0.
void SharpTcpRegister::sendReport(const QList<QByteArray>& bodies, QList<QByteArray>& out)
{
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        const quint8 type = bodies[i].startsWith("/HDR1/") ? kFirstOfMany : i + 1 == bodies.size() ? kLast : kMore;
        // Data frames are numbered by their place from 0, not by the PC's sequence, and start
        // again at 0 after 255.
        out << frame(m_address, quint8(i & 0xFF), type, bodies[i]);
    }
}

// The file held, or an allocated file nobody has filled yet: empty, its header the entry's.
std::optional<SharpHeldFile> SharpTcpRegister::heldOrAllocated(int number) const
{
    // A held file wins; the allocation entry counts only when the fixture has nothing under the
    // key.
    if (m_fixture.has(SharpHeldFile::key(number)))
        return SharpHeldFile::fromBlocks(m_fixture.blocks(SharpHeldFile::key(number)));
    for (const QByteArray& entry : m_fixture.blocks(QStringLiteral("file-alloc")))
        if (entry.mid(6, 2).toInt(nullptr, 16) == number)
            return SharpHeldFile::fromBlocks({entry});
    return std::nullopt;
}

// 'C' first, 0x04 for more, 'D' last; the allocation is its 'C' alone.
void SharpTcpRegister::sendFile(const QList<QByteArray>& bodies, bool allocation, QList<QByteArray>& out)
{
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        // The first test wins, so a single body goes as 'C' and not as 'D'.
        const quint8 type = i == 0 ? kFirstOfMany : i + 1 == bodies.size() ? kLast : kMore;
        out << frame(m_address, quint8(i & 0xFF), type, bodies[i]);
        if (allocation)
            break;
    }
}

// Turns the collected burst into a held file. With sub-code "00" it is merged into the file
// already held, if there is one; otherwise it takes that file's place. The fixture's file is
// written only after parsing and merging have succeeded, so a failure leaves the held file as it
// was.
void SharpTcpRegister::keepSentFile()
{
    QString why;
    const std::optional<SharpHeldFile> sent = SharpHeldFile::fromFrames(m_incoming, &why);
    if (!sent) {
        m_log << QStringLiteral("Sent file not kept: %1").arg(why);
        return;
    }
    const QString name = SharpHeldFile::key(sent->number());
    std::optional<SharpHeldFile> held;
    if (m_sub == "00" && m_fixture.has(name))
        held = SharpHeldFile::fromBlocks(m_fixture.blocks(name));
    if (held && !held->merge(*sent, &why)) {
        m_log << QStringLiteral("File %1 not kept: %2").arg(sent->number()).arg(why);
        return;
    }
    const QList<QByteArray> blocks = (held ? *held : *sent).blocks();
    m_fixture.setBlocks(name, blocks);
    // These are the blocks as sent, not the merged result written above.
    for (const QByteArray& b : sent->blocks())
        m_fixture.store(name, b);
    m_log << QStringLiteral("Keeps file %1").arg(sent->number());
}

} // namespace sim
