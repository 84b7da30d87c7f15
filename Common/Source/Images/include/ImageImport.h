// Still images to bitmaps: telling the format of an image file, the size rules of textures, and decoding JPEG, PNG,
// BMP and TGA files held in memory into bottom-up RGBA bitmaps of the size those rules give.
//
// Every decoder checks the picture's size against kMaxImagePixels and the cache's pixel budget before it allocates,
// and a damaged or cut image gives no bitmap at all rather than a partly read one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CBitmap;
struct PixelBudget;

// The largest picture read, natural or scaled: 64 M pixels.
constexpr uint64_t kMaxImagePixels = uint64_t(64) << 20;

enum class ImageFormat { Unknown, Jpeg, Png, Bmp, Tga };

// The format of an image file: JPEG, PNG and BMP by their first bytes; TGA, which has no signature, when its header
// is plausible and the file name ends in ".tga" (any case) or no name is given. Anything else is Unknown.
ImageFormat ImageFormatOf(const uint8_t* bytes, size_t size, const std::string& fileName);

// The bitmap size of a natural width x height: with powerOfTwo each side becomes the smallest power of two not
// below it, then at most maxSide (no limit when maxSide < 1); without it the natural size is kept. With halfSize
// each side of 2 or more is then halved.
void TextureSize(int32_t naturalWidth, int32_t naturalHeight, bool powerOfTwo, bool halfSize, int32_t maxSide,
                 int32_t& width, int32_t& height);

// Bytes of a width x height RGBA picture.
uint64_t PixelBytes(int32_t width, int32_t height);

// Bytes a decoder holds of a budget while it works (none without a budget); given back when the claim goes.
class PixelClaim
{
public:
    explicit PixelClaim(PixelBudget* budget) : budget(budget) {}
    ~PixelClaim() { Hold(0); }
    PixelClaim(const PixelClaim&) = delete;
    PixelClaim& operator=(const PixelClaim&) = delete;

    // Holds bytes from now on, taking or giving back the difference; false, holding what it held, when the budget
    // cannot take them.
    bool Hold(uint64_t bytes);

private:
    PixelBudget* budget;
    uint64_t held = 0;
};

// Decodes the image file [bytes, bytes + size) (the file name tells a TGA) into a new bitmap of the size
// TextureSize gives, scaling when that differs from the natural size; the caller frees it with DeleteObject. Null
// (and the natural size 0 x 0) for an unknown format, a damaged or cut file, a picture above kMaxImagePixels or no
// memory, and, with a budget, when the pictures decoding makes (the bitmap and the natural picture it is read
// through) do not fit in what the budget has left: that is known from the file's header, before decoding. Nothing
// stays taken from the budget. The natural size goes to the outputs that are not null.
CBitmap* DecodeImage(const uint8_t* bytes, size_t size, const std::string& fileName, bool powerOfTwo, bool halfSize,
                     int32_t maxSide, int32_t* naturalWidth, int32_t* naturalHeight, PixelBudget* budget);

// Resamples the top-down RGBA picture src (srcWidth x srcHeight) into the bottom-up RGBA block dst (dstWidth x
// dstHeight): linear between pixel centres where a side grows, the average of the covered area where it shrinks.
// Sides must be at least 1.
void ResampleFlipped(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstWidth,
                     int32_t dstHeight);
