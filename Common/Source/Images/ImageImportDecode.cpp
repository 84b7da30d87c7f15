// Decoding still images held in memory: which format a file is, and reading JPEG (TurboJPEG), PNG (libpng) and
// BMP and TGA (stb_image) into RGBA pixels.
// Sections: formats - the decoders - DecodeImage.
#include "ImageImport.h"

#include "TextureManager.h"

#include <png.h>
#include <stb_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace
{

// ---- Formats ------------------------------------------------------------------------------------------------------

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

bool EndsWithTga(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return tail == ".tga";
}

constexpr size_t kTgaHeader = 18;

// A colour-map type of 0 or 1 also keeps stb_image from taking the file for one of its other formats, whose
// signatures all put another byte there.
bool PlausibleTga(const uint8_t* b, size_t size)
{
    if (size < kTgaHeader) return false;
    const uint8_t mapType = b[1], imageType = b[2], depth = b[16];
    if (mapType > 1) return false;
    const uint8_t base = imageType & 7;
    if (imageType > 11 || base == 0 || base > 3) return false;
    if (base == 1 && mapType != 1) return false;
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// stb_image fills the rows of an uncompressed TGA without checking that the bytes were there, so a cut one is
// refused before it starts.
bool TgaLongEnough(const uint8_t* b, size_t size)
{
    const uint8_t imageType = b[2];
    if (imageType >= 9) return true; // run-length data: a cut file shows as a read past the end
    const uint64_t idLength = b[0];
    const uint64_t mapBytes = b[1] ? uint64_t(Le16(b + 5)) * ((uint64_t(b[7]) + 7) / 8) : 0;
    const uint64_t pixelBytes = uint64_t(Le16(b + 12)) * Le16(b + 14) * ((uint64_t(b[16]) + 7) / 8);
    return kTgaHeader + idLength + mapBytes + pixelBytes <= size;
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16;
}

constexpr size_t kBmpFileHeader = 14;
constexpr uint32_t kBmpCoreHeader = 12; // the oldest info header: 16-bit sides, no compression

// stb_image decodes every row a BMP declares, from zeros past the end, before a cut file shows; so what the header
// declares is first held to what the file holds. An uncompressed picture's rows, padded to 4 bytes, must lie between
// the data offset and the end; a run-length one can spell out at most 255 pixels with each 2 bytes of its data.
bool BmpLongEnough(const uint8_t* b, size_t size)
{
    if (size < kBmpFileHeader + 4) return false;
    const uint64_t offset = Le32(b + 10);
    const bool core = Le32(b + 14) == kBmpCoreHeader;
    if (size < kBmpFileHeader + (core ? kBmpCoreHeader : 20)) return false;
    uint64_t width = 0, height = 0, bits = 0;
    uint32_t compression = 0;
    if (core) {
        width = Le16(b + 18);
        height = Le16(b + 20);
        bits = Le16(b + 24);
    } else {
        const int64_t rows = int32_t(Le32(b + 22)); // below zero: stored from the top row down
        width = Le32(b + 18);
        height = uint64_t(rows < 0 ? -rows : rows);
        bits = Le16(b + 28);
        compression = Le32(b + 30);
    }
    if (offset > size) return false;
    const uint64_t data = size - offset;
    if (compression == 1 || compression == 2) return width * height <= data / 2 * 255; // each side below 2^32
    const uint64_t row = (width * bits + 31) / 32 * 4;
    return row == 0 || height <= data / row;
}

uint32_t Be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// libpng is content once the image data is read, so a file cut before its end chunk is caught by walking the chunks.
bool PngHasEnd(const uint8_t* b, size_t size)
{
    uint64_t at = 8;
    while (at + 12 <= size) {
        if (std::memcmp(b + at + 4, "IEND", 4) == 0) return true;
        at += 12 + uint64_t(Be32(b + at));
    }
    return false;
}

} // namespace

ImageFormat ImageFormatOf(const uint8_t* bytes, size_t size, const std::string& fileName)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes) return ImageFormat::Unknown;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return ImageFormat::Png;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageFormat::Bmp;
    if ((fileName.empty() || EndsWithTga(fileName)) && PlausibleTga(bytes, size)) return ImageFormat::Tga;
    return ImageFormat::Unknown;
}

