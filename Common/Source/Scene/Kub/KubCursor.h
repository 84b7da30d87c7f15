// The reader's one way of taking values out of a Kub file image: a cursor over a span of bytes whose every read is
// bounded by the span's end, and columns (runs of equal fields, or byte planes) over a span the cursor has checked. A
// read that does not fit fails and leaves the position where it was.
#pragma once

#include "MathTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The value of the little-endian field of Size bytes (1 to 4) whose byte b lies at p[b * stride].
template <int Size> inline uint32_t LittleEndian(const uint8_t* p, uint64_t stride)
{
    uint32_t v = 0;
    for (int b = 0; b < Size; ++b)
        v |= uint32_t(p[uint64_t(b) * stride]) << (8 * b);
    return v;
}

// The same for bytes one after the other: a single load where the machine is little-endian itself.
template <int Size> inline uint32_t LittleEndian(const uint8_t* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if constexpr (Size == 2 || Size == 4) {
        std::conditional_t<Size == 2, uint16_t, uint32_t> v;
        std::memcpy(&v, p, Size);
        return v;
    }
#endif
    return LittleEndian<Size>(p, 1);
}

inline float FloatFromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Count fields of Size bytes: one after the other, or (Planar) as Size planes of count bytes holding byte 0 of every
// field, then byte 1, and so on. Made only by KubCursor::Column, which checks that the span holds them.
template <int Size, bool Planar> class KubColumn
{
public:
    KubColumn() = default;
    uint64_t Count() const { return count_; }
    // Field i, for i below Count().
    uint32_t operator[](uint64_t i) const
    {
        return Planar ? LittleEndian<Size>(data_ + i, count_) : LittleEndian<Size>(data_ + Size * i);
    }
    // Fields first to first + n - 1 into out, for first + n up to Count(): a loop the compiler can widen, where byte
    // planes taken one field at a time cost a load per byte.
    void Gather(uint64_t first, uint32_t n, uint32_t* out) const
    {
        for (uint32_t i = 0; i < n; ++i)
            out[i] = (*this)[first + i];
    }

private:
    friend class KubCursor;
    KubColumn(const uint8_t* data, uint64_t count) : data_(data), count_(count) {}
    const uint8_t* data_ = nullptr;
    uint64_t count_ = 0;
};

using KubHalves = KubColumn<2, false>; // u16 fields
using KubWords = KubColumn<4, false>;  // u32 fields
using KubPlanes = KubColumn<4, true>;  // 32-bit fields in four byte planes

class KubCursor
{
public:
    KubCursor() = default;
    KubCursor(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

    uint64_t Size() const { return size_; }
    uint64_t Offset() const { return at_; }
    uint64_t Remaining() const { return size_ - at_; }
    // True when count records of recordSize bytes fit in what is left (64-bit, no wrap).
    bool Holds(uint64_t count, uint64_t recordSize) const
    {
        return recordSize == 0 || count <= Remaining() / recordSize;
    }

    [[nodiscard]] bool Seek(uint64_t offset)
    {
        if (offset > size_) return false;
        at_ = offset;
        return true;
    }
    [[nodiscard]] bool Skip(uint64_t n)
    {
        if (n > Remaining()) return false;
        at_ += n;
        return true;
    }
    // The next n bytes as a cursor of their own, passed over here.
    [[nodiscard]] bool Take(uint64_t n, KubCursor& part)
    {
        if (n > Remaining()) return false;
        part = KubCursor(data_ + at_, n);
        at_ += n;
        return true;
    }
    // The next count fields as a column, passed over here.
    template <int Size, bool Planar> [[nodiscard]] bool Column(uint64_t count, KubColumn<Size, Planar>& column)
    {
        if (!Holds(count, Size)) return false;
        column = KubColumn<Size, Planar>(data_ + at_, count);
        at_ += Size * count;
        return true;
    }

    [[nodiscard]] bool Bytes(void* out, uint64_t n)
    {
        if (n > Remaining()) return false;
        if (n != 0) std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    [[nodiscard]] bool U8(uint8_t& v) { return Field<1>(v); }
    [[nodiscard]] bool U16(uint16_t& v) { return Field<2>(v); }
    [[nodiscard]] bool U32(uint32_t& v) { return Field<4>(v); }
    [[nodiscard]] bool I32(int32_t& v) { return Field<4>(v); }
    [[nodiscard]] bool F32(float& v)
    {
        uint32_t bits;
        if (!U32(bits)) return false;
        v = FloatFromBits(bits);
        return true;
    }
    [[nodiscard]] bool Vector(_D3DVECTOR& v) { return Floats(&v.x, 3); }
    [[nodiscard]] bool Matrix(_D3DMATRIX& m) { return Floats(&m.m[0][0], 16); }
    // A fixed-size name field; its last byte is forced to 0 so the name always ends inside it.
    template <size_t N> [[nodiscard]] bool Name(char (&out)[N])
    {
        if (!Bytes(out, N)) return false;
        out[N - 1] = 0;
        return true;
    }

private:
    // n floats one after the other, checked as one run.
    bool Floats(float* out, int n)
    {
        if (!Holds(uint64_t(n), 4)) return false;
        for (int i = 0; i < n; ++i)
            out[i] = FloatFromBits(LittleEndian<4>(data_ + at_ + 4 * uint64_t(i)));
        at_ += 4 * uint64_t(n);
        return true;
    }
    template <int Size, typename T> bool Field(T& v)
    {
        if (uint64_t(Size) > Remaining()) return false;
        v = static_cast<T>(LittleEndian<Size>(data_ + at_));
        at_ += Size;
        return true;
    }

    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t at_ = 0;
};
