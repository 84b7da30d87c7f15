// The bridge's repeating timer, on the platform's run-loop clock.
#include "CocoaBridge.h"

#include "Clock.h"

namespace
{

constexpr uint32_t kTimerIntervalMs = 33;

// The clock a timer was made on: the current clock may change while the timer lives.
struct CocTimer {
    RunLoopClock* clock;
    uint32_t id;
};

} // namespace

void CocCreateTimer(void** timer, void (*callback)(void*), void* userData)
{
    if (!timer) return;
    *timer = nullptr;
    RunLoopClock& clock = CurrentRunLoopClock();
    const uint32_t id = clock.AddTimer(kTimerIntervalMs, callback, userData);
    if (id) *timer = new CocTimer{&clock, id};
}

void CocDeleteTimer(void* timer)
{
    auto* t = static_cast<CocTimer*>(timer);
    if (!t) return;
    t->clock->RemoveTimer(t->id);
    delete t;
}
