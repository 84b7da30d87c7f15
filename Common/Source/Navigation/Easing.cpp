// Coasting: while a gesture runs, the mouse movement and the wheel are kept per time slot of a ring of 30; after
// the release, a quick recent movement keeps the camera going and slows it to rest within one second. The time of
// the previous call is the player's own, on its 64-bit clock, so players never disturb each other's slots.

#include "QenPlyr.h"

#include <cmath>
#include <cstdlib>

#include "KubMath.h"
#include "PlayerClock.h"

namespace
{

constexpr int kSlots = 30;

// The slot of a time in milliseconds: it advances by about twenty slots per 33 ms tick.
int Slot(uint64_t milliseconds)
{
    return int(std::fmod(double(milliseconds) * 100.0 / 3.0 + 0.5, double(kSlots)));
}

void ClearElapsed(CameraState& c, int prev, int cur, double dt)
{
    for (int i = 0; i < kSlots; ++i) {
        const bool elapsed = dt > 1 || (cur >= prev ? (i > prev && i <= cur) : (i > prev || i <= cur));
        if (!elapsed) continue;
        c.dragHistoryX[i] = c.dragHistoryY[i] = c.wheelHistory[i] = 0;
    }
}

// A coasting state from the weighted sums of the recent slots, newest (the previous call's) weighing most.
void StartCoasting(CameraState& c, int prev, int lastX, int lastY)
{
    double sx = 0, sy = 0, sw = 0;
    for (int age = 0; age < kSlots; ++age) {
        const int i = ((prev - age) % kSlots + kSlots) % kSlots;
        const double w = Gauss(float(std::min(age, kSlots - age)) / kSlots, 0.1f);
        sx += w * c.dragHistoryX[i];
        sy += w * c.dragHistoryY[i];
        sw += w * c.wheelHistory[i];
    }
    if (std::fabs(sx) > 50 || std::fabs(sy) > 50) {
        c.easingState = 1;
        c.easingVelocity[0] = float(sx), c.easingVelocity[1] = float(sy), c.easingVelocity[2] = 0;
        c.easingPoint[0] = float(lastX), c.easingPoint[1] = float(lastY);
    } else if (std::fabs(sw) > 180) {
        c.easingState = 2;
        c.easingVelocity[0] = 0, c.easingVelocity[1] = float(sw), c.easingVelocity[2] = 0;
    } else {
        return;
    }
    for (int i = 0; i < 3; ++i)
        c.easingAcceleration[i] = -c.easingVelocity[i];
    c.easingElapsed = 0;
}

// A whole number of pixels or wheel units; NaN and values out of range give 0.
long Whole(double v)
{
    return std::isfinite(v) && std::fabs(v) < 1e9 ? long(v) : 0;
}

} // namespace

void CQenPlyr::Easing(long* x, long* y, long* button, long* shift, long inputActive)
{
    if (!camera.useeasing) return;
    CameraState& c = camera;
    const uint64_t now = clock->Microseconds() / 1000;
    const int cur = Slot(now), prev = Slot(c.easingTime);
    const double dt = now >= c.easingTime ? double(now - c.easingTime) * 0.001 : 0.0;
    ClearElapsed(c, prev, cur, dt);
    c.easingTime = now;

    if (*button) {
        c.dragHistoryX[cur] = int32_t(*x - input.lastX);
        c.dragHistoryY[cur] = int32_t(*y - input.lastY);
    }
    c.wheelHistory[cur] = input.wheelTicks;
    if (*button || input.hoverRequest || inputActive || input.wheelTicks) {
        c.easingState = 0;
        return;
    }

    if (c.easingState == 0) {
        StartCoasting(c, prev, input.lastX, input.lastY);
    } else if (c.easingElapsed >= 1.0f) {
        c.easingState = 0;
        *button = 0;
        input.wheelTicks = 0;
    }
    const float t = float(dt);
    if (c.easingState == 1) {
        *button = 1;
        *shift = c.lastShiftState;
        *x = Whole(c.easingPoint[0] + c.easingVelocity[0] * t + 0.5 * c.easingAcceleration[0] * t * t);
        *y = Whole(c.easingPoint[1] + c.easingVelocity[1] * t + 0.5 * c.easingAcceleration[1] * t * t);
        c.easingPoint[0] = float(*x), c.easingPoint[1] = float(*y);
    } else if (c.easingState == 2) {
        input.wheelTicks = int32_t(Whole(c.easingVelocity[1] * t + 0.5 * c.easingAcceleration[1] * t * t));
    }
    if (c.easingState != 0) {
        for (int i = 0; i < 3; ++i)
            c.easingVelocity[i] += c.easingAcceleration[i] * t;
        c.easingElapsed += t;
    }
}
