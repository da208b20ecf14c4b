#include "platform/clock/tickspeed.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

bool isValidFactor(double factor)
{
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
    static std::atomic<double> factor{tickSpeedFactorFromEnvironment()};
    return factor;
}

} // namespace

void setTickSpeedFactor(double factor)
{
    if (!isValidFactor(factor))
        throw std::invalid_argument("tick speed factor must be a positive number");
    factorStore() = factor;
}

double tickSpeedFactor()
{
    return factorStore();
}

double tickMs()
{
    return kTickMs / tickSpeedFactor();
}

namespace {

std::atomic<double>& pauseFactorStore()
{
    static std::atomic<double> factor{1.0};
    return factor;
}

} // namespace

void setPauseSpeedFactor(double factor)
{
    if (!isValidFactor(factor))
        throw std::invalid_argument("pause speed factor must be a positive number");
    pauseFactorStore() = factor;
}

double pauseSpeedFactor()
{
    return pauseFactorStore();
}

int pauseTicks(int ticks)
{
    if (ticks <= 0)
        return ticks;
    return std::max(1, int(std::lround(ticks / pauseSpeedFactor())));
}

std::chrono::milliseconds ticksToDuration(int ticks)
{
    if (ticks <= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(ticks * tickMs()));
}

} // namespace platform
