#pragma once
#include "platform/clock/tickspeed.h"

namespace platform {

// Runs the ticks at another speed for the life of the object, then puts the old speed back;
// for tests and demos that must not leave the program-wide factor changed.
class ScopedTickSpeed {
public:
    explicit ScopedTickSpeed(double factor) : m_saved(tickSpeedFactor()) { setTickSpeedFactor(factor); }
    ~ScopedTickSpeed() { setTickSpeedFactor(m_saved); }
    ScopedTickSpeed(const ScopedTickSpeed&) = delete;
    ScopedTickSpeed& operator=(const ScopedTickSpeed&) = delete;

private:
    double m_saved;
};

// The protocols' prescribed pauses run faster by `factor` for the life of the object
// (pauseTicks), then as before.
class ScopedPauseSpeed {
public:
    explicit ScopedPauseSpeed(double factor) : m_saved(pauseSpeedFactor()) { setPauseSpeedFactor(factor); }
    ~ScopedPauseSpeed() { setPauseSpeedFactor(m_saved); }
    ScopedPauseSpeed(const ScopedPauseSpeed&) = delete;
    ScopedPauseSpeed& operator=(const ScopedPauseSpeed&) = delete;

private:
    double m_saved;
};

} // namespace platform
