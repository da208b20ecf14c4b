#pragma once
#include "platform/clock/tickspeed.h"

namespace platform {

// A program-wide speed factor changed for the life of the object, then put back; for tests and
// demos that must not leave it changed.
template <double (*Get)(), void (*Set)(double)>
class ScopedSpeedFactor {
public:
    explicit ScopedSpeedFactor(double factor) : m_saved(Get()) { Set(factor); }
    ~ScopedSpeedFactor() { Set(m_saved); }
    ScopedSpeedFactor(const ScopedSpeedFactor&) = delete;
    ScopedSpeedFactor& operator=(const ScopedSpeedFactor&) = delete;

private:
    double m_saved;
};

// The ticks at another speed.
using ScopedTickSpeed = ScopedSpeedFactor<tickSpeedFactor, setTickSpeedFactor>;
// The protocols' prescribed pauses faster by the factor (pauseTicks).
using ScopedPauseSpeed = ScopedSpeedFactor<pauseSpeedFactor, setPauseSpeedFactor>;

} // namespace platform
