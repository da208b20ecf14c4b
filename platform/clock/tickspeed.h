#pragma once
#include <chrono>

namespace platform {

// The legacy timing unit is the PC timer tick: 18.2 a second. The register protocols and
// the job queue count their waits and timeouts in ticks.
constexpr double kTicksPerSecond = 18.2;
constexpr double kTickMs = 1000.0 / kTicksPerSecond; // ~54.945 ms

// Tests and demos run the ticks faster: at factor f one tick lasts kTickMs / f. The factor
// starts from the environment variable NORVAPOLL_TICK_SPEED (a positive number; anything
// else means 1). Throws std::invalid_argument for a factor that is not a positive number.
void setTickSpeedFactor(double factor);
double tickSpeedFactor();

// The factor NORVAPOLL_TICK_SPEED asks for now; the program-wide factor starts from it.
double tickSpeedFactorFromEnvironment();

// Length of one tick in milliseconds at the current factor.
double tickMs();

// A wait of `ticks` ticks at the current factor, to the nearest millisecond (0 for ticks <= 0).
std::chrono::milliseconds ticksToDuration(int ticks);

// The protocols' prescribed pauses, in which nothing is awaited from the line (after a
// program RJE, between machines), may run faster still than the ticks: a test of many
// sessions spends most of its time in them, while the waits for an answer must stay long
// enough for a loaded machine. At pause factor p a pause of n ticks lasts n / p ticks, at
// least one; the factor is 1 unless a test sets it. Throws std::invalid_argument for a
// factor that is not a positive number.
void setPauseSpeedFactor(double factor);
double pauseSpeedFactor();
int pauseTicks(int ticks);

} // namespace platform
