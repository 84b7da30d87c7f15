// Build tool: draws the player's built-in pictures, the platform player's own pictures and the control panel's, and
// writes them into the resources folder given on the command line.
//
// Sections: colour helpers - drawings - JPEG writer - TGA writer - GIF writer (LZW) - main.

#include "Picture.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

// ---- colour helpers ----

const double kPi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}
uint8_t byte(double v)
{
    return uint8_t(std::lround(std::min(255.0, std::max(0.0, v))));
}

Rgba mixColour(Rgba a, Rgba b, double t)
{
    return Rgba{byte(mix(a.r, b.r, t)), byte(mix(a.g, b.g, t)), byte(mix(a.b, b.b, t)), byte(mix(a.a, b.a, t))};
}

// ---- drawings ----

// Sky above, floor below, a bright band at the horizon; the gentle sideways ripple wraps so the map has no seam.
Image drawEnvironment()
{
    Image img(256, 256);
    const Rgba skyTop{70, 110, 170, 255}, skyLow{215, 225, 235, 255};
    const Rgba floorHigh{190, 180, 165, 255}, floorLow{90, 80, 70, 255}, band{250, 250, 245, 255};
    for (int y = 0; y < img.h; ++y) {
        double t = (y + 0.5) / img.h;
        Rgba base = t < 0.5 ? mixColour(skyTop, skyLow, t / 0.5) : mixColour(floorHigh, floorLow, (t - 0.5) / 0.5);
        double glow = std::exp(-std::pow((t - 0.5) / 0.03, 2.0));
        base = mixColour(base, band, glow);
        for (int x = 0; x < img.w; ++x) {
            double shade = 0.94 + 0.06 * std::cos(2.0 * kPi * x / img.w);
            Rgba& p = img.at(x, y);
            p = Rgba{byte(base.r * shade), byte(base.g * shade), byte(base.b * shade), 255};
        }
    }
    return img;
}

// White everywhere so filtering never darkens the rim; only alpha carries the dot.
Image drawParticle()
{
    Image img(64, 64);
    const double c = 31.5, radius = 32.0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            double r = std::hypot(x - c, y - c) / radius;
            double a = r >= 1.0 ? 0.0 : (1.0 - r * r) * (1.0 - r * r);
            img.at(x, y) = Rgba{255, 255, 255, byte(255.0 * a)};
        }
    return img;
}

// A dark card with a lit diamond and a faint ring around it, above a band in the renderer's light clear colour: the
// splash is drawn 160 x 120 pixels about the view's middle and the black hint text from 44 pixels below the middle,
// over the picture's lowest rows, so those stay light and the text reads on them.
Image drawSplash()
{
    Image img(320, 240);
    const Rgba top{26, 30, 40, 255}, bottom{10, 12, 18, 255}, band{212, 207, 201, 255};
    const Rgba shapeHigh{215, 222, 235, 255}, shapeLow{140, 155, 180, 255}, ring{70, 85, 110, 255};
    const double cx = 159.5, cy = 94.5, bandTop = 192.0; // 120 + 2 x 44 = 208 is the hint's first row
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            Rgba p = mixColour(top, bottom, clamp01(y / bandTop));
            double ringDist = std::fabs(std::hypot(x - cx, y - cy) - 80.0);
            p = mixColour(p, ring, clamp01(1.5 - ringDist));
            double diamond = std::fabs(x - cx) + std::fabs(y - cy);
            Rgba lit = mixColour(shapeHigh, shapeLow, clamp01((y - (cy - 58.0)) / 116.0));
            p = mixColour(p, lit, clamp01(58.5 - diamond));
            img.at(x, y) = mixColour(p, band, clamp01(y + 0.5 - bandTop));
        }
    return img;
}

// One-pixel lines every 32 pixels plus the far edges, so the grid closes on all four sides.
Image drawGuide()
{
    Image img(256, 256);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            bool line = x % 32 == 0 || y % 32 == 0 || x == img.w - 1 || y == img.h - 1;
            img.at(x, y) = Rgba{255, 255, 255, uint8_t(line ? 255 : 0)};
        }
    return img;
}

enum ArrowIndex : uint8_t { kClear = 0, kOutline = 1, kFill = 2 };

const int kArrowSize = 32;
const int kArrowDrops[] = {0, 2, 4, 2};