namespace
{

// ---- The decoders -------------------------------------------------------------------------------------------------

bool WithinCap(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= uint64_t(std::numeric_limits<int32_t>::max()) &&
           height <= uint64_t(std::numeric_limits<int32_t>::max()) && width * height <= kMaxImagePixels;
}

// Bytes handed to stb_image through callbacks, so that a decoder asking for more than the file holds is seen.
struct StbSource {
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool pastEnd = false;

    static int Read(void* user, char* out, int wanted)
    {
        auto* s = static_cast<StbSource*>(user);
        if (s->position >= s->size) {
            s->pastEnd = true;
            return 0;
        }
        const size_t take = std::min(size_t(wanted > 0 ? wanted : 0), s->size - s->position);
        std::memcpy(out, s->data + s->position, take);
        s->position += take;
        return int(take);
    }
    static void Skip(void* user, int n)
    {
        auto* s = static_cast<StbSource*>(user);
        if (n < 0) {
            const size_t back = size_t(-int64_t(n));
            s->position = back > s->position ? 0 : s->position - back;
        } else {
            s->position = std::min(s->size, s->position + size_t(n));
        }
    }
    static int Eof(void* user)
    {
        auto* s = static_cast<StbSource*>(user);
        return s->position >= s->size;
    }
};

const stbi_io_callbacks kStbCallbacks = {&StbSource::Read, &StbSource::Skip, &StbSource::Eof};

// One image file, read first for its size, then for its pixels.
class ImageDecoder
{
public:
    ImageDecoder(ImageFormat format, const uint8_t* bytes, size_t size) : format(format), bytes(bytes), size(size)
    {
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
    }
    ~ImageDecoder()
    {
        if (jpeg) tjDestroy(jpeg);
        png_image_free(&png);
    }
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // The natural size from the file's header; false when the header cannot be read.
    bool ReadSize(int32_t& width, int32_t& height)
    {
        switch (format) {
        case ImageFormat::Jpeg:
            return JpegSize(width, height);
        case ImageFormat::Png:
            return PngSize(width, height);
        case ImageFormat::Bmp:
        case ImageFormat::Tga:
            return StbSize(width, height);
        default:
            return false;
        }
    }

    // The whole picture as RGBA into dst (the natural size read before), top row first or last; false for a damaged
    // or cut file.
    bool Decode(uint8_t* dst, bool bottomUp)
    {
        switch (format) {
        case ImageFormat::Jpeg:
            return JpegDecode(dst, bottomUp);
        case ImageFormat::Png:
            return PngDecode(dst, bottomUp);
        case ImageFormat::Bmp:
        case ImageFormat::Tga:
            return StbDecode(dst, bottomUp);
        default:
            return false;
        }
    }

private:
    bool JpegSize(int32_t& width, int32_t& height)
    {
        jpeg = tjInitDecompress();
        int w = 0, h = 0, subsampling = 0, colourSpace = 0;
        if (!jpeg ||
            tjDecompressHeader3(jpeg, bytes, static_cast<unsigned long>(size), &w, &h, &subsampling, &colourSpace) != 0)
            return false;
        width = naturalWidth = w;
        height = naturalHeight = h;
        return true;
    }

    bool JpegDecode(uint8_t* dst, bool bottomUp)
    {
        // A warning means damaged or missing data; a progressive file with absurdly many scans is refused too.
        const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS | (bottomUp ? TJFLAG_BOTTOMUP : 0);
        return tjDecompress2(jpeg, bytes, static_cast<unsigned long>(size), dst, naturalWidth, 0, naturalHeight,
                             TJPF_RGBA, flags) == 0;
    }

    bool PngSize(int32_t& width, int32_t& height)
    {
        if (!PngHasEnd(bytes, size) || !png_image_begin_read_from_memory(&png, bytes, size)) return false;
        if (!WithinCap(png.width, png.height)) return false;
        width = naturalWidth = int32_t(png.width);
        height = naturalHeight = int32_t(png.height);
        return true;
    }

