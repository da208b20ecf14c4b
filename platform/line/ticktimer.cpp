#include "platform/line/ticktimer.h"

#include "platform/clock/delay.h"
#include "platform/clock/tickspeed.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Timers live on the GUI thread only, so a plain list serves fireDue().
std::vector<TickTimer*>& liveTimers()
{
    static std::vector<TickTimer*> timers;
    return timers;
}

quint64 nextArmedOrder()
{
    static quint64 order = 0;
    return ++order;
}

// A handler that keeps arming a timer for the past must not hang the caller.
constexpr int kMaxRoundsPerCall = 10000;

} // namespace

TickTimer::TickTimer(TickClock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_realTime(dynamic_cast<SystemTickClock*>(&clock) != nullptr)
{
    m_qtTimer.setSingleShot(true);
    m_qtTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_qtTimer, &QTimer::timeout, this, &TickTimer::onQtTimer);
    liveTimers().push_back(this);
}

TickTimer::~TickTimer()
{
    auto& timers = liveTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TickTimer::start(int ticks)
{
    m_interval = ticks;
    m_deadline = m_clock.ticks() + std::max(ticks, m_repeating ? 1 : 0);
    m_armedOrder = nextArmedOrder();
    m_active = true;
    armQtTimer();
}

void TickTimer::stop()
{
    m_active = false;
    m_qtTimer.stop();
}

void TickTimer::armQtTimer()
{
    if (!m_realTime)
        return;
    const qint64 remaining = m_deadline - m_clock.ticks();
    const auto ms = remaining <= 0 ? 0 : std::max<qint64>(1, std::llround(remaining * tickMs()));
    m_qtTimer.start(static_cast<int>(std::min<qint64>(ms, INT_MAX)));
}

void TickTimer::onQtTimer()
{
    if (!m_active)
        return;
    if (m_clock.ticks() < m_deadline) {
        // A hair early (the count is floored), or the clock left out time the program could
        // not run: wait for the ticks still to come.
        armQtTimer();
        return;
    }
    fire();
}

void TickTimer::fire()
{
    if (m_repeating) {
        m_deadline = std::max(m_deadline + std::max(m_interval, 1), m_clock.ticks());
        m_armedOrder = nextArmedOrder();
        armQtTimer();
    } else {
        stop();
    }
    emit timeout();
}

void TickTimer::fireDue(TickClock& clock)
{
    for (int round = 0; round < kMaxRoundsPerCall; ++round) {
        const qint64 now = clock.ticks();
        std::vector<QPointer<TickTimer>> due;
        for (TickTimer* timer : liveTimers())
            if (&timer->m_clock == &clock && timer->m_active && timer->m_deadline <= now)
                due.emplace_back(timer);
        if (due.empty())
            return;
        std::sort(due.begin(), due.end(), [](const QPointer<TickTimer>& a, const QPointer<TickTimer>& b) {
            return std::tie(a->m_deadline, a->m_armedOrder) < std::tie(b->m_deadline, b->m_armedOrder);
        });
        for (const QPointer<TickTimer>& timer : due)
            // an earlier handler may have stopped, re-armed or deleted it
            if (timer && timer->m_active && timer->m_deadline <= now)
                timer->fire();
    }
}

void TickTimer::advance(FakeClock& clock, qint64 ticks)
{
    for (qint64 i = 0; i < ticks; ++i) {
        pumpEvents();
        fireDue(clock);
        clock.advance(1);
        fireDue(clock);
        pumpEvents();
    }
}

} // namespace platform
