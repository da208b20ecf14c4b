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
//
// Time the program's main thread spent waiting for a processor is not counted. The protocols
// and the simulated registers of the tests all run on that thread: while a busy machine keeps
// it from running, no answer can be read however long it lay on the line, so a time-out that
// counted that time would fail a register that had answered in time. Only that waiting is
// left out: time the thread sleeps (waiting for the line) and time it runs still count. Where
// the system keeps no such figure (Linux's scheduler statistics) the clock counts real time.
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
    mutable qint64 m_lastWaitNs = 0;
    mutable qint64 m_owedNs = 0;   // waiting taken in with a later reading than its real time
    mutable double m_ticks = 0;
};

// Nanoseconds the program's main thread has spent waiting for a processor since it began
// (ready to run, kept off by other work); 0 where the system keeps no such figure.
qint64 mainThreadProcessorWaitNs();

} // namespace platform