    bool PngDecode(uint8_t* dst, bool bottomUp)
    {
        png.format = PNG_FORMAT_RGBA;
        const png_int_32 stride = png_int_32(naturalWidth) * 4; // within the cap, so it fits
        return png_image_finish_read(&png, nullptr, dst, bottomUp ? -stride : stride, nullptr) != 0;
    }

    bool StbSize(int32_t& width, int32_t& height)
    {
        if (format == ImageFormat::Tga && !TgaLongEnough(bytes, size)) return false;
        if (format == ImageFormat::Bmp && !BmpLongEnough(bytes, size)) return false;
        StbSource source{bytes, size};
        int w = 0, h = 0, components = 0;
        if (!stbi_info_from_callbacks(&kStbCallbacks, &source, &w, &h, &components)) return false;
        width = naturalWidth = w;
        height = naturalHeight = h;
        return true;
    }

    bool StbDecode(uint8_t* dst, bool bottomUp)
    {
        StbSource source{bytes, size};
        int w = 0, h = 0, components = 0;
        stbi_uc* pixels = stbi_load_from_callbacks(&kStbCallbacks, &source, &w, &h, &components, 4);
        const bool ok = pixels && !source.pastEnd && w == naturalWidth && h == naturalHeight;
        if (ok) {
            const size_t row = size_t(w) * 4;
            for (int32_t y = 0; y < h; ++y)
                std::memcpy(dst + size_t(bottomUp ? h - 1 - y : y) * row, pixels + size_t(y) * row, row);
        }
        stbi_image_free(pixels);
        return ok;
    }

    ImageFormat format;
    const uint8_t* bytes;
    size_t size;
    tjhandle jpeg = nullptr;
    png_image png;
    int32_t naturalWidth = 0, naturalHeight = 0;
};

uint8_t* NewPixels(int32_t width, int32_t height)
{
    return new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4];
}

} // namespace

// ---- DecodeImage --------------------------------------------------------------------------------------------------

CBitmap* DecodeImage(const uint8_t* bytes, size_t size, const std::string& fileName, bool powerOfTwo, bool halfSize,
                     int32_t maxSide, int32_t* naturalWidth, int32_t* naturalHeight, PixelBudget* budget)
{
    if (naturalWidth) *naturalWidth = 0;
    if (naturalHeight) *naturalHeight = 0;
    const ImageFormat format = ImageFormatOf(bytes, size, fileName);
    if (format == ImageFormat::Unknown) return nullptr;

    ImageDecoder decoder(format, bytes, size);
    int32_t w = 0, h = 0;
    if (!decoder.ReadSize(w, h) || !WithinCap(uint64_t(w), uint64_t(h))) return nullptr;
    int32_t tw = 0, th = 0;
    TextureSize(w, h, powerOfTwo, halfSize, maxSide, tw, th);
    if (!WithinCap(uint64_t(tw), uint64_t(th))) return nullptr;
    // stb_image decodes into a picture of its own before the copy; scaling reads through a natural-size one.
    const uint64_t natural = PixelBytes(w, h);
    const uint64_t through =
        (format == ImageFormat::Bmp || format == ImageFormat::Tga ? natural : 0) + (tw == w && th == h ? 0 : natural);
    PixelClaim claim(budget);
    if (!claim.Hold(PixelBytes(tw, th) + through)) return nullptr;

    std::unique_ptr<uint8_t[]> pixels(NewPixels(tw, th));
    if (!pixels) return nullptr;
    if (tw == w && th == h) {
        if (!decoder.Decode(pixels.get(), true)) return nullptr;
    } else {
        std::unique_ptr<uint8_t[]> natural(NewPixels(w, h));
        if (!natural || !decoder.Decode(natural.get(), false)) return nullptr;
        ResampleFlipped(natural.get(), w, h, pixels.get(), tw, th);
    }

    CBitmap* bitmap = new (std::nothrow) CBitmap;
    if (!bitmap) return nullptr;
    bitmap->width = tw;
    bitmap->height = th;
    bitmap->pixels = pixels.release();
    if (naturalWidth) *naturalWidth = w;
    if (naturalHeight) *naturalHeight = h;
    return bitmap;
}
