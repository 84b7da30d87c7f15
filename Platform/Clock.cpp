// Repeating timers on a run-loop clock, and which clock is current.
#include "Clock.h"

#include <algorithm>

uint32_t RunLoopClock::AddTimer(uint32_t intervalMs, TimerFunction function, void* userData)
{
    if (!function) return 0;
    // An interval of 0 ms becomes 1 ms, stored as 1000 microseconds.
    const uint64_t interval = uint64_t(std::max<uint32_t>(intervalMs, 1)) * 1000;
    const uint32_t id = nextId++;
    // After wrapping, the counter skips 0, so 0 keeps meaning "no timer".
    if (nextId == 0) nextId = 1;
    timers.push_back({id, Now() + interval, interval, function, userData});
    return id;
}

void RunLoopClock::RemoveTimer(uint32_t id)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; }),
                 timers.end());
}

bool RunLoopClock::FireNextDue(uint64_t limit)
{
    auto next = timers.end();
    for (auto t = timers.begin(); t != timers.end(); ++t)
        if (t->due <= limit && (next == timers.end() || t->due < next->due)) next = t;
    if (next == timers.end()) return false;
    // Copied before the call: the callback may add or remove timers, this one included.
    const Timer fired = *next;
    // The next time counts from the old due time, not from now. A 33 ms timer added at 0 falls due
    // at 33000, 66000 and 99000 within Advance(100000).
    next->due += next->interval;
    ReachTime(fired.due);
    fired.function(fired.userData);
    return true;
}

int RunLoopClock::FireDueTimers()
{
    const uint64_t now = Now();
    // Each timer due now fires once; ids fired this round are skipped when still due.
    std::vector<uint32_t> due;
    for (const Timer& t : timers)
        if (t.due <= now) due.push_back(t.id);
    int count = 0;
    for (uint32_t id : due) {
        // The timer is looked up again by id because an earlier callback this round may have
        // removed it or changed the vector.
        auto t = std::find_if(timers.begin(), timers.end(), [id](const Timer& x) { return x.id == id; });
        if (t == timers.end()) continue;
        const Timer fired = *t;
        // For an interval of 10000 with due 5000 and now 40000, due + interval is 15000, so the
        // timer moves to 40001 and the missed times are dropped.
        t->due = std::max(t->due + t->interval, now + 1);
        fired.function(fired.userData);
        ++count;
    }
    return count;
}

int VirtualRunLoopClock::Advance(uint64_t microseconds)
{
    // The target is held at UINT64_MAX rather than wrapping around.
    const uint64_t target = now + std::min(microseconds, UINT64_MAX - now);
    int count = 0;
    while (FireNextDue(target))
        ++count;
    now = target;
    return count;
}

void VirtualRunLoopClock::ReachTime(uint64_t time)
{
    now = std::max(now, time);
}

namespace
{
RunLoopClock* g_current = nullptr;
}

RunLoopClock& CurrentRunLoopClock()
{
    // The system clock is made on the first call and lives for the rest of the process.
    static SystemRunLoopClock system;
    return g_current ? *g_current : system;
}

void SetCurrentRunLoopClock(RunLoopClock* clock)
{
    g_current = clock;
}
