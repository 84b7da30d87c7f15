// Keyframe tracks: every animated value of a scene (an object's position, rotation and scale, a light's intensity
// and colour, a camera's lens, six material values of a part) is a list of keys read one component at one frame.
#pragma once

#include <cstdint>
#include <vector>

// One key. A track keeps its keys in ascending frame order.
struct KEYFRAME {
    uint16_t frame = 0;
    float easeFrom = 0; // ease out of this key, 0..1, when it starts a segment
    float easeTo = 0;   // ease into this key, 0..1, when it ends a segment
    float tension = 0;  // Kochanek-Bartels (TCB) parameters
    float continuity = 0;
    float bias = 0;
    float value[3] = {0, 0, 0}; // one-component tracks use value[0]
    uint16_t interpolation = 0; // of the segment starting here: one of the Interpolation codes
};

class CKeyframes
{
public:
    enum Interpolation : uint16_t { Linear = 1, Spline = 2, Step = 3 };

    std::vector<KEYFRAME> keys;

    CKeyframes() = default;
    // A copy takes the keys; the working references are set afresh by every evaluation.
    CKeyframes(const CKeyframes& other) : keys(other.keys) {}
    CKeyframes& operator=(const CKeyframes& other)
    {
        keys = other.keys;
        return *this;
    }

    bool Empty() const { return keys.empty(); }

    // Resizes the track to count keys (new keys zero-filled). Answers 1, or 0 when the memory cannot be had (the
    // track then keeps its keys).
    uint32_t Allocate(uint32_t count);

    // Component 0, 1 or 2 at a frame. A track without keys, or a component outside 0..2, answers 0.
    float Value(uint16_t frame, int component) const;

    // The ease curve: t in 0..1 reshaped by the ease-out a of the segment's first key and ease-in b of its last.
    static float Ease(float t, float a, float b);

private:
    // Working state of one evaluation (key indexes, -1 none), reset at the start of every Value call:
    // k1 the last key at or before the frame, k0 the key before k1, k2 the first key after the frame, k3 the one
    // after k2.
    mutable int previousKey = -1;  // k0
    mutable int currentKey = -1;   // k1
    mutable int nextKey = -1;      // k2
    mutable int afterNextKey = -1; // k3

    float LinearValue(uint16_t frame, int component) const;
    float TCB(uint16_t frame, int component) const;
    // The TCB weights of the current segment (k1 to k2) and the corrections for unevenly spaced neighbours.
    void ComputeSplineParams(float& a, float& b, float& c, float& d, float& adjustIn, float& adjustOut) const;
};
