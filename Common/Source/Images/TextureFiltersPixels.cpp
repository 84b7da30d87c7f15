// The pixel work of the texture filters and generated maps: colour filters, normal maps, blurs and the
// normalisation cube map, on RGBA bytes in memory.
#include "TextureFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

uint8_t EncodeNormalComponent(float v)
{
    return uint8_t(std::clamp(int(v * 127.5f + 127.5f), 0, 255));
}

void vec2tex(float x, float y, float z, uint8_t* bytes)
{
    bytes[0] = EncodeNormalComponent(x);
    bytes[1] = EncodeNormalComponent(y);
    bytes[2] = EncodeNormalComponent(z);
    bytes[3] = 255;
}

// ---- Colour filters -----------------------------------------------------------------------------------------------

uint8_t FilterByte(int c, int p, int mode)
{
    const int64_t cc = c, pp = p;
    int64_t v;
    switch (mode) {
    case 1:
        v = std::llabs(cc - pp);
        break;
    case 2:
        v = cc * pp / 255;
        break;
    case 3:
        v = pp == 255 ? (cc > 0 ? 255 : 0) : cc * 255 / (255 - pp);
        break;
    case 4:
        v = pp == 0 ? 0 : 255 - (255 - cc) * 255 / pp;
        break;
    default:
        v = cc + pp;
        break;
    }
    return uint8_t(std::clamp<int64_t>(v, 0, 255));
}

void FilterPixels(uint8_t* rgba, size_t count, int red, int green, int blue, int mode)
{
    // Each parameter maps 256 bytes; a table per channel keeps the divisions out of the pixel loop.
    uint8_t table[3][256];
    const int params[3] = {red, green, blue};
    for (int ch = 0; ch < 3; ++ch)
        for (int c = 0; c < 256; ++c)
            table[ch][c] = FilterByte(c, params[ch], mode);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = rgba + i * 4;
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = table[ch][p[ch]];
    }
}

// ---- Normal maps --------------------------------------------------------------------------------------------------

void NormalMapPixels(const uint8_t* src, int32_t width, int32_t height, uint8_t* dst)
{
    static const int kx[3][3] = {{1, 0, -1}, {2, 0, -2}, {1, 0, -1}};
    static const int ky[3][3] = {{1, 2, 1}, {0, 0, 0}, {-1, -2, -1}};
    auto brightness = [&](int64_t x, int64_t y) {
        x = std::clamp<int64_t>(x, 0, width - 1);
        y = std::clamp<int64_t>(y, 0, height - 1);
        const uint8_t* p = src + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return int(p[0]) + p[1] + p[2];
    };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int sx = 0, sy = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int s = brightness(int64_t(x) + i, int64_t(y) + j);
                    sx += kx[j + 1][i + 1] * s;
                    sy += ky[j + 1][i + 1] * s;
                }
            const float u = float(sx) / 765.0f, v = float(sy) / 765.0f;
            const float n = 1.0f / std::sqrt(u * u + v * v + 1.0f);
            vec2tex(u * n, v * n, n, dst + (size_t(y) * size_t(width) + size_t(x)) * 4);
        }
}

// ---- Blurs --------------------------------------------------------------------------------------------------------

void GaussianPixels(const uint8_t* src, int32_t width, int32_t height, uint8_t* dst)
{
    static const int kWeights[5] = {1, 4, 6, 4, 1};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int sums[4] = {0, 0, 0, 0};
            for (int j = -2; j <= 2; ++j) {
                const int64_t yy = int64_t(y) + j;
                if (yy < 0 || yy >= height) continue;
                for (int i = -2; i <= 2; ++i) {
                    const int64_t xx = int64_t(x) + i;
                    if (xx < 0 || xx >= width) continue;
                    const uint8_t* p = src + (size_t(yy) * size_t(width) + size_t(xx)) * 4;
                    const int w = kWeights[j + 2] * kWeights[i + 2];
                    for (int ch = 0; ch < 4; ++ch)
                        sums[ch] += w * p[ch];
                }
            }
            uint8_t* out = dst + (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int ch = 0; ch < 4; ++ch)
                out[ch] = uint8_t(sums[ch] / 256);
        }
}

// The table is kept in double: in float the sums of a large opaque image lose whole units, and box sums taken as
// differences of them come out visibly wrong.
bool BoxBlurAlpha(uint8_t* rgba, int32_t width, int32_t height, int size)
{
    if (width < 1 || height < 1) return true;
    const int64_t side = std::max<int64_t>((int64_t(size) & ~int64_t(1)) + 1, 1);
    const int64_t half = side / 2;
    const size_t w = size_t(width), h = size_t(height);
    std::vector<double> table;
    try {
        table.resize(w * h);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t y = 0; y < h; ++y) {
        double row = 0;
        for (size_t x = 0; x < w; ++x) {
            row += rgba[(y * w + x) * 4 + 3] / 255.0;
            table[y * w + x] = row + (y > 0 ? table[(y - 1) * w + x] : 0.0);
        }
    }
    auto at = [&](int64_t x, int64_t y) { return x < 0 || y < 0 ? 0.0 : table[size_t(y) * w + size_t(x)]; };
    const double area = double(side) * double(side);
    for (int64_t y = 0; y < height; ++y)
        for (int64_t x = 0; x < width; ++x) {
            const int64_t x1 = std::min<int64_t>(x + half, width - 1), y1 = std::min<int64_t>(y + half, height - 1);
            const int64_t x0 = x - half - 1, y0 = y - half - 1;
            const double sum = at(x1, y1) - at(x1, y0) - at(x0, y1) + at(x0, y0);
            rgba[(size_t(y) * w + size_t(x)) * 4 + 3] = uint8_t(std::clamp(int(sum * 255.0 / area + 0.5), 0, 255));
        }
    return true;
}

// ---- The normalisation cube map -----------------------------------------------------------------------------------

void NormalizeMapFace(int face, uint8_t* out)
{
    const float side = float(kNormalizeMapSide);
    for (int32_t j = 0; j < kNormalizeMapSide; ++j)
        for (int32_t i = 0; i < kNormalizeMapSide; ++i) {
            const float s = (2.0f * i - side) / side, t = (2.0f * j - side) / side;
            const float n = 1.0f / std::sqrt(s * s + t * t + 1.0f);
            float d[3];
            switch (face) {
            case 0:
                d[0] = 1, d[1] = -t, d[2] = -s;
                break;
            case 1:
                d[0] = -1, d[1] = -t, d[2] = s;
                break;
            case 2:
                d[0] = s, d[1] = 1, d[2] = t;
                break;
            case 3:
                d[0] = s, d[1] = -1, d[2] = -t;
                break;
            case 4:
                d[0] = s, d[1] = -t, d[2] = 1;
                break;
            default:
                d[0] = -s, d[1] = -t, d[2] = -1;
                break;
            }
            vec2tex(d[0] * n, d[1] * n, d[2] * n, out + (size_t(j) * kNormalizeMapSide + size_t(i)) * 4);
        }
}
