// Depth records of the sorted drawing passes (translucent parts, billboards, room walls) and their order.
//
// The comparisons treat depths within 0.001 as equal, which is not a strict weak ordering (equality is not
// transitive), so records are ordered by a stable merge sort that only asks the comparison about two records and
// copes with any answer: the result is always a permutation of the input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class kubObject;
class kubAttribute;

struct DepthRecord {
    kubObject* object = nullptr;
    kubAttribute* part = nullptr; // null: every translucent part of object
    int32_t fileIndex = -1;
    float depth = 0; // z in view space; larger is farther
};

// Farther first: -1 when a lies more than 0.001 farther than b, 1 when more than 0.001 nearer, else 0. Both point
// to DepthRecords.
int Zcompare(const void* a, const void* b);
// Nearer first: the same test with a and b exchanged.
int Zcompare2(const void* a, const void* b);

// Orders count records so that a record moves before an earlier one only when compare(later, earlier) < 0; records
// the comparison does not separate keep their order. Needs room for a copy of the records; when that cannot be had
// an insertion sort with the same rule runs in place.
template <class T> void StableSortRecords(T* records, std::size_t count, int (*compare)(const void*, const void*))
{
    if (!records || count < 2) return;
    std::vector<T> scratch;
    try {
        scratch.assign(records, records + count);
    } catch (const std::bad_alloc&) {
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = i; j > 0 && compare(&records[j], &records[j - 1]) < 0; --j)
                std::swap(records[j], records[j - 1]);
        return;
    }
    T* from = records;
    T* to = scratch.data();
    for (std::size_t width = 1; width < count; width = width <= count / 2 ? width * 2 : count) {
        for (std::size_t low = 0; low < count;) {
            const std::size_t middle = low + std::min(width, count - low);
            const std::size_t high = middle + std::min(width, count - middle);
            std::size_t i = low, j = middle, k = low;
            while (i < middle && j < high)
                to[k++] = compare(&from[j], &from[i]) < 0 ? from[j++] : from[i++];
            while (i < middle)
                to[k++] = from[i++];
            while (j < high)
                to[k++] = from[j++];
            low = high;
        }
        std::swap(from, to);
    }
    if (from != records)
        for (std::size_t i = 0; i < count; ++i)
            records[i] = from[i];
}

// The records a byte buffer has room for, as sized by sizeof; the buffer's storage suits their alignment.
inline std::size_t DepthRecordCapacity(const std::vector<uint8_t>& buffer)
{
    return buffer.size() / sizeof(DepthRecord);
}
