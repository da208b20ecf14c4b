/*
 * Keeps two program-wide divisors, one for ticks and one for pauses, and converts tick counts with
 * them. Both setters share one check, so no division here meets zero or a NaN. A count from
 * pauseTicks() passed to ticksToDuration() is divided by both.
 */
#include "platform/clock/tickspeed.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

bool isValidFactor(double factor)
{
    // Infinity is greater than 0, so isfinite() is what keeps it out; it would make a tick last 0
    // ms.
    return std::isfinite(factor) && factor > 0;
}

} // namespace

double tickSpeedFactorFromEnvironment()
{
    const QByteArray text = qgetenv("NORVAPOLL_TICK_SPEED");
    if (text.isEmpty())
        return 1.0;
    bool ok = false;
    const double factor = text.toDouble(&ok);
    if (ok && isValidFactor(factor))
        return factor;
    qWarning("NORVAPOLL_TICK_SPEED=%s is not a positive number; ticks run at normal speed",
             text.constData());
    return 1.0;
}

namespace {

std::atomic<double>& factorStore()
{
    // Initialised once, at first use: a later change of the environment variable does not reach
    // the stored factor.
    static std::atomic<double> factor{tickSpeedFactorFromEnvironment()};
    return factor;
}

std::atomic<double>& pauseFactorStore()
{
    static std::atomic<double> factor{1.0};
    return factor;
}

void store(std::atomic<double>& to, double factor, const char* what)
{
    if (!isValidFactor(factor))
        throw std::invalid_argument(std::string(what) + " factor must be a positive number");
    to = factor;
}

} // namespace

void setTickSpeedFactor(double factor)
{
    store(factorStore(), factor, "tick speed");
}

double tickSpeedFactor()
{
    return factorStore();
}

double tickMs()
{
    return kTickMs / tickSpeedFactor();
}

void setPauseSpeedFactor(double factor)
{
    store(pauseFactorStore(), factor, "pause speed");
}

double pauseSpeedFactor()
{
    return pauseFactorStore();
}

int pauseTicks(int ticks)
{
    if (ticks <= 0)
        return ticks;
    // At factor 10, 4 ticks give 0.4, which rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(ticks / pauseSpeedFactor())));
}

std::chrono::milliseconds ticksToDuration(int ticks)
{
    if (ticks <= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(ticks * tickMs()));
}

} // namespace platform
