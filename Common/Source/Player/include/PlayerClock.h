// The monotonic clock the player reads its times from. A player holds a pointer to one (the system clock unless a
// test or the host hands in its own), so two players never share a clock setting.
#pragma once

#include <cstdint>

class IClock
{
public:
    virtual ~IClock() = default;
    // Microseconds since an arbitrary fixed start; never goes backwards.
    virtual uint64_t Microseconds() = 0;
};

// The process's monotonic clock (stateless; shared safely by every player).
IClock& SystemClock();
