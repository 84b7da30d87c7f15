// Pixel probes of the offscreen GL fixture.
#include "OffscreenGL.h"

#include <algorithm>
#include <cstdlib>

PixelImage::PixelImage(int32_t w, int32_t h, const uint8_t* rgba) : width(w > 0 ? w : 0), height(h > 0 ? h : 0)
{
    if (rgba)
        bytes.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    else
        bytes.assign(size_t(width) * size_t(height) * 4, 0);
}

Rgba PixelImage::At(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = &bytes[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int32_t PixelImage::Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::function<bool(Rgba)>& test) const
{
    int32_t count = 0;
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, width); ++x)
            if (test(At(x, y))) ++count;
    return count;
}

int32_t PixelImage::Differences(const PixelImage& other, int32_t tolerance) const
{
    if (width != other.width || height != other.height) return width * height;
    int32_t count = 0;
    for (size_t i = 0; i < bytes.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(bytes[i + c]) - int(other.bytes[i + c])) > tolerance) {
                ++count;
                break;
            }
    return count;
}

bool NearColour(Rgba pixel, uint8_t r, uint8_t g, uint8_t b, int32_t tolerance)
{
    return std::abs(int(pixel.r) - r) <= tolerance && std::abs(int(pixel.g) - g) <= tolerance &&
           std::abs(int(pixel.b) - b) <= tolerance;
}

std::string Describe(Rgba pixel)
{
    return "(" + std::to_string(pixel.r) + ", " + std::to_string(pixel.g) + ", " + std::to_string(pixel.b) + ", " +
           std::to_string(pixel.a) + ")";
}
