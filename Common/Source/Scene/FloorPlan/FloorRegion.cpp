// Growable lists of triangulated flat regions. Storage is replaced, never resized in place, so a failed
// allocation (std::bad_alloc, caught where Add and Shrink answer for it) leaves the container exactly as it was.
#include "FloorRegion.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{

// A triangle array of exactly `capacity` triples holding the first `count` of `from`.
std::unique_ptr<int32_t[]> CopyTriangles(const int32_t* from, int32_t count, int32_t capacity)
{
    std::unique_ptr<int32_t[]> to(new int32_t[3 * static_cast<size_t>(capacity)]);
    if (count > 0) std::copy(from, from + 3 * static_cast<size_t>(count), to.get());
    return to;
}

} // namespace

// ---- kubRegion -------------------------------------------------------------------------------------------------

int32_t* kubRegion::Add(int32_t a, int32_t b, int32_t c)
{
    if (count == capacity) {
        if (capacity > INT32_MAX / 3 - Growth) return nullptr;
        try {
            triangles = CopyTriangles(triangles.get(), count, capacity + Growth);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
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
    try {
        triangles = count > 0 ? CopyTriangles(triangles.get(), count, count) : nullptr;
    } catch (const std::bad_alloc&) {
        return;
    }
    capacity = count;
}

// ---- kubFlats --------------------------------------------------------------------------------------------------

namespace
{

// A region array of exactly `capacity` default regions into which the first `count` of `from` are moved; `from` is
// untouched when the allocation throws.
std::unique_ptr<kubRegion[]> MoveRegions(std::unique_ptr<kubRegion[]>& from, int32_t count, int32_t capacity)
{
    std::unique_ptr<kubRegion[]> to(new kubRegion[static_cast<size_t>(capacity)]);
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
        try {
            regions = MoveRegions(regions, count, capacity + Growth);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        capacity += Growth;
    }
    ++count;
    return &regions[count - 1];
}

void kubFlats::Shrink()
{
    if (count == capacity) return;
    std::unique_ptr<kubRegion[]> exact;
    try {
        if (count > 0) exact = MoveRegions(regions, count, count);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        exact[i].Shrink();
    regions = std::move(exact);
    capacity = count;
}
