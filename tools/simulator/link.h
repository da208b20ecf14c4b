#pragma once
#include "platform/line/packetreader.h"

#include <QByteArray>

namespace sim {

class Fixture;
class SimulatorCore;

// One connection as a dialect sees it: the line, a packet reader on it, the fixture, and
// the way out for replies, which passes the fault plan.
class Link {
public:
    Link(SimulatorCore& core, platform::Line& line, platform::TickClock& clock);

    platform::Line& line() { return m_line; }
    platform::PacketReader& reader() { return m_reader; }
    platform::TickClock& clock() { return m_clock; }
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
};

} // namespace sim
