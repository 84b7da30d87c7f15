// Keyframe tracks: evaluation of one component at one frame (step, linear with ease, TCB spline).
#include "Keyframes.h"

#include <new>

uint32_t CKeyframes::Allocate(uint32_t count)
{
    // Returns 1 on success. On allocation failure it returns 0 and leaves the existing keys in
    // place.
    try {
        keys.resize(count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

float CKeyframes::Value(uint16_t frame, int component) const
{
    // The four key indices are mutable members rewritten on each call. LinearValue, TCB and
    // ComputeSplineParams read them, so those helpers are only meaningful right after Value has
    // set them.
    previousKey = currentKey = nextKey = afterNextKey = -1;
    // An empty track is no animation; the pose code tests for keys first, this only keeps a stray read harmless.
    if (keys.empty() || component < 0 || component > 2) return 0;

    const int count = static_cast<int>(keys.size());
    // Frame 0 always yields the first stored key, whatever frame that key carries.
    if (frame == 0) return keys[0].value[component];
    if (frame >= keys[count - 1].frame) return keys[count - 1].value[component];

    // currentKey is the last key in storage order whose frame is at or before the requested frame.
    for (int i = count - 1; i >= 0; --i) {
        if (keys[i].frame <= frame) {
            currentKey = i;
            break;
        }
    }
    if (currentKey < 0) return keys[0].value[component];

    // The last key lies after the frame, so a next key always exists, sorted or not.
    for (int i = 0; i < count; ++i) {
        if (keys[i].frame > frame) {
            nextKey = i;
            break;
        }
    }
    // previousKey is the last key in storage order whose frame is strictly earlier than the
    // current key's; it is -1 when the current key is the earliest.
    for (int i = count - 1; i >= 0; --i) {
        if (keys[i].frame < keys[currentKey].frame) {
            previousKey = i;
            break;
        }
    }
    // afterNextKey is the first key later than the next key; it is -1 when the next key is the
    // latest.
    for (int i = 0; i < count; ++i) {
        if (keys[i].frame > keys[nextKey].frame) {
            afterNextKey = i;
            break;
        }
    }

    // The current key's interpolation mode drives the whole span up to the next key; an unknown
    // mode yields 0.
    switch (keys[currentKey].interpolation) {
    case Linear:
        return LinearValue(frame, component);
    case Spline:
        return TCB(frame, component);
    case Step:
        return keys[currentKey].value[component];
    default:
        return 0;
    }
}

float CKeyframes::Ease(float t, float a, float b)
{
    // a and b are the ease-in and ease-out fractions of the span; when their sum exceeds 1, both
    // are scaled to sum to 1. k normalises the curve: with a = b = 0.25, k = 1/1.5, and t = 0.5
    // gives k * 0.75 = 0.5.
    const float s = a + b;
    if (s == 0) return t;
    if (s > 1) {
        a /= s;
        b /= s;
    }
    const float k = 1.0f / (2.0f - a - b);
    if (t < a) return k * t * t / a;
    if (t < 1.0f - b) return k * (2.0f * t - a);
    const float r = 1.0f - t;
    return 1.0f - (k / b) * r * r;
}

float CKeyframes::LinearValue(uint16_t frame, int component) const
{
    const KEYFRAME& k1 = keys[currentKey];
    const KEYFRAME& k2 = keys[nextKey];
    const int n = static_cast<int>(k2.frame) - static_cast<int>(k1.frame);
    // Two keys on the same frame would divide by zero; the first key's value is returned only when
    // it sits at frame 0.
    if (n == 0) return k1.frame == 0 ? k1.value[component] : k2.value[component];
    // t is the fraction of the span before easing: keys at 10 and 20 with frame 15 give 0.5.
    const float t = Ease(static_cast<float>(frame - k1.frame) / static_cast<float>(n), k1.easeFrom, k2.easeTo);
    const float p1 = k1.value[component];
    const float p2 = k2.value[component];
    return p1 + (p2 - p1) * t;
}

void CKeyframes::ComputeSplineParams(float& a, float& b, float& c, float& d, float& adjustIn, float& adjustOut) const
{
    const KEYFRAME& k1 = keys[currentKey];
    const KEYFRAME& k2 = keys[nextKey];
    // a and b weight the incoming and outgoing tangent at the current key, and c and d those at
    // the next key. With tension, continuity and bias all 0, every weight is 1.
    a = (1 - k1.tension) * (1 + k1.continuity) * (1 + k1.bias);
    b = (1 - k1.tension) * (1 - k1.continuity) * (1 - k1.bias);
    c = (1 - k2.tension) * (1 - k2.continuity) * (1 + k2.bias);
    d = (1 - k2.tension) * (1 + k2.continuity) * (1 - k2.bias);

    const int f1 = k1.frame;
    const int f2 = k2.frame;
    adjustIn = 0;
    if (previousKey >= 0) {
        const int f0 = keys[previousKey].frame;
        // The incoming tangent is scaled by the span ratio (f2 - f1) / (f2 - f0): keys at 0, 10
        // and 30 give 20/30.
        if (f2 - f0 != 0) adjustIn = static_cast<float>(f2 - f1) / static_cast<float>(f2 - f0);
    }
    adjustOut = 1;
    if (afterNextKey >= 0) {
        const int f3 = keys[afterNextKey].frame;
        if (f3 - f1 != 0) adjustOut = static_cast<float>(f2 - f1) / static_cast<float>(f3 - f1);
    }
}

float CKeyframes::TCB(uint16_t frame, int component) const
{
    const KEYFRAME& k1 = keys[currentKey];
    const KEYFRAME& k2 = keys[nextKey];
    const int n = static_cast<int>(k2.frame) - static_cast<int>(k1.frame);
    if (n == 0) return k1.frame == 0 ? k1.value[component] : k2.value[component];

    const float t = Ease(static_cast<float>(frame - k1.frame) / static_cast<float>(n), k1.easeFrom, k2.easeTo);
    const float p1 = k1.value[component];
    const float p2 = k2.value[component];
    const float delta = p2 - p1;
    float a, b, c, d, adjustIn, adjustOut;
    ComputeSplineParams(a, b, c, d, adjustIn, adjustOut);

    // Without a neighbour, an end tangent falls back to delta times the mean of its two weights.
    float r1;
    if (previousKey < 0)
        r1 = (a + b) * 0.5f * delta;
    else
        r1 = ((p1 - keys[previousKey].value[component]) * a + delta * b) * adjustIn;
    float r2;
    if (afterNextKey < 0)
        r2 = (c + d) * 0.5f * delta;
    else
        r2 = (delta * c + (keys[afterNextKey].value[component] - p2) * d) * adjustOut;

    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite blend: h moves the value from p1 to p2, and the terms t³-2t²+t and t³-t² carry the
    // two tangents.
    const float h = 3 * t2 - 2 * t3;
    return (1 - h) * p1 + h * p2 + r1 * (t3 - 2 * t2 + t) + r2 * (t3 - t2);
}
