#pragma once
#include "platform/clock/localzone.h"
#include "platform/testing/scopedenv.h"

namespace platform::testing {

// Local time follows `zone` ("America/New_York") for the life of the object, then the zone
// the process had: for tests of local times around a DST change, whatever zone runs them.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : m_zone("TZ", QString::fromLatin1(zone)) { platform::rereadLocalZone(); }

private:
    // Declared first, so it runs after m_zone has put the old TZ back.
    struct Reread {
        ~Reread() { platform::rereadLocalZone(); }
    } m_reread;
    ScopedEnv m_zone;
};

} // namespace platform::testing
