// Flat regions of the scene's surfaces: a region is a list of triangles (vertex index triples) with its area,
// box, source object and a flag; kubFlats is a list of regions with a box over all of them. Both grow in steps of
// 256 entries and own their storage.
#pragma once

#include "MathTypes.h"

#include <cstdint>
#include <memory>

class kubObject;

class kubRegion
{
public:
    static constexpr int32_t Growth = 256;

    int32_t count = 0;                    // triangles in use
    int32_t capacity = 0;                 // triangles allocated
    std::unique_ptr<int32_t[]> triangles; // 3 x capacity vertex indexes
    float area = 0;
    _D3DVECTOR boxMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    _D3DVECTOR boxMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    kubObject* owner = nullptr; // not owned
    uint8_t flag = 1;

    kubRegion() = default;
    kubRegion(kubRegion&&) noexcept = default;
    kubRegion& operator=(kubRegion&&) noexcept = default;

    // Appends the triangle (a, b, c); answers the stored triple, or null when the storage could not grow.
    int32_t* Add(int32_t a, int32_t b, int32_t c);
    // Capacity becomes count; on an allocation failure nothing changes.
    void Shrink();
    // Triple i, 0 <= i < count.
    int32_t* Triangle(int32_t i) { return triangles.get() + 3 * i; }
    const int32_t* Triangle(int32_t i) const { return triangles.get() + 3 * i; }
};

class kubFlats
{
public:
    static constexpr int32_t Growth = 256;

    int32_t count = 0;    // regions in use
    int32_t capacity = 0; // regions allocated, every one constructed
    std::unique_ptr<kubRegion[]> regions;
    _D3DVECTOR boxMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    _D3DVECTOR boxMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};

    kubFlats() = default;
    kubFlats(const kubFlats&) = delete;
    kubFlats& operator=(const kubFlats&) = delete;

    // Frees every region; the box is kept.
    void Clear();
    // Appends an empty region; answers it, or null when the storage could not grow.
    kubRegion* Add();
    // Capacity becomes count and each region is shrunk; nothing happens when count already equals capacity.
    void Shrink();
};
