// The sizes textures are read at and what their pixels take of the budget, and scaling a decoded picture to that
// size while turning it bottom-up.
#include "ImageImport.h"

#include "TextureManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

int32_t Side(int32_t natural, bool powerOfTwo, bool halfSize, int32_t maxSide)
{
    int64_t side = natural;
    if (powerOfTwo) {
        int64_t p = 1;
        while (p < side && p < (int64_t(1) << 30))
            p <<= 1;
        side = p;
        if (maxSide >= 1) side = std::min<int64_t>(side, maxSide);
    }
    if (halfSize && side >= 2) side /= 2;
    return int32_t(side);
}

// The source pixels one destination pixel of an axis takes, with their weights (summing to 1).
struct Taps {
    int32_t first = 0;
    std::vector<float> weights;
};

std::vector<Taps> AxisTaps(int32_t src, int32_t dst)
{
    std::vector<Taps> taps(static_cast<size_t>(dst));
    const double scale = double(src) / double(dst);
    for (int32_t o = 0; o < dst; ++o) {
        Taps& t = taps[size_t(o)];
        if (dst >= src) {
            // Linear between the two nearest source centres, held at the edges.
            const double centre = (o + 0.5) * scale - 0.5;
            const double floorCentre = std::floor(centre);
            const float f = float(centre - floorCentre);
            const int32_t i0 = std::clamp<int32_t>(int32_t(floorCentre), 0, src - 1);
            const int32_t i1 = std::clamp<int32_t>(int32_t(floorCentre) + 1, 0, src - 1);
            t.first = i0;
            if (i1 == i0)
                t.weights = {1.0f};
            else
                t.weights = {1.0f - f, f};
        } else {
            // The average over the source pixels the destination pixel covers, partial ones by their share.
            const double begin = o * scale, end = (o + 1) * scale;
            const int32_t i0 = int32_t(std::floor(begin));
            const int32_t i1 = std::min<int32_t>(int32_t(std::ceil(end)), src);
            t.first = i0;
            for (int32_t i = i0; i < i1; ++i) {
                const double covered = std::min<double>(end, i + 1) - std::max<double>(begin, i);
                t.weights.push_back(float(covered / scale));
            }
        }
    }
    return taps;
}

uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

} // namespace

void TextureSize(int32_t naturalWidth, int32_t naturalHeight, bool powerOfTwo, bool halfSize, int32_t maxSide,
                 int32_t& width, int32_t& height)
{
    width = Side(naturalWidth, powerOfTwo, halfSize, maxSide);
    height = Side(naturalHeight, powerOfTwo, halfSize, maxSide);
}

uint64_t PixelBytes(int32_t width, int32_t height)
{
    return width > 0 && height > 0 ? uint64_t(width) * uint64_t(height) * 4 : 0;
}

bool PixelClaim::Hold(uint64_t bytes)
{
    if (!budget) return true;
    if (bytes > held && !budget->Take(bytes - held)) return false;
    if (bytes < held) budget->Give(held - bytes);
    held = bytes;
    return true;
}

// Rows are combined first, one destination row at a time, so only one row of sums is held whatever the size.
void ResampleFlipped(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst, int32_t dstWidth,
                     int32_t dstHeight)
{
    const std::vector<Taps> columns = AxisTaps(srcWidth, dstWidth);
    const std::vector<Taps> rows = AxisTaps(srcHeight, dstHeight);
    const size_t srcRow = size_t(srcWidth) * 4, dstRow = size_t(dstWidth) * 4;
    std::vector<float> sums(srcRow);
    for (int32_t oy = 0; oy < dstHeight; ++oy) {
        const Taps& r = rows[size_t(oy)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (size_t k = 0; k < r.weights.size(); ++k) {
            const uint8_t* line = src + size_t(r.first + int32_t(k)) * srcRow;
            const float w = r.weights[k];
            for (size_t i = 0; i < srcRow; ++i)
                sums[i] += w * line[i];
        }
        uint8_t* out = dst + size_t(dstHeight - 1 - oy) * dstRow;
        for (int32_t ox = 0; ox < dstWidth; ++ox) {
            const Taps& c = columns[size_t(ox)];
            float px[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const float* s = &sums[size_t(c.first + int32_t(k)) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    px[ch] += c.weights[k] * s[ch];
            }
            for (int ch = 0; ch < 4; ++ch)
                out[size_t(ox) * 4 + size_t(ch)] = ToByte(px[ch]);
        }
    }
}
