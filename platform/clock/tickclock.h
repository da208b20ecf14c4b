#pragma once
#include <QElapsedTimer>
#include <QMutex>

namespace platform {

// Source of the tick count that protocol timeouts are measured against. Code takes a
// TickClock& so that tests can drive time with a FakeClock.
class TickClock {
public:
    virtual ~TickClock() = default;

    // Ticks since the clock started; never goes backwards.
    virtual qint64 ticks() const = 0;
};

// Real time, counted at the tick speed factor in force while the time passed, so that
// changing the factor never makes the count jump back.
class SystemTickClock final : public TickClock {
public:
    SystemTickClock();
    qint64 ticks() const override;

    // The program-wide clock.
    static SystemTickClock& instance();

private:
    mutable QMutex m_mutex;
    QElapsedTimer m_timer;
    mutable qint64 m_lastNs = 0;
    mutable double m_ticks = 0;
};

} // namespace platform
