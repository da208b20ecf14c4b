#pragma once
#include "platform/clock/localzone.h"

#include <QDateTime>

namespace platform {

// The date and time of day, for programs that act at clock times (the calendar scheduler).
// Code takes a WallClock& so that tests can set the time with a FakeWallClock.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

// The time held at the zone's offset of the moment (heldLocalTime): the same moment however
// often it is used, also in an hour the clocks repeat.
class SystemWallClock final : public WallClock {
public:
    QDateTime now() const override { return heldLocalTime(QDateTime::currentDateTimeUtc()); }
};

// A clock for tests: the time stands where the test puts it.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(QDateTime start = {}) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& time) { m_now = time; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace platform
