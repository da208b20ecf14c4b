/*
 * Passes fixture access, replies, refusals and log lines on to the simulator core, which the
 * header only forward-declares; the link keeps no state of its own for them.
 */
#include "tools/simulator/link.h"

#include "tools/simulator/simulatorcore.h"

namespace sim {

Link::Link(SimulatorCore& core, platform::Line& line, platform::TickClock& clock, LineKind kind)
    : m_core(core), m_line(line), m_clock(clock), m_reader(line, clock), m_kind(kind)
{
}

Fixture& Link::fixture()
{
    return m_core.fixture();
}

void Link::send(const QByteArray& reply)
{
    m_core.reply(reply);
}

bool Link::takeNak()
{
    return m_core.takeNak();
}

void Link::log(const QString& text)
{
    emit m_core.logLine(text);
}

} // namespace sim
