// Bounded little-endian reads inside one chunk body of a Kub scene file, shared by the load steps. Nothing is ever
// read past the body's end: a read that does not fit fails and leaves the position where it was. Also the sizing of
// record lists within the load's memory budget.
#pragma once

#include "Kub.h"
#include "KubFile.h"
#include "MathTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class KubBody
{
public:
    KubBody() = default;
    KubBody(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

    uint64_t Size() const { return size_; }
    uint64_t Remaining() const { return size_ - at_; }
    // True when count records of recordSize bytes fit in what is left (64-bit, no wrap).
    bool Holds(uint64_t count, uint64_t recordSize) const
    {
        return recordSize == 0 || count <= Remaining() / recordSize;
    }

    bool Bytes(void* out, uint64_t n)
    {
        if (n > Remaining()) return false;
        if (n != 0) std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool Skip(uint64_t n)
    {
        if (n > Remaining()) return false;
        at_ += n;
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16(uint16_t& v)
    {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = uint16_t(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float& v)
    {
        uint32_t u;
        if (!U32(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool Vector(_D3DVECTOR& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    // A fixed-size name field; its last byte is forced to 0 so the name always ends inside it.
    template <size_t N> bool Name(char (&out)[N])
    {
        if (!Bytes(out, N)) return false;
        out[N - 1] = 0;
        return true;
    }

private:
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t at_ = 0;
};

// Reads a u32 record count and checks it against the body: exactly 4 + count x recordSize bytes when exact,
// otherwise at least that many (the rest is ignored).
inline bool ReadCount(KubBody& body, uint64_t recordSize, bool exact, uint32_t& count)
{
    if (!body.U32(count) || !body.Holds(count, recordSize)) return false;
    return !exact || body.Remaining() == count * recordSize;
}

inline bool ReadColour(KubBody& body, TDLRGB& c)
{
    return body.U8(c.r) && body.U8(c.g) && body.U8(c.b);
}

// Replaces each '\' that is a character of its own with '/' in a terminated name.
void FixSeparators(char* name);

// One 36-byte key record (MANI, KEYL) into a key.
bool ReadKey(KubBody& body, KEYFRAME& key);

// ---- Record lists within the memory budget -------------------------------------------------------------------------

template <typename T> bool CKub::SizeList(std::vector<T>& list, uint64_t count)
{
    if (count > list.capacity() && !Spend(count - list.capacity(), sizeof(T))) return false;
    list.resize(count);
    return true;
}

// Grows capacity as push_back would (doubling), so that what the list holds is what was spent.
template <typename T> bool CKub::RoomFor(std::vector<T>& list, uint64_t extra)
{
    const uint64_t needed = uint64_t(list.size()) + extra;
    if (needed <= list.capacity()) return true;
    const uint64_t grown = std::max<uint64_t>(needed, uint64_t(list.capacity()) * 2);
    if (!Spend(grown - list.capacity(), sizeof(T))) return false;
    list.reserve(grown);
    return true;
}
