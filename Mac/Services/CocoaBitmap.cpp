// Bitmaps of the Cocoa bridge and two-dimensional drawing into them: the current bitmap, colour and antialiasing,
// filled, framed and inverted rectangles, images scaled into rectangles (also onto a port), and images read from
// PNG files. Every write is clipped to the bitmap.
//
// Sections: bitmaps | drawing state | rectangles and images | images from files
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// ---- Bitmaps ------------------------------------------------------------------------------------------------------

CocBitmap* AsBitmap(void* handle)
{
    return static_cast<CocBitmap*>(static_cast<CocObject*>(handle));
}

void* CocCreateBitmapWithBitmapDataPlanes(uint8_t** planes, int32_t width, int32_t height)
{
    constexpr int32_t kMaxSide = 16384;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto* bitmap = new CocBitmap;
    bitmap->width = width;
    bitmap->height = height;
    if (planes && *planes) {
        bitmap->pixels = *planes;
    } else {
        bitmap->own.assign(size_t(width) * height * 4, 0);
        bitmap->pixels = bitmap->own.data();
    }
    return static_cast<CocObject*>(bitmap);
}

void CocGetBitmapSize(void* bitmap, int32_t* width, int32_t* height)
{
    const CocBitmap* b = AsBitmap(bitmap);
    if (width) *width = b ? b->width : 0;
    if (height) *height = b ? b->height : 0;
}

const uint8_t* CocGetBitmapPixels(void* bitmap)
{
    const CocBitmap* b = AsBitmap(bitmap);
    return b ? b->pixels : nullptr;
}

// ---- Drawing state ------------------------------------------------------------------------------------------------

namespace
{

struct DrawState {
    CocBitmap* bitmap = nullptr;
    uint8_t colour[4] = {0, 0, 0, 255}; // premultiplied
    bool antialias = true;
};

std::vector<DrawState>& StateStack()
{
    static std::vector<DrawState> stack(1);
    return stack;
}

DrawState& Current()
{
    return StateStack().back();
}

uint8_t Channel(float value)
{
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

// The pixel columns or rows a span covers inside 0..limit: [first, end).
void Span(float start, float length, int32_t limit, int32_t& first, int32_t& end)
{
    const double a = std::floor(double(start) + 0.5);
    const double b = std::floor(double(start) + double(length) + 0.5);
    first = int32_t(std::clamp(a, 0.0, double(limit)));
    end = int32_t(std::clamp(b, 0.0, double(limit)));
}

} // namespace

void CocBeginDrawToBitmap(void* bitmap)
{
    DrawState next = Current();
    next.bitmap = AsBitmap(bitmap);
    StateStack().push_back(next);
}

void CocEndDrawToBitmap()
{
    if (StateStack().size() > 1) StateStack().pop_back();
}

void CocSetAntialias(uint8_t on)
{
    Current().antialias = on != 0;
}

void CocSetColor(float red, float green, float blue, float alpha)
{
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    uint8_t* c = Current().colour;
    c[0] = Channel(red * a);
    c[1] = Channel(green * a);
    c[2] = Channel(blue * a);
    c[3] = Channel(a);
}

bool CocDrawingAntialiased()
{
    return Current().antialias;
}

CocBitmap* CocDrawingBitmap()
{
    return Current().bitmap;
}

const uint8_t* CocDrawingColour()
{
    return Current().colour;
}

// ---- Rectangles and images ----------------------------------------------------------------------------------------

namespace
{

// Source over destination, both premultiplied; coverage 0..255 scales the source.
void Blend(uint8_t* dst, const uint8_t* src, uint32_t coverage)
{
    const uint32_t sa = src[3] * coverage / 255;
    for (int i = 0; i < 4; ++i) {
        const uint32_t s = src[i] * coverage / 255;
        dst[i] = uint8_t(std::min<uint32_t>(255, s + dst[i] * (255 - sa) / 255));
    }
}

// The pixels of the rectangle inside the bitmap; false when none.
bool Clipped(const CocBitmap& b, float x, float y, float width, float height, int32_t& x0, int32_t& x1, int32_t& y0,
             int32_t& y1)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return false;
    Span(x, width, b.width, x0, x1);
    Span(y, height, b.height, y0, y1);
    return x0 < x1 && y0 < y1;
}

void FillSpan(CocBitmap& b, int32_t x0, int32_t x1, int32_t y0, int32_t y1, const uint8_t* colour, bool replace)
{
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* p = b.At(x, y);
            if (replace)
                std::memcpy(p, colour, 4);
            else
                Blend(p, colour, 255);
        }
}

} // namespace

void CocBlendPixel(CocBitmap& b, int32_t x, int32_t yUp, const uint8_t* colour, uint32_t coverage)
{
    if (x < 0 || yUp < 0 || x >= b.width || yUp >= b.height || coverage == 0) return;
    Blend(b.At(x, yUp), colour, coverage);
}

void CocFillRect(float x, float y, float width, float height)
{
    CocBitmap* b = Current().bitmap;
    int32_t x0, x1, y0, y1;
    if (!b || !Clipped(*b, x, y, width, height, x0, x1, y0, y1)) return;
    FillSpan(*b, x0, x1, y0, y1, Current().colour, true);
}

