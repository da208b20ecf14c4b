#pragma once
#include "platform/clock/tickclock.h"

namespace platform {

// A clock for tests: time stands still until the test moves it on.
class FakeClock final : public TickClock {
public:
    qint64 ticks() const override { return m_ticks; }

    // Negative steps are ignored: a TickClock never goes backwards.
    void advance(qint64 ticks)
    {
        if (ticks > 0)
            m_ticks += ticks;
    }

private:
    qint64 m_ticks = 0;
};

} // namespace platform
