// The system's monotonic clock.

#include "PlayerClock.h"

#include <chrono>

namespace
{

class MonotonicClock : public IClock
{
public:
    uint64_t Microseconds() override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

} // namespace

IClock& SystemClock()
{
    static MonotonicClock clock;
    return clock;
}
