// Small image files written in the test: pictures of known pixels, encoded as JPEG and PNG with the libraries and as
// BMP and TGA by hand from those formats' own layouts.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct Rgba8 {
    uint8_t r, g, b, a;
    bool operator==(const Rgba8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// RGBA pixels, top row first.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Rgba8 At(int32_t x, int32_t y) const
    {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return Rgba8{p[0], p[1], p[2], p[3]};
    }
    void Set(int32_t x, int32_t y, Rgba8 c)
    {
        uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
};

// Every channel within tolerance of the wanted colour.
inline ::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance)
{
    const int d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (int v : d)
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a) << ") want ("
                   << int(want.r) << "," << int(want.g) << "," << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

inline Picture Filled(int32_t width, int32_t height, Rgba8 c)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.Set(x, y, c);
    return p;
}

// Red top left, green top right, blue bottom left, white bottom right.
inline Picture Quadrants(int32_t width, int32_t height)
{
    Picture p = Filled(width, height, kWhite);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            p.Set(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
        }
    return p;
}

inline Bytes WriteJpeg(const Picture& p, int quality = 100)
{
    tjhandle h = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    Bytes bytes;
    if (tjCompress2(h, p.rgba.data(), p.width, 0, p.height, TJPF_RGBA, &out, &size, TJSAMP_444, quality,
                    TJFLAG_ACCURATEDCT) == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(h);
    return bytes;
}

inline Bytes WritePng(const Picture& p)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, p.rgba.data(), 0, nullptr)) return {};
    Bytes bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, p.rgba.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A BMP file header and 40-byte info header for a width x height picture of bits a pixel, compressed as told (0:
// none, 1 and 2: run-length), that declares dataBytes of pixel data right after it; the data is not written.
inline Bytes BmpHeader(int32_t width, int32_t height, int bits, uint32_t compression, uint32_t dataBytes)
{
    Bytes b{'B', 'M'};
    Put32(b, 54 + dataBytes);
    Put32(b, 0);
    Put32(b, 54); // pixel data offset
    Put32(b, 40); // info header size
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, 1);
    Put16(b, uint32_t(bits));
    Put32(b, compression);
    Put32(b, dataBytes);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    return b;
}

// Uncompressed BMP of 24 or 32 bits a pixel, rows bottom-up and padded to 4 bytes.
inline Bytes WriteBmp(const Picture& p, int bits)
{
    const uint32_t row = (uint32_t(p.width) * uint32_t(bits / 8) + 3) & ~3u;
    Bytes b = BmpHeader(p.width, p.height, bits, 0, row * uint32_t(p.height));
    for (int32_t y = p.height - 1; y >= 0; --y) {
        const size_t start = b.size();
        for (int32_t x = 0; x < p.width; ++x) {
            const Rgba8 c = p.At(x, y);
            b.insert(b.end(), {c.b, c.g, c.r});
            if (bits == 32) b.push_back(c.a);
        }
        b.resize(start + row, 0);
    }
    return b;
}

// A 55-byte file: a header declaring 4096 x 16000 pixels of 24 bits, and one byte of them.
inline Bytes HostileBmpHeader()
{
    Bytes b = BmpHeader(4096, 16000, 24, 0, 1);
    b.push_back(0);
    return b;
}

// TGA of 24 or 32 bits a pixel, raw or run-length, stored from the bottom row up or from the top row down.
inline Bytes WriteTga(const Picture& p, int bits, bool runLength, bool topFirst)
{
    Bytes b{0, 0, uint8_t(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, uint32_t(p.width));
    Put16(b, uint32_t(p.height));
    b.push_back(uint8_t(bits));
    b.push_back(uint8_t((bits == 32 ? 8 : 0) | (topFirst ? 0x20 : 0)));
    std::vector<Rgba8> order; // pixels in storage order
    for (int32_t i = 0; i < p.height; ++i)
        for (int32_t x = 0; x < p.width; ++x)
            order.push_back(p.At(x, topFirst ? i : p.height - 1 - i));
    auto put = [&](Rgba8 c) {
        b.insert(b.end(), {c.b, c.g, c.r});
        if (bits == 32) b.push_back(c.a);
    };
    for (size_t i = 0; i < order.size();) {
        size_t run = 1;
        while (runLength && run < 128 && i + run < order.size() && order[i + run] == order[i])
            ++run;
        if (runLength) b.push_back(uint8_t(run > 1 ? 0x80 | (run - 1) : 0)); // a run, or a raw packet of one
        put(order[i]);
        i += run;
    }
    return b;
}