// A downward arrow lowered by `drop` rows, as palette indices.
std::vector<uint8_t> drawArrowFrame(int drop)
{
    const int n = kArrowSize;
    std::vector<bool> inside(size_t(n * n), false);
    auto set = [&](int x, int y) { inside[size_t(y * n + x)] = true; };
    for (int y = 3 + drop; y <= 14 + drop; ++y)
        for (int x = 13; x <= 18; ++x)
            set(x, y);
    for (int row = 0; row < 10; ++row) {
        int half = 10 - row;
        for (int x = 16 - half; x <= 15 + half; ++x)
            set(x, 15 + drop + row);
    }
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && inside[size_t(y * n + x)]; };
    std::vector<uint8_t> frame(size_t(n * n), kClear);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (!in(x, y)) continue;
            bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            frame[size_t(y * n + x)] = edge ? kOutline : kFill;
        }
    return frame;
}

// ---- JPEG writer ----

bool writeJpeg(const std::string& path, const Image& img)
{
    tjhandle tj = tjInitCompress();
    if (!tj) return false;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj, reinterpret_cast<const unsigned char*>(img.px.data()), img.w, 0, img.h, TJPF_RGBA, &out,
                         &size, TJSAMP_420, 90, 0);
    bool ok = rc == 0 && WriteFile(path, out, size);
    tjFree(out);
    tjDestroy(tj);
    return ok;
}

// ---- TGA writer ----

void putLe16(std::vector<uint8_t>& out, int v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

// Uncompressed true colour, BGRA, first row at the top.
bool writeTga(const std::string& path, const Image& img)
{
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLe16(out, img.w);
    putLe16(out, img.h);
    out.push_back(32);
    out.push_back(0x20 | 8); // top-left origin, 8 alpha bits
    for (const Rgba& p : img.px)
        out.insert(out.end(), {p.b, p.g, p.r, p.a});
    return WriteFile(path, out.data(), out.size());
}

// ---- GIF writer (LZW) ----

// Packs variable-width codes least significant bit first, as GIF wants.
class BitPacker
{
public:
    void put(int code, int bits)
    {
        acc_ |= uint32_t(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes.push_back(uint8_t(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    void flush()
    {
        if (count_ > 0) bytes.push_back(uint8_t(acc_ & 0xFF));
        acc_ = 0;
        count_ = 0;
    }
    std::vector<uint8_t> bytes;

private:
    uint32_t acc_ = 0;
    int count_ = 0;
};

std::vector<uint8_t> lzwEncode(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::map<uint32_t, int> table;
    int next = end + 1, width = minCodeSize + 1;
    BitPacker out;
    out.put(clear, width);
    int prefix = pixels.empty() ? -1 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        uint32_t key = uint32_t(prefix) << 8 | pixels[i];
        auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, width);
        if (next < 4095) {
            table[key] = next++;
            if (next > (1 << width) && width < 12) ++width;
        } else {
            out.put(clear, width);
            table.clear();
            next = end + 1;
            width = minCodeSize + 1;
        }
        prefix = pixels[i];
    }
    if (prefix >= 0) out.put(prefix, width);
    out.put(end, width);
    out.flush();
    return out.bytes;
}

void putSubBlocks(std::vector<uint8_t>& out, const std::vector<uint8_t>& data)
{
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    out.push_back(0);
}

// Four-colour looping animation; every frame covers the whole picture and is cleared before the next.
bool writeArrowGif(const std::string& path)
{
    const int n = kArrowSize, delayCs = 12;
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    putLe16(out, n);
    putLe16(out, n);
    out.insert(out.end(), {0x81, 0, 0}); // global table of 4 colours
    out.insert(out.end(), {0, 0, 0, 40, 30, 10, 255, 200, 40, 255, 255, 255});
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    for (int drop : kArrowDrops) {
        out.insert(out.end(), {0x21, 0xF9, 4, (2 << 2) | 1});
        putLe16(out, delayCs);
        out.insert(out.end(), {kClear, 0});
        out.push_back(0x2C);
        putLe16(out, 0);
        putLe16(out, 0);
        putLe16(out, n);
        putLe16(out, n);
        out.push_back(0);
        out.push_back(2);
        putSubBlocks(out, lzwEncode(drawArrowFrame(drop), 2));
    }
    out.push_back(0x3B);
    return WriteFile(path, out.data(), out.size());
}

} // namespace

// ---- main ----

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = writeJpeg(dir + "BumpRef.jpg", drawEnvironment()) && writeTga(dir + "part_clear.tga", drawParticle()) &&
              writeJpeg(dir + "Splash.jpg", drawSplash()) && writeTga(dir + "guide.tga", drawGuide()) &&
              writeArrowGif(dir + "arrow.gif") && WriteBundlePictures(argv[1]) && WriteControlPictures(argv[1]);
    if (!ok) {
        std::fprintf(stderr, "%s: could not write the images into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
