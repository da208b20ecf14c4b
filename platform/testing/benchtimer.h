#pragma once
// Timing for the benchmarks: wall-clock milliseconds of one run, and the median of several
// so that one slow run (another process, a cold cache) does not decide the figure.
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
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

} // namespace platform
