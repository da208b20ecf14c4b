#include "platform/clock/tickclock.h"

#include "platform/clock/tickspeed.h"

#include <QMutexLocker>
#include <cmath>

namespace platform {

SystemTickClock::SystemTickClock()
{
    m_timer.start();
}

qint64 SystemTickClock::ticks() const
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_timer.nsecsElapsed();
    m_ticks += (now - m_lastNs) / 1e6 / tickMs();
    m_lastNs = now;
    return static_cast<qint64>(std::floor(m_ticks));
}

SystemTickClock& SystemTickClock::instance()
{
    static SystemTickClock clock;
    return clock;
}

} // namespace platform
