// A clock the test sets by hand, for players and anything else that reads an IClock.
#pragma once

#include <cstdint>

#include "PlayerClock.h"

class FakeClock : public IClock
{
public:
    explicit FakeClock(uint64_t startMicroseconds = 0) : now(startMicroseconds) {}
    uint64_t Microseconds() override { return now; }
    void Advance(uint64_t microseconds) { now += microseconds; }

    uint64_t now;
};
