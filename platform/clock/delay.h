#pragma once

namespace platform {

// Whether a wait keeps the Qt event loop running. Yes for waits in the GUI thread, so
// windows repaint and timers fire; No where nothing must run in between.
enum class Pump { No, Yes };

// Waits `ticks` ticks of the program's clock (SystemTickClock: at least ticksToDuration, longer
// by the time the main thread waited for a processor meanwhile). With Pump::Yes and a Qt application in place
// the wait runs a nested event loop; otherwise the thread sleeps. ticks <= 0 returns at once,
// after processing pending events once with Pump::Yes.
void delayTicks(int ticks, Pump pump);

// Processes the events pending in this thread once (nothing without a Qt application).
void pumpEvents();

// Holds off pumping for its lifetime (an open table transaction holds one: a timer or
// message served inside it could start other table work within the transaction). While any
// is alive in this thread, pumpEvents and delayTicks with Pump::Yes throw std::logic_error.
class NoPumpScope {
public:
    NoPumpScope();
    ~NoPumpScope();
    NoPumpScope(const NoPumpScope&) = delete;
    NoPumpScope& operator=(const NoPumpScope&) = delete;
};
bool pumpingRefused();

} // namespace platform
