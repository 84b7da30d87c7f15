// PNG files of RGBA images, for snapshots of the page and for the test checker that probes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kubhost
{

// width x height pixels, 4 bytes each (R, G, B, A), rows from the top.
struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width == 0 || height == 0; }
    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the image.
    uint32_t At(uint32_t x, uint32_t y) const;
};

// Writes the image; false when the file cannot be written or the image is empty.
bool WritePng(const std::string& path, const RgbaImage& image);
// Reads an 8-bit RGB or RGBA PNG (other forms are converted); false when the file is not a readable PNG.
bool ReadPng(const std::string& path, RgbaImage& image);

} // namespace kubhost
