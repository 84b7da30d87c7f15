// Pixel probes on a written view, for the host scripts:
//   kub_png_probe FILE.png WxH [colours=N] [differ X1 Y1 X2 Y2]... [like X Y RRGGBB]... [unlike OTHER.png]...
// The image must have that size, at least N distinct colours (channels taken to 4 bits, so noise does not count),
// for each differ two pixels that are clearly apart, for each like a pixel close to that colour, and for each unlike another view of the same size from which
// at least a tenth of its pixels are clearly apart. Exit 0 when every probe holds.
#include "PngFile.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: kub_png_probe FILE.png WxH [colours=N] [differ X1 Y1 X2 Y2]... [like X Y RRGGBB]... "
                     "[unlike OTHER.png]...\n");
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
        } else if (probe == "unlike" && i + 1 < argc) {
            kubhost::RgbaImage other;
            const char* name = argv[++i];
            if (!kubhost::ReadPng(name, other) || other.width != image.width || other.height != image.height) {
                std::fprintf(stderr, "%s: not a readable PNG of the same size\n", name);
                return 1;
            }
            uint64_t apart = 0;
            for (uint32_t y = 0; y < image.height; ++y)
                for (uint32_t x = 0; x < image.width; ++x)
                    apart += Apart(image.At(x, y), other.At(x, y));
            if (apart * 10 < uint64_t(image.width) * image.height) {
                std::fprintf(stderr, "only %llu pixels differ from %s\n", (unsigned long long)apart, name);
                return 1;
            }
        } else {
            std::fprintf(stderr, "unknown probe %s\n", probe.c_str());
            return 2;
        }
    }
    return 0;
}
