// Growable lists of triangulated flat regions. Storage is replaced, never resized in place, so a failed
// allocation leaves the container exactly as it was.
#include "FloorRegion.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{

// A triangle array of exactly `capacity` triples holding the first `count` of `from`; null on failure.
std::unique_ptr<int32_t[]> CopyTriangles(const int32_t* from, int32_t count, int32_t capacity)
{
    std::unique_ptr<int32_t[]> to(new (std::nothrow) int32_t[3 * static_cast<size_t>(capacity)]);
    if (to && count > 0) std::copy(from, from + 3 * static_cast<size_t>(count), to.get());
    return to;
}

} // namespace

// ---- kubRegion -------------------------------------------------------------------------------------------------

int32_t* kubRegion::Add(int32_t a, int32_t b, int32_t c)
{
    if (count == capacity) {
        if (capacity > INT32_MAX / 3 - Growth) return nullptr;
        std::unique_ptr<int32_t[]> grown = CopyTriangles(triangles.get(), count, capacity + Growth);
        if (!grown) return nullptr;
        triangles = std::move(grown);
        capacity += Growth;
    }
    int32_t* triple = Triangle(count);
    triple[0] = a;
    triple[1] = b;
    triple[2] = c;
    ++count;
    return triple;
}

void kubRegion::Shrink()
{
    if (count == capacity) return;
    std::unique_ptr<int32_t[]> exact;
    if (count > 0) {
        exact = CopyTriangles(triangles.get(), count, count);
        if (!exact) return;
    }
    triangles = std::move(exact);
    capacity = count;
}

// ---- kubFlats --------------------------------------------------------------------------------------------------

namespace
{

// A region array of exactly `capacity` default regions into which the first `count` of `from` are moved;
// null (and `from` untouched) on failure.
std::unique_ptr<kubRegion[]> MoveRegions(std::unique_ptr<kubRegion[]>& from, int32_t count, int32_t capacity)
{
    std::unique_ptr<kubRegion[]> to(new (std::nothrow) kubRegion[static_cast<size_t>(capacity)]);
    if (!to) return to;
    for (int32_t i = 0; i < count; ++i)
        to[i] = std::move(from[i]);
    return to;
}

} // namespace

void kubFlats::Clear()
{
    regions.reset();
    capacity = 0;
    count = 0;
}

kubRegion* kubFlats::Add()
{
    if (count == capacity) {
        if (capacity > INT32_MAX - Growth) return nullptr;
        std::unique_ptr<kubRegion[]> grown = MoveRegions(regions, count, capacity + Growth);
        if (!grown) return nullptr;
        regions = std::move(grown);
        capacity += Growth;
    }
    ++count;
    return &regions[count - 1];
}

void kubFlats::Shrink()
{
    if (count == capacity) return;
    std::unique_ptr<kubRegion[]> exact;
    if (count > 0) {
        exact = MoveRegions(regions, count, count);
        if (!exact) return;
        for (int32_t i = 0; i < count; ++i)
            exact[i].Shrink();
    }
    regions = std::move(exact);
    capacity = count;
}
