// Memory for the large buffers a load fills once: the file image, the reader's record lists and the corner arrays of
// big parts. A buffer under kFreshPagesMinimum comes from the heap, which hands the next load the same pages warm.
// Larger ones would come as fresh 4 KiB pages on every load (malloc maps them, or trims them off once a scene's worth
// is freed), and touching each for the first time costs more than the work done on it, so such a buffer is an
// anonymous mapping aligned to a huge page and marked for transparent huge pages; where the system does not grant them
// the mapping simply keeps small pages, and where it refuses the mapping the buffer comes from malloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <vector>
#include <sys/mman.h>

constexpr size_t kFreshHugePage = size_t(2) << 20;
constexpr size_t kFreshPagesMinimum = size_t(8) << 20;

// A buffer from FreshAllocate: its bytes and, for a mapping, the mapped length (0: from malloc).
struct FreshBlock {
    void* bytes = nullptr;
    size_t mapped = 0;
};

// The mapped length for size bytes, whole huge pages; 0 when size is too close to the top of the address space.
inline size_t FreshMappedLength(size_t size)
{
    if (size > SIZE_MAX - 2 * kFreshHugePage) return 0;
    return (size + kFreshHugePage - 1) & ~(kFreshHugePage - 1);
}

// Buffers on mappings of their own never pass through malloc, so malloc never frees a large block and never raises
// its thresholds as it then would: freeing a scene hands the heap back and the next load touches every page of its
// many records afresh. Malloc is set once where freeing its first large block would put it.
inline void FreshHoldHeap()
{
    static const bool held = [] {
        (void)::mallopt(M_MMAP_THRESHOLD, 32 << 20);
        (void)::mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)held;
}

// A huge-page-aligned anonymous mapping of length bytes (a multiple of kFreshHugePage) asked to use huge pages, or
// null. The over-long mapping is trimmed to the aligned window.
inline void* FreshMap(size_t length)
{
    void* raw = ::mmap(nullptr, length + kFreshHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kFreshHugePage - 1) & ~uintptr_t(kFreshHugePage - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const size_t tail = kFreshHugePage - (aligned - start);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
#ifdef MADV_HUGEPAGE
    (void)::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE); // refused: small pages, same bytes
#endif
    return reinterpret_cast<void*>(aligned);
}

// size bytes: huge pages for a large buffer (their bytes are zero), malloc for a small one or when the mapping is
// refused (uninitialised). bytes is null when neither can give them.
inline FreshBlock FreshAllocate(size_t size)
{
    FreshHoldHeap();
    FreshBlock block;
    if (size >= kFreshPagesMinimum) {
        const size_t length = FreshMappedLength(size);
        if (length != 0 && (block.bytes = FreshMap(length)) != nullptr) {
            block.mapped = length;
            return block;
        }
    }
    block.bytes = std::malloc(size != 0 ? size : 1);
    return block;
}

inline void FreshRelease(const FreshBlock& block)
{
    if (!block.bytes) return;
    if (block.mapped != 0)
        ::munmap(block.bytes, block.mapped);
    else
        std::free(block.bytes);
}

// block grown to hold size bytes, the first used bytes kept: a mapping's pages move to the new aligned mapping
// instead of being copied, and a small block moves to huge pages once it passes the minimum. On failure block
// is left as it was and the answer's bytes are null.
inline FreshBlock FreshGrow(const FreshBlock& block, size_t used, size_t size)
{
    FreshHoldHeap();
    if (block.mapped != 0 && size <= block.mapped) return block;
    if (block.mapped == 0 && size < kFreshPagesMinimum) {
        void* grown = std::realloc(block.bytes, size != 0 ? size : 1);
        return FreshBlock{grown, 0};
    }
    const size_t length = FreshMappedLength(size);
    void* target = length != 0 ? FreshMap(length) : nullptr;
    if (!target) {
        if (block.mapped != 0) return FreshBlock{}; // a mapping is never handed to realloc
        return FreshBlock{std::realloc(block.bytes, size), 0};
    }
    if (block.mapped != 0) {
#ifdef MREMAP_FIXED
        void* moved = ::mremap(block.bytes, block.mapped, length, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (moved != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            (void)::madvise(moved, length, MADV_HUGEPAGE);
#endif
            return FreshBlock{moved, length};
        }
#endif
    }
    if (used != 0) std::memcpy(target, block.bytes, used);
    FreshRelease(block);
    return FreshBlock{target, length};
}

// An allocator for lists a load sizes once and fills: a list of kFreshPagesMinimum bytes or more gets a mapping of its
// own (huge pages where granted, small pages where the aligned mapping is refused), a smaller one comes from operator
// new. Whether a block is a mapping follows from its size alone, so deallocate needs nothing stored. Growth still
// copies: lists that grow in steps stay few and small.
template <typename T> class FreshAllocator
{
public:
    using value_type = T;

    FreshAllocator() noexcept = default;
    template <typename U> FreshAllocator(const FreshAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        const size_t size = count * sizeof(T);
        FreshHoldHeap();
        if (size < kFreshPagesMinimum) return static_cast<T*>(::operator new(size));
        const size_t length = FreshMappedLength(size);
        if (length == 0) throw std::bad_alloc();
        void* bytes = FreshMap(length);
        if (bytes == nullptr) {
            bytes = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (bytes == MAP_FAILED) throw std::bad_alloc();
        }
        return static_cast<T*>(bytes);
    }

    void deallocate(T* bytes, size_t count) noexcept
    {
        const size_t size = count * sizeof(T);
        if (size < kFreshPagesMinimum)
            ::operator delete(bytes);
        else
            ::munmap(bytes, FreshMappedLength(size));
    }

    template <typename U> bool operator==(const FreshAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const FreshAllocator<U>&) const noexcept { return false; }
};

template <typename T> using FreshList = std::vector<T, FreshAllocator<T>>;
