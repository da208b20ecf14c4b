#include "platform/clock/tickclock.h"

#include "platform/clock/tickspeed.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_LINUX
// The main thread's scheduler statistics: time run, time waited on a run queue, slices.
// /proc/self names the thread group's leader, the main thread, whichever thread reads it.
int schedStatFile()
{
    static const int fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC);
    return fd;
}
#endif

} // namespace

qint64 mainThreadProcessorWaitNs()
{
#ifdef Q_OS_LINUX
    const int fd = schedStatFile();
    if (fd < 0)
        return 0;
    char text[96];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    char* end = nullptr;
    std::strtoull(text, &end, 10);   // time run
    if (end == text)
        return 0;
    const char* waited = end;
    const unsigned long long ns = std::strtoull(waited, &end, 10);
    return end == waited ? 0 : static_cast<qint64>(ns);
#else
    return 0;
#endif
}

SystemTickClock::SystemTickClock()
{
    m_timer.start();
    m_lastWaitNs = mainThreadProcessorWaitNs();
}

qint64 SystemTickClock::ticks() const
{
    QMutexLocker lock(&m_mutex);
    const qint64 now = m_timer.nsecsElapsed();
    const qint64 waitNs = mainThreadProcessorWaitNs();
    // A wait is added to the figure when the thread runs again: one read from another thread
    // meanwhile has counted it as time passed, so it is taken off the next readings instead.
    qint64 counted = (now - m_lastNs) - std::max<qint64>(0, waitNs - m_lastWaitNs) - m_owedNs;
    m_owedNs = counted < 0 ? -counted : 0;
    counted = std::max<qint64>(0, counted);
    m_ticks += counted / 1e6 / tickMs();
    m_lastNs = now;
    m_lastWaitNs = std::max(m_lastWaitNs, waitNs);
    return static_cast<qint64>(std::floor(m_ticks));
}

SystemTickClock& SystemTickClock::instance()
{
    static SystemTickClock clock;
    return clock;
}

} // namespace platform
