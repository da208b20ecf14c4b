#pragma once
#include "platform/line/packetreader.h"

#include <QByteArray>

namespace sim {

class Fixture;
class SimulatorCore;

// What carries the connection: a serial line (pseudo-terminal, in-memory line) or a TCP
// connection. A family whose register speaks differently on each asks it.
enum class LineKind { Serial, TcpIp };

// One connection as a dialect sees it: the line, a packet reader on it, the fixture, and
// the way out for replies, which passes the fault plan.
class Link {
public:
    Link(SimulatorCore& core, platform::Line& line, platform::TickClock& clock, LineKind kind = LineKind::Serial);

    platform::Line& line() { return m_line; }
    platform::PacketReader& reader() { return m_reader; }
    platform::TickClock& clock() { return m_clock; }
    LineKind kind() const { return m_kind; }
    Fixture& fixture();

    // One reply; the fault plan may withhold it, change a byte of it or drop the line after it.
    void send(const QByteArray& reply);

    // True while the fault plan still has refusals left; counts one.
    bool takeNak();

    void log(const QString& text);

private:
    SimulatorCore& m_core;
    platform::Line& m_line;
    platform::TickClock& m_clock;
    platform::PacketReader m_reader;
    LineKind m_kind;
};

} // namespace sim
