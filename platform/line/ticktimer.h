#pragma once
#include "platform/clock/fakeclock.h"
#include "platform/clock/tickclock.h"

#include <QObject>
#include <QTimer>

namespace platform {

// A timer counted in ticks of a TickClock, so that protocol time-outs run on real time in
// the program, on scaled time in end-to-end tests and on a FakeClock in unit tests.
//
// On a SystemTickClock the timer fires from the Qt event loop. Nothing tells a timer that
// another clock moved, so timers on any other clock fire only from fireDue() or advance().
// Timers belong to the GUI thread, as every protocol does.
class TickTimer : public QObject {
    Q_OBJECT

public:
    explicit TickTimer(TickClock& clock = SystemTickClock::instance(), QObject* parent = nullptr);
    ~TickTimer() override;

    // A repeating timer fires every interval until stopped; a single-shot one (the default)
    // stops when it fires.
    void setRepeating(bool repeating) { m_repeating = repeating; }
    bool isRepeating() const { return m_repeating; }

    // (Re)starts the timer to fire `ticks` ticks from now; 0 or less fires at the next
    // chance. A repeating timer counts at least one tick per round.
    void start(int ticks);
    void stop();
    bool isActive() const { return m_active; }
    int interval() const { return m_interval; }
    TickClock& clock() const { return m_clock; }

    // Fires, in order of their deadlines, the active timers of `clock` that are due,
    // including those a handler arms for a moment already past.
    static void fireDue(TickClock& clock);

    // Test driver: moves `clock` on one tick at a time; before and after each tick it
    // delivers posted events (queued line data) and fires the timers that fell due.
    static void advance(FakeClock& clock, qint64 ticks);

signals:
    void timeout();

private:
    void armQtTimer();
    void onQtTimer();
    void fire();

    TickClock& m_clock;
    bool m_realTime;
    QTimer m_qtTimer;
    bool m_repeating = false;
    bool m_active = false;
    int m_interval = 0;
    qint64 m_deadline = 0;
    quint64 m_armedOrder = 0; // ties on the deadline fire in the order the timers were armed
};

} // namespace platform
