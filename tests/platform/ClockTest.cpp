// The run loop's timers on a virtual clock: due times, order, removal from inside a callback, and the system
// clock's catching up.
#include "Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Timer target that logs the virtual clock's time at each firing; a nonzero removeId is removed
// from inside the callback, which lets the removal test call RemoveTimer while Advance is still
// firing timers.
struct Recorder {
    VirtualRunLoopClock* clock;
    std::vector<uint64_t> times;
    uint32_t removeId = 0; // removed when this one fires
    static void Fire(void* self)
    {
        auto* r = static_cast<Recorder*>(self);
        r->times.push_back(r->clock->Now());
        // Zero means nothing to remove; the removal test puts the recorder's own timer id here.
        if (r->removeId) r->clock->RemoveTimer(r->removeId);
    }
};

TEST(Clock, RepeatingTimersFireAtTheirDueTimesInOrder)
{
    struct Case {
        const char* name;
        uint32_t intervalMs;
        uint64_t advance;
        std::vector<uint64_t> times;
    } cases[] = {
        {"33 ms over 100 ms", 33, 100000, {33000, 66000, 99000}},
        {"short of the first", 33, 32999, {}},
        {"interval 0 acts as 1 ms", 0, 3000, {1000, 2000, 3000}},
    };
    // Times are microseconds: 33 ms over 100000 gives due times 33000, 66000 and 99000, and the
    // next one, 132000, is past the end; 32999 stops one short of the first; interval 0 fires
    // every 1000, the last exactly at the advance's end.
    for (const Case& c : cases) {
        VirtualRunLoopClock clock(0);
        Recorder r{&clock, {}, 0};
        ASSERT_NE(clock.AddTimer(c.intervalMs, Recorder::Fire, &r), 0u) << c.name;
        EXPECT_EQ(clock.Advance(c.advance), int(c.times.size())) << c.name;
        EXPECT_EQ(r.times, c.times) << c.name;
        EXPECT_EQ(clock.Now(), c.advance) << c.name;
    }
}

TEST(Clock, TwoTimersInterleaveByDueTime)
{
    VirtualRunLoopClock clock;
    std::vector<std::string> order;
    struct Named {
        std::vector<std::string>* order;
        const char* name;
        static void Fire(void* self)
        {
            auto* n = static_cast<Named*>(self);
            n->order->push_back(n->name);
        }
    } a{&order, "a"}, b{&order, "b"};
    clock.AddTimer(20, Named::Fire, &a);
    clock.AddTimer(30, Named::Fire, &b);
    clock.Advance(60000);
    // a falls due at 20000, 40000 and 60000, and b at 30000 and 60000; at the shared 60000 a,
    // which was added first, fires before b.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
}

TEST(Clock, ATimerRemovedInsideItsCallbackNeverFiresAgain)
{
    VirtualRunLoopClock clock;
    Recorder r{&clock, {}, 0};
    r.removeId = clock.AddTimer(10, Recorder::Fire, &r);
    // The first firing at 10000 removes the timer itself, so the nine later due times within
    // 100000 never fire.
    EXPECT_EQ(clock.Advance(100000), 1);
    EXPECT_EQ(clock.TimerCount(), 0u);
    EXPECT_EQ(clock.AddTimer(10, nullptr, nullptr), 0u) << "a null function makes no timer";
    clock.RemoveTimer(0);
    clock.RemoveTimer(12345);
}

TEST(Clock, TheCurrentClockIsTheSystemOneUnlessReplaced)
{
    VirtualRunLoopClock clock(5);
    SetCurrentRunLoopClock(&clock);
    EXPECT_EQ(&CurrentRunLoopClock(), &clock);
    SetCurrentRunLoopClock(nullptr);
    RunLoopClock& system = CurrentRunLoopClock();
    EXPECT_NE(&system, &clock);
    const uint64_t a = system.Now(), b = system.Now();
    EXPECT_LE(a, b);
    // A system timer far behind fires once and skips the times it missed.
    int fired = 0;
    const uint32_t id = system.AddTimer(
        1, [](void* n) { ++*static_cast<int*>(n); }, &fired);
    // Busy-waits until Now is 5000 microseconds past b, so the 1 ms timer is several periods
    // overdue, yet FireDueTimers fires it only once.
    while (system.Now() < b + 5000) {
    }
    EXPECT_EQ(system.FireDueTimers(), 1);
    EXPECT_EQ(fired, 1);
    system.RemoveTimer(id);
}

} // namespace
