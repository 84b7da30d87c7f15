// The system's monotonic clock for the run loop.
#include "Clock.h"

#include <chrono>
#include <thread>

uint64_t SystemRunLoopClock::Now()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemRunLoopClock::Idle(uint64_t microseconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