void CocFrameRect(float x, float y, float width, float height)
{
    CocBitmap* b = Current().bitmap;
    int32_t x0, x1, y0, y1;
    if (!b || !Clipped(*b, x, y, width, height, x0, x1, y0, y1)) return;
    const uint8_t* c = Current().colour;
    // Only the edges that lie inside the bitmap are drawn; a clipped edge is not moved inwards.
    const int32_t left = int32_t(std::floor(double(x) + 0.5)), bottom = int32_t(std::floor(double(y) + 0.5));
    const int32_t right = int32_t(std::floor(double(x) + double(width) + 0.5)) - 1;
    const int32_t top = int32_t(std::floor(double(y) + double(height) + 0.5)) - 1;
    if (bottom >= y0) FillSpan(*b, x0, x1, bottom, bottom + 1, c, false);
    if (top < y1 && top != bottom) FillSpan(*b, x0, x1, top, top + 1, c, false);
    const int32_t inner0 = std::max(y0, bottom + 1), inner1 = std::min(y1, top);
    if (left >= x0) FillSpan(*b, left, left + 1, inner0, inner1, c, false);
    if (right < x1 && right != left) FillSpan(*b, right, right + 1, inner0, inner1, c, false);
}

// Opaque white in the difference mode, composited over premultiplied pixels: a channel c of a pixel with alpha a
// becomes (1 - a) + a * (1 - c / a) = 1 - c, and the result is opaque. An opaque pixel's colour c becomes 1 - c.
void CocInvertRect(float x, float y, float width, float height)
{
    CocBitmap* b = Current().bitmap;
    int32_t x0, x1, y0, y1;
    if (!b || !Clipped(*b, x, y, width, height, x0, x1, y0, y1)) return;
    for (int32_t row = y0; row < y1; ++row)
        for (int32_t col = x0; col < x1; ++col) {
            uint8_t* p = b->At(col, row);
            for (int i = 0; i < 3; ++i)
                p[i] = uint8_t(255 - p[i]);
            p[3] = 255;
        }
}

namespace
{

// The source scaled into (x, y, width, height) of the destination, over the pixels [x0, x1) x [y0, y1) only.
void DrawScaled(CocBitmap& b, const CocBitmap& src, float x, float y, float width, float height, int32_t x0, int32_t x1,
                int32_t y0, int32_t y1)
{
    // Nearest source pixel for each destination pixel centre; the image's top row goes to the rectangle's top.
    for (int32_t dy = y0; dy < y1; ++dy) {
        const double v = (double(y) + double(height) - (dy + 0.5)) / double(height);
        const int32_t sy = int32_t(std::clamp(v * src.height, 0.0, double(src.height - 1)));
        for (int32_t dx = x0; dx < x1; ++dx) {
            const double u = (dx + 0.5 - double(x)) / double(width);
            const int32_t sx = int32_t(std::clamp(u * src.width, 0.0, double(src.width - 1)));
            Blend(b.At(dx, dy), src.pixels + (size_t(sy) * src.width + sx) * 4, 255);
        }
    }
}

} // namespace

void CocDrawImage(void* image, float x, float y, float width, float height)
{
    CocBitmap* b = Current().bitmap;
    const CocBitmap* src = AsBitmap(image);
    int32_t x0, x1, y0, y1;
    if (!b || !src || !(width > 0) || !(height > 0) || !Clipped(*b, x, y, width, height, x0, x1, y0, y1)) return;
    DrawScaled(*b, *src, x, y, width, height, x0, x1, y0, y1);
}

// This platform has no window ports: the port is a bitmap standing in for the browser's window, drawn into with y
// upwards as the unflipped port context is.
void CocDrawBitmapToPort(void* bitmap, void* port, float x, float y, float width, float height, float clipX,
                         float clipY, float clipWidth, float clipHeight)
{
    CocBitmap* target = AsBitmap(port);
    const CocBitmap* src = AsBitmap(bitmap);
    int32_t x0, x1, y0, y1, cx0, cx1, cy0, cy1;
    if (!target || !src || !(width > 0) || !(height > 0) || !Clipped(*target, x, y, width, height, x0, x1, y0, y1) ||
        !Clipped(*target, clipX, clipY, clipWidth, clipHeight, cx0, cx1, cy0, cy1))
        return;
    DrawScaled(*target, *src, x, y, width, height, std::max(x0, cx0), std::min(x1, cx1), std::max(y0, cy0),
               std::min(y1, cy1));
}

// ---- Images from files --------------------------------------------------------------------------------------------

std::string CocFilePath(const char* url)
{
    std::string path = url;
    if (path.compare(0, 7, "file://") == 0) path.erase(0, 7);
    return path;
}

void* CocCreateImageWithURL(const char* url)
{
    if (!url) return nullptr;
    const std::string path = CocFilePath(url);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
    image.format = PNG_FORMAT_RGBA;
    constexpr uint32_t kMaxSide = 4096;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return nullptr;
    }
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    auto* bitmap = static_cast<CocBitmap*>(
        static_cast<CocObject*>(CocCreateBitmapWithBitmapDataPlanes(nullptr, image.width, image.height)));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            bitmap->pixels[i + c] = uint8_t((rgba[i + c] * a + 127) / 255);
        bitmap->pixels[i + 3] = uint8_t(a);
    }
    return static_cast<CocObject*>(bitmap);
}
