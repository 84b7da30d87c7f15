// The run loop's clock and its repeating timers. The host's event loop drives them: with the system clock it calls
// FireDueTimers() each time round; with a virtual clock (tests, reproducible runs) it calls Advance(), which moves
// time forward and fires every timer that falls due on the way, at its due time, earliest first. Timers fire only
// from those two calls, on the caller's thread.
//
// One clock is current per process (the system clock unless the host installs another); code that makes timers
// makes them on the current clock and removes them from the clock it made them on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using TimerFunction = void (*)(void* userData);

class RunLoopClock
{
public:
    virtual ~RunLoopClock() = default;
    // Microseconds since an arbitrary fixed start; never goes backwards.
    virtual uint64_t Now() = 0;

    // A repeating timer firing every intervalMs milliseconds (at least 1) from now. Answers its id (never 0), or 0
    // for a null function.
    uint32_t AddTimer(uint32_t intervalMs, TimerFunction function, void* userData);
    // Stops a timer; 0 and unknown ids are ignored. Safe inside any timer's callback, its own included.
    void RemoveTimer(uint32_t id);
    std::size_t TimerCount() const { return timers.size(); }
    // Fires every timer whose time has come, each at most once, earliest first; a timer that fell behind skips the
    // times it missed. Answers how many fired.
    int FireDueTimers();
    // Lets time pass without firing any timer, as a modal loop does while it waits for its window's events: the
    // system clock sleeps, a virtual clock moves on (its timers fire late, at the next Advance).
    virtual void Idle(uint64_t microseconds) = 0;

protected:
    // Fires the earliest timer due at or before limit and schedules its next time; false when none is due.
    bool FireNextDue(uint64_t limit);
    // Called with a timer's due time just before it fires (a virtual clock moves there).
    virtual void ReachTime(uint64_t) {}

private:
    struct Timer {
        uint32_t id;
        uint64_t due;
        uint64_t interval;
        TimerFunction function;
        void* userData;
    };
    std::vector<Timer> timers;
    uint32_t nextId = 1;
};

// The process's monotonic clock.
class SystemRunLoopClock : public RunLoopClock
{
public:
    uint64_t Now() override;
    void Idle(uint64_t microseconds) override;
};

// A clock that moves only when told.
class VirtualRunLoopClock : public RunLoopClock
{
public:
    explicit VirtualRunLoopClock(uint64_t startMicroseconds = 0) : now(startMicroseconds) {}
    uint64_t Now() override { return now; }
    // Moves time forward by microseconds, firing the timers due on the way at their times (a 33 ms timer fires
    // three times in 100 ms). Answers how many fired.
    int Advance(uint64_t microseconds);
    void Idle(uint64_t microseconds) override { now += std::min(microseconds, UINT64_MAX - now); }

protected:
    void ReachTime(uint64_t time) override;

private:
    uint64_t now;
};

// The current clock; the system clock until another is installed.
RunLoopClock& CurrentRunLoopClock();
// Installs a clock (not owned; null puts the system clock back). Timers stay on the clock they were made on.
void SetCurrentRunLoopClock(RunLoopClock* clock);
