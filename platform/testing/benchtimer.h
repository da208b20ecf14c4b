#pragma once
// Timing for the benchmarks: wall-clock milliseconds of one run, the median of several so
// that one slow run (another process, a cold cache) does not decide the figure, and the best
// runs of two sides taken in turns, for a ratio that holds on a loaded machine.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

inline double millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double medianMillis(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(millis(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs both sides in turn and keeps each side's best run: other work on the machine only
// ever adds time, and taking turns gives both the same cache and load.
inline std::pair<double, double> bestOfTurns(int runs, const std::function<void()>& first,
                                             const std::function<void()>& second)
{
    double a = 1e300, b = 1e300;
    for (int i = 0; i < runs; ++i) {
        a = std::min(a, millis(first));
        b = std::min(b, millis(second));
    }
    return {a, b};
}

// Runs both sides in turn and gives each side's median: a spell of load on the machine falls
// on both sides alike rather than on whichever ran through it.
inline std::pair<double, double> medianOfTurns(int runs, const std::function<void()>& first,
                                               const std::function<void()>& second)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(millis(first));
        b.push_back(millis(second));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

// Serves events until `done` holds or `limitMs` have passed: a benchmark's exchange with a
// simulated register, bounded so a silent register cannot hang the run.
inline bool waitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

} // namespace platform
