// Pixel probes on a written view, for the host scripts:
//   kub_png_probe FILE.png WxH [colours=N] [differ X1 Y1 X2 Y2]... [like X Y RRGGBB]... [unlike OTHER.png]...
//                 [same OTHER.png N]... [contrast X0 Y0 X1 Y1 RATIO]...
// The image must have that size, at least N distinct colours (channels taken to 4 bits, so noise does not count),
// for each differ two pixels that are clearly apart, for each like a pixel close to that colour, for each unlike
// another view of the same size from which at least a tenth of its pixels are clearly apart, for each same another
// view of the same size from which at most N pixels are clearly apart, and for each contrast a rectangle (X1, Y1
// excluded) holding text on a plain ground: the pixel farthest in luminance from the rectangle's median (the ground,
// since text covers less of it) stands against that median with at least the contrast ratio RATIO (relative
// luminances L, (lighter + 0.05) / (darker + 0.05): 1 for none, 21 for black on white). Exit 0 when every probe holds.
#include "PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

bool Apart(uint32_t a, uint32_t b)
{
    for (int shift = 8; shift <= 24; shift += 8) {
        const int da = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(da) > 24) return true;
    }
    return false;
}

// Pixels of two images of the same size that are clearly apart.
uint64_t PixelsApart(const kubhost::RgbaImage& a, const kubhost::RgbaImage& b)
{
    uint64_t apart = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x)
            apart += Apart(a.At(x, y), b.At(x, y));
    return apart;
}

// The relative luminance of an sRGB pixel (0xRRGGBBAA), 0 for black to 1 for white.
double Luminance(uint32_t pixel)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) {
        const double c = double((pixel >> (24 - 8 * k)) & 0xFF) / 255.0;
        sum += weights[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The contrast ratio of the text in the rectangle against its ground (see the top); 0 for an empty rectangle.
double TextContrast(const kubhost::RgbaImage& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    std::vector<double> levels;
    for (uint32_t y = y0; y < std::min(y1, image.height); ++y)
        for (uint32_t x = x0; x < std::min(x1, image.width); ++x)
            levels.push_back(Luminance(image.At(x, y)));
    if (levels.empty()) return 0;
    std::sort(levels.begin(), levels.end());
    const double ground = levels[levels.size() / 2];
    const double text = ground - levels.front() > levels.back() - ground ? levels.front() : levels.back();
    return (std::max(ground, text) + 0.05) / (std::min(ground, text) + 0.05);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: kub_png_probe FILE.png WxH [colours=N] [differ X1 Y1 X2 Y2]... [like X Y RRGGBB]... "
                     "[unlike OTHER.png]... [same OTHER.png N]... [contrast X0 Y0 X1 Y1 RATIO]...\n");
        return 2;
    }
    kubhost::RgbaImage image;
    if (!kubhost::ReadPng(argv[1], image)) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
    if (size != argv[2]) {
        std::fprintf(stderr, "size %s, expected %s\n", size.c_str(), argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const std::string probe = argv[i];
        if (probe.compare(0, 8, "colours=") == 0) {
            std::set<uint32_t> colours;
            for (uint32_t y = 0; y < image.height; ++y)
                for (uint32_t x = 0; x < image.width; ++x)
                    colours.insert(image.At(x, y) & 0xF0F0F000);
            const unsigned long wanted = std::strtoul(probe.c_str() + 8, nullptr, 10);
            if (colours.size() < wanted) {
                std::fprintf(stderr, "%zu distinct colours, expected at least %lu\n", colours.size(), wanted);
                return 1;
            }
        } else if (probe == "differ" && i + 4 < argc) {
            const uint32_t x1 = uint32_t(std::atoi(argv[i + 1])), y1 = uint32_t(std::atoi(argv[i + 2]));
            const uint32_t x2 = uint32_t(std::atoi(argv[i + 3])), y2 = uint32_t(std::atoi(argv[i + 4]));
            i += 4;
            if (!Apart(image.At(x1, y1), image.At(x2, y2))) {
                std::fprintf(stderr, "(%u,%u) %08X and (%u,%u) %08X are alike\n", x1, y1, image.At(x1, y1), x2, y2,
                             image.At(x2, y2));
                return 1;
            }
        } else if (probe == "like" && i + 3 < argc) {
            const uint32_t x = uint32_t(std::atoi(argv[i + 1])), y = uint32_t(std::atoi(argv[i + 2]));
            // RRGGBB in the pixel's own byte order (red in the top byte, as At answers it).
            const uint32_t wanted = uint32_t(std::strtoul(argv[i + 3], nullptr, 16)) << 8 | 0xFF;
            i += 3;
            if (x >= image.width || y >= image.height || Apart(image.At(x, y), wanted)) {
                std::fprintf(stderr, "(%u,%u) %08X is not like %08X\n", x, y,
                             x < image.width && y < image.height ? image.At(x, y) : 0u, wanted);
                return 1;
            }
        } else if ((probe == "unlike" && i + 1 < argc) || (probe == "same" && i + 2 < argc)) {
            kubhost::RgbaImage other;
            const char* name = argv[++i];
            if (!kubhost::ReadPng(name, other) || other.width != image.width || other.height != image.height) {
                std::fprintf(stderr, "%s: not a readable PNG of the same size\n", name);
                return 1;
            }
            const uint64_t apart = PixelsApart(image, other);
            if (probe == "unlike" && apart * 10 < uint64_t(image.width) * image.height) {
                std::fprintf(stderr, "only %llu pixels differ from %s\n", (unsigned long long)apart, name);
                return 1;
            }
            const unsigned long most = probe == "same" ? std::strtoul(argv[++i], nullptr, 10) : 0;
            if (probe == "same" && apart > most) {
                std::fprintf(stderr, "%llu pixels differ from %s, at most %lu may\n", (unsigned long long)apart, name,
                             most);
                return 1;
            }
        } else if (probe == "contrast" && i + 5 < argc) {
            const uint32_t x0 = uint32_t(std::atoi(argv[i + 1])), y0 = uint32_t(std::atoi(argv[i + 2]));
            const uint32_t x1 = uint32_t(std::atoi(argv[i + 3])), y1 = uint32_t(std::atoi(argv[i + 4]));
            const double wanted = std::atof(argv[i + 5]);
            i += 5;
            const double ratio = TextContrast(image, x0, y0, x1, y1);
            if (ratio < wanted) {
                std::fprintf(stderr, "the text in (%u,%u)-(%u,%u) stands against its ground at %.2f:1, not %.2f:1\n",
                             x0, y0, x1, y1, ratio, wanted);
                return 1;
            }
        } else {
            std::fprintf(stderr, "unknown probe %s\n", probe.c_str());
            return 2;
        }
    }
    return 0;
}
